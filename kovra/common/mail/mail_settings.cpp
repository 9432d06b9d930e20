/*
 * Turns the stored e-mail options of one company into a MailSettings, and finds the folder for
 * attachments. ReadEmailOptions reads the options anew and keeps no copy, so a change counts from
 * the next call. A stored route or format that matches no known choice falls back to SMTP or PDF
 * rather than failing.
 */
#include "kovra/common/mail/mail_settings.h"

#include "kovra/common/options.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// Hosted services that take nothing but STARTTLS.
constexpr const char* kExplicitTlsHosts[] = {"smtp.office365.com", "smtp.mailersend.net"};

SmtpServer ReadServer(const Company& company) {
    SmtpServer server{.host = Options::SmtpServer.Get(company),
                      .port = Options::SmtpPort.Get(company),
                      .user = Options::SmtpUser.Get(company),
                      .password = Options::SmtpPassword.Get(company)};
    // With the TLS option off, the host is not looked at. With it on, a listed host gets explicit
    // TLS and any other keeps what SmtpServer starts with.
    if (!Options::SmtpTls.Get(company))
        server.tls = Tls::None;
    else if (IsOneOf(server.host, kExplicitTlsHosts))
        server.tls = Tls::Explicit;
    return server;
}

// The options window proposes some ticks that do not count until it has stored them.
bool StoredAsTicked(Option<bool> option, const Company& company) {
    // The option came in by value, so this changes a copy and the shared definition keeps its own
    // usual value.
    option.usual = false;
    return option.Get(company);
}

// The match is exact, so an empty name or "html file" gives PDF.
report::ExportFormat FormatCalled(const QString& name) {
    if (name == "JPG Picture File")
        return report::ExportFormat::Jpeg;
    return name == "HTML File" ? report::ExportFormat::Html : report::ExportFormat::Pdf;
}

}  // namespace

MailSettings ReadEmailOptions(const Company& company) {
    return {.server = ReadServer(company),
            .receipt = StoredAsTicked(Options::ReadReceipt, company),
            .fromName = Options::FromName.Get(company),
            .fromAddress = Options::FromAddress.Get(company).trimmed(),
            .subject = Options::MailSubject.Get(company),
            .cc = Options::MailCC.Get(company),
            .bcc = Options::MailBCC.Get(company),
            .route = Options::MailMethod.Get(company) == 1 ? MailRoute::MailProgram : MailRoute::Smtp,
            .showDialog = StoredAsTicked(Options::ShowMailDialog, company),
            .prefix = Options::MailPrefix.Get(company),
            .format = FormatCalled(Options::MailOutput.Get(company)),
            .debug = Options::MailDebug.Get()};
}

// A folder that the user chose is returned as it stands; only the default one is created here.
QString AttachmentsFolder() {
    if (const QString chosen = Options::AttachmentFolder.Get(); !chosen.isEmpty())
        return chosen;
    const QString folder = JoinPath(ConfigFolder(), "Attachments");
    EnsureFolder(folder);
    return folder;
}

}  // namespace kovra
