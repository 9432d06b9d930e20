/*
 * Sends a message, with or without a report attached, and records it among the sent mail. The
 * route in the mail settings decides between a direct SMTP send and handing the message to the
 * user's mail program. EmailReport and SendTestEMail first export a report to a file, then both
 * pass through SendAndLog, which picks the route and logs only after the send succeeded. Failures
 * that are UserErrors are shown to the user on the spot and come back as false.
 */
#include "kovra/common/mail/emailer.h"

#include <QRegularExpression>

#include "kovra/common/mail/mail_settings.h"
#include "kovra/common/mail/mail_windows.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/schema/tables.h"
#include "platform/core/ansi.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/forms/window/prompts.h"
#include "platform/report/builders/look.h"
#include "platform/services/programs.h"

namespace kovra {
namespace {

// Accepts semicolons and commas and drops spaces and empty parts: "one; two,,three" gives three
// mailboxes. Each gets the same name, and the prefix goes in front of each address.
std::vector<Mailbox> Mailboxes(QString addresses, const QString& name = {}, const QString& prefix = {}) {
    static const QRegularExpression kSeparator("[;,]");
    std::vector<Mailbox> mailboxes;
    for (const QString& address : addresses.remove(' ').split(kSeparator, Qt::SkipEmptyParts))
        mailboxes.push_back({name, prefix + address});
    return mailboxes;
}

QStringList Attachments(const EMailDetails& message) {
    return message.FileToSend.isEmpty() ? QStringList() : QStringList{message.FileToSend};
}

// False when `work` failed, which the user has then been told.
bool Attempt(const Action& work) {
    // Only a UserError is handled; anything else passes on to the caller. The wait cursor is
    // destroyed before the handler runs, so it is gone when the message appears.
    try {
        const WaitCursor wait;
        work();
        return true;
    } catch (const UserError& error) {
        ErrorInfo("Error: " + error.Message());
        return false;
    }
}

void DebugEmail(const SmtpServer& server, const MailMessage& mail) {
    for (const QString& line : QStringList{
             "FromName : " + mail.from.name, "FromMail : " + mail.from.address, "SmtpHost : " + server.host,
             "Login : " + server.user, "Password : " + QString(server.password.isEmpty() ? 0 : 8, '*'),
             "SmtpPort : " + QString::number(server.port), "Timeout : " + QString::number(server.timeOut.count()),
             "Address : " + (mail.to.empty() ? QString() : mail.to.front().address), "Subject : " + mail.subject})
        Information(line);
}

// The message has gone by the time it is logged, so what a column cannot hold is made to fit and not refused.
Change Logged(const TableColumn<QString>& column, const QString& text, Markup markup = Markup::Plain) {
    QString stored;
    // Walks whole code points, so a character made of two UTF-16 units is replaced once. U+1F600
    // becomes "&#128512;" in HTML and "?" in plain text.
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (IsAnsi(character))
            stored += character;
        else
            stored += markup == Markup::Html ? QString("&#%1;").arg(static_cast<uint>(code)) : "?";
    }
    // A size of 0 or less is taken as no limit, and the text is kept whole.
    return {column, column.Size() > 0 ? stored.left(column.Size()) : stored};
}

QString WriteAttachment(const Company& company, const report::Report& report, const QString& fileName) {
    const WaitCursor wait;
    const report::ExportFormat format = ReadEmailOptions(company).format;
    // The extension follows the export format in the settings, so callers pass the name without
    // one.
    const QString path = JoinPath(AttachmentsFolder(), SafeFileName(fileName + report::FilterOf(format).extension));
    report::Export(report.Prepare(), format, path);
    return path;
}

bool SendAndLog(Company& company, EMailDetails message) {
    // Read once, so that dropping the copies and choosing the route rest on the same answer.
    const bool bySmtp = ReadEmailOptions(company).route == MailRoute::Smtp;
    // The message is this function's own copy, and it is also what gets logged: the sent mail then
    // lists no copy recipients that were never addressed.
    if (!bySmtp)
        message.ToCC = message.ToBCC = QString();  // the mail program does not get them
    if (!(bySmtp ? CleverSendEMail(company, message) : MapiSendEMail(company, message)))
        return false;
    AddEmailToSentItems(company, message);
    return true;
}

report::Report TestReport() {
    using namespace report;
    const Style style = look::Aligned(look::kTitle, Align::Centre);
    // The text spans the full print width, since centring works within the item and not within the
    // page.
    const Band title{
        .kind = BandKind::Title,
        .height = 30,
        .items = {look::Text({0, 10, Paper().PrintArea().width(), 10}, "Test Report For Sending Emails", style)}};
    return {"Test Report", {.pages = {{.bands = {title}}}}};
}

}  // namespace

bool SendMailDialog(const Company& company, EMailDetails& message, const QString& attachmentTitle) {
    const MailSettings settings = ReadEmailOptions(company);
    // True means go on with sending. The dialog appears only for SMTP with the option set, and
    // only its refusal gives false; in the other cases the message is left as it was.
    return settings.route != MailRoute::Smtp || !settings.showDialog || ComposeMail(message, attachmentTitle);
}

bool EmailReport(Company& company, EMailDetails message, const report::Report& report, const QString& fileName) {
    // Without a file name the document number serves: number 1042 gives "vq_1042" plus the
    // extension.
    message.FileToSend =
        WriteAttachment(company, report, fileName.isEmpty() ? "vq_" + QString::number(message.document.no) : fileName);
    return SendAndLog(company, std::move(message));
}

bool CleverSendEMail(const Company& company, const EMailDetails& message,
                     std::optional<std::chrono::milliseconds> timeOut) {
    MailSettings settings = ReadEmailOptions(company);
    // A time-out from the caller replaces the configured one for this send only, as the settings
    // here are a copy.
    settings.server.timeOut = timeOut.value_or(settings.server.timeOut);
    const MailMessage mail{.from = {message.FromName, message.FromAddress},
                           .to = Mailboxes(message.ToAddress, message.ToName),
                           .cc = Mailboxes(message.ToCC),
                           .bcc = Mailboxes(message.ToBCC),
                           .subject = message.Subject,
                           .text = message.EMailBodyT,
                           .html = message.EMailBodyH,
                           .attachments = Attachments(message),
                           .askReceipt = settings.receipt,
                           .agent = "Kovra Zandor"};
    if (settings.debug)
        DebugEmail(settings.server, mail);
    return Attempt([&] { SendMail(settings.server, mail); });
}

bool MapiSendEMail(const Company& company, const EMailDetails& message) {
    // Carries neither sender, copies nor HTML body, only the plain text; the configured prefix is
    // put before each address.
    const MailMessage mail{.to = Mailboxes(message.ToAddress, {}, ReadEmailOptions(company).prefix),
                           .subject = message.Subject,
                           .text = message.EMailBodyT,
                           .attachments = Attachments(message)};
    return Attempt([&] { OpenInMailProgram(mail); });
}

void AddEmailToSentItems(Company& company, const EMailDetails& message) {
    // Without a text from the caller the entry is described by its document, as the expanded type,
    // " # " and the number.
    const QString details = !message.details.isEmpty()
                                ? message.details
                                : ExpandedType(message.document.type) + " # " + QString::number(message.document.no);
    company.Insert(SentMail, {{SentMail.SendDateTime, Now()},
                              Logged(SentMail.FromName, message.FromName),
                              Logged(SentMail.ToName, message.ToName),
                              Logged(SentMail.ToAddress, message.ToAddress),
                              Logged(SentMail.Subject, message.Subject),
                              Logged(SentMail.Details, details),
                              Logged(SentMail.Body, message.EMailBodyH, Markup::Html),
                              Logged(SentMail.CCList, message.ToCC),
                              Logged(SentMail.BCCList, message.ToBCC)});
}

void CheckSMTPConnection(const Company& company) {
    // The settings are read inside Attempt, so a UserError from reading them is reported like a
    // failed connection. The route is not looked at.
    if (Attempt([&] { CheckConnection(ReadEmailOptions(company).server); }))
        Information("Email connection successful.");
}

void SendTestEMail(Company& company, const QString& sendTo, bool includeAttachment) {
    const MailSettings settings = ReadEmailOptions(company);
    EMailDetails message{.FromName = settings.fromName,
                         .FromAddress = settings.fromAddress,
                         .ToName = sendTo,
                         .ToAddress = sendTo,
                         .Subject = "Kovra Zandor Test EMail : " + DateTimeToStr(Now()),
                         .EMailBodyH = "Test email body<br><br>Complete.",
                         .EMailBodyT = "Test email body\r\n\r\nComplete."};
    // Exported even when it will not be attached, so a test also runs into export errors. The mail
    // program route attaches it whatever the caller asked.
    const QString attachment = WriteAttachment(company, TestReport(), "vq_0");
    if (includeAttachment || settings.route == MailRoute::MailProgram)
        message.FileToSend = attachment;
    SendAndLog(company, std::move(message));
}

}  // namespace kovra
