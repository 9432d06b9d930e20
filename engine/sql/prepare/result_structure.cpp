/*
 * Translates a prepared SELECT into table definitions. DefineLiveMapping describes the visible
 * columns as a view of the master table's fields, with computed ones as expressions.
 * DefineResultTable describes a separate table that holds the result, with a primary index that
 * follows the query's order and, when `kept` is set, an index for grouping or DISTINCT. In both,
 * fields are numbered from 1 by their position among the visible columns.
 */
#include "engine/sql/prepare/result_structure.h"

#include <algorithm>

#include "engine/cursor/structure/structure_rules.h"
#include "engine/sql/prepare/definitions.h"

namespace dovudu {
namespace {

// Needs a column whose table and field are both set, which a computed column does not have.
void SetOrigin(TDOVUDUFieldDefinition& field, const TDOVUDUResultField& column) {
    const TDOVUDUDatabaseManager& database = *column.table->Location().database;
    field.fieldOrigin = (column.table->Name() + "." + column.field->fieldName).substr(0, kMaxDescriptionLength);
    field.originFieldNum = column.field->fieldNum;
    field.fieldDatabaseOrigin = database.GetProperDatabaseName().substr(0, kMaxDescriptionLength);
}

// The key ends in the record ID, and leaves out the columns that an index has no room for.
TDOVUDUIndexDefinition PrimaryIndexFor(const SortKey& order) {
    TDOVUDUIndexDefinition index{.keyCaseInsensitive = order.caseInsensitive, .keyUnique = true};
    for (const auto [column, descending] : order.columns) {
        // One key part is held back for the record ID, which tells rows with equal sort values
        // apart and so keeps the key unique. Positions 2 descending and 0 give the key field 3
        // descending, field 1, record ID.
        if (index.keyFieldCount < kMaxKeyFields - 1) {
            AddKeyField(index, static_cast<int>(column) + 1, descending);
        }
    }
    AddKeyField(index, kRecordIdField);
    return order.columns.empty() ? AutoPrimaryIndexDefinition() : index;
}

void AddShapeIndex(TableStructure& structure, const PreparedSelect& select) {
    if (select.shape == ResultShape::Grouped) {
        TDOVUDUIndexDefinition index{.indexName = "GroupBy", .keyCompressionType = KeyCompression::Full};
        for (const std::size_t column : select.groupBy) {
            // No record ID follows here, so the groups may take up all kMaxKeyFields parts.
            if (index.keyFieldCount < kMaxKeyFields) {
                AddKeyField(index, static_cast<int>(column) + 1);
            }
        }
        structure.secondaryIndexes.push_back(std::move(index));
    } else if (select.shape == ResultShape::Distinct) {
        TDOVUDUIndexDefinition index{.indexName = "Distinct", .keyCompressionType = KeyCompression::Duplicate};
        // The hash field is the whole key, however many columns the query shows, so the limit on
        // key parts does not come into play.
        AddKeyField(index, kRecordHashField);
        structure.secondaryIndexes.push_back(std::move(index));
    }
}

TableStructure EmptyStructure() {
    return {.settings = {.userMajorVersion = 1},
            .primaryIndex = AutoPrimaryIndexDefinition(),
            .textIndex = EmptyTextIndexDefinition()};
}

}  // namespace

std::vector<TDOVUDUFieldDefinition> DefineLiveMapping(const PreparedSelect& select) {
    std::vector<TDOVUDUFieldDefinition> fields;
    for (const TDOVUDUResultField& column : select.fields.Visible()) {
        // A plain column whose field number is not above 0 is mapped as an expression, like a
        // computed one.
        const bool isStored = column.IsPlain() && column.field->fieldNum > 0;
        TDOVUDUFieldDefinition field = isStored ? *column.field : DefineField("", column.type);
        field.fieldName = column.resultName;
        field.fieldNum = static_cast<int>(fields.size()) + 1;
        if (isStored) {
            SetOrigin(field, column);
        } else {
            field.expressionField = true;
            // Copied, because the select is const and keeps its own tree.
            field.expressionTokens = CopyExpressionTokens(*column.tokens);
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

TableStructure DefineResultTable(const PreparedSelect& select, const std::string& password, bool kept) {
    TableStructure structure = EmptyStructure();
    TableSettings& settings = structure.settings;
    settings.localeId = select.sources.Locale().ID();
    settings.password = password;
    settings.encrypted = !password.empty();
    for (const TDOVUDUResultField& column : select.fields.Visible()) {
        // The merged type is used, so that values from the merged queries fit too.
        TDOVUDUFieldDefinition& field =
            structure.fields.emplace_back(DefineField(column.resultName, column.mergedType));
        // PrimaryIndexFor and AddShapeIndex turn column positions into these numbers by adding 1,
        // so the two must stay in step.
        field.fieldNum = static_cast<int>(structure.fields.size());
        if (column.field != nullptr) {
            SetOrigin(field, column);
            // An aggregate keeps the origin of its field but not the description, which belongs to
            // the field's own values.
            field.description = column.IsPlain() ? column.field->description : "";
        }
        if (column.IsBlob() && column.table != nullptr) {
            settings.blobBlockSize =
                std::max(settings.blobBlockSize, column.table->Cursor().GetDataHeader().blobBlockSize);
        }
    }
    structure.primaryIndex = PrimaryIndexFor(select.order);
    if (kept) {
        structure.primaryIndex.keyCompressionType = KeyCompression::Full;
        AddShapeIndex(structure, select);
    }
    // Comes after the indexes are set, because the page size is worked out from the structure that
    // holds them.
    settings.indexPageSize = std::max(kDefaultIndexPageSize, GetMaxPageSize(structure));
    return structure;
}

TableStructure DefineIdentityTable() {
    TableStructure structure = EmptyStructure();
    structure.fields.push_back(DefineField("Identity", TypeOf(DataType::Integer)));
    // Numbered by hand, from 1 as in the other definitions.
    structure.fields.front().fieldNum = 1;
    return structure;
}

}  // namespace dovudu
