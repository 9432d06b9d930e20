/*
 * Finds the rows of one join table that match the keys given by the loops around it. While a
 * budget of searches lasts, Rewind looks the keys up in an index; after that it reads the table
 * once into packed rows, grouped by the hash of their keys, and answers from memory. Next walks
 * the matches of the latest Rewind and leaves each in the table's current record. Where the keys
 * on both sides are whole numbers of the same type and size, they are hashed and compared as
 * stored bytes, otherwise through the evaluator.
 */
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

bool IsWholeNumber(const TDOVUDUFieldDefinition& field) {
    const DataType type = field.dataType;
    const bool whole = type == DataType::SmallInt || type == DataType::Word || type == DataType::Integer ||
                       type == DataType::LargeInt || type == DataType::Date || type == DataType::Time;
    // These are the sizes that WholeNumberBits can read.
    return whole && (field.dataSize == 2 || field.dataSize == 4 || field.dataSize == 8);
}

// Read by their size, not copied into a wider number: a copy is a call, and its halves would be read back whole.
std::uint64_t WholeNumberBits(const Byte* data, int size) {
    switch (size) {
        case 2: return ReadLE<std::uint16_t>(data);
        case 4: return ReadLE<std::uint32_t>(data);
        default: return ReadLE<std::uint64_t>(data);
    }
}

// The field that a node stands for, if it is a plain stored field of a source table.
const TDOVUDUFieldDefinition* StoredField(const TDOVUDUExprToken& token, TDOVUDUSourceTable*& table) {
    // The cast gives null for a token without a source table, and the caller's pointer is set even
    // when no field is returned.
    table = dynamic_cast<TDOVUDUSourceTable*>(token.dataSource);
    if (token.tokenType != etFIELD || token.fieldNumber <= 0 || table == nullptr) {
        return nullptr;
    }
    const TDOVUDUFieldDefinition& field = table->Field(token.fieldNumber);
    return field.expressionField || field.IsBlob() ? nullptr : &field;
}

// Mixed so that the low bits, which pick the bucket, depend on every key, and a NULL on its flag too.
std::uint64_t MixKey(std::uint64_t hash, const TDOVUDUFieldDefinition& field, const Byte* record) {
    const Byte* value = record + field.offset;
    // The byte before the value is zero for a NULL, whose value bytes are then ignored, so that
    // two NULLs hash alike. Different keys may still share a hash: a 1 with flag 1 mixes as a NULL
    // does. ExactKeysMatch tells them apart.
    const std::uint64_t bits = value[0] != 0 ? WholeNumberBits(value + 1, field.dataSize) : 0;
    hash = (hash ^ bits ^ value[0]) * 0x9E3779B97F4A7C15;
    return hash ^ hash >> 32;
}

}  // namespace

TableLookup::TableLookup(const JoinStep& step, const Evaluator& evaluator, std::int64_t rewinds)
    : step_(step),
      table_(*step.table),
      evaluator_(evaluator),
      packedSize_(table_.PackedSize()),
      rowSize_(sizeof(std::size_t) + packedSize_) {
    for (const JoinKey& key : step.keys) {
        TDOVUDUSourceTable* targetTable = nullptr;
        TDOVUDUSourceTable* sourceTable = nullptr;
        const TDOVUDUFieldDefinition* target = StoredField(*key.target, targetTable);
        const TDOVUDUFieldDefinition* source = StoredField(*key.source, sourceTable);
        // Equal values must have equal bits. A two-byte -1 reads as 0xFFFF and a four-byte one as
        // 0xFFFFFFFF, so differing sizes are refused.
        if (target == nullptr || source == nullptr || targetTable != &table_ || !IsWholeNumber(*target) ||
            target->dataType != source->dataType || target->dataSize != source->dataSize) {
            // It is all or nothing: one unfit key sends the whole set to the evaluator.
            exactKeys_.clear();
            break;
        }
        exactKeys_.push_back({target, sourceTable, source});
    }
    if (step.indexPos) {
        const auto count = static_cast<std::size_t>(table_.Cursor().RecordCount());
        // A million records of 100 packed bytes pass the 64 MB limit, so that table is only
        // searched by index. A smaller one may spend one search for every kRecordsPerSearch
        // records before loading it pays.
        searchesLeft_ = count * packedSize_ > kMaxLoadedBytes
                            ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(count / static_cast<std::size_t>(kRecordsPerSearch));
        // If the expected rewinds exceed the budget anyway, the table is loaded at the first one,
        // without wasting searches on the way.
        if (searchesLeft_ < rewinds) {
            searchesLeft_ = 0;
        }
    }
    if (searchesLeft_ > 0) {
        table_.Cursor().SetIndexPos(*step.indexPos);
        searchRecord_.resize(table_.Record().size());
        rowKey_.resize(static_cast<std::size_t>(table_.Cursor().Keys().KeySize()));
    }
}

void TableLookup::Rewind() {
    // The change from index to memory happens only here, between two lookups. Next may push the
    // budget below zero, but finishes its matches in the index, as a change halfway would give
    // some of them twice.
    if (searchesLeft_ > 0) {
        --searchesLeft_;
        onFirstMatch_ = moreMatches_ = FindInIndex();
        return;
    }
    if (!loaded_) {
        Load();
    }
    // The hash must be made the same way as in Load, or equal keys would land in different
    // buckets.
    wantedHash_ = ChecksKeys() ? HashOfExactKeys(false) : HashOfKeys(&JoinKey::source);
    const std::size_t bucket = BucketOf(wantedHash_);
    nextRow_ = bucketStarts_[bucket];
    endRow_ = bucketStarts_[bucket + 1];
}

bool TableLookup::Next() {
    if (!loaded_) {
        while (NextInIndex()) {
            // Rows from the index still need the row check, which Load has already applied to
            // those in memory. Without exact keys, a row passes on its indexed keys alone, so it
            // is a candidate and not a proven match.
            if (table_.PassesRowCheck(evaluator_) && (!ChecksKeys() || ExactKeysMatch())) {
                return true;
            }
        }
        return false;
    }
    while (nextRow_ < endRow_) {
        const Byte* row = RowAt(nextRow_++);
        // Rows with other hashes can share the bucket, and comparing the stored hash saves
        // unpacking them. The unpacking has to come before ExactKeysMatch, which reads the table's
        // current record.
        if (ReadLE<std::size_t>(row) == wantedHash_) {
            table_.UnpackRecord(row + sizeof(std::size_t));
            if (!ChecksKeys() || ExactKeysMatch()) {
                return true;
            }
        }
    }
    return false;
}

std::size_t TableLookup::HashOfExactKeys(bool target) {
    std::uint64_t hash = 0;
    for (const ExactKey& key : exactKeys_) {
        hash = target ? MixKey(hash, *key.target, table_.Record().data())
                      : MixKey(hash, *key.source, key.sourceTable->Record().data());
    }
    return static_cast<std::size_t>(hash);
}

// Hashes a driver record that need not be the current one. It must give what
// HashOfExactKeys(false) gives once that record is current, and holds only if every key's source
// lies in it, which LooksUpFrom checks.
std::size_t TableLookup::HashOfSourceKeys(const Byte* record) const {
    std::uint64_t hash = 0;
    for (const ExactKey& key : exactKeys_) {
        hash = MixKey(hash, *key.source, record);
    }
    return static_cast<std::size_t>(hash);
}

bool TableLookup::LooksUpFrom(const TDOVUDUSourceTable& driver) const {
    // Searches that are left mean the index may still be used, and a prefetch would load the table
    // too early.
    return ChecksKeys() && searchesLeft_ == 0 &&
           std::ranges::all_of(exactKeys_, [&driver](const ExactKey& key) { return key.sourceTable == &driver; });
}

std::size_t TableLookup::PrefetchBucket(const Byte* driverRecord) {
    if (!loaded_) {
        Load();
    }
    const std::size_t hash = HashOfSourceKeys(driverRecord);
    __builtin_prefetch(&bucketStarts_[BucketOf(hash)]);
    // The hash is handed back for a later PrefetchRows, which reads the bucket starts that are
    // being fetched here.
    return hash;
}

void TableLookup::PrefetchRows(std::size_t hash) const {
    const std::size_t bucket = BucketOf(hash);
    if (bucketStarts_[bucket] != bucketStarts_[bucket + 1]) {
        const Byte* row = rows_.data() + bucketStarts_[bucket] * rowSize_;
        __builtin_prefetch(row);
        // A row may reach into another cache line, so its last byte is fetched too. Only the first
        // row of the bucket is covered.
        __builtin_prefetch(row + rowSize_ - 1);
    }
}

// As the equality of the values would have it: a NULL equals a NULL, and nothing else.
bool TableLookup::ExactKeysMatch() {
    const Byte* const record = table_.Record().data();
    return std::ranges::all_of(exactKeys_, [record](const ExactKey& key) {
        const Byte* target = record + key.target->offset;
        const Byte* source = key.sourceTable->Record().data() + key.source->offset;
        const int size = key.target->dataSize;
        return target[0] == source[0] &&
               (target[0] == 0 || WholeNumberBits(target + 1, size) == WholeNumberBits(source + 1, size));
    });
}

bool TableLookup::FindInIndex() {
    for (const JoinKey& key : std::span(step_.keys).first(step_.indexedKeys)) {
        const TDOVUDUFieldDefinition& field = table_.Field(key.target->fieldNumber);
        NativeValue value = NullValue(TypeOf(field));
        // A NULL is searched for as a NULL of the field's type. A value that the field's type
        // cannot hold matches no record, so the search ends without touching the index.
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
    // Cut to the fields searched for: with two of three index fields given, only the first two
    // take part in the comparison in NextInIndex.
    searchKey_.resize(static_cast<std::size_t>(cursor.Keys().PrefixLength(fieldCount)));
    return cursor.Find({.buffer = searchRecord_, .fieldCount = fieldCount}, false, table_.Record());
}

bool TableLookup::NextInIndex() {
    // Find has already put the first match into the table's record, and stepping on now would lose
    // it.
    if (std::exchange(onFirstMatch_, false)) {
        return true;
    }
    const KeyLayout& keys = table_.Cursor().Keys();
    // A unique key that is given in full has one match at most, so no second record is read.
    const bool wholeUniqueKey = keys.Unique() && std::cmp_equal(keys.FieldCount(), step_.indexedKeys);
    moreMatches_ = moreMatches_ && !wholeUniqueKey && table_.NextRecord();
    if (moreMatches_) {
        --searchesLeft_;  // the next match may lie anywhere in the file
        keys.BuildKey(table_.Record().data(), rowKey_.data());
        // Matches lie side by side in the index, so the first differing key ends them, and
        // moreMatches_ then stays false until the next Rewind.
        moreMatches_ = keys.Compare(rowKey_.data(), searchKey_) == 0;
    }
    return moreMatches_;
}

void TableLookup::Load() {
    TDOVUDUCursor& cursor = table_.Cursor();
    // The whole table is read once, and its order does not matter because the rows are regrouped
    // afterwards.
    cursor.SetIndexPos(kPhysicalIndexPos);
    cursor.SetToBegin();
    while (table_.NextRecord()) {
        if (table_.PassesRowCheck(evaluator_)) {
            // Each row is its hash followed by the packed record, rowSize_ bytes in all. RowAt and
            // the grouping depend on that fixed size.
            rows_.resize(rows_.size() + sizeof(std::size_t));
            WriteLE<std::size_t>(&rows_[rows_.size() - sizeof(std::size_t)],
                                 ChecksKeys() ? HashOfExactKeys(true) : HashOfKeys(&JoinKey::target));
            table_.PackRecord(rows_);
        }
    }
    GroupByBucket();
    loaded_ = true;
}

// A stable counting sort by bucket, carried out in place: each swap puts one row where it belongs.
void TableLookup::GroupByBucket() {
    const std::size_t count = rows_.size() / rowSize_;
    // Five rows get 8 buckets and 9 starts, the last being the end of the last bucket. An empty
    // table still gets one bucket, so a lookup finds an empty range.
    bucketStarts_.assign(std::bit_ceil(std::max<std::size_t>(count, 1)) + 1, 0);
    for (std::size_t row = 0; row < count; ++row) {
        // Counted one place ahead, so that the sums become starts: buckets of 2, 0 and 3 rows are
        // stored as 0, 2, 0, 3 and add up to 0, 2, 2, 5.
        ++bucketStarts_[BucketOf(ReadLE<std::size_t>(RowAt(row))) + 1];
    }
    std::partial_sum(bucketStarts_.begin(), bucketStarts_.end(), bucketStarts_.begin());
    std::vector<std::size_t> place(count);
    // A copy, because it moves on with each row placed, while bucketStarts_ must keep the starts
    // for the lookups.
    std::vector<std::size_t> filled(bucketStarts_.begin(), bucketStarts_.end() - 1);
    for (std::size_t row = 0; row < count; ++row) {
        place[row] = filled[BucketOf(ReadLE<std::size_t>(RowAt(row)))]++;
    }
    for (std::size_t row = 0; row < count; ++row) {
        // With places 2, 0, 1, the first swap gives 1, 0, 2 and the second 0, 1, 2. Each swap
        // settles the row at `target`, so there are fewer swaps than rows.
        while (place[row] != row) {
            const std::size_t target = place[row];
            std::swap_ranges(RowAt(row), RowAt(row) + rowSize_, RowAt(target));
            std::swap(place[row], place[target]);
        }
    }
}

// The member pointer picks the side of each key. For the target side, the evaluator needs the row
// to be the table's current record. Each hash seeds the next, so both sides must go through the
// keys in the same order.
std::size_t TableLookup::HashOfKeys(TDOVUDUExprToken* JoinKey::*side) const {
    std::size_t hash = 0;
    for (const JoinKey& key : step_.keys) {
        hash = HashValue(evaluator_.Evaluate(*(key.*side)), evaluator_.Locale(), hash);
    }
    return hash;
}

}  // namespace dovudu
