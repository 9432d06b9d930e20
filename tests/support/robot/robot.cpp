/*
 * Turns a test's verbs into real input: a verb looks up a widget by name or caption, builds an
 * action, and Do hands it to the stage, which runs it on the program's side. Do then checks a menu
 * that opened and repairs the active window. A waiting message or file dialog blocks Do, so it
 * must be answered first through Answer or AnswerPath. Failures leave as exceptions from Fail, and
 * lookups go through TopLevel and FrontWindow anew, since an action may have changed which window
 * is in front.
 */
#include "tests/support/robot/robot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <map>

#include "platform/forms/forms.h"
#include "platform/forms/window/window_host.h"
#include "tests/support/robot/stacking.h"

namespace testing_support {

using namespace platform;

namespace {

// A caption as it is seen, without the mark of its accelerator.
QString Plain(const QString& caption) {
    // The character after the mark stays: "&Close" becomes "Close", and a doubled mark leaves one,
    // so "R&&D" becomes "R&D".
    static const QRegularExpression kMark("&(.)");
    return QString(caption).replace(kMark, "\\1");
}

QString CaptionOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return Plain(button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return Plain(group->title());
    // Other widgets go by their accessible name, taken as it stands.
    return widget.accessibleName();
}

template <typename T>
T* Inside(const QWidget* parent) {
    // Searches all levels below the parent, not the parent itself; a null parent gives null. The
    // dynamic_cast also finds types that are not QObject classes with a meta-object of their own.
    for (QWidget* child : parent ? parent->findChildren<QWidget*>() : QList<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

// Searches sub-menus too, as if each were opened.
QAction* FindAction(const QList<QAction*>& actions, const QString& item, bool deep) {
    for (QAction* action : actions) {
        if (action->objectName() == item || Plain(action->text()) == item)
            return action;
        if (QMenu* menu = deep ? action->menu() : nullptr) {
            // A menu may fill itself or update its items on this signal, so it is sent before the
            // actions are read. The menu is not shown.
            Q_EMIT menu->aboutToShow();
            if (QAction* found = FindAction(menu->actions(), item, deep))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

Robot::Robot() {
    ApplyScheme(NativeScheme());
}

// Works without any window, as the title is then empty. With a message waiting the text reads
// like: Expected a file dialog (in "Orders"); the program says: Save ?
void Robot::Fail(const QString& problem) const {
    const QString message = Message().isEmpty() ? QString() : "; the program says: " + Message();
    throw std::runtime_error((problem + " (in \"" + Title() + "\")" + message).toStdString());
}

Robot& Robot::Do(Action action) {
    stage_.Run(std::move(action));
    CheckMenuPlace();
    // A pop-up holds the input while it is open, a waiting prompt would make the next Run throw,
    // and a lost keyboard is a state the test is meant to see, so none of these gets a window
    // activated.
    if (QApplication::activePopupWidget() || !Message().isEmpty() || stage_.PendingPath() || stage_.KeyboardLost())
        return *this;
    // Offscreen there is no window manager to pass the focus on when a window or a pop-up goes: to the window that a
    // message came over, else to the front one.
    QWidget* asker = stage_.TakeAsker();
    // A window under a running dialog must not be activated over it, so the asker counts only when
    // no dialog runs or it is that dialog.
    const bool toAsker = asker && asker->isVisible() && (!stage_.Dialog() || asker == stage_.Dialog());
    QWidget* top = toAsker ? asker : TopLevel();
    // Run through the stage, so that the events of the activation are handled before the verb
    // returns.
    if (top && !top->isActiveWindow())
        stage_.Run([top] { top->activateWindow(); });
    return *this;
}

// What a person would see of a menu that has just opened: all of it, on the screen.
void Robot::CheckMenuPlace() {
    const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    QString problem;
    if (menu->geometry().isEmpty())
        problem = "opened without a size, and could not be seen";
    else if (!menu->screen()->availableGeometry().contains(menu->geometry()))
        problem = "opened past the edge of the screen";
    if (problem.isEmpty())
        return;
    // Read before the menus close, as closing may change or delete the menu.
    const QString name = Plain(menu->title().isEmpty() ? menu->objectName() : menu->title());
    // Goes through Do and so comes back into this check, which then ends at once because no pop-up
    // is left.
    CloseMenus();
    Fail("The menu \"" + name + "\" " + problem);
}

Robot& Robot::Show(Window& window) {
    return Do([&window] { window.ShowAlone(); });
}

// Finding -------------------------------------------------------------------------------------------------------------

// As the desktop shows them: the dialog that runs; under a message, the window that the message came over; else the
// window that has the keyboard; else the front one.
QWidget* Robot::TopLevel() const {
    if (stage_.Dialog())
        return stage_.Dialog();
    // Pop-ups, tool windows and the window that stands for a message are passed over, as is a null
    // pointer from the list below.
    const auto usable = [this](const QWidget* top) {
        const bool ordinary = top && (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog);
        return ordinary && top->isVisible() && top != stage_.MessageWindow();
    };
    for (QWidget* top : {stage_.PendingMessage() ? stage_.Asker() : nullptr, QApplication::activeWindow()}) {
        if (usable(top))
            return top;
    }
    const QList<QWidget*> stacked = Stacking::FrontFirst();
    const auto front = std::ranges::find_if(stacked, usable);
    return front == stacked.end() ? nullptr : *front;
}

// A window inside a host comes before the top-level window around it. Null when the top-level
// window neither hosts an active one nor is a Window itself.
Window* Robot::FrontWindow() const {
    const auto* host = Inside<WindowHost>(TopLevel());
    return host && host->ActiveWindow() ? host->ActiveWindow() : dynamic_cast<Window*>(TopLevel());
}

// Takes the first visible match, the front window's before those of the top-level window around
// it. A hidden match is only kept in reserve, so that Usable can report "hidden" instead of a
// control that does not exist.
QWidget* Robot::Search(const QString& control) const {
    QWidget* hidden = nullptr;
    for (const QWidget* window : {static_cast<QWidget*>(FrontWindow()), TopLevel()}) {
        for (QWidget* widget : window ? window->findChildren<QWidget*>() : QList<QWidget*>()) {
            // Keeps the search to the window's own controls: those of another Window nested in it
            // are skipped. For a top-level widget that is no Window the cast gives null, and only
            // widgets outside any Window match.
            if (Window::Of(widget) != dynamic_cast<const Window*>(window) ||
                (widget->objectName() != control && CaptionOf(*widget) != control))
                continue;
            if (widget->isVisible())
                return widget;
            hidden = hidden ? hidden : widget;
        }
    }
    return hidden;
}

// Hidden and disabled controls are found too; verbs that need to act on one go through Usable.
QWidget& Robot::FindWidget(const QString& control) const {
    QWidget* found = Search(control);
    if (!found)
        Fail("There is no control \"" + control + '"');
    return *found;
}

QWidget& Robot::Usable(const QString& control) {
    QWidget& widget = FindWidget(control);
    if (!widget.isVisible() || !widget.isEnabled())
        Fail('"' + control + "\" is " + (widget.isVisible() ? "disabled" : "hidden"));
    // Scrolls the enclosing areas from the inside out, so that a click aimed at the widget falls
    // on a part that is on screen.
    for (QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            area->ensureWidgetVisible(&widget);
    }
    return widget;
}

// Keyboard ------------------------------------------------------------------------------------------------------------

Robot& Robot::SendKey(QKeyCombination key, const QString& text) {
    // Bypasses Do, because Stage::Run throws while a message waits. A message without a window of
    // its own does not come in here, and the key then ends in that exception.
    if (stage_.PendingMessage() && stage_.MessageWindow()) {
        stage_.KeyToMessage(key, text);
        return *this;
    }
    if (!TopLevel())
        Fail("There is no window to type into");
    // The key goes to the window, and Qt finds the focus widget and the shortcuts. The press may
    // close and delete the window, hence the QPointer and the test before the release.
    return Do([window = QPointer(TopLevel()->windowHandle()), key, text] {
        for (const bool press : {true, false}) {
            if (window)
                QTest::simulateEvent(window, press, key.key(), key.keyboardModifiers(), text, false);
        }
    });
}

Robot& Robot::Press(QKeyCombination key, int times) {
    // As the X server sends it: a letter held with Alt comes with its text.
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    // Alt+C carries the text "c", while Ctrl+A carries none. Keys such as Return and Tab have
    // codes above the ASCII range and go without text as well.
    const bool types = key.key() <= Qt::Key_AsciiTilde && (held == Qt::NoModifier || held == Qt::AltModifier);
    for (int i = 0; i < times; ++i)
        SendKey(key, types ? QString(QChar(key.key()).toLower()) : QString());
    return *this;
}

// The key code is that of the upper-case letter, and the text carries the case: "a" and "A" both
// send Key_A, with "a" or "A" to be inserted. No Shift is reported.
Robot& Robot::Keys(const QString& text) {
    for (const QChar character : text) {
        // These two go as keys, so that a text can move between fields or press a default button.
        if (character == '\t' || character == '\n')
            Press(character == '\t' ? Qt::Key_Tab : Qt::Key_Return);
        else
            SendKey(static_cast<Qt::Key>(character.toUpper().unicode()), character);
    }
    return *this;
}

Robot& Robot::Focus(const QString& control) {
    // Usable runs before the action starts, so a missing or disabled control fails without
    // touching the program. The tab reason makes the widget act as if it was reached with the
    // keyboard.
    return Do([&widget = Usable(control)] { widget.setFocus(Qt::TabFocusReason); });
}

Robot& Robot::Type(const QString& control, const QString& text) {
    // The program may refuse the focus or move it on in a handler, and the keys would then land in
    // another control.
    if (!Focus(control).FindWidget(control).hasFocus())
        Fail('"' + control + "\" did not get the focus");
    // Selects the old text, so that the first key typed replaces it. An empty text has no such
    // key, and Delete clears the field instead.
    Press(Qt::ControlModifier | Qt::Key_A);
    return text.isEmpty() ? Press(Qt::Key_Delete) : Keys(text);
}

Robot& Robot::Fill(const QString& control, const QString& text) {
    return Type(control, text).Press(Qt::Key_Tab);
}

// Mouse ---------------------------------------------------------------------------------------------------------------

Robot& Robot::ClickAt(QWidget& widget, QPoint place, Qt::MouseButton button) {
    // The place is turned into window coordinates and the event is sent to the window, so that Qt
    // decides which widget gets it, as with a real mouse. The press may delete the window, and the
    // release is then dropped.
    return Do([window = QPointer(widget.window()->windowHandle()), at = widget.mapTo(widget.window(), place), button] {
        QTest::mousePress(window, button, {}, at);
        if (window)
            QTest::mouseRelease(window, button, {}, at);
    });
}

Robot& Robot::DoubleClickAt(QWidget& widget, QPoint place) {
    // The single click is an action of its own, so what it sets off has settled before the double
    // click. The widget must outlive it.
    ClickAt(widget, place);
    return Do([&widget, place] { QTest::mouseDClick(&widget, Qt::LeftButton, {}, place); });
}

Robot& Robot::Click(const QString& control) {
    QWidget& widget = Usable(control);
    // Stays near the left edge, because a wide check box takes clicks only over its mark and
    // caption: a width of 200 gives x = 10, a width of 12 gives x = 6.
    return ClickAt(widget, {std::min(widget.width() / 2, 10), widget.height() / 2});
}

Robot& Robot::Check(const QString& control, bool checked) {
    // A click turns the state over, so it is sent only when the state differs.
    return Checked(control) == checked ? *this : Click(control);
}

Robot& Robot::Choose(const QString& control, const QString& item) {
    QWidget& widget = Usable(control);
    // The position in Items serves as the index of the radio button, tab or row below. Of equal
    // items the first is taken.
    const int index = static_cast<int>(Items(control).indexOf(item));
    if (index < 0)
        Fail('"' + control + "\" does not offer \"" + item + '"');
    if (auto* group = dynamic_cast<RadioGroup*>(&widget))
        return ClickAt(group->Item(index), {8, group->Item(index).height() / 2});
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget))
        return ClickAt(*tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
    if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        // The row must be inside the viewport before its rectangle is read, or the click would
        // miss it.
        list->scrollToItem(list->item(index));
        return ClickAt(*list->viewport(), {10, list->visualItemRect(list->item(index)).center().y()});
    }
    // Three actions in a row, each settled before the next: type the item, open the list, take it
    // with Return. Find makes this fail for a widget that is no LookupBox.
    return Type(control, item).Do([&box = Find<LookupBox>(control)] { box.OpenList(); }).Press(Qt::Key_Return);
}

Robot& Robot::Trigger(QAction* action, const QString& item) {
    // A null action, meaning that the search found nothing, is reported as "not there", like an
    // invisible one.
    if (!action || !action->isVisible() || !action->isEnabled())
        Fail("The menu item \"" + item + "\" is " + (action && action->isVisible() ? "disabled" : "not there"));
    // An item with a sub-menu is not triggered; its menu only gets the signal that it is about to
    // open.
    return Do([action] { action->menu() ? Q_EMIT action->menu()->aboutToShow() : action->trigger(); });
}

Robot& Robot::Command(const QString& item) {
    // The window's own actions come first and so win over equal captions among its child widgets.
    // Without a front window the list stays empty and Trigger fails.
    QList<QAction*> actions;
    if (const Window* window = FrontWindow()) {
        actions = window->actions();
        for (const QWidget* widget : window->findChildren<QWidget*>())
            actions += widget->actions();
    }
    return Trigger(FindAction(actions, item, true), item);
}

// Opens each menu on the path as the menu bar would, then closes them all and chooses the last item.
Robot& Robot::Menu(const QString& path) {
    QWidget* menu = Inside<QMenuBar>(TopLevel());
    const QStringList items = path.split('/');
    for (const QString& item : items) {
        // Each step looks at one level only: in the menu bar first, then in the menu opened by the
        // step before.
        QAction* action = menu ? FindAction(menu->actions(), item, false) : nullptr;
        // For "Customers/Orders", "Customers" has a menu and is opened below, while "Orders" has
        // none and is triggered here. An item that is missing, hidden or disabled also comes here,
        // and Trigger reports it.
        if (!action || !action->isVisible() || !action->isEnabled() || !action->menu()) {
            CloseMenus();
            // Compares addresses, not texts, so that a path with the same name twice still knows
            // its last step.
            if (action && !action->menu() && &item != &items.back())
                Fail("The menu item \"" + item + "\" has no menu");
            return Trigger(action, item);
        }
        Do([menu, action] {
            if (auto* bar = qobject_cast<QMenuBar*>(menu))
                bar->setActiveAction(action);
            else
                static_cast<QMenu*>(menu)->setActiveAction(action);
        });
        // Do has already failed if the menu opened off the screen; this catches one that did not
        // open at all.
        if (!action->menu()->isVisible()) {
            CloseMenus();
            Fail("The menu \"" + item + "\" did not open");
        }
        menu = action->menu();
    }
    // Reached when the last item is itself a menu: it has been opened and checked, and nothing is
    // chosen.
    return CloseMenus();
}

Robot& Robot::CloseMenus() {
    return Do([] {
        // Closing a sub-menu leaves its parent as the active pop-up, so this goes on until none is
        // left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
}

Robot& Robot::CloseBox() {
    Window* window = FrontWindow();
    if (!window)
        Fail("There is no window to close");
    // A window embedded in another widget is closed through its parent widget, which stands for
    // its frame.
    return Do([window] { (window->isWindow() ? window : window->parentWidget())->close(); });
}

// Prompts -------------------------------------------------------------------------------------------------------------

Robot& Robot::Answer(const QString& text, Reply reply) {
    const MessageBox* box = stage_.PendingMessage();
    if (!box || box->text != text)
        Fail("Expected the message: " + text);
    if (std::ranges::count(box->replies, reply) == 0)
        Fail("The message does not offer that answer");
    // The box belongs to the code that asked, which goes on from here, so the pointer must not be
    // used after this call.
    stage_.AnswerMessage(reply);
    // The empty action brings the checks and the window activation of Do, which AnswerMessage does
    // not do. With another prompt waiting it would throw, so it is left out.
    return stage_.PendingMessage() || stage_.PendingPath() ? *this : Do([] {});
}

Robot& Robot::AnswerPath(const std::optional<QString>& path) {
    if (!stage_.PendingPath())
        Fail("Expected a file dialog");
    stage_.AnswerPath(path);
    return *this;
}

const platform::PathRequest* Robot::PathAsked() const {
    return stage_.PendingPath();
}

Robot& Robot::WaitUntil(const std::function<bool()>& condition) {
    // The condition is tested first, so one that already holds costs no wait. Each round sleeps 5
    // ms and lets Do process events, for up to 30 seconds. A message that comes up meanwhile makes
    // the next Do throw, unless the condition is met by it.
    for (const QDeadlineTimer deadline(30'000); !condition(); Do([] { QTest::qSleep(5); })) {
        if (deadline.hasExpired())
            Fail("Waited in vain");
    }
    return *this;
}

// Looking -------------------------------------------------------------------------------------------------------------

QString Robot::Message() const {
    return stage_.PendingMessage() ? stage_.PendingMessage()->text : QString();
}

QString Robot::MessageTitle() const {
    return stage_.PendingMessage() ? stage_.PendingMessage()->title : QString();
}

QString Robot::Title() const {
    // The title of an embedded front window is taken before that of the top-level window around
    // it.
    const QWidget* front = FrontWindow() ? FrontWindow() : TopLevel();
    return front ? front->windowTitle() : QString();
}

QString Robot::Text(const QString& control) const {
    const QWidget& widget = FindWidget(control);
    // With nothing chosen the index is -1, and value() then gives an empty string. The same holds
    // for the tabs.
    if (const auto* group = dynamic_cast<const RadioGroup*>(&widget))
        return Items(control).value(group->Index());
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget))
        return Items(control).value(tabs->currentIndex());
    if (const auto* list = dynamic_cast<const ListBox*>(&widget))
        return list->CurrentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&widget))
        return memo->toPlainText();
    // A widget without a "text" property gives an empty string, not a failure.
    return qobject_cast<const QAbstractButton*>(&widget) ? CaptionOf(widget) : widget.property("text").toString();
}

QStringList Robot::Items(const QString& control) const {
    const QWidget& widget = FindWidget(control);
    QStringList items;
    if (const auto* box = dynamic_cast<const LookupBox*>(&widget)) {
        // Brings the entries up to date before they are read. Each counts by its first text only.
        box->List().Refresh();
        for (const LookupList::Entry& entry : box->List().Entries())
            items << entry.texts.front();
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab)
            items << Plain(tabs->tabText(tab));
    } else if (const auto* list = qobject_cast<const QListWidget*>(&widget)) {
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
    } else {
        // Text and Choose use positions in this list as indexes of a radio group, so the order
        // found here must be the order in which the group numbers its buttons.
        for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>())
            items << CaptionOf(*button);
    }
    return items;
}

bool Robot::Checked(const QString& control) const {
    return Find<QAbstractButton>(control).isChecked();
}

bool Robot::Enabled(const QString& control) const {
    return FindWidget(control).isEnabled();
}

bool Robot::Visible(const QString& control) const {
    // Unlike the other queries, a control that does not exist is no failure here but simply not
    // visible.
    const QWidget* widget = Search(control);
    return widget && widget->isVisible();
}

QString Robot::Focused() const {
    // A window remembers its focus widget while it is not active, so this answers even when the
    // keyboard is elsewhere.
    QWidget* focus = FrontWindow() ? FrontWindow()->focusWidget() : QApplication::focusWidget();
    // The focus may be on an inner part of a control; the name wanted is that of the control's own
    // widget.
    if (Control* control = ControlOf(focus))
        focus = &control->Widget();
    return focus ? focus->objectName() : QString();
}

QString Robot::SharedAccelerators() const {
    const Window* window = FrontWindow();
    // Sorted by key, so that the report has a fixed order.
    std::map<QString, QStringList> users;
    const auto add = [&users](const QString& caption) {
        // A caption without a mark gives an empty sequence and is not counted.
        if (const QKeySequence key = QKeySequence::mnemonic(caption); !key.isEmpty())
            users[key.toString()] << caption;
    };
    for (QWidget* widget : window ? window->findChildren<QWidget*>() : QList<QWidget*>()) {
        if (Window::Of(widget) != window || !widget->isVisible())
            continue;
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        else if (const auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            add(label->text());
        else if (const auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title());
        else if (const auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                add(tabs->tabText(tab));
        } else if (const auto* bar = qobject_cast<QMenuBar*>(widget)) {
            // A hidden menu answers to no key; its empty caption is dropped by add.
            for (const QAction* menu : bar->actions())
                add(menu->isVisible() ? menu->text() : QString());
        }
    }
    QStringList shared;
    for (const auto& [key, captions] : users) {
        if (captions.size() > 1)
            shared << key + ": " + captions.join(", ");
    }
    return shared.join("; ");
}

Robot& Robot::Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("KOVRA_SCREENSHOTS");
    // Without a folder nothing is tried. Otherwise the folder is made if needed, and a missing
    // window, folder or file each lead to the failure.
    if (!folder.isEmpty() &&
        !(TopLevel() && QDir().mkpath(folder) && TopLevel()->grab().save(folder + '/' + name + ".png")))
        Fail("Could not save the screenshot " + name);
    return *this;
}

}  // namespace testing_support
