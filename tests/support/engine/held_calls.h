#pragma once

// Holds a process of its own before one of its file or lock calls until the test lets it go on, or ends it there as a
// kill would: the seam through which a test lets other sessions act at that moment of a commit.

#include <functional>
#include <string>

#include "tests/support/engine/child_process.h"
#include "tests/support/engine/faulty_file_system.h"

namespace testing_support {

class HeldCalls {
public:
    // What the held process tells the test, and what the test answers.
    static constexpr char kHeld = 'h';     // before the call chosen
    static constexpr char kWaiting = 'w';  // refused a lock or an open that another user holds, before that call
    static constexpr char kGoOn = 'g';
    static constexpr char kDie = 'd';  // ends the process at once, before the call

    // Hears every call of `faults`, locks included, once armed.
    HeldCalls(FaultyFileSystem& faults, const ChildProcess::Line& test);

    // Counting from now, holds before the nth call of any kind.
    void HoldBefore(int nth);
    // Holds before the first call of these kinds (none: never) on a journal's file; or, where a lock or an open is
    // refused for another's hold before that, tells the test kWaiting and goes on. Tells the test once either way.
    void HoldAtJournal(unsigned kinds);
    void Disarm() { armed_ = false; }

    // Runs before it tells the test that it is held.
    std::function<void(const std::string& heldAt)> onHold;

    // The calls counted since armed, and whether it has told the test.
    int Calls() const { return calls_; }
    bool Told() const { return told_; }

private:
    void Hold(FaultyFileSystem::Call call, const std::string& path);

    const ChildProcess::Line& test_;
    bool armed_ = false;
    int nth_ = 0;
    unsigned journalKinds_ = 0;
    bool tellsWaiting_ = false;
    int calls_ = 0;
    bool told_ = false;
};

}  // namespace testing_support
