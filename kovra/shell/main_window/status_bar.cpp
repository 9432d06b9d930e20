/*
 * Keeps the main window's status bar current. A one-second timer rewrites the clock, and an event
 * filter on the whole application updates the lock-key panes from key presses. Progress is shown
 * and hidden from outside, its pane and bar together.
 */
#include "kovra/shell/main_window/status_bar.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {

using namespace platform;

StatusBar::StatusBar() {
    spMainProgress.SetText("Progress");
    pbMainProgress.setFixedWidth(102);
    insertPermanentWidget(3, &pbMainProgress);
    spNewUpdate.setMinimumWidth(136);
    spNewUpdate.SetText("Checking...");
    HideProgress();

    spCapsLock.SetText("CAPS");
    spNumLock.SetText("NUM");
    spCapsLock.setEnabled(false);
    spNumLock.setEnabled(false);
    qApp->installEventFilter(this);

    pmClock.PopUpOn(spClock);
    ShowTime();
    ticker_.StartRepeating(1000);
}

void StatusBar::ShowProgress(int done, int total) {
    spMainProgress.show();
    pbMainProgress.show();
    // Requires a nonzero total. Integer division drops the fraction, so 3 of 8 shows as 37.
    pbMainProgress.SetPercent(100 * done / total);
}

void StatusBar::HideProgress() {
    spMainProgress.hide();
    pbMainProgress.hide();
}

void StatusBar::ShowTime() {
    spClock.setText(FormatDateTime("d mmm yyyy    h:nn", Now()));
}

// The state of the lock keys comes only with a key press, and is that from before the press.
bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    constexpr quint32 kCapsLockBit = 0x02;
    constexpr quint32 kNumLockBit = 0x10;
    // A press reaches the window object and then widgets; taking it only at the window handles it
    // once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        const auto isOn = [&](quint32 bit, Qt::Key key) {
            // Pressing Caps Lock while its bit is clear gives false != true, so the pane lights;
            // any other key leaves the bit's own state.
            return ((press.nativeModifiers() & bit) != 0) != (press.key() == key);
        };
        spCapsLock.setEnabled(isOn(kCapsLockBit, Qt::Key_CapsLock));
        spNumLock.setEnabled(isOn(kNumLockBit, Qt::Key_NumLock));
    }
    return false;
}

}  // namespace kovra
