#pragma once

#include <QString>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>

#include "platform/core/event.h"

namespace platform {

using Action = std::function<void()>;

// Runs `action` and lets no exception out: a UserError shows its message, an Abort shows nothing, and anything else
// shows the program's error box. A message whose box is on the screen already is not shown again over it. True when
// the action ran to its end.
//
// Whatever Qt calls (a slot, an event handler, a timer) must reach our code through here. The events of windows and
// controls already do.
bool Guard(const Action& action);

// While it lives, Guard asks it what to say of a failure that is not a UserError, in place of the failure's own text;
// none where that text is shown. The one made last is asked first.
class ErrorExplainer {
public:
    using Explain = std::function<std::optional<QString>(const std::exception&)>;
    explicit ErrorExplainer(Explain explain);
    ~ErrorExplainer();
    ErrorExplainer(const ErrorExplainer&) = delete;
    ErrorExplainer& operator=(const ErrorExplainer&) = delete;

    static std::optional<QString> ExplanationOf(const std::exception& error);

private:
    Explain explain_;
};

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
