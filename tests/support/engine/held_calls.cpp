/*
 * Stops the process inside the hooks of a FaultyFileSystem and talks to the test over its line.
 * Once armed, the hooks count calls until one matches; Hold then reports it and blocks until the
 * test answers. told_ silences both hooks until the next arming. The hooks keep this object's
 * address, so it must outlive the calls made through faults.
 */
#include "tests/support/engine/held_calls.h"

#include <unistd.h>

#include "engine/base/paths.h"

namespace testing_support {
namespace {

const char* NameOf(FaultyFileSystem::Call call) {
    switch (call) {
        case FaultyFileSystem::kOpen: return "open";
        case FaultyFileSystem::kRead: return "read";
        case FaultyFileSystem::kWrite: return "write";
        case FaultyFileSystem::kFlush: return "flush";
        case FaultyFileSystem::kRename: return "rename";
        case FaultyFileSystem::kDelete: return "delete";
        case FaultyFileSystem::kLock: return "lock";
        case FaultyFileSystem::kUnlock: return "unlock";
    }
    return "call";
}

}  // namespace

HeldCalls::HeldCalls(FaultyFileSystem& faults, const ChildProcess::Line& test) : test_(test) {
    faults.hearsLocks = true;
    faults.onCall = [this](FaultyFileSystem::Call call, const std::string& path) {
        if (!armed_ || told_) {
            return;
        }
        ++calls_;
        // HoldAtJournal sets nth_ to 0, which the count, already at least 1 here, cannot equal.
        if (calls_ == nth_ || ((call & journalKinds_) != 0 && path.ends_with(".jnl"))) {
            Hold(call, path);
        }
    };
    faults.onRefused = [this](const std::string&) {
        if (armed_ && tellsWaiting_ && !told_) {
            told_ = true;
            test_.Send(kWaiting);
        }
    };
}

void HeldCalls::HoldBefore(int nth) {
    nth_ = nth;
    journalKinds_ = 0;
    tellsWaiting_ = false;
    calls_ = 0;
    told_ = false;
    armed_ = true;
}

void HeldCalls::HoldAtJournal(unsigned kinds) {
    nth_ = 0;
    journalKinds_ = kinds;
    tellsWaiting_ = true;
    calls_ = 0;
    told_ = false;
    armed_ = true;
}

void HeldCalls::Hold(FaultyFileSystem::Call call, const std::string& path) {
    told_ = true;
    if (onHold) {
        onHold(std::string(NameOf(call)) + " " + std::string(dovudu::ExtractFileName(path)));
    }
    // The hook runs under the file system's mutex, so admitted calls from other threads wait here
    // too.
    test_.Send(kHeld);
    // Any other answer ends the process, and so does the -1 that comes when the test has gone.
    if (test_.Receive() != kGoOn) {
        _exit(0);
    }
}

}  // namespace testing_support
