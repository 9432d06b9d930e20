#include "engine/cursor/filter/record_selector.h"

#include <algorithm>

#include "engine/base/expr/tree.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/filter/index_search.h"
#include "engine/cursor/text/text_index.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/session/session_manager.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

// Taking the read lock costs about as much as testing this many records.
constexpr int kShortestSlice = 256;
// One read takes in the wanted records that lie this close together.
constexpr int kLongestGap = 8;

ReadAhead ReadAheadFrom(const SparseBitmap& records, int first, int limit) {
    int last = first;
    for (int next = records.NextBitSet(last); next != 0 && next - last <= kLongestGap && next - first < limit;
         next = records.NextBitSet(last)) {
        last = next;
    }
    return {last - first + 1, ReadDirection::Forward};
}

}  // namespace

SparseBitmap RecordSelector::Select(Token& condition, const SparseBitmap* candidates) {
    if (!ContainsFields(condition)) {
        return Holds(condition, {}) ? Everything(candidates) : NoRecords();
    }
    if (condition.optimizeLevel == olNone) {
        return ScanFor(condition, candidates);
    }
    switch (condition.op) {
        case eoNOT: return Complement(Select(*condition.left, candidates), candidates);
        case eoAND: return SelectBoth(condition, candidates);
        case eoOR: {
            SparseBitmap records = Select(*condition.left, candidates);
            records.OrBits(Select(*condition.right, candidates));
            return records;
        }
        default: return SelectByIndex(condition, candidates);
    }
}

SparseBitmap RecordSelector::Scan(const RecordTest& test, const SparseBitmap* candidates) {
    TDOVUDUDataFile& data = table_.Data();
    SparseBitmap records = candidates ? *candidates : NoRecords();
    if (!candidates) {
        records.SetBits();
    }
    const bool yields = yielding_ && !table_.Session().Settings().strictChangeDetection;
    const int slices = std::max(EngineManager().settings.maxReadLockCount, 1);
    const int slice = std::max(records.TotalBitsSet() / slices, kShortestSlice);
    int visited = 0;
    for (int number = records.NextBitSet(0); number != 0; number = records.NextBitSet(number)) {
        if (++visited % slice == 0 && yields) {
            table_.ReadUnlockTable();
        }
        Pinned<TDOVUDURecord> record = data.FindRecord(number);
        if (!record) {
            record = data.GetRecord(number, ReadAheadFrom(records, number, data.ReadAheadBuffers()));
        }
        if (GetRecordStatus(record->Data()) == RecordStatus::Deleted ||
            !test({record->Data(), record->Size()}, number)) {
            records.ClearBit(number);
        }
    }
    return records;
}

SparseBitmap RecordSelector::RecordsInRange(int indexPos, const KeyLayout& keys, const KeyRange& range) const {
    SparseBitmap records = NoRecords();
    BTree(IndexFileOf(table_), indexPos, keys).ForEachRecord(range, [&](std::span<const std::int32_t> numbers) {
        for (const std::int32_t number : numbers) {
            records.SetBit(number);
        }
    });
    return records;
}

SparseBitmap RecordSelector::ScanFor(Token& condition, const SparseBitmap* candidates) {
    return Scan([&](ConstByteSpan record, int) { return Holds(condition, record); }, candidates);
}

// The second side looks only at what the first has passed.
SparseBitmap RecordSelector::SelectBoth(Token& conjunction, const SparseBitmap* candidates) {
    const bool rightFirst = conjunction.left->optimizeLevel == olNone;
    const SparseBitmap passed = Select(rightFirst ? *conjunction.right : *conjunction.left, candidates);
    return passed.NextBitSet(0) == 0 ? passed : Select(rightFirst ? *conjunction.left : *conjunction.right, &passed);
}

// The index is chosen anew, since the table's indexes may have changed after the optimizer saw them.
SparseBitmap RecordSelector::SelectByIndex(Token& condition, const SparseBitmap* candidates) {
    if (const auto search = IndexSearch::For(condition, table_, cursor_.LocaleID())) {
        // Where the condition holds for most of the index, the keys outside it are the fewer to walk. Their records
        // are taken from the candidates, or from all slots when the table has no free one.
        const bool known = candidates || table_.Data().Header().recordCount == table_.Data().BlocksUsed();
        IndexMatches matches =
            known && search->HoldsMostKeys() ? search->SearchAmong(Everything(candidates)) : search->Search();
        return Settle(condition, std::move(matches), search->Negated(), candidates);
    }
    if (const auto text = TextSearchCondition::For(condition, table_)) {
        const TextIndex index(cursor_, IndexFileOf(table_));
        if (auto matches = index.Search(text->fieldNum, text->searchText, table_.Data().BlocksUsed())) {
            return Settle(condition, std::move(*matches), text->negated, candidates);
        }
    }
    return ScanFor(condition, candidates);
}

// From what an index found for the positive form of a condition to the records that meet the condition.
SparseBitmap RecordSelector::Settle(Token& condition, IndexMatches matches, bool negated,
                                    const SparseBitmap* candidates) {
    SparseBitmap& records = matches.records;
    if (candidates) {
        records.AndBits(*candidates);
    }
    if (!matches.exact) {
        records = Scan([&](ConstByteSpan record, int) { return Holds(condition, record) != negated; }, &records);
    }
    return negated ? Complement(std::move(records), candidates) : std::move(records);
}

// The primary index knows which slots hold a record without reading them.
SparseBitmap RecordSelector::Everything(const SparseBitmap* candidates) const {
    if (candidates) {
        return *candidates;
    }
    SparseBitmap records = NoRecords();
    if (table_.Data().Header().recordCount == records.BitCount()) {
        records.SetBits();
        return records;
    }
    const KeyLayout keys(table_.Index().GetIndexDefinition(kPrimaryIndexPos), table_.Data().Fields(),
                         cursor_.LocaleID());
    return RecordsInRange(kPrimaryIndexPos, keys, {});
}

SparseBitmap RecordSelector::Complement(SparseBitmap records, const SparseBitmap* candidates) const {
    records.NotBits();
    records.AndBits(Everything(candidates));
    return records;
}

}  // namespace dovudu
