#pragma once

// A company's tables with the indexes that kovra/schema declares for them. An index file that was missing, empty or
// cut short is made again by the first open of its table, on any workstation, with only the engine's own primary
// index in it: from then on no key of the declaration is enforced, and a check of the table finds nothing wrong.

#include "kovra/procs/company/database.h"

namespace kovra {

// Whether the table has the indexes of its declaration, by name, fields and the options that decide what a key
// admits and how it orders. A table that does not exist has them.
bool HasDeclaredIndexes(const Database& database, const TableSchema& schema);

// Brings each company and security table whose indexes are not the declared ones to its declaration, as the upgrade
// does. Throws a UserError that names the table when another workstation has it open, so that it cannot be had
// alone, or when its rows do not fit a declared key; the company must then not be worked on.
void RestoreDeclaredIndexes(Database& company);

}  // namespace kovra
