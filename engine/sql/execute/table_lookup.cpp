#include "engine/sql/execute/table_lookup.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/base/values/conversions.h"
#include "engine/sql/rows/row.h"

namespace dovudu {
namespace {

// A table that has a fitting index is never held in more memory than this.
constexpr std::size_t kMaxLoadedBytes = 64 << 20;

}  // namespace

TableLookup::TableLookup(const JoinStep& step, const Evaluator& evaluator)
    : step_(step),
      table_(*step.table),
      evaluator_(evaluator),
      packedSize_(table_.PackedSize()),
      rowSize_(sizeof(std::size_t) + packedSize_) {
    if (step.indexPos) {
        const auto count = static_cast<std::size_t>(table_.Cursor().RecordCount());
        searchesLeft_ = count * packedSize_ > kMaxLoadedBytes
                            ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(count / static_cast<std::size_t>(kRecordsPerSearch));
    }
    if (searchesLeft_ > 0) {
        table_.Cursor().SetIndexPos(*step.indexPos);
        searchRecord_.resize(table_.Record().size());
        rowKey_.resize(static_cast<std::size_t>(table_.Cursor().Keys().KeySize()));
    }
}

void TableLookup::Rewind() {
    if (searchesLeft_ > 0) {
        --searchesLeft_;
        onFirstMatch_ = moreMatches_ = FindInIndex();
        return;
    }
    if (!loaded_) {
        Load();
    }
    wantedHash_ = HashOfKeys(&JoinKey::source);
    const std::size_t bucket = BucketOf(wantedHash_);
    nextRow_ = bucketStarts_[bucket];
    endRow_ = bucketStarts_[bucket + 1];
}

bool TableLookup::Next() {
    if (!loaded_) {
        while (NextInIndex()) {
            if (table_.PassesRowCheck(evaluator_)) {
                return true;
            }
        }
        return false;
    }
    for (; nextRow_ < endRow_; ++nextRow_) {
        const Byte* row = RowAt(nextRow_);
        if (ReadLE<std::size_t>(row) == wantedHash_) {
            table_.UnpackRecord(row + sizeof(std::size_t));
            ++nextRow_;
            return true;
        }
    }
    return false;
}

bool TableLookup::FindInIndex() {
    for (const JoinKey& key : std::span(step_.keys).first(step_.indexedKeys)) {
        const TDOVUDUFieldDefinition& field = table_.Field(key.target->fieldNumber);
        NativeValue value = NullValue(TypeOf(field));
        if (const NativeValue& wanted = evaluator_.Evaluate(*key.source);
            !wanted.isNull && !ConvertConstant(wanted, value)) {
            return false;
        }
        value.SetType(TypeOf(field));
        StoreFieldValue(field, value, searchRecord_.data());
    }
    TDOVUDUCursor& cursor = table_.Cursor();
    const int fieldCount = static_cast<int>(step_.indexedKeys);
    searchKey_ = cursor.GetKeyValues(searchRecord_);
    searchKey_.resize(static_cast<std::size_t>(cursor.Keys().PrefixLength(fieldCount)));
    return cursor.Find({.buffer = searchRecord_, .fieldCount = fieldCount}, false, table_.Record());
}

bool TableLookup::NextInIndex() {
    if (std::exchange(onFirstMatch_, false)) {
        return true;
    }
    const KeyLayout& keys = table_.Cursor().Keys();
    const bool wholeUniqueKey = keys.Unique() && std::cmp_equal(keys.FieldCount(), step_.indexedKeys);
    moreMatches_ = moreMatches_ && !wholeUniqueKey && table_.NextRecord();
    if (moreMatches_) {
        --searchesLeft_;  // the next match may lie anywhere in the file
        keys.BuildKey(table_.Record().data(), rowKey_.data());
        moreMatches_ = keys.Compare(rowKey_.data(), searchKey_) == 0;
    }
    return moreMatches_;
}

void TableLookup::Load() {
    TDOVUDUCursor& cursor = table_.Cursor();
    cursor.SetIndexPos(kPhysicalIndexPos);
    cursor.SetToBegin();
    while (table_.NextRecord()) {
        if (table_.PassesRowCheck(evaluator_)) {
            rows_.resize(rows_.size() + sizeof(std::size_t));
            WriteLE<std::size_t>(&rows_[rows_.size() - sizeof(std::size_t)], HashOfKeys(&JoinKey::target));
            table_.PackRecord(rows_);
        }
    }
    GroupByBucket();
    loaded_ = true;
}

// A stable counting sort by bucket, carried out in place: each swap puts one row where it belongs.
void TableLookup::GroupByBucket() {
    const std::size_t count = rows_.size() / rowSize_;
    bucketStarts_.assign(std::bit_ceil(std::max<std::size_t>(count, 1)) + 1, 0);
    for (std::size_t row = 0; row < count; ++row) {
        ++bucketStarts_[BucketOf(ReadLE<std::size_t>(RowAt(row))) + 1];
    }
    std::partial_sum(bucketStarts_.begin(), bucketStarts_.end(), bucketStarts_.begin());
    std::vector<std::size_t> place(count);
    std::vector<std::size_t> filled(bucketStarts_.begin(), bucketStarts_.end() - 1);
    for (std::size_t row = 0; row < count; ++row) {
        place[row] = filled[BucketOf(ReadLE<std::size_t>(RowAt(row)))]++;
    }
    for (std::size_t row = 0; row < count; ++row) {
        while (place[row] != row) {
            const std::size_t target = place[row];
            std::swap_ranges(RowAt(row), RowAt(row) + rowSize_, RowAt(target));
            std::swap(place[row], place[target]);
        }
    }
}

std::size_t TableLookup::HashOfKeys(TDOVUDUExprToken* JoinKey::*side) const {
    std::size_t hash = 0;
    for (const JoinKey& key : step_.keys) {
        hash = HashValue(evaluator_.Evaluate(*(key.*side)), evaluator_.Locale(), hash);
    }
    return hash;
}

}  // namespace dovudu
