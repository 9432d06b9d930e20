#pragma once

#include <exception>
#include <utility>

namespace dovudu {

// Runs an action when the scope ends, however it ends. The action must not throw.
template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

// Cleans up when the scope is left by an exception. That exception is the one to report, so a further failure of
// the clean-up is dropped.
template <typename Action>
class [[nodiscard]] ScopeFailure {
public:
    explicit ScopeFailure(Action action) : action_(std::move(action)) {}
    ~ScopeFailure() {
        if (std::uncaught_exceptions() > exceptionsBefore_) {
            try {
                action_();
            } catch (const std::exception&) {
            }
        }
    }
    ScopeFailure(const ScopeFailure&) = delete;
    ScopeFailure& operator=(const ScopeFailure&) = delete;

private:
    Action action_;
    int exceptionsBefore_ = std::uncaught_exceptions();
};

}  // namespace dovudu
