#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/core/event.h"
#include "platform/forms/window/control.h"
#include "platform/forms/window/focus_keeper.h"
#include "platform/forms/window/guard.h"

namespace platform {

class Button;
class IniFile;

// A window of the program. The same class is shown as a modal dialog (ShowModal), as a child of the main window
// (WindowHost::Open) or on its own (ShowAlone). Declare its datasets, then its controls, as members.
//
// Any handler may throw: the operation stops there, and the user sees the message.
class Window : public QWidget {
public:
    Window(const QString& name, const QString& caption);
    ~Window() override;

    Event<> BeforeShow;    // throwing keeps the window from opening
    Event<> AfterShow;     // once it is on the screen; a modal window's once it is also active
    Event<> BeforeAccept;  // OK was pressed; throwing keeps the window open
    Event<> BeforeReject;  // Cancel was pressed
    Event<> BeforeClose;   // by whatever means; throwing keeps the window open
    Event<> AfterClose;
    // Sees each key before the control that has the focus.
    Event<KeyPress&> KeyDown;

    // Handles one key anywhere in the window, after committing the focused editor.
    void OnKey(QKeyCombination key, Action action);

    // Returns when the window has closed; true if by Accept. It can be shown again. Keys typed as it closes go where
    // they would at human speed: to the control that has the focus once the caller has taken the answer.
    bool ShowModal();
    // As a top-level window that blocks no other.
    void ShowAlone();
    bool IsOpen() const { return open_; }

    // These throw when an editor or a handler refuses.
    void Accept();
    void Reject();
    void Close();
    // Leaves Accept, Reject and Close as the only ways out.
    void IgnoreCloseBox() { ignoreCloseBox_ = true; }

    // Made on first use, to be placed in the layout. OK is the default button and Cancel answers Esc.
    Button& OkButton();
    Button& CancelButton();
    Button& CloseButton();
    // The buttons that Enter and Esc press when the focused control has no use for the key.
    void SetDefaultButton(Button& button);
    void SetEscapeButton(Button& button);

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // The size it first opens at, in pixels at the usual font size. It never opens smaller than its layout needs.
    void SetPreferredSize(int width, int height);
    // The control that has the focus when the window opens; by default the first.
    void SetFirstFocus(QWidget& widget) { firstFocus_ = &widget; }

    // Keeps the placement, and whatever is remembered, in that section. The file must outlive the window.
    void KeepStateIn(IniFile& file, const QString& section);
    // Restores each control now (its present state is the default), and saves it whenever the window closes.
    template <std::derived_from<Remembered>... Controls>
    void Remember(Controls&... controls) {
        (RememberOne(controls), ...);
    }

    // Runs the Exit and Enter handlers that a move of the focus has left due. False when one of them refused.
    bool SettleFocus() { return focus_.Settle(); }
    // The control that had the focus before the one that has it now, once the move has settled.
    QWidget* PreviousFocus() const { return focus_.Previous(); }
    void CommitEditor();
    void DiscardEditor();

    // The nearest window around `widget`, or null.
    static Window* Of(QWidget* widget);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class WindowHost;

    // The widget that has the title bar: this, or the host's frame around it.
    QWidget& Frame() { return isWindow() ? *this : *parentWidget(); }
    void OpenIn(const QRect& room, bool centred);
    void Place(const QRect& room, bool centred);
    void FocusFirst();
    void RunAfterShow();
    void Finish(bool accepted);
    void CloseBoxPressed();
    void RememberOne(Remembered& control);
    void SaveState();

    FocusKeeper focus_{*this};
    QPointer<QWidget> firstFocus_;
    QSize preferredSize_;
    Button* ok_ = nullptr;  // these three are owned, placed or not
    Button* cancel_ = nullptr;
    Button* close_ = nullptr;
    Button* defaultButton_ = nullptr;
    Button* escapeButton_ = nullptr;
    IniFile* stateFile_ = nullptr;
    QString stateSection_;
    std::vector<Remembered*> remembered_;
    // Runs AfterShow if the window manager never makes the modal window active.
    Timer activationWait_{[this] { RunAfterShow(); }};
    bool afterShowDue_ = false;
    bool open_ = false;
    bool accepted_ = false;
    bool ignoreCloseBox_ = false;
};

}  // namespace platform
