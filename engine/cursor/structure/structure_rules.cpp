/*
 * Checks table structures, field lists and key fields, fills in the values that follow from them,
 * and compares fields and indexes. Rules pairs a pass-or-raise test with the table, field or index
 * name to report, so that a check is one line and ends the whole call when it fails. A structure
 * is checked in order: settings, then fields, then offsets, then indexes, because key checks need
 * the rounded page size and the finished field sizes. Values are corrected in place along the way,
 * so a structure whose check raised may be partly changed. The comparisons change nothing and read
 * the key sizes and field sizes worked out here.
 */
#include "engine/cursor/structure/structure_rules.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/base/text/locale.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/numbers.h"
#include "engine/cursor/index/index_file.h"
#include "engine/cursor/index/key_layout.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {
namespace {

constexpr std::size_t kMaxPasswordLength = 128;
constexpr int kMaxCompressionLevel = 9;
constexpr int kBlockAlignment = 8;

using Fields = std::span<const TDOVUDUFieldDefinition>;

// Raises the errors of one table, and perhaps of one of its fields or indexes.
class Rules {
public:
    explicit Rules(ErrorContext context) : context_(std::move(context)) {}

    Rules OfField(std::string name) const { return With(&ErrorContext::fieldName, std::move(name)); }
    Rules OfIndex(std::string name) const { return With(&ErrorContext::indexName, std::move(name)); }

    void Require(bool rule, int code) const {
        if (!rule) {
            RaiseError(code, context_);
        }
    }

private:
    // Works on a copy, so naming a field or index leaves the table's own rules as they were for
    // the next check.
    Rules With(std::string ErrorContext::*member, std::string name) const {
        Rules rules = *this;
        rules.context_.*member = std::move(name);
        return rules;
    }

    ErrorContext context_;
};

// Trims before cutting, so blanks that go do not count towards kMaxNameLength. The result is a new
// string, which lets callers assign it to the very name they passed in.
std::string StoredName(std::string_view name) {
    return std::string(Trim(name).substr(0, kMaxNameLength));
}

// Both ends are allowed. The 64-bit parameters take container sizes and 32-bit settings alike
// without narrowing.
bool Within(std::int64_t value, std::int64_t lowest, std::int64_t highest) {
    return value >= lowest && value <= highest;
}

void VerifySettings(TableStructure& structure, const Rules& rules) {
    TableSettings& settings = structure.settings;
    // Only an encrypted table needs a password, and one made up of blanks alone counts as empty.
    rules.Require(!settings.encrypted || Within(std::ssize(Trim(settings.password)), 1, kMaxPasswordLength),
                  DOVUDU_INVALIDPASSWORD);
    // Locale 0 is accepted without a lookup.
    rules.Require(settings.localeId == 0 || IsValidLocale(settings.localeId), DOVUDU_CANNOTLOADLDDRV);
    rules.Require(Within(std::ssize(structure.fields), 1, kMaxFields), DOVUDU_FLDLIMIT);

    // Rounded in 64 bits, so a size near the 32-bit limit cannot overflow before its range is
    // checked. A page size of 4090 becomes 4096, and that rounded value is what must lie in the
    // range and what is stored.
    const auto pageSize = BlockOffset<std::int64_t>(settings.indexPageSize, kBlockAlignment);
    const auto blockSize = BlockOffset<std::int64_t>(settings.blobBlockSize, kBlockAlignment);
    rules.Require(Within(pageSize, kMinIndexPageSize, kMaxIndexPageSize), DOVUDU_INDEXLIMIT);
    rules.Require(std::ssize(structure.secondaryIndexes) <= kMaxSecondaryIndexes, DOVUDU_INDEXLIMIT);
    rules.Require(Within(blockSize, kMinBlobBlockSize, kMaxBlobBlockSize), DOVUDU_BLOBLIMIT);
    settings.indexPageSize = static_cast<std::int32_t>(pageSize);
    settings.blobBlockSize = static_cast<std::int32_t>(blockSize);
}

void VerifyFieldType(TDOVUDUFieldDefinition& field, const Rules& rules) {
    rules.Require(DefaultDataSize(field.dataType) != 0, DOVUDU_INVALIDFLDTYPE);
    // A type with a length must have one from 1 to its maximum; for other types a leftover length
    // is cleared rather than refused.
    if (field.HasLength()) {
        rules.Require(Within(field.length, 1, field.MaximumLength()), DOVUDU_INVALIDFLDTYPE);
    } else {
        field.length = 0;
    }
    for (const std::string* literal : {&field.defaultValue, &field.minimum, &field.maximum}) {
        rules.Require(VerifyBasicExpression(*literal, field.dataType), DOVUDU_INVALIDVCHKSTRUCT);
    }
    // Blob fields may use levels 0 to 9, while other fields must have 0.
    rules.Require(Within(field.compression, 0, field.IsBlob() ? kMaxCompressionLevel : 0), DOVUDU_INVALIDFLDTYPE);
    if (field.dataType != DataType::Bcd) {
        field.decimals = 0;
    }
    // Comes last, once length and decimals have their final values. The data size is what
    // VerifyStructureInformation lays the offsets out by.
    UpdateFieldSize(field);
    UpdateFieldDecimals(field);
}

void VerifyFieldInformation(std::span<TDOVUDUFieldDefinition> fields, bool allowExpressionFields, const Rules& table) {
    // Starting with the pseudo fields' names keeps ordinary fields from taking them. Names are
    // held in upper case, so "Total" and "TOTAL" clash.
    std::set<std::string> names{UpperCase(PseudoField(kRecordIdField).fieldName),
                                UpperCase(PseudoField(kRecordHashField).fieldName)};
    std::set<int> numbers;
    for (TDOVUDUFieldDefinition& field : fields) {
        field.fieldName = StoredName(field.fieldName);
        const Rules rules = table.OfField(field.fieldName);
        // An empty name is no problem to test, since a string's [0] is then the null character. A
        // name that fails the letter test is not added to the set.
        rules.Require(IsAlpha(field.fieldName[0]) && names.insert(UpperCase(field.fieldName)).second,
                      DOVUDU_INVALIDFIELDNAME);
        // Pseudo field numbers may occur more than once; other numbers must be unique, because
        // indexes refer to fields by number.
        const bool pseudo = field.fieldNum == kRecordIdField || field.fieldNum == kRecordHashField;
        rules.Require(pseudo || numbers.insert(field.fieldNum).second, DOVUDU_INVALIDFLDTYPE);
        VerifyFieldType(field, rules);
        rules.Require(allowExpressionFields || !field.expressionField, DOVUDU_INVALIDFLDTYPE);
    }
}

// Checks that the list has no gap and names only fields that `suits` accepts. Answers their size in a key.
template <typename Suits>
int VerifyKeyFieldList(TDOVUDUIndexDefinition& index, Fields fields, const Rules& rules, Suits suits) {
    const auto listed = KeyFieldsOf(index);
    int size = 0;
    for (const int fieldNum : listed) {
        const TDOVUDUFieldDefinition* field = FindKeyField(fields, fieldNum);
        // Has to come before the next check, which dereferences the field. Only the number can be
        // reported here, as there is no name yet.
        rules.OfField(std::to_string(fieldNum)).Require(field != nullptr, DOVUDU_INVALIDIDXDESC);
        rules.OfField(field->fieldName).Require(suits(*field), DOVUDU_SEARCHCOLREQD);
        // Each field takes one byte besides its indexed size: two fields of 4 bytes make 2 * (1 +
        // 4) = 10. An empty list gives 0.
        size += 1 + GetIndexedSize(*field);
    }
    // Any number other than zero after the listed fields is a gap: with {3, 0, 5} and only 3
    // listed, the 5 is refused.
    const bool gap = std::any_of(index.keyFields.begin() + listed.size(), index.keyFields.end(), std::identity{});
    rules.OfField("0").Require(!gap, DOVUDU_INVALIDIDXDESC);
    index.keyFieldCount = static_cast<int>(listed.size());
    return size;
}

void VerifyIndexInformation(TableStructure& structure, const ErrorContext& table) {
    TDOVUDUIndexDefinition& primary = structure.primaryIndex;
    // A zero in first place means that no primary key was given. Whatever else the definition held
    // is then replaced.
    if (primary.keyFields[0] == 0) {
        primary = AutoPrimaryIndexDefinition();
    }
    // The primary index has no name and is unique whatever the caller set, so its key size gets no
    // suffix in VerifyKeyFields.
    primary.indexName.clear();
    primary.keyUnique = true;
    VerifyKeyFields(primary, structure.fields, structure.settings.indexPageSize, table);

    std::set<std::string> names;
    for (TDOVUDUIndexDefinition& index : structure.secondaryIndexes) {
        index.indexName = StoredName(index.indexName);
        const Rules rules = Rules(table).OfIndex(index.indexName);
        rules.Require(IsAlpha(index.indexName[0]), DOVUDU_INVALIDINDEXNAME);
        rules.Require(names.insert(UpperCase(index.indexName)).second, DOVUDU_INDEXEXISTS);
        VerifyKeyFields(index, structure.fields, structure.settings.indexPageSize, table);
    }

    // Starts from the empty definition so that only the field list and the pieces setting are
    // taken from the caller. The size answered by the check is not used, and an empty list passes.
    TDOVUDUIndexDefinition text = EmptyTextIndexDefinition();
    text.keyFields = structure.textIndex.keyFields;
    text.keyPieces = structure.textIndex.keyPieces;
    VerifyKeyFieldList(text, structure.fields, Rules(table).OfIndex(text.indexName), CanBeTextIndexed);
    structure.textIndex = text;
}

}  // namespace

void VerifyStructureInformation(TableStructure& structure, const ErrorContext& table) {
    VerifySettings(structure, Rules(table));
    VerifyFieldInformation(structure.fields, false, Rules(table));
    int offset = kRecordPrefixSize;
    for (TDOVUDUFieldDefinition& field : structure.fields) {
        // Each field takes one byte more than its data. With sizes 4 and 10, the fields start at
        // the prefix size and 5 bytes after it, and a third would start 16 bytes after it.
        field.offset = std::exchange(offset, offset + 1 + field.dataSize);
    }
    VerifyIndexInformation(structure, table);
}

void VerifyFieldMapping(std::span<TDOVUDUFieldDefinition> fields, const ErrorContext& table) {
    Rules(table).Require(Within(std::ssize(fields), 1, kMaxFields), DOVUDU_FLDLIMIT);
    VerifyFieldInformation(fields, true, Rules(table));
}

void VerifyKeyFields(TDOVUDUIndexDefinition& index, Fields fields, int indexPageSize, const ErrorContext& table) {
    const Rules rules = Rules(table).OfIndex(ProperIndexName(index));
    const int size = VerifyKeyFieldList(index, fields, rules, std::not_fn(&TDOVUDUFieldDefinition::IsBlob));
    // The limit is tested on the key fields alone; the suffix of an index that is not unique is
    // added only afterwards.
    rules.Require(ValidKeyFieldsSize(size, indexPageSize), DOVUDU_INVALIDKEY);
    index.keySize = size + (index.keyUnique ? 0 : kKeySuffixSize);
}

// Works on copies, with field sizes brought up to date, so the caller's structure stays as it is.
// The primary index is measured as unique, just as VerifyIndexInformation will make it. The text
// index plays no part.
int GetMaxPageSize(const TableStructure& structure) {
    std::vector<TDOVUDUFieldDefinition> fields = structure.fields;
    std::ranges::for_each(fields, UpdateFieldSize);
    TDOVUDUIndexDefinition primary = structure.primaryIndex;
    primary.keyUnique = true;
    int longest = KeyLayout(primary, fields, 0).KeySize();
    for (const TDOVUDUIndexDefinition& index : structure.secondaryIndexes) {
        longest = std::max(longest, KeyLayout(index, fields, 0).KeySize());
    }
    // Both limits are inclusive: 256 gives 4096, 257 and 512 give 8192, and 513 gives the largest
    // page size.
    return longest <= 256 ? 4096 : longest <= 512 ? 8192 : kMaxIndexPageSize;
}

// The indexes must be changed before the fields, since they are looked up by the old numbers. With
// fields numbered 1, 4, 3, a key {4, 3} becomes {2, 3}; had the fields been renumbered first, 4
// would find nothing. Entries that are not positive or match no field stay as they are.
void ResetFieldNumbers(TableStructure& structure) {
    const auto renumber = [&](TDOVUDUIndexDefinition& index) {
        for (std::int16_t& fieldNum : index.keyFields) {
            if (const auto* field = fieldNum > 0 ? FindKeyField(structure.fields, fieldNum) : nullptr) {
                fieldNum = static_cast<std::int16_t>(field - structure.fields.data() + 1);
            }
        }
    };
    renumber(structure.primaryIndex);
    std::ranges::for_each(structure.secondaryIndexes, renumber);
    renumber(structure.textIndex);
    for (int position = 0; TDOVUDUFieldDefinition & field : structure.fields) {
        field.fieldNum = ++position;
    }
}

bool FieldDefinitionHasChanged(const TDOVUDUFieldDefinition& oldField, const TDOVUDUFieldDefinition& newField) {
    const auto storage = [](const TDOVUDUFieldDefinition& field) {
        return std::tie(field.fieldNum, field.dataType, field.dataSize, field.dataDecimals, field.required,
                        field.charCase, field.compression);
    };
    // Becoming auto-increment from no subtype counts as a change, while losing auto-increment does
    // not by itself.
    return storage(oldField) != storage(newField) || !SameText(oldField.defaultValue, newField.defaultValue) ||
           !SameText(oldField.minimum, newField.minimum) || !SameText(oldField.maximum, newField.maximum) ||
           (newField.subType == SubType::AutoInc && oldField.subType == SubType::None);
}

bool IndexDefinitionHasChanged(const TDOVUDUIndexDefinition& oldIndex, Fields oldFields,
                               const TDOVUDUIndexDefinition& newIndex, Fields newFields) {
    const auto shape = [](const TDOVUDUIndexDefinition& index) {
        return std::tie(index.keySize, index.keyFields, index.keyCaseInsensitive, index.keyUnique,
                        index.keyCompressionType, index.noKeyStatistics, index.keyPieces);
    };
    if (shape(oldIndex) != shape(newIndex)) {
        return true;
    }
    // The shapes are equal by now, so both indexes list the same field numbers and one place
    // serves for both. The same numbers may still stand for fields that differ between the tables,
    // so each pair is compared too.
    for (int place = 0; const int fieldNum : KeyFieldsOf(newIndex)) {
        const TDOVUDUFieldDefinition* oldField = FindKeyField(oldFields, fieldNum);
        const TDOVUDUFieldDefinition* newField = FindKeyField(newFields, fieldNum);
        if (oldField == nullptr || newField == nullptr || FieldDefinitionHasChanged(*oldField, *newField) ||
            oldIndex.keyDescendingFields[place] != newIndex.keyDescendingFields[place]) {
            return true;
        }
        ++place;
    }
    return false;
}

bool CompareIndexDefinitions(const TDOVUDUIndexDefinition& first, const TDOVUDUIndexDefinition& second, Fields fields,
                             bool partialFieldsMatch, bool descendingFieldsMatch) {
    if ((!partialFieldsMatch && KeyFieldsOf(first).size() != KeyFieldsOf(second).size()) ||
        (descendingFieldsMatch && first.keyDescending != second.keyDescending)) {
        return false;
    }
    // Walks only the fields of `first`. {1, 2} matches {1, 2, 5} if partial matches are allowed,
    // but {1, 2} never matches {1}, whose second entry is zero.
    for (int place = 0; const int fieldNum : KeyFieldsOf(first)) {
        if (second.keyFields[place] != fieldNum ||
            (descendingFieldsMatch && first.keyDescendingFields[place] != second.keyDescendingFields[place])) {
            return false;
        }
        const TDOVUDUFieldDefinition* field = FindKeyField(fields, fieldNum);
        // Case sensitivity is compared only on reaching a string field, so two numeric keys match
        // even if their case settings differ. A number without a field skips this test.
        if (field != nullptr && field->dataType == DataType::String &&
            first.keyCaseInsensitive != second.keyCaseInsensitive) {
            return false;
        }
        ++place;
    }
    return true;
}

}  // namespace dovudu
