#include "platform/forms/window/guard.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/refusal.h"
#include "platform/forms/window/prompts.h"

namespace platform {
namespace {

std::vector<const ErrorExplainer*>& Explainers() {
    static std::vector<const ErrorExplainer*> explainers;
    return explainers;
}

// The words of the failures whose boxes are on the screen. A box waits in a loop of its own, in which a timer or a
// queued call may meet the same failure, as when the table that a window shows can no longer be read: a second box
// over the first would say nothing new.
std::vector<QString>& Told() {
    static std::vector<QString> told;
    return told;
}

}  // namespace

ErrorExplainer::ErrorExplainer(Explain explain) : explain_(std::move(explain)) {
    Explainers().push_back(this);
}

ErrorExplainer::~ErrorExplainer() {
    std::erase(Explainers(), this);
}

std::optional<QString> ErrorExplainer::ExplanationOf(const std::exception& error) {
    for (auto explainer = Explainers().rbegin(); explainer != Explainers().rend(); ++explainer) {
        try {
            if (std::optional<QString> explained = (*explainer)->explain_(error))
                return explained;
        } catch (const std::exception&) {
            // What cannot be explained is shown as it is.
        }
    }
    return std::nullopt;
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
        const std::optional<QString> explained = ErrorExplainer::ExplanationOf(error);
        if (explained)
            box.title = "Error";
        box.text = explained.value_or(QString::fromUtf8(error.what()));
    } catch (...) {
        box.text = "An unknown error occurred.";
    }
    if (std::ranges::find(Told(), box.text) != Told().end())
        return false;
    Told().push_back(box.text);
    const auto done = qScopeGuard([] { Told().pop_back(); });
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
