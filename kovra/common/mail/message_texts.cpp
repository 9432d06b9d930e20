// What a message says: its variables and its body templates.

#include <QFile>
#include <QStringDecoder>

#include "kovra/common/mail/body_files.h"
#include "kovra/common/mail/emailer.h"
#include "kovra/common/mail/mail_settings.h"
#include "platform/core/ansi.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

QString TemplatePath(const Company& company, const QString& kind, const char* form) {
    return BodyFilePath(company, kind, form);
}

// In the encoding of its byte-order mark; without one in UTF-8, or else in the old code page.
QString ReadTemplate(const QString& path) {
    // A missing file reads as empty text, which LoadBodyTemplates relies on for a kind without a
    // plain text template.
    if (!QFile::exists(path))
        return {};
    const QByteArray bytes = ReadWholeFile(path);
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    // The conversion to QString does the decoding, so hasError tells something only after this
    // line. A lone byte 0xE9, say, is not valid UTF-8 and sends the whole file through FromAnsi.
    const QString text = decode(bytes);
    return decode.hasError() ? FromAnsi(bytes.toStdString()) : text;
}

}  // namespace

// Fields not named here start empty, so the caller adds recipient, subject and bodies. The stored
// subject is not taken over.
EMailDetails NewMessage(const Company& company) {
    const MailSettings settings = ReadEmailOptions(company);
    return {
        .FromName = settings.fromName, .FromAddress = settings.fromAddress, .ToCC = settings.cc, .ToBCC = settings.bcc};
}

// Names match in either case, so %tranno% works too, and a name that is not in the table stays in
// the text. Variables left at their defaults put in "0" for the two numbers.
QString ReplaceEmailVariables(QString source, const EmailVariables& variables, Markup markup) {
    const std::pair<const char*, QString> values[] = {{"%DATE%", DateToStr(Today())},
                                                      {"%COMPANY%", variables.company},
                                                      {"%FIRSTNAME%", variables.first},
                                                      {"%SURNAME%", variables.surname},
                                                      {"%TRANNO%", QString::number(variables.tranNo)},
                                                      {"%TRANTYPE%", variables.tranType},
                                                      {"%DEBCRED%", QString::number(variables.accountId)},
                                                      {"%BRANCHNAME%", variables.branch.name},
                                                      {"%BRANCHADDRESS1%", variables.branch.address1},
                                                      {"%BRANCHADDRESS2%", variables.branch.address2},
                                                      {"%BRANCHPHONE%", variables.branch.phone},
                                                      {"%BRANCHABN%", variables.branch.abn},
                                                      {"%USERNAME%", variables.portalUser},
                                                      {"%PASSWORD%", variables.portalPassword}};
    // Only the values are escaped, since the source is already HTML and its tags must survive. A
    // company "Smith & Sons" gets its ampersand escaped in HTML and goes in unchanged in plain
    // text.
    for (const auto& [name, value] : values)
        source.replace(name, markup == Markup::Html ? value.toHtmlEscaped() : value, Qt::CaseInsensitive);
    return source;
}

void LoadBodyTemplates(const Company& company, EMailDetails& message, const QString& kind,
                       const EmailVariables& variables) {
    // The HTML file alone decides whether a kind has templates, and both bodies then come from
    // that kind. With neither HTML file present, the bodies stay as they came in.
    for (const QString& candidate : {kind, QString("Default")}) {
        const QString html = TemplatePath(company, candidate, "BodyH_");
        if (!QFile::exists(html))
            continue;
        const QString plain = ReadTemplate(TemplatePath(company, candidate, "BodyT_"));
        // The values go in unescaped here. For a mail program the finished text is escaped as a
        // whole below, before the line breaks are put in, or the break tags would be escaped too.
        message.EMailBodyT = ReplaceEmailVariables(plain, variables);
        // A mail program gets only the plain text, and the log is to show what was sent.
        message.EMailBodyH = ReadEmailOptions(company).route == MailRoute::Smtp
                                 ? ReplaceEmailVariables(ReadTemplate(html), variables, Markup::Html)
                                 : message.EMailBodyT.toHtmlEscaped().replace('\n', "<br>\n");
        return;
    }
}

}  // namespace kovra
