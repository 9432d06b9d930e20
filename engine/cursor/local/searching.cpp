// Finding records by their values, and narrowing the cursor to some: ranges and filters.

#include <algorithm>
#include <vector>

#include "engine/base/values/conversions.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/records/field_access.h"

namespace dovudu {
namespace {

// The values that Locate looks for.
class WantedValues {
public:
    // `values` is laid out as a record, with each value at its field's own offset. There must be
    // at least one field, since the last one is looked at below; Locate turns away an empty list.
    WantedValues(TDOVUDUCursor& cursor, std::span<const int> fields, ConstByteSpan values, LocateOptions options)
        : cursor_(cursor), locale_(GetLocale(cursor.LocaleID())), caseInsensitive_(options.caseInsensitive) {
        for (const int number : fields) {
            const TDOVUDUFieldDefinition& field = cursor.GetFieldDefinition(number, FieldScope::Physical);
            Wanted& wanted = wanted_.emplace_back(Wanted{&field, NullValue(TypeOf(field))});
            LoadFieldValue(cursor, field, values, wanted.value);
        }
        // Only the last field may be matched by its beginning, and only if it is text and not
        // null.
        if (wanted_.back().value.IsText() && !wanted_.back().value.isNull) {
            wanted_.back().partialLength = std::max(options.lastPartialLength, 0);
        }
    }

    // How much of an index's keys the values settle: so many whole fields, and characters of the next.
    std::pair<int, int> KeyPart(const TDOVUDUIndexDefinition& index) const {
        // An index helps only through its leading fields, so the count stops at the first one not
        // asked for. With an index on fields 2, 5, 7 and values for 2 and 5, the last by 3
        // characters, the answer is one whole field and 3 characters.
        int fieldCount = 0;
        for (const int number : KeyFieldsOf(index)) {
            const auto wanted =
                std::ranges::find(wanted_, number, [](const Wanted& each) { return each.field->fieldNum; });
            // In an index that minds case, the spellings of one text need not lie together, so a
            // search that ignores case cannot narrow by it.
            if (wanted == wanted_.end() || (wanted->value.IsText() && caseInsensitive_ && !index.keyCaseInsensitive)) {
                break;
            }
            // Whatever follows a partial field in the key is in no useful order for this search.
            if (wanted->partialLength > 0) {
                return {fieldCount, wanted->partialLength};
            }
            ++fieldCount;
        }
        return {fieldCount, 0};
    }

    bool Match(ConstByteSpan record) {
        return std::ranges::all_of(wanted_, [&](const Wanted& wanted) {
            found_.SetType(wanted.value);
            LoadFieldValue(cursor_, *wanted.field, record, found_);
            if (found_.IsText()) {
                return locale_.Compare(found_.bytes, wanted.value.bytes, caseInsensitive_, wanted.partialLength) == 0;
            }
            // The null flags must agree as well, so a null number does not match a zero.
            return found_.isNull == wanted.value.isNull && CompareValues(found_, wanted.value, locale_) == 0;
        });
    }

private:
    struct Wanted {
        const TDOVUDUFieldDefinition* field;
        NativeValue value;
        // 0 compares the whole value.
        int partialLength = 0;
    };

    TDOVUDUCursor& cursor_;
    const TDOVUDULocale& locale_;
    bool caseInsensitive_;
    std::vector<Wanted> wanted_;
    // Kept between calls, so that a scan does not make a new value for each record and field.
    NativeValue found_;
};

}  // namespace

// The buffer holds either a finished key or a record to build one from. The result is cut to the
// part to be matched; an empty one means an open end to SetRange and no search at all to Find.
Bytes TDOVUDULocalCursor::SearchPrefix(const SearchKey& key) const {
    if (key.buffer.empty()) {
        return {};
    }
    Bytes prefix = key.isKey ? Bytes(key.buffer.begin(), key.buffer.end()) : GetKeyValues(key.buffer);
    // With neither a count nor a partial length the whole key is wanted. A count of 1 and a
    // partial length of 3 keep the first field and 3 characters of the second.
    const bool allFields = key.fieldCount <= 0 && key.partialLength <= 0;
    prefix.resize(
        Keys().PrefixLength(allFields ? Keys().FieldCount() : std::max(key.fieldCount, 0), key.partialLength));
    return prefix;
}

bool TDOVUDULocalCursor::Find(const SearchKey& key, bool softSeek, ByteSpan found) {
    const Bytes prefix = SearchPrefix(key);
    if (prefix.empty()) {
        return false;
    }
    // A key that begins with the prefix is the hit. One that only compares equal to it is passed
    // over, as a hit may still follow; the first that differs ends the search, because the order
    // has gone beyond the prefix.
    const Judge judge = [this, &prefix](ConstByteSpan record) {
        const Byte* recordKey = BuildKey(IndexPos(), record.data(), newKey_);
        if (Keys().BeginsWith(recordKey, prefix)) {
            return Verdict::Take;
        }
        return Keys().Compare(recordKey, prefix) == 0 ? Verdict::Pass : Verdict::GiveUp;
    };
    const bool hit = Navigate([&] {
        // A key is mostly looked up for its one record: its neighbours would only crowd the cache.
        if (MoveTo(order_.Seek({prefix}, ReadDirection::Forward), ReadDirection::Forward, judge, ReadDirection::None)) {
            return true;
        }
        if (softSeek) {
            MoveNear(prefix);
        }
        return false;
    });
    // After a soft seek the nearby record is copied out too, although the answer is still false.
    if (hit || softSeek) {
        CopyCurrentRecord(found);
    }
    return hit;
}

bool TDOVUDULocalCursor::Locate(std::span<const int> fields, ConstByteSpan values, LocateOptions options,
                                ByteSpan found) {
    if (fields.empty() || values.empty()) {
        return false;
    }
    WantedValues wanted(*this, fields, values, options);
    const auto prefixIn = [&](int indexPos) {
        const auto [fieldCount, partialLength] = wanted.KeyPart(GetIndexDefinition(indexPos));
        // The key is built from all of `values` and then cut back to the part that the search
        // settles, so fields that were not given do not reach the prefix.
        Bytes prefix = layouts_[indexPos].KeyOf(values);
        prefix.resize(layouts_[indexPos].PrefixLength(fieldCount, partialLength));
        return prefix;
    };

    // An index on just these fields gives the first record in its own order. Otherwise it is the first in the active
    // order, and the index that knows most about the values only narrows the search. A range is searched as it is.
    const std::optional<int> ownIndex = IndexAvailableForFields(fields, options.caseInsensitive);
    // The bounds of a range belong to the active index, so with one in effect no other index is
    // tried.
    int indexPos = RangeInEffect() ? IndexPos() : ownIndex.value_or(IndexPos());
    Bytes prefix = indexPos == kPhysicalIndexPos ? Bytes() : prefixIn(indexPos);
    for (int pos = kPrimaryIndexPos; !RangeInEffect() && !ownIndex && pos <= IndexCount(); ++pos) {
        // The most key bytes settled wins. On a tie the earlier choice stays, which favours the
        // active index.
        if (Bytes longer = prefixIn(pos); longer.size() > prefix.size()) {
            indexPos = pos;
            prefix = std::move(longer);
        }
    }

    const Judge judge = [&](ConstByteSpan record) {
        // Keys that match the prefix lie together, so the first that does not ends the search.
        // With an empty prefix the scan goes on to the end of the order.
        if (!prefix.empty() && layouts_[indexPos].Compare(BuildKey(indexPos, record.data(), newKey_), prefix) != 0) {
            return Verdict::GiveUp;
        }
        return wanted.Match(record) ? Verdict::Take : Verdict::Pass;
    };
    const bool hit = Navigate([&] {
        return indexPos == IndexPos()
                   ? MoveTo(order_.Seek({prefix}, ReadDirection::Forward), ReadDirection::Forward, judge)
                   : LocateThroughIndex(indexPos, prefix, ownIndex.has_value(), judge);
    });
    if (hit) {
        CopyCurrentRecord(found);
    }
    return hit;
}

// Searches an index other than the active one, for its first match or for the match that is first in the active order.
bool TDOVUDULocalCursor::LocateThroughIndex(int indexPos, ConstByteSpan prefix, bool firstWins, const Judge& judge) {
    const BTree tree = Tree(indexPos);
    std::int32_t best = 0;
    Bytes bestKey;
    for (LeafEntry at = tree.Seek({prefix}); at && tree.Keys().Compare(at.Key(), prefix) == 0; tree.Step(at)) {
        const std::int32_t number = at.RecordNumber();
        // The filters' verdict comes first because it needs no record; only those that pass are
        // loaded and compared.
        if (!order_.Passes(number) || !LoadVisible({number}, ReadDirection::None) || Consult(judge) != Verdict::Take) {
            continue;
        }
        Bytes key = GetKeyValues(candidate_);
        // The active order decides among the matches. In physical order, matches at 40, 12 and 25
        // leave 12 as the best.
        if (best == 0 || (IsPhysicalNavigation() ? number < best : Keys().Compare(key.data(), bestKey) < 0)) {
            best = number;
            bestKey = std::move(key);
        }
        if (firstWins) {
            break;
        }
    }
    if (best != 0) {
        // The loop may have ended on another record than the best, so candidate_ is loaded again
        // before it is taken.
        GetRecordBuffer(best, candidate_);
        TakeCandidate({best}, false);
    }
    return best != 0;
}

void TDOVUDULocalCursor::SetRange(const SearchKey& begin, const SearchKey& end) {
    // Physical order has no key for the bounds to apply to, so the call changes nothing there.
    if (!IsPhysicalNavigation()) {
        order_.SetRange(SearchPrefix(begin), SearchPrefix(end));
        RefreshRangeAndFilters();
    }
}

// Unlike SetRange this does not put the cursor back in place, so the caller must move to the
// beginning or the end next.
void TDOVUDULocalCursor::SetRangeBeforeMovingToAnEnd(const SearchKey& begin, const SearchKey& end) {
    if (!IsPhysicalNavigation()) {
        order_.SetRange(SearchPrefix(begin), SearchPrefix(end));
        filters_->Invalidate();
        VisibleSetChanged();  // the move to an end seeks, as a move from an outdated place always does
    }
}

void TDOVUDULocalCursor::ResetRange() {
    if (RangeInEffect()) {
        order_.CancelRange();
        RefreshRangeAndFilters();
    }
}

void TDOVUDULocalCursor::RefreshRangeAndFilters() {
    // The filters are invalidated before Reposition, which has to find its place among the records
    // visible under the new range.
    filters_->Invalidate();
    VisibleSetChanged();
    Reposition();
}

int TDOVUDULocalCursor::AddFilter(FilterDefinition definition) {
    // Adding leaves the visible records as they are; they change when the filter is activated.
    return Read([&] { return Filters().Add(definition); });
}

void TDOVUDULocalCursor::ActivateFilter(int handle) {
    // The set must change before Reposition, or the cursor would settle by the old one; the same
    // order holds when a filter is deactivated or dropped.
    Filters().Activate(handle);
    VisibleSetChanged();
    Reposition();
}

void TDOVUDULocalCursor::DeactivateFilter(int handle) {
    Filters().Deactivate(handle);
    VisibleSetChanged();
    Reposition();
}

void TDOVUDULocalCursor::DropFilter(int handle) {
    Filters().Drop(handle);
    VisibleSetChanged();
    Reposition();
}

bool TDOVUDULocalCursor::FiltersInEffect() const {
    // Physical order counts as filtered even without a filter, because deleted records have to be
    // left out there. ReadAbsoluteRecordBlock relies on this when it chooses between moving by
    // number and skipping. A closed cursor has no filters_, so IsOpen is asked first.
    return IsOpen() && (filters_->InEffect() || IsPhysicalNavigation());
}

TDOVUDUOptimizeLevel TDOVUDULocalCursor::FilterOptimizeLevel() const {
    return Filters().OptimizeLevel();
}

double TDOVUDULocalCursor::FilterExecutionTime() const {
    return Filters().ExecutionTime();
}

}  // namespace dovudu
