#include "platform/forms/window/window.h"

#include <dlfcn.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <memory>

#include "platform/core/ini_file.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/window/prompts.h"

namespace platform {
namespace {

// The height of a line in the font for which sizes in pixels are given.
constexpr int kUsualLineHeight = 15;
// How long a modal window waits for the window manager to make it active before it goes on without.
constexpr int kActivationWaitMs = 1000;

QRect KeptInside(QRect rect, const QRect& room) {
    rect.setSize(rect.size().boundedTo(room.size()));
    rect.moveLeft(std::clamp(rect.left(), room.left(), room.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), room.top(), room.bottom() + 1 - rect.height()));
    return rect;
}

bool Press(Button* button) {
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->Press();
    return true;
}

// Moves the X server's keyboard focus to `owner` at once. Left to the window manager, it reaches the owner only some
// milliseconds after a closing modal window has gone, and keys typed meanwhile (a bar-code reader's burst) go to no
// window and are lost. The X library is the one that the platform plugin has loaded; on another platform there is
// nothing to do.
void HandKeyboardTo(QWidget& owner) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    using SetInputFocus =
        unsigned (*)(xcb_connection_t*, std::uint8_t revertTo, std::uint32_t window, std::uint32_t time);
    using Flush = int (*)(xcb_connection_t*);
    static void* const library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    static const auto setInputFocus =
        library ? reinterpret_cast<SetInputFocus>(dlsym(library, "xcb_set_input_focus")) : nullptr;
    static const auto flush = library ? reinterpret_cast<Flush>(dlsym(library, "xcb_flush")) : nullptr;
    if (!setInputFocus || !flush)
        return;
    constexpr std::uint8_t kRevertToParent = 2;
    constexpr std::uint32_t kCurrentTime = 0;
    setInputFocus(x11->connection(), kRevertToParent, static_cast<std::uint32_t>(owner.winId()), kCurrentTime);
    flush(x11->connection());
}

// Gives the keys typed as a modal window closes to the control that has the focus once the caller has taken the
// window's answer, as keys typed at human speed would go. Those that arrive before ShowModal returns are held until
// then. The X server may also deliver keys typed before the owner got the keyboard to the window after it is hidden,
// where nothing would take them.
class ClosingKeys : public QObject {
public:
    explicit ClosingKeys(Window& window) : QObject(&window), window_(window) {
        setObjectName(QStringLiteral("closingKeys"));
    }

    static ClosingKeys& Of(Window& window) {
        auto* keys = static_cast<ClosingKeys*>(
            window.findChild<QObject*>(QStringLiteral("closingKeys"), Qt::FindDirectChildrenOnly));
        return keys ? *keys : *new ClosingKeys(window);
    }

    void Hold(QWidget* owner) {
        owner_ = owner;
        if (QWindow* handle = window_.windowHandle(); handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
        }
        holding_ = true;
        qApp->installEventFilter(this);
    }

    void Release() {
        qApp->removeEventFilter(this);
        holding_ = false;
        Retype();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (!key || window_.IsOpen() || (!holding_ && (receiver != watched_ || window_.isVisible())))
            return false;
        held_.emplace_back(static_cast<QKeyEvent*>(event)->clone());
        if (!holding_)
            Retype();
        return true;
    }

private:
    // Posted, so that the keys come after whatever the caller does with the answer, and in the order typed.
    void Retype() {
        if (held_.empty())
            return;
        QMetaObject::invokeMethod(
            qApp,
            [keys = std::make_shared<decltype(held_)>(std::move(held_)), owner = owner_] {
                for (const std::unique_ptr<QEvent>& key : *keys) {
                    QWidget* target = QApplication::focusWidget();
                    if (!target && owner)
                        target = owner->focusWidget() ? owner->focusWidget() : owner.data();
                    if (target)
                        QApplication::sendEvent(target, key.get());
                }
            },
            Qt::QueuedConnection);
        held_.clear();
    }

    Window& window_;
    QPointer<QWidget> owner_;
    QPointer<QWindow> watched_;
    bool holding_ = false;
    std::vector<std::unique_ptr<QEvent>> held_;
};

}  // namespace

Window::Window(const QString& name, const QString& caption) {
    setObjectName(name);
    setWindowTitle(caption);
    setAutoFillBackground(true);
}

Window::~Window() {
    for (const Button* button : {ok_, cancel_, close_})
        delete button;
}

Window* Window::Of(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = dynamic_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

void Window::OnKey(QKeyCombination key, Action action) {
    KeyDown += [this, key, action = std::move(action)](KeyPress& press) {
        if (press.handled || !press.Is(key))
            return;
        press.handled = true;
        CommitEditor();
        action();
    };
}

void Window::CommitEditor() {
    if (Control* control = ControlOf(focusWidget()))
        control->Commit();
}

void Window::DiscardEditor() {
    if (Control* control = ControlOf(focusWidget()))
        control->Discard();
}

// Showing -------------------------------------------------------------------------------------------------------------

bool Window::ShowModal() {
    const QPointer<QWidget> owner =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    const QPointer<Window> self = this;
    // The owner is a parent only while the dialog is up, so that it never deletes a dialog that it does not own.
    setParent(owner, windowFlags() | Qt::Dialog);
    const auto release = qScopeGuard([&] {
        if (self)
            setParent(nullptr, windowFlags());
        if (owner)
            owner->activateWindow();
    });
    setWindowModality(Qt::ApplicationModal);
    OpenIn((owner ? owner->screen() : screen())->availableGeometry(), true);
    const QPointer<ClosingKeys> closingKeys = &ClosingKeys::Of(*this);
    closingKeys->Hold(owner);
    if (open_)
        RunModal(*this);
    if (closingKeys)
        closingKeys->Release();
    return self && accepted_;
}

void Window::ShowAlone() {
    OpenIn(screen()->availableGeometry(), true);
}

void Window::OpenIn(const QRect& room, bool centred) {
    accepted_ = false;
    open_ = true;
    auto undo = qScopeGuard([this] { open_ = false; });
    BeforeShow();
    undo.dismiss();
    if (!open_)
        return;
    focus_.Reset();
    Place(room, centred);
    Frame().activateWindow();
    FocusFirst();
    afterShowDue_ = true;
    // A modal window that closed itself before the window manager made it active would take the keyboard from its
    // owner for good: the activation that the window manager gives back to the owner meanwhile goes to the modal
    // window, and the one that it sends the modal window afterwards finds it gone. So a modal window's AfterShow waits
    // for its activation.
    const bool awaitsActivation = isModal() && isWindow();
    if (awaitsActivation)
        activationWait_.StartOnce(kActivationWaitMs);
    RunLater(*this, [this, awaitsActivation] {
        if (!awaitsActivation || isActiveWindow())
            RunAfterShow();
    });
}

void Window::RunAfterShow() {
    activationWait_.Stop();
    if (std::exchange(afterShowDue_, false) && open_)
        AfterShow();
}

void Window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && afterShowDue_ && isActiveWindow())
        RunLater(*this, [this] { RunAfterShow(); });
}

void Window::Place(const QRect& room, bool centred) {
    QWidget& frame = Frame();
    ensurePolished();
    QRect place(frame.pos(), frame.sizeHint());
    const bool saved = stateFile_ && stateFile_->ReadBool(stateSection_, "Saved", false);
    if (saved) {
        const auto read = [&](const char* key, int usual) {
            return stateFile_->ReadInteger(stateSection_, key, usual);
        };
        place = {read("Left", place.x()), read("Top", place.y()), read("Width", place.width()),
                 read("Height", place.height())};
        place.setSize(place.size().expandedTo(frame.minimumSizeHint()));
    }
    if (centred && (!saved || isModal()))
        place.moveCenter(room.center());
    // The desktop draws its title bar above the geometry.
    const int titleBar = frame.isWindow() ? style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    frame.setGeometry(KeptInside(place, room.adjusted(0, titleBar, 0, 0)));
    if (saved && stateFile_->ReadBool(stateSection_, "Maximized", false))
        frame.showMaximized();
    else
        frame.showNormal();
    show();
}

void Window::FocusFirst() {
    const auto usable = [this](const QWidget* widget) {
        return widget && isAncestorOf(widget) && widget->isEnabled() && widget->isVisible();
    };
    QWidget* first = usable(firstFocus_) ? firstFocus_.data() : nullptr;
    for (QWidget* next = nextInFocusChain(); !first && next != this; next = next->nextInFocusChain()) {
        if (usable(next) && (next->focusPolicy() & Qt::TabFocus))
            first = next;
    }
    if (first)
        first->setFocus(Qt::TabFocusReason);
    // The focus may only arrive with the window's activation, which selects nothing.
    if (auto* line = qobject_cast<QLineEdit*>(first))
        line->selectAll();
}

void Window::SetPreferredSize(int width, int height) {
    preferredSize_ = QSize(width, height) * (static_cast<double>(fontMetrics().height()) / kUsualLineHeight);
}

QSize Window::sizeHint() const {
    QSize hint = QWidget::sizeHint().expandedTo(preferredSize_);
    if (layout() && layout()->hasHeightForWidth())
        hint.setHeight(std::max(layout()->totalHeightForWidth(hint.width()), preferredSize_.height()));
    return hint;
}

// Closing -------------------------------------------------------------------------------------------------------------

void Window::Accept() {
    CommitEditor();
    BeforeAccept();
    Finish(true);
}

// A window given up is left even where what it does first fails, as when its tables cannot be read: the failure is
// told over the window, which then goes.
void Window::Reject() {
    DiscardEditor();
    Guard([this] { BeforeReject(); });
    Finish(false);
}

void Window::Close() {
    CommitEditor();
    Finish(false);
}

void Window::Finish(bool accepted) {
    if (!open_)
        return;
    BeforeClose();
    accepted_ = accepted;
    open_ = false;
    afterShowDue_ = false;
    activationWait_.Stop();
    if (isVisible())
        Guard([this] { SaveState(); });
    if (isModal() && isWindow() && isVisible() && parentWidget())
        HandKeyboardTo(*parentWidget()->window());
    Frame().hide();
    AfterClose();
}

void Window::CloseBoxPressed() {
    if (!ignoreCloseBox_)
        Guard([this] { isModal() ? Reject() : Close(); });
}

void Window::closeEvent(QCloseEvent* event) {
    CloseBoxPressed();
    event->setAccepted(!open_);
}

// Buttons -------------------------------------------------------------------------------------------------------------

Button& Window::OkButton() {
    if (!ok_) {
        ok_ = new Button("bOK", "&OK", [this] { Accept(); });
        SetDefaultButton(*ok_);
    }
    return *ok_;
}

Button& Window::CancelButton() {
    if (!cancel_) {
        cancel_ = new Button("bCancel", "&Cancel", [this] { Reject(); });
        cancel_->SetCancels();
        SetEscapeButton(*cancel_);
    }
    return *cancel_;
}

Button& Window::CloseButton() {
    if (!close_) {
        close_ = new Button("bClose", "&Close", [this] { Close(); });
    }
    return *close_;
}

void Window::SetDefaultButton(Button& button) {
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = &button;
    button.setDefault(true);
}

void Window::SetEscapeButton(Button& button) {
    escapeButton_ = &button;
}

void Window::keyPressEvent(QKeyEvent* event) {
    const KeyPress press(*event);
    if (press.Is(Qt::Key_Return))
        Press(defaultButton_);
    else if (!press.Is(Qt::Key_Escape))
        QWidget::keyPressEvent(event);
    else if (!Press(escapeButton_) && isModal())
        CloseBoxPressed();
}

// Saved state ---------------------------------------------------------------------------------------------------------

void Window::KeepStateIn(IniFile& file, const QString& section) {
    stateFile_ = &file;
    stateSection_ = section;
}

void Window::RememberOne(Remembered& control) {
    remembered_.push_back(&control);
    if (stateFile_)
        control.SetState(stateFile_->ReadString(stateSection_, control.StateKey(), control.State()));
}

void Window::SaveState() {
    if (!stateFile_)
        return;
    const QWidget& frame = Frame();
    stateFile_->WriteBool(stateSection_, "Maximized", frame.isMaximized());
    if (!frame.isMaximized() && !frame.isMinimized()) {
        const QRect place = frame.geometry();
        stateFile_->WriteInteger(stateSection_, "Left", place.x());
        stateFile_->WriteInteger(stateSection_, "Top", place.y());
        stateFile_->WriteInteger(stateSection_, "Width", place.width());
        stateFile_->WriteInteger(stateSection_, "Height", place.height());
    }
    stateFile_->WriteBool(stateSection_, "Saved", true);
    for (const Remembered* control : remembered_)
        stateFile_->WriteString(stateSection_, control->StateKey(), control->State());
}

}  // namespace platform
