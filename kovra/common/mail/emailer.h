#pragma once

// The e-mail service. A message is made for one send, so nothing of it reaches the next.
//
//     EMailDetails message = NewMessage(company);
//     message.ToName = ...;
//     message.ToAddress = ...;
//     message.Subject = ...;
//     LoadBodyTemplates(company, message, "Statement", variables);
//     EmailReport(company, message, report, "Statement for March 2024");

#include <chrono>
#include <optional>

#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"
#include "kovra/procs/lookups.h"
#include "platform/report/report.h"

namespace kovra {

struct EMailDetails {
    QString FromName;
    QString FromAddress;
    QString ToName;
    QString ToAddress;  // this and the next two hold any number of addresses, parted by ";" or ","
    QString ToCC;
    QString ToBCC;
    QString Subject;
    QString FileToSend;  // empty for no attachment
    QString EMailBodyH;  // HTML
    QString EMailBodyT;  // plain text
    TranKey document;    // for the log
    QString details;     // for the log, in place of the document's kind and number
};

// From the user, with the user's standing CC and BCC.
EMailDetails NewMessage(const Company& company);

// What %COMPANY%, %TRANNO% and the other variables stand for.
struct EmailVariables {
    int tranNo = 0;
    QString tranType;  // "Invoice"
    int accountId = 0;
    QString company;
    QString first;
    QString surname;
    BranchDetails branch;
    QString portalUser;
    QString portalPassword;
};

enum class Markup { Plain, Html };
QString ReplaceEmailVariables(QString source, const EmailVariables& variables, Markup markup = Markup::Plain);

// Fills both bodies from the user's templates of that kind ("Invoice", "Statement"), else from the Default ones.
void LoadBodyTemplates(const Company& company, EMailDetails& message, const QString& kind,
                       const EmailVariables& variables);

// Lets the user see and change the message, where the settings ask for that. False when the user cancelled.
bool SendMailDialog(const Company& company, EMailDetails& message, const QString& attachmentTitle);

// Attaches the report, in the user's format, sends the message by the user's route and logs it. The file is called
// `fileName`, without its extension; by default "vq_" and the document's number.
// False when the send failed, which has been shown and is not logged. A failed export throws.
bool EmailReport(Company& company, EMailDetails message, const report::Report& report, const QString& fileName = {});

// The two routes: SMTP, and the user's own mail program. Each shows a failure and then gives false. Neither logs.
// `timeOut`, of each wait for the server, in place of the server's own.
bool CleverSendEMail(const Company& company, const EMailDetails& message,
                     std::optional<std::chrono::milliseconds> timeOut = {});
bool MapiSendEMail(const Company& company, const EMailDetails& message);
void AddEmailToSentItems(Company& company, const EMailDetails& message);

// For the options window, once it has stored its settings.
void CheckSMTPConnection(const Company& company);
void SendTestEMail(Company& company, const QString& sendTo, bool includeAttachment);

// The sent items ("fSentItems") and the support message ("fVQemail").
void RegisterMailWindows(WindowRegistry& registry);

}  // namespace kovra
