#pragma once

#include <QPointer>
#include <QPushButton>

#include "platform/forms/window/control.h"

namespace platform {

class Menu;

// A push button. Pressing it first commits the focused editor, and does nothing more when that refuses. A common
// caption ("&Print", "&Save") brings its icon along.
class Button : public QPushButton, public Control {
public:
    Button(const QString& name, const QString& caption, Action action = {});

    Event<> Clicked;

    // As if by the user: no exception comes out.
    void Press();

    // Without a caption the button is a square, and needs a hint.
    Button& SetIcon(const QString& themeName);
    Button& SetHint(const QString& hint);
    // Drops what was typed into the focused editor instead of committing it.
    Button& SetCancels();
    // Draws the caption in red, to say that there is something behind it.
    void SetAlert(bool alert);
    // Pressing the button opens `menu`.
    Button& SetDropDown(Menu& menu);
    // An arrow at the side, or the Down key, opens `menu`; the rest of the button clicks as ever.
    Button& SetSplitMenu(Menu& menu);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ArrowRect() const;
    void OpenMenu();

    // Where the focus was before an accelerator brought it here. A question refused on the way gives it back (also
    // after a click), so that the next Enter does not ask again.
    QPointer<QWidget> cameFrom_;
    bool mouseDown_ = false;
    bool clickedInto_ = false;  // the click that is under way brought the focus
    Menu* menu_ = nullptr;
    bool split_ = false;
    bool cancels_ = false;
};

// A button that only the layout needs to know.
Button* NewButton(const QString& name, const QString& caption, Action action);
Button* NewIconButton(const QString& name, const QString& icon, const QString& hint, Action action);

}  // namespace platform
