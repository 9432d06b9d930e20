#include "kovra/common/mail/mail_settings.h"

#include "kovra/common/office.h"
#include "platform/core/paths.h"
#include "platform/core/secrets.h"

namespace kovra {
namespace {

constexpr char kPlainSection[] = "fOptions";

// Hosted services that take nothing but STARTTLS.
constexpr const char* kExplicitTlsHosts[] = {"smtp.office365.com", "smtp.mailersend.net"};

SmtpServer ReadServer(const IniFile& file, const QString& section) {
    SmtpServer server{.host = file.ReadString(section, "eServer_Text"),
                      .port = file.ReadInteger(section, "ePort_Value", 25),
                      .user = file.ReadString(section, "eUserName_Text")};
    if (const QString stored = file.ReadString(section, "ePassword_Text"); !stored.isEmpty())
        server.password = SecretBox::ForUser().Reveal(stored).value_or(stored);
    if (!file.ReadBool(section, "cbSSL_Checked", true))
        server.tls = Tls::None;
    else if (IsOneOf(server.host, kExplicitTlsHosts))
        server.tls = Tls::Explicit;
    return server;
}

report::ExportFormat FormatCalled(const QString& name) {
    if (name == "JPG Picture File")
        return report::ExportFormat::Jpeg;
    return name == "HTML File" ? report::ExportFormat::Html : report::ExportFormat::Pdf;
}

}  // namespace

MailSettings ReadEmailOptions(const Company& company) {
    const IniFile& file = UserSettings();
    const QString section = "fOptions_" + company.IniCompanyName();
    const auto text = [&](const char* key) { return file.ReadString(section, key); };
    return {.server = ReadServer(file, section),
            .receipt = file.ReadBool(section, "cbReceipt_Checked"),
            .fromName = text("eFromName_Text"),
            .fromAddress = text("eFromAddress_Text").trimmed(),
            .subject = text("eSubject_Text"),
            .cc = text("eEmailCC_Text"),
            .bcc = text("eEmailBCC_Text"),
            .route = file.ReadInteger(section, "rgEmail_ItemIndex") == 1 ? MailRoute::MailProgram : MailRoute::Smtp,
            .showDialog = file.ReadBool(section, "cbShowEMailDlg_Checked"),
            .prefix = text("ePrefix_Text"),
            .format = FormatCalled(text("eOutPut_Text")),
            .debug = file.ReadBool(kPlainSection, "cbEmailDebug_Checked")};
}

QString AttachmentsFolder() {
    if (const QString chosen = UserSettings().ReadString(kPlainSection, "eAttatchments_Text"); !chosen.isEmpty())
        return chosen;
    const QString folder = JoinPath(ConfigFolder(), "Attachments");
    EnsureFolder(folder);
    return folder;
}

}  // namespace kovra
