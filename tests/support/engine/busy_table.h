#pragma once

// A table whose files are changed while another session uses it: one that commits to it, together with a second table,
// and lets go of it after each commit; or one that keeps it open across many commits, as the program's open tables
// do. Each counts every commit that it saw acknowledged; afterwards the tables show which of those stand.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/engine/tables.h"

namespace testing_support {

// "Notes": Id, Text (40) and Memo, with the primary index on Id and ByText on Text. Each commit beside the change
// adds one of its rows, and the same Id to "Heads".
dovudu::TableStructure BusyNotes();

// The rows that a change puts in of its own have Ids from here on.
inline constexpr int kFirstOwnId = 1'000'000;

enum class Neighbour { Commits, KeepsOpen };

struct BesideChanges {
    int changes = 0;          // that went through
    int refusals = 0;         // in use, since the neighbour had the table
    int changeError = 0;      // the first other error of a change
    int acknowledged = 0;     // commits
    int neighbourError = 0;   // the first error of the neighbour other than "in use" or a lock it could not have
    std::vector<int> lost;    // acknowledged, and made after the last change that replaces the rows, but not there
    std::vector<int> inPart;  // there in one of the two tables only
    bool sound = true;        // both tables verify without a fault
};

// Makes Notes and Heads in the folder, then runs `change` `count` times in a process of its own, each time in a new
// session, while the neighbour uses Notes from this one; `change` raises an engine error to refuse. Where `replaces`,
// a change puts rows of its own in the place of all those before it, and only the commits made after the last one are
// looked for in Notes. Start it before the test opens any table.
BesideChanges ChangeBeside(const std::string& folder, Neighbour neighbour, int count,
                           const std::function<void(TableUser& user, int round)>& change, bool replaces = false);

}  // namespace testing_support
