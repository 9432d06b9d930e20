#include "tests/support/robot/stage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace testing_support {

using platform::Reply;

namespace {

// What the desktop puts on the screen for a message: a modal window of its own in front of the one that asked, with
// the keyboard on its button. A key that the box has no use for goes through the program's filters as any other. When
// the box goes, the window under it gets the focus back only later, from the window manager: the program goes on from
// the question with no window of its own active.
class ShownMessage {
public:
    explicit ShownMessage(QPointer<QWidget>& shown) : shown_(shown) {
        auto* window = new QWidget(QApplication::activeWindow(), Qt::Dialog);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowModality(Qt::ApplicationModal);
        auto* button = new QPushButton("OK", window);
        window->show();
        window->activateWindow();
        button->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();  // the window system makes it the active window
        shown_ = window;
    }

    ~ShownMessage() {
        if (shown_)
            shown_->close();
        shown_ = nullptr;
    }

    ShownMessage(const ShownMessage&) = delete;
    ShownMessage& operator=(const ShownMessage&) = delete;

private:
    QPointer<QWidget>& shown_;
};

// Notes whether a window has been active while it was on the screen.
class ActivationWatch : public QObject {
public:
    explicit ActivationWatch(QWidget& window) : window_(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && window_ && window_->isVisible())
            activated = true;
        return false;
    }

    bool activated = false;

private:
    QPointer<QWidget> window_;
};

}  // namespace

Stage::Stage() {
    platform::SetPrompts(this);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { RejectForeignDialog(); });
    watchdog_.start(200);
    program_.Resume();
}

Stage::~Stage() {
    if (message_ && !testing::Test::HasFailure())
        ADD_FAILURE() << "A message was left unanswered: " << message_->text.toStdString();
    ending_ = true;
    program_.Resume();
    platform::SetPrompts(nullptr);
}

void Stage::Run(platform::Action action) {
    if (message_)
        throw std::runtime_error("Unexpected message: " + message_->text.toStdString());
    if (pathRequest_)
        throw std::runtime_error("Unexpected file dialog: " + pathRequest_->title.toStdString());
    next_ = std::move(action);
    Resume();
}

void Stage::AnswerMessage(Reply reply) {
    reply_ = reply;
    Resume();
}

void Stage::AnswerPath(const std::optional<QString>& path) {
    path_ = path;
    Resume();
}

void Stage::KeyToMessage(QKeyCombination key, const QString& text) {
    if (!messageWindow_)
        throw std::runtime_error("There is no message to type into");
    QApplication::processEvents();
    for (const bool press : {true, false}) {
        if (messageWindow_)
            QTest::simulateEvent(messageWindow_->windowHandle(), press, key.key(), key.keyboardModifiers(), text,
                                 false);
    }
    QApplication::processEvents();
}

void Stage::Resume() {
    program_.Resume();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Stage::ServeUntil(const std::function<bool()>& over) {
    while (!over() && !ending_) {
        Settle();
        if (over() || ending_)
            break;
        program_.Pause();
        try {
            if (const platform::Action action = std::exchange(next_, nullptr))
                action();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
}

void Stage::Settle() {
    constexpr int kRounds = 4;  // an event may post another
    for (int round = 0; round < kRounds; ++round) {
        QApplication::processEvents();
        // Under a dialog, the handler that opened it may still be using what it has given up.
        if (dialogs_.empty())
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

Reply Stage::Ask(const platform::MessageBox& box) {
    reply_ = box.replies.back();
    if (message_) {
        ADD_FAILURE() << "A message came over another: " << box.text.toStdString();
    } else if (!program_.Running()) {
        ADD_FAILURE() << "A message came outside the robot's actions: " << box.text.toStdString();
    } else if (!ending_) {
        keyboardLost_ = false;
        std::optional<ShownMessage> shown;
        if (messagesAsWindows_) {
            if (QApplication::activeWindow())  // else the window under a message that has just gone
                asker_ = QApplication::activeWindow();
            shown.emplace(messageWindow_);
        }
        message_ = &box;
        program_.Pause();
        message_ = nullptr;
    }
    return reply_;
}

std::optional<QString> Stage::ChoosePath(const platform::PathRequest& request) {
    path_.reset();
    if (program_.Running() && !ending_) {
        pathRequest_ = &request;
        program_.Pause();
        pathRequest_ = nullptr;
    }
    return path_;
}

void Stage::RunModal(QWidget& dialog) {
    const QPointer<QWidget> shown = &dialog;
    dialogs_.push_back(shown);
    // The window manager gives the focus back to the window under a message that has just gone only now, with the
    // dialog up, and the program passes it on to the dialog. The window manager then makes the dialog active when it
    // gets to it; a dialog gone by then leaves the focus, as the window manager sees it, where it was, and no window
    // of the program has the keyboard, nor gets it from the next such dialog.
    const bool unowned = (asker_ || keyboardLost_) && !QApplication::activeWindow();
    if (unowned)
        asker_ = nullptr;
    const ActivationWatch watch(dialog);
    if (program_.Running())
        ServeUntil([&] { return !shown || shown->isHidden(); });
    else
        ADD_FAILURE() << "A dialog opened outside the robot's actions: " << dialog.windowTitle().toStdString();
    dialogs_.pop_back();
    keyboardLost_ = unowned && !watch.activated;
    if (shown)
        shown->hide();
}

// One of Qt's own dialogs runs its own event loop, and would wait for ever.
void Stage::RejectForeignDialog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == Dialog())
        return;
    ADD_FAILURE() << "Unexpected dialog: " << dialog->windowTitle().toStdString();
    dialog->reject();
}

}  // namespace testing_support
