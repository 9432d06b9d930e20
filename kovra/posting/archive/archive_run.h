#pragma once

// Moving old data into the company's archive: a second company in the folder of System.ArchiveDataPath.
//
// First every table of the company is copied into the archive, adding what it lacks and overwriting what it has. Then
// what is old enough, or marked for archiving, is deleted from the company in seven steps. Each row that goes (with
// what hangs on it) goes in one transaction of its own, which copies it into the archive again, checks the copy and
// only then deletes it. A failure ends the run and leaves that row as it was; what went before stays archived.

#include <memory>
#include <optional>

#include "kovra/procs/company.h"

namespace kovra {

struct ArchiveChoices {
    bool customers = true;
    bool clients = true;
    bool suppliers = true;
    bool stock = true;
    bool shades = false;
    int piecesUnder = 0;  // the most that a shade sold in pieces, or in square metres, may hold
    double metresUnder = 0;
    std::optional<Date> finalisedBefore;  // without it no document goes
    bool invoices = true;
    bool purchaseOrders = true;
    bool payments = true;
    bool credits = true;
    bool adjustments = true;
};

// What a run shows while it works, and how the user stops it.
class ArchiveWatcher {
public:
    virtual ~ArchiveWatcher() = default;
    virtual void Overall(const QString& label, int total) = 0;
    virtual void StepOverall() = 0;
    virtual void Current(const QString& text, int total) = 0;
    virtual void StepCurrent() = 0;
    // Asked between tables, every 100 rows of a copy, and between rows and steps of the deletions.
    virtual bool Cancelled() = 0;
};

// Connects to the archive folder of the settings. Throws UserError, before anything is written, when none is set or
// found, or when CheckArchiveFolder() refuses it.
std::unique_ptr<Database> OpenArchive(Company& company);

enum class ArchiveEnd { Completed, Cancelled };

// The folder is claimed first, and held until the run ends: a folder that holds no tables yet, or an archive made
// before archives kept a record, records that it is this company's archive. Another run into the same folder, from any
// workstation, waits moments for the hold and is then refused. Throws on the first error, with a message that says
// what failed.
ArchiveEnd RunArchive(Company& company, Database& archive, const ArchiveChoices& choices, ArchiveWatcher& watcher);

// The step texts, in their order.
extern const std::array<const char*, 7> kArchiveSteps;

}  // namespace kovra
