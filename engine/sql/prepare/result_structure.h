#pragma once

// The fields and indexes through which a SELECT's caller sees its result.

#include <vector>

#include "engine/sql/prepare/prepared_select.h"
#include "engine/storage/format/table_structure.h"

namespace dovudu {

// The field list of the master table's cursor, for a live result.
std::vector<TDOVUDUFieldDefinition> DefineLiveMapping(const PreparedSelect& select);

// The table of a canned result. One that is `kept` also gets an index for its groups or its distinct rows.
TableStructure DefineResultTable(const PreparedSelect& select, const std::string& password, bool kept);

// The one column of SELECT @@IDENTITY.
TableStructure DefineIdentityTable();

}  // namespace dovudu
