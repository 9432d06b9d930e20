/*
 * Drives windows made with the platform's forms through a robot that clicks, types and reads them
 * as a user would. A fixture gives each window test a new robot and a new sample window, whose
 * handlers write to a log, so that an expected log shows which handlers ran and in what order.
 * Handlers and function keys are added first, then the window is shown, then the robot acts on it.
 * Tests of dialogs, child windows and wizards build further windows of their own. The theme test
 * at the end needs no window.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

#include "platform/core/ini_file.h"
#include "platform/core/refusal.h"
#include "platform/forms/forms.h"
#include "platform/forms/window/window_host.h"
#include "platform/forms/window/wizard.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/robot/robot.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing_support::No;
using testing_support::Yes;

// The members are written below the constructor but are built before its body runs, so the layout
// may refer to them. They are also destroyed before the Window base, so no base destructor meets a
// widget that is still its child.
struct Sample : Window {
    Sample() : Window("fSample", "Sample") {
        Stack{
            Group{"Who", Form{{"&Name", eName, "Age", eAge}, {"", cbMember}}},
            tabs.Add("One", Form{{"Town", eTown}}).Add("Two", Form{{"Code", eCode}}),
            Buttons{bRun, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        // Just these two edits log focus moves, so moving to eAge or cbMember adds no entry of its
        // own. The pointer is captured by value because the loop variable is gone when the
        // handlers run.
        for (TextEdit* edit : {&eName, &eTown}) {
            edit->Enter += [this, edit] { log << "enter " + edit->objectName(); };
            edit->Exit += [this, edit] { log << "exit " + edit->objectName(); };
        }
    }

    // Declared first, so it is destroyed after the widgets whose handlers write to it.
    QStringList log;
    TextEdit eName{"eName"};
    NumberEdit eAge{"eAge"};
    CheckBox cbMember{"cbMember", "Member"};
    TextEdit eTown{"eTown"};
    TextEdit eCode{"eCode"};
    Tabs tabs{"tabs"};
    // The age is read when the handler runs, so the entry shows whether typed text had reached the
    // editor's value by then.
    Button bRun{"bRun", "&Run", [this] { log << "run " + eAge.AsString(); }};
};

class WindowTest : public testing::Test {
protected:
    // Declared before the window, so the window is destroyed while the robot still exists.
    testing_support::Robot user;
    Sample window;
};

TEST_F(WindowTest, NoExceptionGetsPastAHandler) {
    Action fault;
    // The handler holds fault by reference, so assigning a new action changes what the next click
    // throws.
    window.bRun.Clicked += [&] { fault(); };
    user.Show(window);

    fault = [] { throw UserError("A name must be entered."); };
    EXPECT_EQ(user.Click("Run").MessageTitle(), "Error");
    user.Dismiss("A name must be entered.");
    // A Refusal chooses its own box, and the title follows that choice, while a UserError gets the
    // plain error title.
    fault = [] { throw Refusal("Please choose a client first.", Refusal::Box::Information); };
    EXPECT_EQ(user.Click("Run").MessageTitle(), "Information");
    user.Dismiss("Please choose a client first.");
    fault = [] { throw std::logic_error("broken"); };
    EXPECT_EQ(user.Click("Run").MessageTitle(), "Kovra Zandor Error");
    user.Dismiss("broken");
    // Abort ends the handler silently: no message comes up.
    fault = [] { throw Abort(); };
    EXPECT_EQ(user.Click("Run").Message(), "");
}

TEST_F(WindowTest, TabFollowsTheOrderOfWriting) {
    user.Show(window);
    QStringList order;
    // The focus is read before Tab is pressed, so the first entry is where the window starts, and
    // the eighth press goes unrecorded. eCode is missing from the order because its page is not
    // the one in front, while the tab bar is a stop itself.
    for (int i = 0; i < 8; ++i, user.Press(Qt::Key_Tab))
        order << user.Focused();
    EXPECT_THAT(order,
                ElementsAre("eName", "eAge", "cbMember", "qt_tabwidget_tabbar", "eTown", "bRun", "bOK", "bCancel"));
}

TEST_F(WindowTest, ButtonsAcceleratorsAndFunctionKeysCommitTheEditorFirst) {
    window.OnKey(Qt::Key_F5, [&] { window.log << "f5 " + window.eAge.AsString(); });
    user.Show(window).Focus("eAge");
    // Showing the window and moving to eAge has already logged the enter and exit of eName.
    window.log.clear();
    // A click, an Alt letter and a function key are tried in turn, and each handler must see the
    // number typed just before it.
    user.Type("Age", "1").Click("bRun");
    user.Type("Age", "2").Press(Qt::AltModifier | Qt::Key_R);
    user.Type("Age", "3").Press(Qt::Key_F5);
    // Text that is no number stops the click before the run handler, so the log keeps three
    // entries. The focus and the text stay, so that the user can correct them.
    user.Type("Age", "4..").Click("bRun").Dismiss("\"4..\" is not a valid number.");
    EXPECT_THAT(window.log, ElementsAre("run 1", "run 2", "f5 3"));
    EXPECT_EQ(user.Focused(), "eAge");
    EXPECT_EQ(user.Text("eAge"), "4..");

    // Cancel closes the window even though eAge still holds the bad text.
    user.Click("bCancel");
    EXPECT_FALSE(window.IsOpen());
}

TEST_F(WindowTest, AnExitHandlerMayRefuseOrSendTheFocusElsewhere) {
    // Throwing keeps the focus in the editor being left, while Refuse on another editor sends it
    // there. Here eCode is on the second page, so the tabs must turn to that page too.
    window.eName.Exit += [&] {
        if (window.eName.IsEmpty())
            throw UserError("No name.");
        if (window.eName.Text() == "coded")
            window.eCode.Refuse("No code.");
    };
    user.Show(window).Click("cbMember").Dismiss("No name.");
    EXPECT_EQ(user.Focused(), "eName");
    // The click that caused the refused exit is lost, so the box stays unchecked.
    EXPECT_FALSE(user.Checked("cbMember"));

    user.Fill("eName", "coded").Dismiss("No code.");
    EXPECT_EQ(user.Focused(), "eCode");
    EXPECT_EQ(user.Text("tabs"), "Two");
}

TEST_F(WindowTest, ADialogTakesTheFocusWithoutExitOrEnter) {
    // Empty until a dialog has closed, then true for accepted and false for cancelled.
    std::optional<bool> accepted;
    window.OnKey(Qt::Key_F2, [&] {
        Sample dialog;
        dialog.SetCaption("Dialog");
        // Throwing Abort before acceptance keeps the dialog open, with what was typed in it.
        dialog.BeforeAccept += [] {
            if (!Question("Sure ?"))
                throw Abort();
        };
        accepted = dialog.ShowModal();
    });
    user.Show(window).Press(Qt::Key_F2).Keys("abc\n").Answer("Sure ?", No);
    EXPECT_EQ(user.Title(), "Dialog");
    EXPECT_EQ(user.Text("eName"), "abc");
    user.Click("OK").Answer("Sure ?", Yes);
    EXPECT_EQ(accepted, true);

    // This F2 builds a new dialog. Escape cancels it without the question, since that belongs to
    // acceptance alone, and the next keys must land in the window beneath.
    user.Press(Qt::Key_F2).Press(Qt::Key_Escape).Keys("back");
    EXPECT_EQ(accepted, false);
    EXPECT_EQ(user.Text("eName"), "back");
    // The dialog is a Sample with its own log, so one entry here means that the window's eName was
    // neither left nor entered again around the two dialogs.
    EXPECT_THAT(window.log, ElementsAre("enter eName"));
}

// Under a real window manager the window under a message gets the focus back only after the message has gone; a
// dialog that opens then and closes itself at once must still leave the keyboard with that window.
TEST_F(WindowTest, ADialogThatClosesItselfAsItOpensAfterAMessageGivesTheKeyboardBack) {
    std::optional<bool> accepted;
    window.OnKey(Qt::Key_F2, [&] {
        if (!Question("Go on ?"))
            return;
        Sample dialog;
        // Capturing the dialog by reference is sound because ShowModal returns before it goes out
        // of scope.
        dialog.AfterShow += [&dialog] { dialog.OkButton().Press(); };
        accepted = dialog.ShowModal();
    });
    user.Show(window).Focus("eAge").Press(Qt::Key_F2).Answer("Go on ?", Yes);
    EXPECT_EQ(accepted, true);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    // Nothing sets the focus again before these keys, so 7 reaches eAge only if the keyboard came
    // back to it.
    user.Keys("7").Press(Qt::AltModifier | Qt::Key_R);
    EXPECT_THAT(window.log, ElementsAre("enter eName", "exit eName", "run 7"));
}

TEST_F(WindowTest, ALabelIsHiddenAndDisabledWithItsEditor) {
    // The window must be shown first, because Qt calls no child visible while its window is
    // hidden.
    user.Show(window);
    const auto labels = window.findChildren<QLabel*>();
    // The label is found through its Qt buddy, the editor it captions. After that only the editor
    // is changed, and the label must follow.
    const QLabel* label = *std::ranges::find(labels, &window.eAge, &QLabel::buddy);
    window.eAge.setEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    window.eAge.hide();
    EXPECT_FALSE(label->isVisible());
    window.eAge.show();
    EXPECT_TRUE(label->isVisible());
}

TEST_F(WindowTest, ChildWindowsMayVetoClosingAndKeepTheirState) {
    const testing_support::TempFolder folder;
    IniFile settings(QString::fromStdString(folder.File("state.ini")));
    Window main("fMain", "Main");
    // Declared after main, so it is destroyed first and main does not try to delete a child that
    // lives on the stack.
    WindowHost host;
    Stack{host}.AttachTo(&main);
    main.SetPreferredSize(900, 600);
    const Action open = [&] {
        auto child = std::make_unique<Sample>();
        child->KeepStateIn(settings, "fSample");
        // The town is not remembered, so a new child starts with it empty. The checked state is
        // stored under the widget's name, as cbMember_Checked.
        child->Remember(child->cbMember, child->eAge);
        // The handler refers to the editor itself, because the child pointer is moved into the
        // host below while the object stays where it is.
        child->BeforeShow += [&town = child->eTown] { town.Focus(); };
        child->BeforeClose += [] {
            if (!Question("Close ?"))
                throw Abort();
        };
        host.Open(std::move(child));
    };
    user.Show(main).Do(open).Keys("Perth").Check("cbMember").Type("eAge", "41").Screenshot("child-window");
    EXPECT_EQ(user.Text("eTown"), "Perth");
    const QRect place(40, 30, 600, 400);
    // The child's parent widget is the frame around it in the host, and it is the frame's place
    // that must be restored.
    host.ActiveWindow()->parentWidget()->setGeometry(place);
    user.CloseBox().Answer("Close ?", No);
    EXPECT_EQ(user.Title(), "Sample");
    user.CloseBox().Answer("Close ?", Yes);
    EXPECT_EQ(user.Title(), "Main");
    EXPECT_TRUE(host.subWindowList().isEmpty());
    EXPECT_TRUE(settings.ReadBool("fSample", "cbMember_Checked"));

    user.Do(open);
    EXPECT_TRUE(user.Checked("cbMember"));
    EXPECT_EQ(user.Text("eAge"), "41");
    EXPECT_EQ(host.ActiveWindow()->parentWidget()->geometry(), place);
    // A third child opens over the second and is closed. The keys must then reach the town of the
    // second, which had the focus before.
    user.Do(open).CloseBox().Answer("Close ?", Yes).Keys("Hobart");
    EXPECT_EQ(user.Text("eTown"), "Hobart");
}

TEST_F(WindowTest, ChildWindowsAreReachedAndClosedFromTheKeyboard) {
    Window main("fMain", "Main");
    WindowHost host;
    Button outside("bOutside", "Outside");
    Stack{host, Buttons{outside}}.AttachTo(&main);
    main.SetPreferredSize(900, 600);
    user.Show(main);
    for (const char* caption : {"One", "Two", "Three"}) {
        user.Do([&] {
            auto child = std::make_unique<Sample>();
            child->SetCaption(caption);
            host.Open(std::move(child));
        });
    }
    // Gives the title in front after each key, in the order pressed.
    const auto titles = [&](std::initializer_list<QKeyCombination> keys) {
        QStringList seen;
        for (const QKeyCombination key : keys)
            seen << user.Press(key).Title();
        return seen;
    };
    // Three was opened last and is in front, so going forward wraps round to One, then Two, and
    // going back returns to One.
    EXPECT_THAT(titles({Qt::CTRL | Qt::Key_F6, Qt::CTRL | Qt::Key_F6, Qt::CTRL | Qt::SHIFT | Qt::Key_F6}),
                ElementsAre("One", "Two", "One"));
    // A Qt tab widget uses Ctrl+Tab to turn its own pages, so with the focus there the keys must
    // still change windows.
    user.Focus("tabs");
    EXPECT_THAT(titles({Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_Tab}), ElementsAre("Three", "One"));
    user.Do([&] { outside.setFocus(); });
    EXPECT_EQ(user.Press(Qt::CTRL | Qt::Key_F6).Title(), "Two") << "from outside the windows too";
    // Steps back from Two to One, so One is closed next and Two is the window used before it.
    user.Press(Qt::CTRL | Qt::SHIFT | Qt::Key_F6);
    user.Type("eTown", "Perth").Press(Qt::CTRL | Qt::Key_F4);
    EXPECT_EQ(user.Title(), "Two") << "the one used before it comes forward";
    EXPECT_EQ(host.Windows().size(), 2u);
    // Two presses close the remaining children, and Ctrl+F6 with none left must do nothing.
    user.Press(Qt::CTRL | Qt::Key_F4).Press(Qt::CTRL | Qt::Key_F4).Press(Qt::CTRL | Qt::Key_F6);
    EXPECT_EQ(user.Title(), "Main");
}

// A menu opens under its button, else over it, and within the window; the robot fails on a menu that is not all on
// the screen, which offscreen is 1366 x 768.
TEST_F(WindowTest, MenusOpenWithinTheWindowAndTheScreen) {
    Menu menu("Functions");
    for (int item = 1; item <= 12; ++item)
        menu.Add(QString("pm%1").arg(item), QString("A long caption for function %1").arg(item), [] {});
    Menu empty("Nothing");
    window.bRun.SetDropDown(menu);
    empty.PopUpOn(window.eTown);
    window.SetPreferredSize(700, 320);
    user.Show(window).Do([&] {
        const QRect screen = window.screen()->availableGeometry();
        // In the bottom right corner of the screen there is no room below the window or to its
        // right.
        window.move(screen.right() - window.frameGeometry().width(), screen.bottom() - window.frameGeometry().height());
    });
    // A child's geometry is relative to its parent, but a menu's is in screen coordinates, so
    // widgets are mapped before comparing.
    const auto place = [](const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint()), widget.size()); };

    user.Click("bRun");
    EXPECT_TRUE(window.frameGeometry().contains(menu.geometry()));
    // QRect's bottom is the last row inside it: a menu with top 100 and height 20 has bottom 119,
    // and touches a button whose top is 120.
    EXPECT_EQ(menu.geometry().bottom() + 1, place(window.bRun).top()) << "over the button, with no room under it";
    EXPECT_EQ(menu.geometry().left(), place(window.bRun).left());

    user.Press(Qt::Key_Escape).ClickAt(window.eTown, {window.eTown.width() - 2, 5}, Qt::RightButton);
    EXPECT_TRUE(empty.isVisible());
    EXPECT_FALSE(empty.geometry().isEmpty()) << "an empty menu that opens with no size is never seen again";
    user.Press(Qt::Key_Escape);
}

TEST_F(WindowTest, ASplitButtonClicksOrOpensItsMenu) {
    Menu menu;
    // SetChecked makes the command start unticked, so the tick found later comes from choosing it.
    Command& tick =
        menu.Add("pmTick", "&Tick", [&] { window.log << "tick " + window.eAge.AsString(); }).SetChecked(false);
    window.bRun.SetSplitMenu(menu);
    // With a split menu the button keeps its own click, so both the command and the button log the
    // committed 7.
    user.Show(window).Type("eAge", "7").Command("Tick").Click("bRun");
    EXPECT_TRUE(tick.Checked());
    EXPECT_THAT(window.log, ElementsAre("enter eName", "exit eName", "tick 7", "run 7"));
    user.Press(Qt::Key_Down);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(WindowTest, AWizardChecksAndSkipsPages) {
    Window dialog("fWizard", "Wizard");
    TextEdit eFile("eFile");
    Wizard wizard;
    bool finished = false;
    // The check runs on Next, and a refusal keeps the page. Both arms of a conditional must agree
    // in type, hence void().
    wizard.AddPage({.title = "File", .check = [&] { eFile.IsEmpty() ? eFile.Refuse("No file.") : void(); }},
                   Form{{"File", eFile}});
    // Whether to skip is asked as the user moves, so plain leads from File straight to Ready, and
    // other leads to Columns.
    wizard.AddPage({.title = "Columns", .skipped = [&] { return eFile.Text() == "plain"; }}, Paragraph("Columns."));
    wizard.AddPage({.title = "Ready"}, Paragraph("Ready."));
    wizard.Finished += [&] { finished = true; };
    wizard.AttachTo(&dialog);

    user.Show(dialog).Click("Next").Dismiss("No file.").Keys("plain\n");
    EXPECT_EQ(user.Text("lPageTitle"), "Ready");
    // Back skips Columns as well, so these keys go into eFile.
    user.Click("Back").Keys("other\n");
    EXPECT_EQ(user.Text("lPageTitle"), "Columns");
    EXPECT_FALSE(user.Enabled("Finish"));
    user.Click("Next").Press(Qt::Key_Return);
    EXPECT_TRUE(finished);
}

TEST_F(WindowTest, ASharedAcceleratorIsTheWindowsBeforeTheMenuBars) {
    // Both menus share a letter with the window: R with the Run button and N with the Name label.
    auto* menus = new QMenuBar(&window);
    menus->addMenu("&Reports")->addAction("Sales");
    menus->addMenu("&Names")->addAction("Towns");
    user.Show(window).Type("eAge", "7").Press(Qt::AltModifier | Qt::Key_R, 2);
    EXPECT_EQ(window.log.count("run 7"), 2);
    // Tried twice, since Qt can offer an ambiguous shortcut to its holders by turns, and a single
    // press might succeed by luck.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(user.Focus("eAge").Press(Qt::AltModifier | Qt::Key_N).Focused(), "eName");
}

TEST_F(WindowTest, AnAltLetterThatNothingTakesTypesNothingIntoABox) {
    auto* menus = new QMenuBar(&window);
    menus->addMenu("&Help")->addAction("About");
    // Tab makes eAge commit, so a stray v would show as a message about a bad number.
    user.Show(window).Type("eAge", "7").Press(Qt::AltModifier | Qt::Key_V).Press(Qt::Key_Tab);
    EXPECT_EQ(user.Message(), "");
    EXPECT_EQ(user.Text("eAge"), "7");
    user.Type("eName", "Ann").Press(Qt::AltModifier | Qt::Key_H);
    EXPECT_TRUE(QApplication::activePopupWidget()) << "the menu bar's letter opens its menu";
    user.Press(Qt::Key_Escape);
    EXPECT_EQ(user.Text("eName"), "Ann");
}

TEST(Theme, LuminanceIsMeasuredAndMovedWithinItsScale) {
    // Green and blue both have one channel at 255, yet only green is light, so the channels carry
    // different weights.
    EXPECT_TRUE(ColorIsLight(QColor(0, 255, 0)));
    EXPECT_FALSE(ColorIsLight(QColor(0, 0, 255)));
    EXPECT_EQ(AdjustColorLuminance(Qt::white, 10), QColor(Qt::white));
    // Ten down takes 255 to 244, not 245, so the amount is not counted in channel levels. Upwards,
    // white stays white.
    EXPECT_EQ(AdjustColorLuminance(Qt::white, -10), QColor(244, 244, 244));
    // An unknown skin name falls back to Caramel.
    EXPECT_EQ(SkinScheme("No such skin").form, SkinScheme("Caramel").form);
    EXPECT_EQ(NativeScheme().flat, QColor(163, 180, 210));
}

}  // namespace
}  // namespace platform
