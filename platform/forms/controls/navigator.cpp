/*
 * Moves a dataset by four buttons and greys out those that have nowhere to go. A click calls the
 * dataset directly, while source_ listens to it: each state or data change it reports leads back
 * to ShowState.
 */
#include "platform/forms/controls/navigator.h"

#include <QHBoxLayout>

#include "platform/dataset/dataset.h"

namespace platform {

Navigator::Navigator(const QString& name, Dataset& rows, const QString& buttons) : source_(&rows) {
    setObjectName(name);
    // Replaces the leading "b" by the given start: with "nav", "bFirst" becomes "navFirst".
    for (Button* button : {&first_, &prior_, &next_, &last_})
        button->setObjectName(buttons + button->objectName().mid(1));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(2);
    const auto add = [&](Button& button, const char* icon, const char* hint, void (Dataset::*move)()) {
        button.SetIcon(icon).SetHint(hint).Clicked += [&rows, move] { (rows.*move)(); };
        button.setFocusPolicy(Qt::TabFocus);
        row->addWidget(&button);
    };
    add(first_, "go-first", "First", &Dataset::First);
    add(prior_, "go-previous", "Previous", &Dataset::Prior);
    add(next_, "go-next", "Next", &Dataset::Next);
    add(last_, "go-last", "Last", &Dataset::Last);
    source_.OnStateChange += [this] { ShowState(); };
    source_.OnDataChange += [this](Field*) { ShowState(); };
    ShowState();
}

void Navigator::ShowState() {
    // Null without an open dataset, which disables all four buttons.
    const Dataset* rows = source_.Active() ? source_.Get() : nullptr;
    // While a row is being inserted, both directions stay enabled whatever Bof and Eof say.
    for (Button* back : {&first_, &prior_})
        back->setEnabled(rows && (rows->Inserting() || !rows->Bof()));
    for (Button* forward : {&next_, &last_})
        forward->setEnabled(rows && (rows->Inserting() || !rows->Eof()));
}

}  // namespace platform
