/*
 * Runs three modal dialogs that check a password against a Login. Each builds its widgets as
 * locals, hangs its checks on BeforeAccept and then calls ShowModal; a check that throws, through
 * RefuseSelected or Abort, keeps the dialog open for another try. The handlers capture those
 * locals by reference, which holds because ShowModal returns before they go out of scope.
 */
#include "kovra/common/dialogs/logon_dialogs.h"

#include "kovra/procs/setup/installation.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

// Enter in `box` goes on to `next`, and does not press OK.
void EnterMovesOn(TextEdit& box, TextEdit& next) {
    // `next` is held by reference, so both boxes must live as long as the dialog. The last box of
    // a form gets no such handler, which leaves Enter there to the dialog.
    box.OnKey(Qt::Key_Return, [&next] {
        next.Focus();
        next.selectAll();
    });
}

// The text is selected first because Refuse does not return; the next keystroke then replaces the
// wrong entry.
[[noreturn]] void RefuseSelected(TextEdit& box, const QString& message) {
    box.selectAll();
    box.Refuse(message);
}

}  // namespace

bool Logon(Login& login, const QString& caption) {
    Window dialog("fLogon", caption);
    TextEdit eUserName("eUserName");
    TextEdit ePassword("ePassword");
    dialog.SetPreferredSize(340, 0);
    dialog.OkButton().setText("&Login");
    Stack{
        Form{{"User Name", eUserName}, {"Password", ePassword.SetPassword()}},
        Buttons{dialog.OkButton(), dialog.CancelButton()},
    }
        .AttachTo(&dialog);
    EnterMovesOn(eUserName, ePassword);

    LogonResult result{};
    dialog.BeforeAccept += [&] {
        result = login.Logon(eUserName.AsString(), ePassword.AsString(), Installation::Current().SupervisorPassword());
        if (result == LogonResult::UnknownUser)
            RefuseSelected(eUserName, "Invalid username or password");
        if (result == LogonResult::WrongPassword)
            RefuseSelected(eUserName, "Invalid username or password.");
        if (result == LogonResult::Disabled)
            ErrorInfo("User account has been disabled.");
    };
    // The result is tested as well as the dialog, so a disabled account never counts as logged on,
    // even if the dialog has closed.
    return dialog.ShowModal() && result == LogonResult::Accepted;
}

bool ChangePassword(Login& login) {
    // Returns before any dialog is shown, with the same false that a Cancel gives.
    if (!login.LoggedOn() || login.IsSupervisor())
        return false;

    Window dialog("frmPassword", "Change Password");
    TextEdit ePassword("ePassword");
    TextEdit ePassword1("ePassword1");
    TextEdit ePassword2("ePassword2");
    dialog.SetPreferredSize(340, 0);
    Stack{
        Form{
            {"Current Password", ePassword.SetPassword()},
            {"New Password", ePassword1.SetPassword()},
            {"Verify Password", ePassword2.SetPassword()},
        },
        Buttons{dialog.OkButton(), dialog.CancelButton()},
    }
        .AttachTo(&dialog);
    EnterMovesOn(ePassword, ePassword1);
    EnterMovesOn(ePassword1, ePassword2);

    dialog.BeforeAccept += [&] {
        // Neither refusal returns, so SetPassword is reached only when the current password is
        // right and the two new entries are equal, case included.
        if (!PasswordMatches(ePassword.AsString(), login.UserPassword()))
            RefuseSelected(ePassword, "Current password is invalid.");
        if (ePassword1.AsString() != ePassword2.AsString())
            RefuseSelected(ePassword1, "Passwords do not match.");
        login.SetPassword(ePassword1.AsString());
    };
    return dialog.ShowModal();
}

bool ConfirmPassword(const Login& login) {
    Window dialog("fAdminPasswordDlg", "Administrator Password");
    TextEdit ePassword("ePassword");
    Label lErrorMsg("lErrorMsg", "The password entered is incorrect");
    ePassword.SetPassword().setPlaceholderText("password");
    Stack{
        "Please enter the current administrator password to continue.",
        Form{{"Password", ePassword}},
        lErrorMsg.SetAlert(),
        Buttons{dialog.OkButton(), dialog.CancelButton()},
    }
        .AttachTo(&dialog);
    lErrorMsg.hide();

    ePassword.Typing += [&] { lErrorMsg.hide(); };
    dialog.BeforeAccept += [&] {
        // With nobody logged on no entry can pass, and the dialog can only be given up.
        if (login.LoggedOn() && PasswordMatches(ePassword.AsString(), login.UserPassword()))
            return;
        lErrorMsg.show();
        ePassword.Focus();
        throw Abort();
    };
    return dialog.ShowModal();
}

}  // namespace kovra
