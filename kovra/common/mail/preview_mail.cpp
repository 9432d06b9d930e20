/*
 * Mails a previewed report in a fixed order, compose, export, send and log, where a cancelled
 * dialog or a failed send ends it with false and nothing is logged.
 */
#include "kovra/common/mail/preview_mail.h"

#include "kovra/common/mail/emailer.h"
#include "kovra/common/mail/mail_settings.h"
#include "kovra/common/mail/mail_windows.h"
#include "platform/core/paths.h"
#include "platform/forms/forms.h"
#include "platform/report/output/export.h"

namespace kovra {
namespace {

// Of each wait for the server.
constexpr std::chrono::seconds kTimeOut{60};

}  // namespace

bool EmailPreviewed(Company& company, const report::Document& document) {
    const MailSettings settings = ReadEmailOptions(company);
    EMailDetails message = NewMessage(company);
    message.Subject = document.title;
    message.details = document.title;
    LoadBodyTemplates(company, message, "Default", {});
    if (!ComposeMail(message, document.title))
        return false;
    {
        const WaitCursor wait;
        // The file is written only after the dialog, so cancelling leaves none behind. Extension
        // and export both use the settings read at the top, so they cannot disagree.
        message.FileToSend =
            JoinPath(AttachmentsFolder(), SafeFileName(document.title + report::FilterOf(settings.format).extension));
        report::Export(document, settings.format, message.FileToSend);
    }
    if (!CleverSendEMail(company, message, kTimeOut))
        return false;
    AddEmailToSentItems(company, message);
    return true;
}

}  // namespace kovra
