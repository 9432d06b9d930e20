/*
 * Declares a status bar that holds its panes as members and drives its own clock and lock-key
 * display. Outside code sets the public panes directly and reaches the rest through methods.
 */
#pragma once

#include <QStatusBar>

#include "platform/forms/controls/menu.h"
#include "platform/forms/controls/progress.h"

namespace kovra {

class StatusBar : public QStatusBar {
public:
    StatusBar();

    void ShowUser(const QString& text) { spUser.SetText(text); }
    void ShowProgress(int done, int total);
    void HideProgress();

    platform::Menu pmClock;
    // Of the web portal orders that wait, and of a newer build of the program.
    platform::StatusPane spWebOrders{"spWebOrders", *this};
    platform::StatusPane spNewUpdate{"spNewUpdate", *this};

protected:
    // Sees the events of the whole application and lets them all through.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTime();

    platform::StatusPane spMainProgress{"spMainProgress", *this};
    platform::ProgressBar pbMainProgress{"pbMainProgress"};
    platform::StatusPane spUser{"spUser", *this};
    platform::StatusPane spCapsLock{"spCapsLock", *this};
    platform::StatusPane spNumLock{"spNumLock", *this};
    platform::StatusPane spClock{"spClock", *this};
    // Declared after the panes, so it is destroyed before the clock pane that its callback writes
    // to.
    platform::Timer ticker_{[this] { ShowTime(); }};
};

}  // namespace kovra
