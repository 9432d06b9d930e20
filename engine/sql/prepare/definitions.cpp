/*
 * Builds the structure of a table by applying a parsed statement to a starting one: an empty
 * structure for a new table, the current one for an alteration. One editor serves both, working
 * through the fields, then the indexes, then the options, and noting on the way whether the
 * statement asked for anything. Key columns are looked up by name in the fields as they stand at
 * that moment. Index definitions are also built here on their own, with the same lookup and limit.
 */
#include "engine/sql/prepare/definitions.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text/strings.h"
#include "engine/sql/prepare/source_table.h"

namespace dovudu {
namespace {

// Gives an iterator of the container passed in, so the editor can change or erase what it finds
// while the key lookup searches a constant span.
template <typename Fields>
auto FindByName(Fields& fields, std::string_view name) {
    return std::ranges::find_if(fields, [&](const auto& field) { return SameText(field.fieldName, name); });
}

int KeyFieldNumber(const TDOVUDUExprVerifier& verifier, const TDOVUDUExprToken& column,
                   std::span<const TDOVUDUFieldDefinition> fields) {
    // The table's own fields are searched first, so one that has the name of a pseudo-field is
    // taken in its place.
    if (const auto found = FindByName(fields, column.fieldName); found != fields.end()) {
        return found->fieldNum;
    }
    for (const int pseudoField : {kRecordIdField, kRecordHashField}) {
        if (SameText(PseudoField(pseudoField).fieldName, column.fieldName)) {
            return pseudoField;
        }
    }
    // This raises, so the function needs no value for a name that is not found.
    verifier.ExpectedTokenTypesError(column, {etFIELD});
}

void AddKeyFields(const TDOVUDUExprVerifier& verifier, TDOVUDUIndexDefinition& index,
                  const std::vector<ColumnReference>& columns, std::span<const TDOVUDUFieldDefinition> fields) {
    for (const ColumnReference& column : columns) {
        // Tested before each append, so the error points at the first column that no longer fits,
        // and AddKeyField is never called on a full index.
        if (index.keyFieldCount == kMaxKeyFields) {
            verifier.GeneralError(*column.tokens,
                                  fmt::format("Maximum number of key columns ({}) exceeded", kMaxKeyFields));
        }
        AddKeyField(index, KeyFieldNumber(verifier, *column.tokens, fields), column.descending);
    }
}

// Applies a statement to a structure, and notes whether it gave anything to apply.
class StructureEditor {
public:
    StructureEditor(const TDOVUDUExprVerifier& verifier, TableStructure structure)
        : verifier_(verifier), structure_(std::move(structure)) {
        auto& fields = structure_.fields;
        // Everything from the first hidden field on is cut, which relies on the hidden fields
        // standing together at the end. A new table has no fields yet, and nothing is erased.
        fields.erase(std::ranges::find_if(fields, &TDOVUDUFieldDefinition::hidden), fields.end());
        for (const TDOVUDUFieldDefinition& field : fields) {
            // The highest number is taken before the statement is applied. If it drops field 3 of
            // 3 and adds another, the new one gets 4.
            lastFieldNum_ = std::max(lastFieldNum_, field.fieldNum);
        }
    }

    // `secondKeyMessage` is raised when a primary key is added to a table that has one.
    void Apply(const TableStatement& statement, std::string_view secondKeyMessage) {
        // The order matters: a key or text index may use a column that this statement adds, must
        // call a renamed one by its new name, and cannot use one that it drops.
        for (const TDOVUDUCreateField& field : statement.fields) {
            ChangeField(field);
        }
        for (const TDOVUDUCreateIndex& index : statement.indexes) {
            ChangeIndex(index, secondKeyMessage);
        }
        ApplyOptions(statement.options);
    }

    bool Altered() const { return altered_; }
    TableStructure Take() { return std::move(structure_); }

private:
    template <typename Target, typename Value>
    void Set(Target& target, const std::optional<Value>& written) {
        // A written value counts as an alteration even if it equals the present one; an absent one
        // leaves both the target and the flag alone.
        if (written) {
            target = *written;
            altered_ = true;
        }
    }

    void SetText(std::string& target, const std::optional<std::string>& written, std::size_t maximumLength) {
        Set(target, written);
        // Longer texts are cut off without an error. This is done to the target whether or not
        // anything was written.
        target.resize(std::min(target.size(), maximumLength));
    }

    void ChangeField(const TDOVUDUCreateField& change) {
        auto& fields = structure_.fields;
        const std::string& name = change.name->fieldName;
        auto field = FindByName(fields, name);
        const bool adds = change.alteration == Alteration::Add;
        // True in two cases: adding a column that exists, and changing or dropping one that does
        // not. A conditional clause is then passed over without setting the flag; otherwise the
        // fault is raised.
        if (adds == (field != fields.end())) {
            if (change.conditional) {
                return;
            }
            if (adds) {
                verifier_.GeneralError(*change.name, "Duplicate " + name + " column not allowed");
            }
            verifier_.ExpectedTokenTypesError(*change.name, {etFIELD});
        }
        if (change.alteration == Alteration::Drop) {
            fields.erase(field);
            altered_ = true;
            return;
        }
        if (adds) {
            // The iterator is taken anew, since the insertion may move the whole list in memory.
            field = fields.insert(fields.end(), {.fieldNum = ++lastFieldNum_, .fieldName = name});
        }
        ApplyAttributes(*field, change);
        // Positions count from 1, and 0 means no move. The field is taken out first: moving B of
        // A, B, C, D to 3 leaves A, C, D, and inserting at index 2 gives A, C, B, D. A position of
        // 9 is limited to the end of the list. The field keeps its number, only its place changes.
        if (change.atPos > 0) {
            TDOVUDUFieldDefinition moved = std::move(*field);
            fields.erase(field);
            fields.insert(fields.begin() + std::min<std::ptrdiff_t>(change.atPos - 1, std::ssize(fields)),
                          std::move(moved));
            altered_ = true;
        }
    }

    void ApplyAttributes(TDOVUDUFieldDefinition& field, const TDOVUDUCreateField& change) {
        if (change.type) {
            SetFieldType(field, *change.type);
            altered_ = true;
        }
        // This also cuts the name of a column just added, because SetText shortens its target even
        // when no new name is given.
        SetText(field.fieldName, change.newName, kMaxNameLength);
        SetText(field.description, change.description, kMaxDescriptionLength);
        SetText(field.defaultValue, change.defaultValue, kMaxDescriptionLength);
        SetText(field.minimum, change.minimumValue, kMaxDescriptionLength);
        SetText(field.maximum, change.maximumValue, kMaxDescriptionLength);
        Set(field.required, change.required);
        Set(field.charCase, change.charCase);
        Set(field.compression, change.compression);
    }

    // An index without a name is the primary one. It is replaced or set back to the automatic one
    // but never removed, so the structure has a primary index at all times.
    void ChangeIndex(const TDOVUDUCreateIndex& change, std::string_view secondKeyMessage) {
        TDOVUDUIndexDefinition& primary = structure_.primaryIndex;
        altered_ = true;
        if (!change.name.empty()) {
            structure_.secondaryIndexes.push_back(DefineIndex(verifier_, change, structure_.fields));
        } else if (change.alteration == Alteration::Drop) {
            primary = AutoPrimaryIndexDefinition();
        } else if (change.alteration == Alteration::Add && primary.keyFields[0] != kRecordIdField) {
            // A first key field other than the record ID shows that the key was written by a
            // statement. In a new table the first primary key therefore replaces the automatic
            // one, and a second one ends up here.
            verifier_.errors.Raise(secondKeyMessage, change.position);
        } else {
            primary = DefineIndex(verifier_, change, structure_.fields);
        }
    }

    void ApplyOptions(const TableOptions& options) {
        TableSettings& settings = structure_.settings;
        SetText(settings.description, options.description, kMaxDescriptionLength);
        Set(settings.indexPageSize, options.indexPageSize);
        Set(settings.blobBlockSize, options.blobBlockSize);
        Set(settings.localeId, options.localeId);
        Set(settings.userMajorVersion, options.userMajorVersion);
        Set(settings.userMinorVersion, options.userMinorVersion);
        Set(settings.lastAutoIncId, options.lastAutoInc);
        Set(settings.password, options.password);
        // Derived from the password each time, so the two cannot disagree: writing an empty
        // password also turns encryption off.
        settings.encrypted = !settings.password.empty();
        if (options.textIndexColumns) {
            // A written list replaces the old one as a whole. Starting from an empty definition
            // matters, as AddKeyFields only appends.
            structure_.textIndex = EmptyTextIndexDefinition();
            AddKeyFields(verifier_, structure_.textIndex, *options.textIndexColumns, structure_.fields);
        }
        // Stop words and character sets have no place in the structure and reach the caller
        // through DefineTextIndexChanges. They must still count here, or a statement with nothing
        // else would seem to change nothing.
        altered_ |= options.textIndexColumns || options.stopWords || options.spaceChars || options.includeChars;
    }

    const TDOVUDUExprVerifier& verifier_;
    TableStructure structure_;
    int lastFieldNum_ = 0;  // Never one that a dropped field had: the new field would get its data.
    bool altered_ = false;
};

}  // namespace

TableStructure DefineTable(const TDOVUDUExprVerifier& verifier, const TableStatement& create) {
    // The major version of 1 holds only until the options are applied, which may write another.
    StructureEditor editor(verifier, {.settings = {.userMajorVersion = 1},
                                      .primaryIndex = AutoPrimaryIndexDefinition(),
                                      .textIndex = EmptyTextIndexDefinition()});
    editor.Apply(create, "Duplicate primary key not allowed");
    return editor.Take();
}

std::optional<TableStructure> DefineAlteredTable(const TDOVUDUExprVerifier& verifier, const TableStatement& alter,
                                                 TableStructure current) {
    StructureEditor editor(verifier, std::move(current));
    editor.Apply(alter, "Cannot REDEFINE an existing primary index using the ADD keyword");
    return editor.Altered() ? std::optional(editor.Take()) : std::nullopt;
}

TDOVUDUIndexDefinition DefineIndex(const TDOVUDUExprVerifier& verifier, const TDOVUDUCreateIndex& index,
                                   std::span<const TDOVUDUFieldDefinition> fields) {
    TDOVUDUIndexDefinition definition{.indexName = index.name.substr(0, kMaxNameLength),
                                      .keyCaseInsensitive = index.caseInsensitive,
                                      .keyUnique = index.unique,
                                      .keyCompressionType = index.compression,
                                      .noKeyStatistics = index.noKeyStats};
    AddKeyFields(verifier, definition, index.columns, fields);
    return definition;
}

TextIndexChanges DefineTextIndexChanges(const TableOptions& options) {
    TextIndexChanges changes{.spaceChars = StringToCharSet(options.spaceChars.value_or("")),
                             .includeChars = StringToCharSet(options.includeChars.value_or(""))};
    if (options.stopWords) {
        // No STOPWORDS clause leaves the list unset, while an empty one gives a list without
        // entries, so the two can be told apart. Empty words, as doubled blanks may leave, are
        // removed.
        changes.stopWords = StringToList(*options.stopWords, ' ');
        std::erase(*changes.stopWords, "");
    }
    return changes;
}

void AddKeyField(TDOVUDUIndexDefinition& index, int fieldNum, bool descending) {
    // The old count is the slot of the new field. The flag for the whole index is set as soon as
    // one field is descending: for A, B DESC the fields have false and true, and the index has
    // true.
    const auto part = static_cast<std::size_t>(index.keyFieldCount++);
    index.keyFields.at(part) = static_cast<std::int16_t>(fieldNum);
    index.keyDescendingFields[part] = descending;
    index.keyDescending |= descending;
}

}  // namespace dovudu
