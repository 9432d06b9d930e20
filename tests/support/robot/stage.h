#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <optional>
#include <vector>

#include "platform/forms/window/guard.h"
#include "platform/forms/window/prompts.h"
#include "tests/support/robot/coroutine.h"

namespace testing_support {

// Runs the program on a stack of its own, so that where it would wait for the user, the test goes on instead.
class Stage : private platform::Prompts {
public:
    Stage();
    // Cancels whatever is still waiting.
    ~Stage() override;

    // Whether a waiting message stands on the screen as a window of its own (the default), as the desktop puts it.
    // The benchmarks turn it off, so that they time the program and not this stand-in for the desktop's window; keys
    // are then sent to the window under the message.
    static void ShowMessagesAsWindows(bool shown) { messagesAsWindows_ = shown; }

    // Returns when `action`, and all that it set off, has ended or waits for the user. Throws what the action throws.
    void Run(platform::Action action);

    // What waits for an answer just now; null when nothing does.
    const platform::MessageBox* PendingMessage() const { return message_; }
    const platform::PathRequest* PendingPath() const { return pathRequest_; }
    void AnswerMessage(platform::Reply reply);
    void AnswerPath(const std::optional<QString>& path);
    // Sends a key to the message that waits, as the X server would: the message's window has the keyboard.
    void KeyToMessage(QKeyCombination key, const QString& text);
    // The window that stands for the message that waits, or null.
    QWidget* MessageWindow() const { return messageWindow_.data(); }
    // The window that the last message came over: the one active when it came, else the one under the message that had
    // just gone. Taken once: the window manager gives it the focus back when the message goes.
    QWidget* Asker() const { return asker_.data(); }
    QWidget* TakeAsker() { return std::exchange(asker_, nullptr).data(); }
    // True while no window has the keyboard, nor will get it from the window manager: a dialog took the focus that
    // was on its way back to the window under a message, and went before it was ever active.
    bool KeyboardLost() const { return keyboardLost_ && !QApplication::activeWindow(); }

    // The innermost modal dialog, or null.
    QWidget* Dialog() const { return dialogs_.empty() ? nullptr : dialogs_.back().data(); }

private:
    platform::Reply Ask(const platform::MessageBox& box) override;
    std::optional<QString> ChoosePath(const platform::PathRequest& request) override;
    void RunModal(QWidget& dialog) override;

    void ServeUntil(const std::function<bool()>& over);
    void Settle();
    void Resume();
    void RejectForeignDialog();

    Coroutine program_{[this] { ServeUntil([this] { return ending_; }); }};
    platform::Action next_;
    std::exception_ptr failure_;
    std::vector<QPointer<QWidget>> dialogs_;
    const platform::MessageBox* message_ = nullptr;
    inline static bool messagesAsWindows_ = true;
    QPointer<QWidget> messageWindow_;
    QPointer<QWidget> asker_;
    const platform::PathRequest* pathRequest_ = nullptr;
    platform::Reply reply_ = platform::Reply::Ok;
    std::optional<QString> path_;
    QTimer watchdog_;
    bool keyboardLost_ = false;
    bool ending_ = false;
};

}  // namespace testing_support
