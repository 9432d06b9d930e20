#pragma once

// Whose folder an archive folder is. The archive run writes every table of the company over what the folder holds, so
// before anything is written there, by the run or by the options that name the folder, it must be this company's
// archive or hold no company at all.
//
// An archive records, in a file beside its tables, the folder of the company that made it; each run also writes that
// folder into the archive's System rows, as their Live Data Path where the company left it empty. An archive whose
// record is missing is told by those rows; one made before either existed says nothing of its company, and is told
// apart by its settings and by the name that the home list gives it. What the record or the rows say comes before the
// home list: the list's "<company> - Archive" entry stays as it was when the company is renamed, and a company kept
// in a home folder leaves the list's table in its archive. A record that names a folder which no longer holds a
// company (the company was moved, or restored into a new folder) is offered to the company to take over; so is an
// archive that names no company and holds that list, which nothing then tells from another company's archive.
//
// A claim, and the run that follows it, is made under a hold on the folder that one company at a time may have, on
// any workstation; the folder is examined again once the hold is taken, so that of two companies that claim one
// folder at the same moment only the first writes there.

#include <QString>
#include <memory>

#include "kovra/procs/company.h"

namespace kovra {

class HoldFile;

// Throws UserError naming the folder when it is the company's own, a home folder, that of another company of the home
// list, or holds a working company's tables, a record that cannot be read (naming the file) or the archive of another
// company that still holds its folder (naming that folder). When the archive's company is gone from its folder, or the
// archive names none and holds a list of companies, asks whether this company takes the archive over, and on Yes
// records it as this company's under the folder's hold; otherwise it writes nothing. A folder that does not exist
// passes. Never inside a transaction.
void CheckArchiveFolder(Company& company, const QString& folder);

// A company's hold on its archive folder, from its claim to the end of its run. The system lets it go when the program
// ends, however it ends.
class ArchiveHold {
public:
    ArchiveHold(ArchiveHold&&) noexcept;
    ArchiveHold& operator=(ArchiveHold&&) = delete;
    ~ArchiveHold();

private:
    friend void CheckArchiveFolder(Company& company, const QString& folder);
    friend ArchiveHold ClaimArchiveFolder(Company& company, const QString& folder);
    explicit ArchiveHold(std::unique_ptr<HoldFile> file);

    std::unique_ptr<HoldFile> file_;
};

// Takes the hold on the folder, examines it again and records there that it is the company's archive, unless its
// record says so already. Throws as CheckArchiveFolder() does, and also where that would have asked, so that nothing
// unchecked is claimed; when another run holds the folder and does not let it go within moments, throws naming the
// folder of that run's company. A hold file (KovraArchive.lck) that is a link or not a plain file is refused, naming
// it, and left as it is, here and wherever CheckArchiveFolder() takes the hold. Keep what it returns until the run has
// ended.
[[nodiscard]] ArchiveHold ClaimArchiveFolder(Company& company, const QString& folder);

}  // namespace kovra
