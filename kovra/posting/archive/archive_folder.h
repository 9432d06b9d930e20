#pragma once

// Whose folder an archive folder is. The archive run writes every table of the company over what the folder holds, so
// before anything is written there, by the run or by the options that name the folder, it must be this company's
// archive or hold no company at all.

#include <QString>

#include "kovra/procs/company.h"

namespace kovra {

// Throws UserError naming the folder when it is the company's own, that of another company of the home list, or holds
// a working company's tables. A folder that does not exist passes. Writes nothing.
void CheckArchiveFolder(Company& company, const QString& folder);

}  // namespace kovra
