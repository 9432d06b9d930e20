#include "engine/cursor/filter/index_search.h"

#include <algorithm>

#include "engine/base/expr/tree.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/conversions.h"
#include "engine/cursor/filter/record_fields.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

bool IsConstant(const ExprTree& token) {
    return token->tokenType == etCONST;
}

bool TestsAgainstConstants(const Token& condition) {
    switch (condition.op) {
        case eoIN:
        case eoNOTIN:
        case eoBETWEEN:
        case eoNOTBETWEEN: return std::ranges::all_of(std::span(condition.arguments).subspan(1), IsConstant);
        default: return IsComparison(condition.op) && IsConstant(condition.right);
    }
}

const Token& TestedBy(const Token& condition) {
    return condition.left ? *condition.left : condition.Argument(0);
}

bool IgnoresCase(const Token& condition) {
    return condition.tokenType == etCOMPARE && condition.caseInsensitive;
}

// Of the indexes that begin with the field and treat case as wanted, the one with the shortest keys.
std::optional<int> ChooseIndex(TDOVUDUTableManager& table, int fieldNum, bool caseInsensitive) {
    const TDOVUDUIndexFile& file = IndexFileOf(table);
    const TDOVUDUFieldDefinition* field = table.Data().GetFieldDefinitionByNumber(fieldNum);
    std::optional<int> best;
    for (int pos = kPrimaryIndexPos; field && pos <= file.IndexCount(); ++pos) {
        const TDOVUDUIndexDefinition& index = file.GetIndexDefinition(pos);
        const bool fits = index.keyFields[0] == fieldNum && !field->IsBlob() &&
                          (field->dataType != DataType::String || index.keyCaseInsensitive == caseInsensitive);
        if (fits && (!best || index.keySize < file.GetIndexDefinition(*best).keySize)) {
            best = pos;
        }
    }
    return best;
}

}  // namespace

std::optional<IndexSearch> IndexSearch::For(const Token& condition, TDOVUDUTableManager& table, int localeId) {
    if (!TestsAgainstConstants(condition)) {
        return std::nullopt;
    }
    const Token& tested = TestedBy(condition);
    const bool cased = condition.caseInsensitive && IsCaseInsensitiveField(tested);
    const Token& field = cased ? tested.Argument(0) : tested;
    const auto indexPos = field.tokenType == etFIELD
                              ? ChooseIndex(table, field.fieldNumber, cased || IgnoresCase(condition))
                              : std::nullopt;
    return indexPos ? std::optional(IndexSearch(condition, table, *indexPos, localeId)) : std::nullopt;
}

IndexSearch::IndexSearch(const Token& condition, TDOVUDUTableManager& table, int indexPos, int localeId)
    : file_(&IndexFileOf(table)),
      recordsUsed_(table.Data().BlocksUsed()),
      indexPos_(indexPos),
      keys_(file_->GetIndexDefinition(indexPos), table.Data().Fields(), localeId),
      field_(table.Data().GetFieldDefinitionByNumber(file_->GetIndexDefinition(indexPos).keyFields[0])),
      locale_(&GetLocale(localeId)),
      negated_(condition.op == eoNE || condition.op == eoNOTIN || condition.op == eoNOTBETWEEN),
      lowerCased_(TestedBy(condition).IsCallOf(eoLOWER)),
      ignoresCase_(IgnoresCase(condition)),
      exact_(!lowerCased_) {
    if (condition.op == eoBETWEEN || condition.op == eoNOTBETWEEN) {
        AddRuns({{eoGE, condition.Argument(1).value}, {eoLE, condition.Argument(2).value}});
    } else if (condition.tokenType == etEXTBINARY) {
        for (const ExprTree& member : std::span(condition.arguments).subspan(1)) {
            AddRuns({{eoEQ, member->value}});
        }
    } else if (condition.tokenType == etCOMPARE && condition.partialLength > 0 && !condition.right->value.isNull) {
        AddPrefixRun(condition.right->value, condition.partialLength);
    } else {
        AddRuns({{negated_ ? eoEQ : condition.op, condition.right->value}});
    }
}

int IndexSearch::CountKeys() const {
    const BTree tree(*file_, indexPos_, keys_);
    std::int64_t count = 0;
    for (const Run& run : runs_) {
        count += tree.Count(RangeOf(run));
    }
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

IndexMatches IndexSearch::Search() const {
    IndexMatches matches{SparseBitmap(recordsUsed_), exact_};
    const BTree tree(*file_, indexPos_, keys_);
    for (const Run& run : runs_) {
        tree.ForEachRecord(RangeOf(run), [&](std::span<const std::int32_t> numbers) {
            for (const std::int32_t number : numbers) {
                matches.records.SetBit(number);
            }
        });
    }
    return matches;
}

bool IndexSearch::HoldsMostKeys() const {
    if (runs_.size() != 1 || file_->GetIndexDefinition(indexPos_).noKeyStatistics) {
        return false;
    }
    const BTree tree(*file_, indexPos_, keys_);
    const int inside = tree.Count(RangeOf(runs_.front()));
    return tree.Count({}) - inside < inside;
}

IndexMatches IndexSearch::SearchAmong(SparseBitmap among) const {
    IndexMatches matches{std::move(among), exact_};
    const BTree tree(*file_, indexPos_, keys_);
    for (const KeyRange& outside : Outside(RangeOf(runs_.front()))) {
        tree.ForEachRecord(outside,
                           [&](std::span<const std::int32_t> numbers) { matches.records.ClearBitsOf(numbers); });
    }
    return matches;
}

// The keys within all the limits. Whether NULL is among them, the evaluator's own rule decides.
void IndexSearch::AddRuns(std::initializer_list<Limit> limits) {
    const NativeValue null = NullValue(TypeOf(*field_));
    if (std::ranges::all_of(
            limits, [&](const Limit& limit) { return ComparisonHolds(limit.op, null, limit.constant, *locale_); })) {
        runs_.push_back({{{kNullFlag}}, {{kNullFlag}}});
    }
    Run run;
    if (std::ranges::all_of(limits, [&](const Limit& limit) { return Restrict(run, limit); })) {
        runs_.push_back(std::move(run));
    }
}

// From the prefix itself to the prefix filled up with the locale's last character. A locale sorts other strings
// between these as well: those that differ from the prefix in case.
void IndexSearch::AddPrefixRun(const NativeValue& constant, int partialLength) {
    const int length = field_->dataSize - 1;
    if (field_->dataType != DataType::String || std::ssize(constant.bytes) != partialLength || partialLength > length) {
        exact_ = false;
        runs_.emplace_back();
        return;
    }
    NativeValue value = NullValue(TypeOf(*field_));
    value.SetBytes(InKeyCase(constant).bytes);
    Run run{.low = {KeyOf(value)}};
    value.bytes.resize(length, locale_->GetCharMap().back());
    run.high = {KeyOf(value)};
    runs_.push_back(std::move(run));
    exact_ = exact_ && locale_->ID() == 0;
}

// False when no value but NULL is within the limit. A limit that keys cannot express leaves the run as it is.
bool IndexSearch::Restrict(Run& run, const Limit& limit) {
    const auto op = limit.op;
    NativeValue constant = InKeyCase(limit.constant);
    NativeValue nearest = NullValue(TypeOf(*field_));
    if (constant.isNull && (op == eoEQ || !constant.IsText() || !nearest.IsText())) {
        return false;
    }
    constant.isNull = false;
    const std::size_t room = nearest.dataSize - nearest.IsText();
    const bool byTruth = (constant.dataType == DataType::Boolean) != (nearest.dataType == DataType::Boolean);
    if (!ConvertConstant(constant, nearest) || byTruth || (lowerCased_ && op != eoEQ) ||
        (nearest.bytes.size() > room && locale_->ID() != 0)) {
        exact_ = false;
        return true;
    }
    nearest.bytes.resize(std::min(nearest.bytes.size(), room));
    // No value of the field lies between the constant and the nearest one, which is itself within the limit or not.
    const End end{KeyOf(nearest), ComparisonHolds(op, nearest, constant, *locale_)};
    if (op != eoLT && op != eoLE) {
        run.low = end;
    }
    if (op != eoGT && op != eoGE) {
        run.high = end;
    }
    return op != eoEQ || end.inclusive;
}

NativeValue IndexSearch::InKeyCase(NativeValue constant) const {
    if (field_->dataType == DataType::String && (ignoresCase_ || lowerCased_)) {
        constant.bytes = UpperCase(constant.bytes);
    }
    return constant;
}

Bytes IndexSearch::KeyOf(const NativeValue& value) const {
    Bytes stored(field_->dataSize);
    value.Store(stored.data());
    Bytes key(1 + GetIndexedSize(*field_), kValueFlag);
    PrepareDataForIndex(*field_, stored.data(), &key[1], false);
    return key;
}

KeyRange IndexSearch::RangeOf(const Run& run) const {
    const KeyBound low{run.low.prefix, run.low.inclusive};
    const KeyBound high{run.high.prefix, run.high.inclusive};
    return file_->GetIndexDefinition(indexPos_).keyDescendingFields[0] ? KeyRange{high, low} : KeyRange{low, high};
}

// A bound lets through exactly the keys that the bound of the other end with the same prefix, and the other
// inclusion, holds back.
std::vector<KeyRange> IndexSearch::Outside(const KeyRange& range) const {
    std::vector<KeyRange> outside;
    if (!range.low.prefix.empty()) {
        outside.push_back({.high = {range.low.prefix, !range.low.inclusive}});
    }
    if (!range.high.prefix.empty()) {
        outside.push_back({.low = {range.high.prefix, !range.high.inclusive}});
    }
    return outside;
}

std::optional<TextSearchCondition> TextSearchCondition::For(const Token& condition, TDOVUDUTableManager& table) {
    if ((!condition.IsBinary(eoEQ) && !condition.IsBinary(eoNE)) || !condition.left->IsCallOf(eoTEXTSEARCH) ||
        !IsConstant(condition.right) || !IsConstant(condition.left->arguments[0])) {
        return std::nullopt;
    }
    const NativeValue& truth = condition.right->value;
    const int fieldNum = condition.left->Argument(1).fieldNumber;
    const TDOVUDUIndexDefinition& text = table.Index().GetIndexDefinition(kTextIndexPos);
    const auto indexed = KeyFieldsOf(text);
    // An index of pieces holds no words: the condition is met by reading the records.
    if (text.keyPieces || truth.isNull || truth.dataType != DataType::Boolean ||
        std::ranges::count(indexed, fieldNum) == 0) {
        return std::nullopt;
    }
    return TextSearchCondition{fieldNum, condition.left->Argument(0).value.bytes,
                               truth.IsTrue() != (condition.op == eoEQ)};
}

}  // namespace dovudu
