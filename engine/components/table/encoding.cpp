#include "engine/components/table/encoding.h"

#include "engine/base/text/strings.h"
#include "engine/components/data/cursor_row.h"
#include "platform/core/ansi.h"
#include "platform/dataset/dataset.h"

namespace dovudu {
namespace {

using platform::FieldType;
using platform::FromAnsi;
using platform::ToAnsi;

TDOVUDUIndexDef DecodeIndex(const TDOVUDUCursor& cursor, int position) {
    const TDOVUDUIndexDefinition& index = cursor.GetIndexDefinition(position);
    QStringList fields, descending;
    for (int i = 0; i < index.keyFieldCount; ++i) {
        fields += FromAnsi(cursor.GetFieldDefinition(index.keyFields[i], FieldScope::Physical).fieldName);
        if (index.keyDescendingFields[i])
            descending += fields.last();
    }
    const auto option = [](bool set, TIndexOption flag) { return set ? TIndexOptions{flag} : 0; };
    return {.name = FromAnsi(index.indexName),
            .fields = fields.join(';'),
            .options = option(position == kPrimaryIndexPos, ixPrimary) | option(index.keyUnique, ixUnique) |
                       option(index.keyDescending, ixDescending) | option(index.keyCaseInsensitive, ixCaseInsensitive),
            .descFields = descending.join(';'),
            .compression = static_cast<TIndexCompression>(index.keyCompressionType),
            .noKeyStatistics = index.noKeyStatistics};
}

TDOVUDUFieldDefinition EncodeField(const TDOVUDUFieldDef& def) {
    const auto text = [](const QString& value) { return ToAnsi(value.left(kMaxDescriptionLength)); };
    const ValueType type = ToNativeType(def.dataType);
    TDOVUDUFieldDefinition field{.fieldNum = def.fieldNo,
                                 .fieldName = ToAnsi(def.name.left(kMaxNameLength)),
                                 .description = text(def.description),
                                 .dataType = type.dataType,
                                 .subType = type.subType,
                                 .decimals = def.dataType == FieldType::Bcd ? def.size : 0,
                                 .required = def.required,
                                 .charCase = static_cast<CharCase>(def.charCase),
                                 .minimum = text(def.minValue),
                                 .maximum = text(def.maxValue),
                                 .defaultValue = text(def.defaultValue),
                                 .compression = def.compression};
    if (field.HasLength())
        field.length = def.dataType == FieldType::Guid ? kGuidDataSize - 1 : def.size;
    return field;
}

int KeyFieldNumber(const QString& name, TDOVUDUFieldDefs& fields) {
    for (const int number : {kRecordIdField, kRecordHashField}) {
        if (SameText(ToAnsi(name), PseudoField(number).fieldName))
            return number;
    }
    return fields.Find(name).fieldNo;
}

void MovePrimaryFirst(TDOVUDUIndexDefs& indexes) {
    const auto secondary =
        std::ranges::stable_partition(indexes, [](const auto& index) { return index.Has(ixPrimary); });
    if (secondary.begin() - indexes.begin() > 1)
        throw platform::DatasetError("Only one primary index allowed per table");
}

}  // namespace

TDOVUDUFieldDefs DecodeFields(const TDOVUDUCursor& cursor) {
    TDOVUDUFieldDefs defs;
    for (const TDOVUDUFieldDefinition& field : cursor.PhysicalFields()) {
        if (field.hidden)
            continue;
        const platform::FieldDef shown = DescribeField(field, field.fieldNum);
        defs.push_back({shown.name, shown.type, shown.size, field.required, FromAnsi(field.defaultValue),
                        FromAnsi(field.minimum), FromAnsi(field.maximum), FromAnsi(field.description),
                        static_cast<TFieldCharCase>(field.charCase), field.compression, field.fieldNum});
    }
    return defs;
}

TDOVUDUIndexDefs DecodeIndexes(const TDOVUDUCursor& cursor) {
    TDOVUDUIndexDefs defs;
    for (int position = kPrimaryIndexPos; position <= cursor.IndexCount(); ++position)
        defs.push_back(DecodeIndex(cursor, position));
    return defs;
}

TableOptions DecodeOptions(TDOVUDUCursor& cursor) {
    const TDOVUDUDataHeader header = cursor.GetDataHeader();
    const TextIndexParams& text = cursor.GetTextIndexParams();
    QStringList stopWords;
    for (const std::string& word : text.stopWords)
        stopWords += FromAnsi(word);
    return {.localeId = header.localeId,
            .userMajorVersion = header.userMajorVersion,
            .userMinorVersion = header.userMinorVersion,
            .encrypted = header.encrypted,
            .password = FromAnsi(cursor.Password()),
            .description = FromAnsi(header.description),
            .indexPageSize = header.indexPageSize,
            .blobBlockSize = header.blobBlockSize,
            .lastAutoIncValue = header.lastAutoIncId,
            .textIndexFields = DecodeIndex(cursor, kTextIndexPos).fields,
            .textIndexStopWords = stopWords,
            .textIndexSpaceChars = FromAnsi(CharSetToString(text.spaceChars)),
            .textIndexIncludeChars = FromAnsi(CharSetToString(text.includeChars)),
            .textIndexPieces = cursor.GetIndexDefinition(kTextIndexPos).keyPieces};
}

TDOVUDUIndexDefinition EncodeIndex(const TDOVUDUIndexDef& index, TDOVUDUFieldDefs& fields) {
    const bool allDescending = index.Has(ixDescending) && index.descFields.isEmpty();
    const platform::FieldNames descending(allDescending ? index.fields : index.descFields);
    TDOVUDUIndexDefinition encoded{.indexName = ToAnsi(index.name.left(kMaxNameLength)),
                                   .keyDescending = !descending.isEmpty(),
                                   .keyCaseInsensitive = index.Has(ixCaseInsensitive),
                                   .keyUnique = index.Has(ixUnique),
                                   .keyCompressionType = static_cast<KeyCompression>(index.compression),
                                   .noKeyStatistics = index.noKeyStatistics};
    for (const QString& name : descending)
        KeyFieldNumber(name, fields);  // refuses an unknown name
    for (const QString& name : platform::FieldNames(index.fields).mid(0, kMaxKeyFields)) {
        encoded.keyDescendingFields[encoded.keyFieldCount] = descending.contains(name, Qt::CaseInsensitive);
        encoded.keyFields[encoded.keyFieldCount++] = static_cast<std::int16_t>(KeyFieldNumber(name, fields));
    }
    return encoded;
}

TextIndexChanges EncodeTextParams(const TableOptions& options) {
    TextIndexChanges changes{.spaceChars = StringToCharSet(ToAnsi(options.textIndexSpaceChars)),
                             .includeChars = StringToCharSet(ToAnsi(options.textIndexIncludeChars))};
    if (options.textIndexStopWords) {
        changes.stopWords.emplace();
        for (const QString& word : *options.textIndexStopWords)
            changes.stopWords->push_back(ToAnsi(word));
    }
    return changes;
}

TableStructure EncodeStructure(const TableOptions& options, TDOVUDUFieldDefs& fields, TDOVUDUIndexDefs& indexes) {
    TableStructure structure{.settings = {.localeId = options.localeId,
                                          .userMajorVersion = options.userMajorVersion,
                                          .userMinorVersion = options.userMinorVersion,
                                          .encrypted = options.encrypted,
                                          .password = ToAnsi(options.password),
                                          .description = ToAnsi(options.description),
                                          .indexPageSize = options.indexPageSize,
                                          .blobBlockSize = options.blobBlockSize,
                                          .lastAutoIncId = options.lastAutoIncValue}};
    std::ranges::transform(fields, std::back_inserter(structure.fields), EncodeField);
    MovePrimaryFirst(indexes);
    for (const TDOVUDUIndexDef& index : indexes) {
        if (index.Has(ixPrimary))
            structure.primaryIndex = EncodeIndex(index, fields);
        else
            structure.secondaryIndexes.push_back(EncodeIndex(index, fields));
    }
    structure.textIndex = EncodeIndex(
        {.name = "Sys Text", .fields = options.textIndexFields, .compression = icFull, .noKeyStatistics = true},
        fields);
    structure.textIndex.keyPieces = options.textIndexPieces && structure.textIndex.keyFieldCount > 0;
    return structure;
}

}  // namespace dovudu
