#pragma once

#include "kovra/procs/company/login.h"

namespace kovra {

// Asks for a name and password until they are right, or the user gives up and `login` stays as it was. For a manager's
// override, pass a Login of your own: the company's is then left alone.
bool Logon(Login& login, const QString& caption);

// True when the password was changed. The supervisor's cannot be changed here.
bool ChangePassword(Login& login);

// Has whoever is logged on type their password again, before something that must not be done by a passer-by.
bool ConfirmPassword(const Login& login);

}  // namespace kovra
