#pragma once

// A writer in a process of its own that dies with its commit's journal live.

#include <functional>
#include <string>

#include "tests/support/engine/tables.h"

namespace testing_support {

struct DyingWriter {
    std::string folder;
    std::string table;
    // Dies before its first write of a table's file; or, where this is n, halfway through the n-th write of its
    // journal's file (each piece written, and each cut or growth of the file, is one).
    int journalWrite = 0;
    // What it commits, in one transaction that goes to the disk.
    std::function<void(dovudu::TDOVUDUCursor&)> change;
};

// Opens the table and reads it, then lets `whileAlive` run, and then commits and dies. Start it before this process
// opens a table of the folder. Answers whether it died as it was to.
bool DieCommitting(const DyingWriter& writer, const std::function<void()>& whileAlive);

}  // namespace testing_support
