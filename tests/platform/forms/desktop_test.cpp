// The robot's stand-in for the desktop: which window it works on, and how a window gets the keyboard.
#include <gmock/gmock.h>

#include <QApplication>
#include <QWindow>

#include "platform/forms/forms.h"
#include "tests/support/robot/robot.h"

namespace platform {
namespace {

using testing_support::Yes;

// A window with a note; F2 asks about it.
struct Pad : Window {
    Pad(const QString& name, const QString& caption, const QString& note) : Window(name, caption) {
        Stack{Form{{"Note", eNote}}, Buttons{Stretch, CloseButton()}}.AttachTo(this);
        eNote.setText(note);
        OnKey(Qt::Key_F2, [] { Question("Keep this note ?"); });
    }

    TextEdit eNote{"eNote"};
};

class Desktop : public testing::Test {
protected:
    // Makes a window the active one, as a click on it would.
    void Activate(QWidget& window) {
        user.Do([&window] { window.activateWindow(); });
    }

    testing_support::Robot user;
};

// Two windows stand side by side, one of them without a title; either may have been made first.
TEST_F(Desktop, UnderAMessageTheRobotWorksOnTheWindowThatTheMessageCameOver) {
    for (const bool titledFirst : {true, false}) {
        SCOPED_TRACE(titledFirst ? "the titled window made first" : "the untitled window made first");
        std::vector<std::unique_ptr<Pad>> pads;
        const auto make = [&pads](const QString& caption, const QString& note) {
            pads.push_back(std::make_unique<Pad>("f" + note, caption, note));
        };
        if (titledFirst) {
            make("Notes", "titled");
            make("", "untitled");
        } else {
            make("", "untitled");
            make("Notes", "titled");
        }
        for (const auto& pad : pads)
            user.Show(*pad);
        for (const auto& pad : pads) {
            Activate(*pad);
            user.Press(Qt::Key_F2);
            ASSERT_EQ(user.Message(), "Keep this note ?");
            EXPECT_EQ(user.Title(), pad->windowTitle());
            EXPECT_EQ(user.Text("eNote"), pad->eNote.Text());
            user.Answer("Keep this note ?", Yes);
            EXPECT_EQ(QApplication::activeWindow(), pad.get()) << "the keyboard goes back to it";
        }
        for (const auto& pad : pads)
            user.Do([&pad] { pad->Close(); });
    }
}

// When the active window goes, the window manager gives the keyboard to the window in front: the one shown, raised or
// made active last.
TEST_F(Desktop, WhenTheActiveWindowGoesTheKeyboardGoesToTheFrontWindow) {
    Pad first("fFirst", "First", "first");
    Pad second("fSecond", "", "second");
    Pad passing("fPassing", "Passing", "passing");
    user.Show(first).Show(second);
    const auto showAndClosePassing = [&] {
        user.Show(passing);
        ASSERT_EQ(QApplication::activeWindow(), &passing);
        user.Click("Close");
    };
    showAndClosePassing();
    EXPECT_EQ(QApplication::activeWindow(), &second);
    EXPECT_EQ(user.Text("eNote"), "second");

    user.Do([&] { first.raise(); });
    EXPECT_EQ(QApplication::activeWindow(), &second) << "raising a window does not give it the keyboard";
    showAndClosePassing();
    EXPECT_EQ(QApplication::activeWindow(), &first);
    EXPECT_EQ(user.Title(), "First");

    Activate(second);
    showAndClosePassing();
    EXPECT_EQ(QApplication::activeWindow(), &second);
}

// A modal window waits for the window manager to make it active before AfterShow runs; one that the desktop never
// makes active goes on without it after a while.
class ModalWindowOnTheDesktop : public testing::Test {
protected:
    Pad owner{"fOwner", "Owner", ""};
    int afterShows = 0;
    std::optional<bool> activeAfterShow;
    std::optional<bool> accepted;
    // Made last, so that it closes a dialog that is still up before the owner goes.
    testing_support::Robot user;
};

TEST_F(ModalWindowOnTheDesktop, OneThatIsNeverMadeActiveGoesOnWithoutIt) {
    owner.OnKey(Qt::Key_F3, [this] {
        Pad dialog("fDialog", "Dialog", "");
        // Never put on the screen, it is never made active.
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.AfterShow += [&] {
            ++afterShows;
            activeAfterShow = dialog.isActiveWindow();
            dialog.Accept();
        };
        accepted = dialog.ShowModal();
    });
    user.Show(owner).Press(Qt::Key_F3).WaitUntil([this] { return accepted.has_value(); });
    EXPECT_EQ(afterShows, 1);
    EXPECT_EQ(activeAfterShow, false);
    EXPECT_EQ(accepted, true);
    user.Keys("back");
    EXPECT_EQ(user.Text("eNote"), "back") << "the keyboard is the owner's again";
}

// Keys typed right after the Enter that closes a modal window (a bar-code reader's burst) go where they would at human
// speed: the caller takes the answer first, and the Tab then leaves the field that it filled. The Tab is either in the
// queue with the Enter, or reaches the window from the X server after it is hidden, before the owner has the keyboard.
TEST_F(ModalWindowOnTheDesktop, KeysTypedAsItClosesGoWhereTheFocusIsOnceTheAnswerIsTaken) {
    const auto post = [](QObject* receiver, Qt::Key key) {
        QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    };
    for (const bool afterHiding : {false, true}) {
        SCOPED_TRACE(afterHiding ? "the Tab reaches the hidden window" : "the Tab is queued with the Enter");
        struct Header : Window {
            Header() : Window("fHeader", "Header") {
                Stack{Form{{"Customer", eCustomer, "Branch", eBranch}}}.AttachTo(this);
            }
            TextEdit eCustomer{"eCustomer"};
            TextEdit eBranch{"eBranch"};
        } header;
        Pad search("fSearch", "Search", "");
        search.OnKey(Qt::Key_Return, [&search] { search.Accept(); });
        search.AfterShow += [&] {
            post(search.focusWidget(), Qt::Key_Return);
            if (!afterHiding)
                post(search.focusWidget(), Qt::Key_Tab);
        };
        accepted.reset();
        header.eCustomer.OnKey(Qt::Key_F3, [&] {
            accepted = search.ShowModal();
            if (afterHiding)
                post(search.windowHandle(), Qt::Key_Tab);
            if (*accepted)
                header.eCustomer.setText("Abbott Bathrooms");
        });
        QString customerAsTabbedAway;
        header.eCustomer.Exit += [&] { customerAsTabbedAway = header.eCustomer.text(); };
        user.Show(header).Press(Qt::Key_F3).WaitUntil([&] { return user.Focused() == "eBranch"; });
        EXPECT_EQ(accepted, true);
        EXPECT_EQ(customerAsTabbedAway, "Abbott Bathrooms");
    }
}

}  // namespace
}  // namespace platform
