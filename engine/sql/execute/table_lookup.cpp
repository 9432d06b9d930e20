#include "engine/sql/execute/table_lookup.h"

#include <limits>
#include <utility>

#include "engine/base/values/conversions.h"
#include "engine/sql/rows/row.h"

namespace dovudu {
namespace {

// A table that has a fitting index is never held in more memory than this.
constexpr std::size_t kMaxLoadedBytes = 64 << 20;

}  // namespace

TableLookup::TableLookup(const JoinStep& step, const Evaluator& evaluator)
    : step_(step), table_(*step.table), evaluator_(evaluator), packedSize_(table_.PackedSize()) {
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
    nextEntry_ = chains_.First(HashOfKeys(&JoinKey::source));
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
    if (nextEntry_ == HashChains::kNone) {
        return false;
    }
    table_.UnpackRecord(packedRecords_.data() + static_cast<std::size_t>(nextEntry_) * packedSize_);
    nextEntry_ = chains_.Next(nextEntry_);
    // The records of one key lie anywhere among the others: the next is fetched from memory while this one is used.
    if (nextEntry_ != HashChains::kNone) {
        __builtin_prefetch(packedRecords_.data() + static_cast<std::size_t>(nextEntry_) * packedSize_);
    }
    return true;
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
            table_.PackRecord(packedRecords_);
            chains_.Add(HashOfKeys(&JoinKey::target));
        }
    }
    loaded_ = true;
}

std::size_t TableLookup::HashOfKeys(TDOVUDUExprToken* JoinKey::*side) const {
    std::size_t hash = 0;
    for (const JoinKey& key : step_.keys) {
        hash = HashValue(evaluator_.Evaluate(*(key.*side)), evaluator_.Locale(), hash);
    }
    return hash;
}

}  // namespace dovudu
