#pragma once

#include <QFrame>
#include <QFutureWatcher>
#include <QPointer>
#include <functional>
#include <optional>

#include "kovra/procs/company/database.h"
#include "platform/forms/controls/progress.h"
#include "platform/forms/window/guard.h"

namespace kovra {

// Counts the web portal orders that wait in the company, at the user's interval, and draws attention to them: the
// count in a blinking status pane, and an alert near the bottom right corner of the main window.
//
// The count runs on a connection and a thread of its own, so a slow server never holds up typing: while it has not
// answered the pane says so, and a failed count shows there too. One count runs at a time.
class PortalMonitor {
public:
    // `connection` gives the open company's, or none. After `patience` without an answer the pane says so.
    PortalMonitor(platform::StatusPane& pane, QWidget& mainWindow,
                  std::function<std::optional<Connection>()> connection, int patience = 10000);
    ~PortalMonitor();

    // From the user's options, read once after the main window's first show: the first count a second later, then one
    // at each interval; or none.
    void Start();
    void Stop();
    // One count now; then the timer runs again with the interval that Start set, and stays silent without one.
    void CheckNow();

    // What the pane says while the server has not answered, and when the count failed.
    static constexpr char kWaiting[] = "Web portal orders: waiting";
    static constexpr char kNotCounted[] = "Web portal orders: not counted";

private:
    void Count();
    void Counted();
    void ShowCount(int count);
    void SetBlinking(bool on);
    void ShowAlert();
    void CloseAlert();

    // A click on the pane stops its blinking; what it says stays until the next count.
    struct Clicks : QObject {
        explicit Clicks(std::function<void()> clicked) : clicked(std::move(clicked)) {}
        bool eventFilter(QObject* watched, QEvent* event) override;
        std::function<void()> clicked;
    };

    platform::StatusPane& pane_;
    QWidget& mainWindow_;
    const std::function<std::optional<Connection>()> connection_;
    const int patience_;  // milliseconds

    int interval_ = 0;         // milliseconds between counts; 0 before Start
    int displayTime_ = 60000;  // of an alert
    platform::Timer timer_{[this] { CheckNow(); }};
    platform::Timer slow_{[this] { pane_.SetText(kWaiting); }};
    platform::Timer blink_{[this] { SetBlinking(!lit_); }};
    bool lit_ = false;
    QFutureWatcher<int> count_;
    QPointer<QFrame> alert_;
    Clicks clicks_{[this] {
        blink_.Stop();
        SetBlinking(false);
    }};
};

}  // namespace kovra
