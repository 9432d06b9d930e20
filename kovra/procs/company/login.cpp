/*
 * Checks a typed name and password, remembers who is logged on, and answers whether they hold a
 * right. A logon checks first and then has Become set the session's fields together, so a refused
 * one leaves them as they were. The id carries the state that TestAccess goes by: -1 is nobody, 0
 * the supervisor, and other users have the id of their row in Users.
 */
#include "kovra/procs/company/login.h"

#include <cassert>

#include "kovra/procs/company/database.h"
#include "kovra/schema/security_tables.h"
#include "platform/core/secrets.h"

namespace kovra {

QString StoredPassword(const QString& typed) {
    return typed.isEmpty() ? QString() : HashPassword(typed.toUpper());
}

bool PasswordMatches(const QString& typed, const QString& stored) {
    // The hash was made from the upper-case form, so the typed text must be folded the same way
    // before it is verified.
    return IsPasswordHash(stored) ? VerifyPassword(typed.toUpper(), stored) : typed.toUpper() == stored.toUpper();
}

LogonResult Login::Logon(const QString& name, const QString& password, const QString& supervisorPassword) {
    // Without a supervisor password, or with a wrong one typed, the name is looked up in Users
    // like any other.
    if (!supervisorPassword.isEmpty() && name.toUpper() == "SUPERVISOR" &&
        PasswordMatches(password, supervisorPassword)) {
        Become(0, "Supervisor", supervisorPassword, true);
        return LogonResult::Accepted;
    }

    const Records user = database_.Find(Users.iUserName, {name});
    if (!user)
        return LogonResult::UnknownUser;
    const QString stored = user.Get(Users.User_Password);
    if (!PasswordMatches(password, stored))
        return LogonResult::WrongPassword;
    if (!user.Get(Users.User_Enabled))
        return LogonResult::Disabled;

    Become(user.Get(Users.User_ID), user.Get(Users.User_Name), stored, user.Get(Users.User_Admin));
    // This must follow Become, because SetPassword writes to the row of id_.
    if (!stored.isEmpty() && !IsPasswordHash(stored))
        SetPassword(password);
    return LogonResult::Accepted;
}

bool Login::LogonAsCreator(const QString& administratorPassword) {
    const Records user = database_.Find(Users.iUserName, {kAdministratorName});
    // With no row found, Get gives false for User_Enabled, so a missing user is refused here too.
    // The stored forms are compared exactly.
    if (!user.Get(Users.User_Enabled) || user.Get(Users.User_Password) != administratorPassword)
        return false;
    Become(user.Get(Users.User_ID), user.Get(Users.User_Name), administratorPassword, user.Get(Users.User_Admin));
    return true;
}

void Login::Logout() {
    Become(-1, "Logged Off", {}, false);
}

bool Login::TestAccess(const Right& right) const {
    if (!LoggedOn())
        return false;
    if (IsSupervisor())
        return true;
    // A grant holds a right or a group. For right 12, a direct grant must be 12, while group 3
    // needs the row (3, 12) in GrpColl.
    for (const Records& grant : database_.Range(UserAcc, {id_})) {
        const int granted = grant.Get(UserAcc.Access_ID);
        const bool isGroup = grant.Get(UserAcc.Type) == UserAcc.kGroup;
        if (isGroup ? database_.Exists(GrpColl, {granted, right.id}) : granted == right.id)
            return true;
    }
    return false;
}

void Login::SetPassword(const QString& typed) {
    assert(id_ > 0);
    const QString stored = StoredPassword(typed);
    if (Records user = database_.Find(Users, {id_}))
        user.Update({{Users.User_Password, stored}});
    password_ = stored;
}

void Login::Become(int id, const QString& name, const QString& password, bool admin) {
    id_ = id;
    name_ = name;
    password_ = password;
    admin_ = admin;
}

}  // namespace kovra
