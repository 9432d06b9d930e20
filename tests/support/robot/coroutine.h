#pragma once

#include <ucontext.h>

#include <functional>
#include <memory>

namespace testing_support {

// A function on a stack of its own, in the caller's thread. The two take turns.
class Coroutine {
public:
    // `body` starts at the first Resume and must not throw.
    explicit Coroutine(std::function<void()> body);
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // From outside: runs the body until it pauses or ends.
    void Resume();
    // From inside: gives the turn back.
    void Pause();
    bool Running() const { return running_; }

private:
    static void Start();

    std::function<void()> body_;
    std::unique_ptr<char[]> stack_;
    ucontext_t inside_{};
    ucontext_t outside_{};
    const void* outerStack_ = nullptr;
    size_t outerSize_ = 0;
    bool running_ = false;
};

}  // namespace testing_support
