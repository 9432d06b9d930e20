#pragma once

#include <QString>

#include "kovra/procs/company/database.h"
#include "kovra/procs/company/login.h"
#include "kovra/procs/company/user_prompts.h"
#include "kovra/procs/refusals.h"

namespace kovra {

// The open company: its tables, who is logged on, and the way to the user. Every rule takes it first.
// Windows get tables and queries of their own from company/datasets.h.
class Company : public Database {
public:
    Company(const Connection& connection, UserPrompts& prompts);

    QString Name() const;            // the last name of its folder
    QString IniCompanyName() const;  // the same, as sections of the settings file carry it

    Login& User() { return user_; }
    bool TestAccess(const Right& right) const { return user_.TestAccess(right); }

    // Inside a transaction these wait for its end, so that no workstation waits for a message to be read.
    void Information(const QString& text);
    void Warning(const QString& text);
    void ErrorInfo(const QString& text);
    // Never inside a transaction.
    bool Question(const QString& text);
    UserPrompts& Prompts() const { return prompts_; }

private:
    UserPrompts& prompts_;
    Login user_{*this};
};

}  // namespace kovra
