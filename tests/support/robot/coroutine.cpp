/*
 * Runs a function on a stack of its own that can stop midway. Resume switches into it until it
 * pauses or ends, and Pause switches back to the waiting Resume. The calls around each switch tell
 * AddressSanitizer which stack is in use.
 */
#include "tests/support/robot/coroutine.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#else
static void __sanitizer_start_switch_fiber(void**, const void*, size_t) {}
static void __sanitizer_finish_switch_fiber(void*, const void**, size_t*) {}
#endif

namespace testing_support {
namespace {

constexpr size_t kStackSize = 16 << 20;

// Start takes no arguments, so it finds its object here.
Coroutine* resumed = nullptr;

}  // namespace

Coroutine::Coroutine(std::function<void()> body)
    : body_(std::move(body)), stack_(std::make_unique_for_overwrite<char[]>(kStackSize)) {
    getcontext(&inside_);
    inside_.uc_stack.ss_sp = stack_.get();
    inside_.uc_stack.ss_size = kStackSize;
    // When Start returns, control goes on in the latest Resume, whose swapcontext filled outside_.
    inside_.uc_link = &outside_;
    makecontext(&inside_, Start, 0);
}

void Coroutine::Start() {
    Coroutine& self = *resumed;
    __sanitizer_finish_switch_fiber(nullptr, &self.outerStack_, &self.outerSize_);
    self.body_();
    // Null in place of a frame pointer tells the sanitizer that this stack is finished for good.
    __sanitizer_start_switch_fiber(nullptr, self.outerStack_, self.outerSize_);
}

void Coroutine::Resume() {
    resumed = this;
    running_ = true;
    void* frames = nullptr;
    __sanitizer_start_switch_fiber(&frames, stack_.get(), kStackSize);
    swapcontext(&outside_, &inside_);
    __sanitizer_finish_switch_fiber(frames, nullptr, nullptr);
    running_ = false;
}

void Coroutine::Pause() {
    void* frames = nullptr;
    __sanitizer_start_switch_fiber(&frames, outerStack_, outerSize_);
    swapcontext(&inside_, &outside_);
    __sanitizer_finish_switch_fiber(frames, &outerStack_, &outerSize_);
}

}  // namespace testing_support
