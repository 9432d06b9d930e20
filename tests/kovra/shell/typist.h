#pragma once

#include <QApplication>
#include <QMenu>

#include "tests/support/robot/robot.h"

namespace testing_support {

// A user without a mouse. Where the robot's verbs go straight to a control, these get there by pressing keys.
class Typist {
public:
    explicit Typist(Robot& user) : user_(user) {}

    Typist& Keys(const QString& text) { return user_.Keys(text), *this; }
    Typist& Press(QKeyCombination key, int times = 1) { return user_.Press(key, times), *this; }
    Typist& Alt(char letter) { return Press(Qt::ALT | static_cast<Qt::Key>(letter)); }
    Typist& Answer(const QString& text, platform::Reply reply) { return user_.Answer(text, reply), *this; }

    Typist& TabTo(const QString& control) {
        const QWidget& wanted = user_.Find(control);
        return PressUntil(Qt::Key_Tab, control, [&] { return wanted.hasFocus(); });
    }

    // Tabs to the control, types over its text and tabs on.
    Typist& Fill(const QString& control, const QString& text) { return TabTo(control).Keys(text + '\t'); }

    // In the menu that is open: goes down to each item in turn and takes it.
    Typist& Choose(const QStringList& items) {
        for (const QString& item : items) {
            PressUntil(Qt::Key_Down, item, [&] {
                const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->activeAction() && menu->activeAction()->text().remove('&') == item;
            }).Press(Qt::Key_Return);
        }
        return *this;
    }

    Typist& PressUntil(QKeyCombination key, const QString& goal, const std::function<bool()>& reached) {
        constexpr int kPatience = 60;
        for (int presses = 0; !reached(); ++presses) {
            if (presses == kPatience)
                user_.Fail("The keyboard does not reach \"" + goal + '"');
            Press(key);
        }
        return *this;
    }

private:
    Robot& user_;
};

}  // namespace testing_support
