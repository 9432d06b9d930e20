#pragma once

// Whose folder an archive folder is. The archive run writes every table of the company over what the folder holds, so
// before anything is written there, by the run or by the options that name the folder, it must be this company's
// archive or hold no company at all.
//
// An archive records, in a file beside its tables, the folder of the company that made it; each run also writes that
// folder into the archive's System rows, as their Live Data Path where the company left it empty. An archive whose
// record is missing is told by those rows; one made before either existed says nothing of its company, and is told
// apart by its settings alone. A record that names a folder which no longer holds a company (the company was moved,
// or restored into a new folder) is offered to the company to take over.

#include <QString>

#include "kovra/procs/company.h"

namespace kovra {

// Throws UserError naming the folder when it is the company's own, a home folder, that of another company of the home
// list, or holds a working company's tables, a record that cannot be read (naming the file) or the archive of another
// company that still holds its folder (naming that folder). When the archive's company is gone from its folder, asks
// whether this company takes the archive over, and on Yes records it as this company's; otherwise it writes nothing.
// A folder that does not exist passes. Never inside a transaction.
void CheckArchiveFolder(Company& company, const QString& folder);

// Records in the folder that it is the company's archive, unless its record says so already. Throws as
// CheckArchiveFolder() does, and also where that would have asked, so that nothing unchecked is claimed.
void ClaimArchiveFolder(Company& company, const QString& folder);

}  // namespace kovra
