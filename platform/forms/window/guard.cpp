#include "platform/forms/window/guard.h"

#include "platform/core/errors.h"
#include "platform/core/refusal.h"
#include "platform/forms/window/prompts.h"

namespace platform {
namespace {

FailureWording& Wording() {
    static FailureWording wording;
    return wording;
}

QString WordsFor(const std::exception& failure) {
    const QString own = Wording() ? Wording()(failure) : QString();
    return own.isEmpty() ? QString::fromUtf8(failure.what()) : own;
}

}  // namespace

void SetFailureWording(FailureWording wording) {
    Wording() = std::move(wording);
}

bool Guard(const Action& action) {
    MessageBox box{MessageKind::Error, "Kovra Zandor Error"};
    try {
        action();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const UserError& error) {
        const auto* refusal = dynamic_cast<const Refusal*>(&error);
        if (refusal && refusal->ShownIn() == Refusal::Box::Information)
            box = {MessageKind::Information, "Information"};
        else
            box.title = "Error";
        box.text = error.Message();
    } catch (const std::exception& error) {
        box.text = WordsFor(error);
    } catch (...) {
        box.text = "An unknown error occurred.";
    }
    MsgBox(box);
    return false;
}

Action Guarded(Action action) {
    return [action = std::move(action)] { Guard(action); };
}

void RunLater(QObject& owner, Action action) {
    QMetaObject::invokeMethod(&owner, Guarded(std::move(action)), Qt::QueuedConnection);
}

Timer::Timer(Action elapsed) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, Guarded(std::move(elapsed)));
}

void Timer::StartOnce(int milliseconds) {
    timer_.setSingleShot(true);
    timer_.start(milliseconds);
}

void Timer::StartRepeating(int milliseconds) {
    timer_.setSingleShot(false);
    timer_.start(milliseconds);
}

}  // namespace platform
