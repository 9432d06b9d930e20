#pragma once

// A table's declaration as the engine wants it.

#include "engine/components/table/definitions.h"
#include "kovra/schema/table_schema.h"

namespace kovra {

dovudu::TDOVUDUFieldDefs FieldDefsOf(const TableSchema& table);
dovudu::TDOVUDUIndexDefs IndexDefsOf(const TableSchema& table);
dovudu::TableOptions OptionsOf(const TableSchema& table, const QString& tablePassword);

// The name of its files, without their endings.
QString StoredNameOf(const TableSchema& table);

}  // namespace kovra
