#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Keeps a handler attached to an event for as long as it lives. It may outlive the event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<void> life) : life_(std::move(life)) {}

private:
    std::shared_ptr<void> life_;
};

// Handlers, called in the order they were added. Unlike a Qt signal, it lets an exception through to the caller, which
// is how a handler refuses. A handler may add and remove handlers.
//
//     table.BeforePost += [this] { CheckLine(); };                 // for the life of the event
//     subscription_ = table.AfterScroll.Subscribe([this] {...});  // for a listener that may go first
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void operator+=(Handler handler) {
        auto owned = std::make_shared<Handler>(std::move(handler));
        entries_.push_back({owned, owned});
    }

    Subscription Subscribe(Handler handler) {
        std::erase_if(entries_, [](const Entry& entry) { return entry.handler.expired(); });
        auto owned = std::make_shared<Handler>(std::move(handler));
        entries_.push_back({owned, nullptr});
        return Subscription(std::move(owned));
    }

    void Clear() { entries_.clear(); }

    // True when anyone listens.
    explicit operator bool() const {
        for (const Entry& entry : entries_) {
            if (!entry.handler.expired())
                return true;
        }
        return false;
    }

    void operator()(Args... args) const {
        if (!entries_.empty())
            Fire(args...);
    }

private:
    struct Entry {
        std::weak_ptr<Handler> handler;
        std::shared_ptr<Handler> keepAlive;
    };

    void Fire(Args... args) const {
        for (const Entry& entry : std::vector<Entry>(entries_)) {
            if (const auto handler = entry.handler.lock())
                (*handler)(args...);
        }
    }

    std::vector<Entry> entries_;
};

}  // namespace platform
