/*
 * Counts the portal orders in the company's books from time to time and shows the result in a
 * status pane and a passing alert. CheckNow starts a count and sets the timer for the next one.
 * Count gives a promise to a detached thread and its future to a watcher, which calls Counted when
 * the thread is done, and Counted shows the number or the error. The thread works only with its
 * promise and its copy of the connection, so the widgets are left to the window's own thread.
 */
#include "kovra/shell/main_window/portal_monitor.h"

#include <QEvent>
#include <QLabel>
#include <QPromise>
#include <QVBoxLayout>
#include <thread>

#include "kovra/common/options.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

constexpr int kFirstCount = 1000;  // after the first show
constexpr int kBlink = 500;

// By the options' places in their lists.
constexpr int kIntervals[] = {120000, 300000, 600000, 900000, 1200000, 1500000, 1800000};
constexpr int kDisplayTimes[] = {60000, 120000, 180000, 240000, 300000, 360000, 420000, 480000};

const QString kHint = "You have web portal orders in the\nsystem that need to be checked \nand approved or rejected.";

// Shown without taking the focus, so that typing goes on where it was; a click closes it.
class Alert : public QFrame {
public:
    explicit Alert(QWidget& owner) : QFrame(&owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setObjectName("alertWebPortal");
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Closing also deletes the alert, whether it comes from a click, the time limit or
        // CloseAlert.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::Box);
        // Its own colours under every skin.
        setStyleSheet(
            "QFrame#alertWebPortal { background: #fbe3ef; border: 1px solid #c2577f; }"
            "QLabel { color: #2b0a18; background: transparent; }");
        auto* caption = new QLabel("Web Portal Orders");
        QFont bold = caption->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.1);
        caption->setFont(bold);
        auto* text = new QLabel("There are web portal orders that need your attention.");
        text->setObjectName("lAlertText");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 12);
        layout->addWidget(caption);
        layout->addWidget(text);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
};

}  // namespace

bool PortalMonitor::Clicks::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        clicked();
    // The press is only listened to, and the pane still receives it.
    return false;
}

PortalMonitor::PortalMonitor(platform::StatusPane& pane, QWidget& mainWindow,
                             std::function<std::optional<Connection>()> connection, int patience)
    : pane_(pane), mainWindow_(mainWindow), connection_(std::move(connection)), patience_(patience) {
    pane_.setMinimumWidth(136);
    pane_.installEventFilter(&clicks_);
    // The watcher emits this in the thread that it lives in, so Counted may touch widgets although
    // the count ran elsewhere.
    QObject::connect(&count_, &QFutureWatcher<int>::finished, [this] { Counted(); });
}

PortalMonitor::~PortalMonitor() {
    // The alert belongs to the main window and not to the monitor, so it would otherwise stay on
    // the screen.
    CloseAlert();
}

void PortalMonitor::Start() {
    if (!Options::CheckWebPortalOrders.Get())
        return Stop();
    // The option is an index into the list: 2 gives 600000 milliseconds, or ten minutes. An index
    // outside the list leaves the interval as it was.
    if (const int index = Options::CheckFrequency.Get(); index >= 0 && index < std::ssize(kIntervals))
        interval_ = kIntervals[index];
    if (const int index = Options::NotificationDisplay.Get(); index >= 0 && index < std::ssize(kDisplayTimes))
        displayTime_ = kDisplayTimes[index];
    timer_.StartOnce(kFirstCount);
}

void PortalMonitor::Stop() {
    timer_.Stop();
}

void PortalMonitor::CheckNow() {
    // A check asked for by hand starts the interval afresh, so the next one comes a full interval
    // later.
    timer_.Stop();
    Count();
    if (interval_ > 0)
        timer_.StartOnce(interval_);
}

void PortalMonitor::Count() {
    CloseAlert();
    const std::optional<Connection> connection = connection_();
    // A new count is dropped while the last one is running. A server that hangs therefore holds
    // one waiting thread, and not one more at each interval.
    if (!connection || count_.isRunning())
        return;
    // The thread holds a reference of its own, so the promise lasts until the thread is done with
    // it, even if the monitor has gone by then.
    auto promise = std::make_shared<QPromise<int>>();
    count_.setFuture(promise->future());
    promise->start();
    // Detached: a server that never answers must not hold up the program's end either.
    std::thread([promise, connection = *connection] {
        try {
            Database books(connection);
            promise->addResult(static_cast<int>(books.Range(Tran.iTranType, {TranKind::PortalOrder}).Count()));
        } catch (...) {
            // An exception that escaped from the thread would end the whole program. The promise
            // carries it to Counted instead, where result() throws it again.
            promise->setException(std::current_exception());
        }
        // Needed after a failure as well, since the watcher reports only a finished future.
        promise->finish();
    }).detach();
    // Counted stops this timer, so it runs out only if the answer takes longer than patience_.
    slow_.StartOnce(patience_);
}

void PortalMonitor::Counted() {
    slow_.Stop();
    try {
        ShowCount(count_.result());
        // ShowCount leaves the text empty for a count of 0, and the hint then goes too.
        pane_.setToolTip(pane_.text().isEmpty() ? QString() : kHint);
    } catch (const std::exception& error) {
        // A failed count must not look like a count of 0, so the pane shows kNotCounted and its
        // hint gives the reason.
        SetBlinking(false);
        blink_.Stop();
        pane_.SetText(kNotCounted);
        pane_.setToolTip(QString::fromUtf8(error.what()));
    }
}

void PortalMonitor::ShowCount(int count) {
    if (count == 0) {
        pane_.SetText({});
        blink_.Stop();
        return SetBlinking(false);
    }
    pane_.SetText(QString("Web portal orders: %1").arg(count));
    SetBlinking(true);  // red from the start, not half a second later
    blink_.StartRepeating(kBlink);
    ShowAlert();
}

void PortalMonitor::SetBlinking(bool on) {
    lit_ = on;
    pane_.setStyleSheet(on ? "QLabel { background: #d01010; color: white; }" : "QLabel { color: #d01010; }");
}

void PortalMonitor::ShowAlert() {
    auto* alert = new Alert(mainWindow_);
    alert->adjustSize();
    const QPoint corner = mainWindow_.mapToGlobal(mainWindow_.rect().bottomRight());
    // Leaves 10 pixels at the right and 35 below. With the corner at (1280, 800) and an alert of
    // 300 by 60, its top left goes to (970, 705). The size is right only after adjustSize.
    alert->move(corner - QPoint(alert->width() + 10, alert->height() + 35));
    alert->show();
    // The alert is the timer's context, so if a click has already closed and deleted it, the call
    // is dropped.
    QTimer::singleShot(displayTime_, alert, [alert] { alert->close(); });
    alert_ = alert;
}

void PortalMonitor::CloseAlert() {
    if (alert_)
        alert_->close();
}

}  // namespace kovra
