#pragma once

// A writer in a process of its own that dies with its commit's journal live.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/engine/tables.h"

namespace testing_support {

struct DyingWriter {
    std::string folder;
    std::string table;
    // Dies before its first write of a table's file; or, where this is n, halfway through the n-th write of its
    // journal's file (each piece written, and each cut or growth of the file, is one).
    int journalWrite = 0;
    // Where journalWrite is 0: dies only once it has begun to write the data file of each of its tables, which moves
    // their update stamps, at its next write of a table's file.
    bool wroteTables = false;
    // Where journalWrite is 0: dies only once every file of its tables is written, and synced, as its journal is to be
    // retired.
    bool wroteAll = false;
    // What it commits, in one transaction that goes to the disk: to the table, and then in the same way to each of
    // the others.
    std::function<void(dovudu::TDOVUDUCursor&)> change;
    std::vector<std::string> others;
};

// Opens the tables and reads them, then lets `whileAlive` run, and then commits and dies. Start it before this process
// opens a table of the folder. Answers whether it died as it was to.
bool DieCommitting(const DyingWriter& writer, const std::function<void()>& whileAlive);

}  // namespace testing_support
