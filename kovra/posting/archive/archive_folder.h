#pragma once

// Whose folder an archive folder is. The archive run writes every table of the company over what the folder holds, so
// before anything is written there, by the run or by the options that name the folder, it must be this company's
// archive or hold no company at all.
//
// An archive records, in a file beside its tables, the folder of the company that made it; an archive made before
// that record existed has none, and is told apart by its settings alone.

#include <QString>

#include "kovra/procs/company.h"

namespace kovra {

// Throws UserError naming the folder when it is the company's own, that of another company of the home list, or holds
// a working company's tables or another company's archive. A folder that does not exist passes. Writes nothing.
void CheckArchiveFolder(Company& company, const QString& folder);

// Records in the folder that it is the company's archive, unless it is an archive already: its tables are there, or
// it has its record.
void ClaimArchiveFolder(Company& company, const QString& folder);

}  // namespace kovra
