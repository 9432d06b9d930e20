#pragma once

// Every table of a company. A file that uses few of them compiles faster with just their headers.

#include <span>

#include "kovra/schema/account_tables.h"
#include "kovra/schema/accounting_tables.h"
#include "kovra/schema/container_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/project_tables.h"
#include "kovra/schema/security_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"

namespace kovra {

// Each in order of name.
std::span<const TableSchema* const> CompanyTables();
std::span<const TableSchema* const> SecurityTables();

}  // namespace kovra
