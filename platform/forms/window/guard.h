#pragma once

#include <QTimer>
#include <functional>

#include "platform/core/event.h"

namespace platform {

using Action = std::function<void()>;

// Runs `action` and lets no exception out: a UserError shows its message, an Abort shows nothing, and anything else
// shows the program's error box. True when the action ran to its end.
//
// Whatever Qt calls (a slot, an event handler, a timer) must reach our code through here. The events of windows and
// controls already do.
bool Guard(const Action& action);

// The program's own words for a failure whose message was not written for its users; empty where it has none. Guard
// shows them in place of the message.
using FailureWording = std::function<QString(const std::exception& failure)>;
void SetFailureWording(FailureWording wording);

// `action` as a slot: connect(view, &QListView::clicked, this, Guarded([this] { ... })).
Action Guarded(Action action);

// Runs `action`, guarded, once the current event has been handled, unless `owner` has gone by then.
void RunLater(QObject& owner, Action action);

class Timer {
public:
    explicit Timer(Action elapsed);

    // Both start the count afresh.
    void StartOnce(int milliseconds);
    void StartRepeating(int milliseconds);
    void Stop() { timer_.stop(); }
    bool IsRunning() const { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace platform
