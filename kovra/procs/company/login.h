#pragma once

#include <QString>

#include "kovra/schema/rights.h"

namespace kovra {

class Database;

// Passwords are compared without regard to case. An empty one is stored as empty.
QString StoredPassword(const QString& typed);
// Also accepts a password that an earlier version stored in clear.
bool PasswordMatches(const QString& typed, const QString& stored);

enum class LogonResult { Accepted, UnknownUser, WrongPassword, Disabled };

// Who is logged on to a company, and what they may do. Nobody holds a right until a logon succeeds.
class Login {
public:
    explicit Login(Database& database) : database_(database) {}

    // `supervisorPassword` is the installation's, in stored form; without one there is no supervisor. A logon that
    // fails changes nothing. A password found stored in clear is replaced by its hash.
    LogonResult Logon(const QString& name, const QString& password, const QString& supervisorPassword = {});
    // For whoever has just created the company, and so holds the stored form that its first user was given.
    bool LogonAsCreator(const QString& administratorPassword);
    void Logout();

    bool LoggedOn() const { return id_ >= 0; }
    bool IsSupervisor() const { return id_ == 0; }
    int UserID() const { return id_; }
    const QString& UserName() const { return name_; }
    const QString& UserPassword() const { return password_; }  // in stored form
    bool UserAdmin() const { return admin_; }

    // Read afresh each time, so a right that is granted or withdrawn takes effect at once.
    bool TestAccess(const Right& right) const;

    // Of a logged-on user other than the supervisor.
    void SetPassword(const QString& typed);

private:
    void Become(int id, const QString& name, const QString& password, bool admin);

    Database& database_;
    int id_ = -1;
    QString name_;
    QString password_;
    bool admin_ = false;
};

inline constexpr char kAdministratorName[] = "Manager";

}  // namespace kovra
