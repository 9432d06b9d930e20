#pragma once

// The user's e-mail settings for one company, as the options window stores them. They are read afresh for each message.

#include "kovra/procs/company.h"
#include "platform/report/output/export.h"
#include "platform/services/smtp.h"

namespace kovra {

// rgEmail_ItemIndex.
enum class MailRoute { Smtp = 0, MailProgram = 1 };

struct MailSettings {
    SmtpServer server;
    bool receipt = false;
    QString fromName;
    QString fromAddress;
    QString subject;  // of document mails, with its variables
    QString cc;
    QString bcc;
    MailRoute route = MailRoute::Smtp;
    bool showDialog = false;
    QString prefix;  // of each address that is handed to the mail program
    report::ExportFormat format = report::ExportFormat::Pdf;
    bool debug = false;
};

MailSettings ReadEmailOptions(const Company& company);

// Where attachments are written before they are sent.
QString AttachmentsFolder();

}  // namespace kovra
