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

// Runs `work` and, should it throw, `undo` before the exception goes on; a failure of `undo` is dropped, as with
// ScopeFailure. A ScopeFailure asks the C++ runtime how many exceptions are in flight when it is made and again when
// it goes, each a call that reaches the thread's own storage; this costs nothing unless `work` throws. The writes of
// records, several guards each, use it.
template <typename Work, typename Undo>
decltype(auto) UndoingOnFailure(Work&& work, Undo&& undo) {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        try {
            undo();
        } catch (const std::exception&) {
        }
        throw;
    }
}

}  // namespace dovudu
