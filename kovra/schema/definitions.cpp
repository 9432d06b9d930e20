#include "kovra/schema/definitions.h"

#include <QStringList>

namespace kovra {
namespace {

using namespace dovudu;

TDOVUDUIndexDef IndexDefOf(const TableIndex& index) {
    QStringList fields;
    for (const AnyColumn* column : index.Key())
        fields << column->Name();

    TDOVUDUIndexDef definition{.name = index.Name(), .fields = fields.join(';')};
    if (index.IsPrimary())
        definition.options |= ixPrimary | ixUnique;
    if (index.Has(kUnique))
        definition.options |= ixUnique;
    if (index.Has(kAnyCase))
        definition.options |= ixCaseInsensitive;
    if (index.Has(kDescending)) {
        definition.options |= ixDescending;
        definition.descFields = definition.fields;
    }
    definition.compression = index.Has(kFull) ? icFull : index.Has(kTrailing) ? icTrailingByte : icNone;
    return definition;
}

}  // namespace

TDOVUDUFieldDefs FieldDefsOf(const TableSchema& table) {
    TDOVUDUFieldDefs fields;
    for (const ColumnLayout* layout : table.Columns()) {
        fields.Add({.name = layout->column->Name(),
                    .dataType = layout->column->Type(),
                    .size = layout->size,
                    .defaultValue = layout->defaultValue,
                    .description = layout->description,
                    .charCase = layout->upperCase ? fcUpperCase : fcNoChange});
    }
    return fields;
}

TDOVUDUIndexDefs IndexDefsOf(const TableSchema& table) {
    TDOVUDUIndexDefs indexes;
    for (const TableIndex* index : table.Indexes())
        indexes.Add(IndexDefOf(*index));
    return indexes;
}

TableOptions OptionsOf(const TableSchema& table, const QString& tablePassword) {
    const TableProperties& properties = table.Properties();
    return {.localeId = properties.locale,
            .userMajorVersion = properties.version,
            .encrypted = properties.encrypted,
            .password = properties.encrypted ? tablePassword : QString(),
            .description = properties.description,
            .blobBlockSize = properties.blobBlockSize,
            .lastAutoIncValue = properties.lastAutoInc,
            .textIndexFields = properties.pieceFields,
            .textIndexPieces = *properties.pieceFields != 0};
}

QString StoredNameOf(const TableSchema& table) {
    return table.TableName().toLower();
}

}  // namespace kovra
