/*
 * Commits in a child process that ends itself at a chosen file call. The child opens and reads the
 * tables, signals, and waits while the parent runs whileAlive; then it makes its changes, arms the
 * hook and commits. The hook hears a call before it is made and leaves by _exit, so no destructor
 * gets to tidy up. The exit code tells the parent whether the commit was cut short or got through.
 */
#include "tests/support/engine/dying_writer.h"

#include <unistd.h>

#include <set>

#include "engine/base/paths.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/faulty_file_system.h"

namespace testing_support {
namespace {

constexpr int kDied = 0;
constexpr int kCommitted = 1;

bool IsTableFile(const std::string& path) {
    const std::string_view extension = dovudu::ExtractFileExt(path);
    return extension == ".dat" || extension == ".idx" || extension == ".blb";
}

}  // namespace

bool DieCommitting(const DyingWriter& writer, const std::function<void()>& whileAlive) {
    ChildProcess child([&](const ChildProcess::Line& parent) {
        FaultyFileSystem faults;
        bool armed = false;
        int journalWrites = 0;
        bool tablesWritten = false;
        std::set<std::string> dataFilesWritten;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (!armed) {
                return;
            }
            if (faults.Failed()) {
                _exit(kDied);
            }
            // A journal write before any table write passes; the first one after a table write
            // ends the process.
            if (call == FaultyFileSystem::kWrite && path.ends_with(".jnl") && writer.wroteAll && tablesWritten) {
                _exit(kDied);
            }
            if (call == FaultyFileSystem::kWrite && IsTableFile(path)) {
                tablesWritten = true;
                if (writer.wroteAll) {
                    return;
                }
                // With two others the set must hold three data files. The write that adds the
                // third still goes through, and the next write of a table's file ends the process.
                if (!writer.wroteTables || dataFilesWritten.size() == 1 + writer.others.size()) {
                    _exit(kDied);
                }
                if (dovudu::ExtractFileExt(path) == ".dat") {
                    dataFilesWritten.insert(path);
                }
            }
            if (call == FaultyFileSystem::kWrite && path.ends_with(".jnl") && ++journalWrites == writer.journalWrite) {
                // Admit looks at the countdown after this hook, so the very write being heard
                // stops halfway; the next call heard finds Failed() and exits.
                faults.FailCall(FaultyFileSystem::kWrite, 1);
            }
        };
        TableUser clerk(writer.folder);
        std::vector<CursorPtr> cursors;
        cursors.push_back(clerk.Open(writer.table));
        for (const std::string& table : writer.others) {
            cursors.push_back(clerk.Open(table));
        }
        for (const CursorPtr& cursor : cursors) {
            AllRows(*cursor);
        }
        parent.Signal();
        parent.Await();
        clerk.Database().StartTransaction();
        for (const CursorPtr& cursor : cursors) {
            writer.change(*cursor);
        }
        armed = true;
        clerk.Database().CommitTransaction(true);
        return kCommitted;
    });
    if (!child.Await()) {
        return false;
    }
    whileAlive();
    child.Signal();
    return child.Finish() == kDied;
}

}  // namespace testing_support
