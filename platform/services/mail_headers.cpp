/*
 * Builds header lines in plain ASCII from the texts of a message. Free texts are repaired:
 * OnOneLine replaces control characters, and what is still not plain goes out as encoded words.
 * Addresses are refused instead, by AngleAddress. Both happen before values are joined, so the
 * line breaks within a value are the folds put in here.
 */
#include "platform/services/mail_headers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

#include "platform/core/errors.h"

namespace platform {
namespace {

constexpr char kFold[] = "\r\n ";
constexpr qsizetype kLongestPlainText = 200;
constexpr qsizetype kBytesInWord = 39;  // which keeps an encoded line under 78 characters

QString OnOneLine(QString text) {
    static const QRegularExpression kBreaks(R"([\x00-\x1F\x7F]+)");
    return text.replace(kBreaks, " ").trimmed();
}

bool NeedsEncoding(const QString& text) {
    // A "=?" left in plain text could be read as the start of an encoded word.
    return text.size() > kLongestPlainText || text.contains("=?") ||
           std::ranges::any_of(text, [](QChar character) { return character.unicode() > '~'; });
}

// As RFC 2047 has it. Each word must hold whole characters.
QByteArray EncodedWords(const QString& text) {
    QByteArrayList words(1);
    for (const char32_t character : text.toUcs4()) {
        // Checked before a whole character is added, so a word can reach 38 + 4 = 42 bytes, which
        // makes 56 characters of Base64 and 68 with the marks around them.
        if (words.back().size() >= kBytesInWord)
            words.emplace_back();
        words.back() += QString::fromUcs4(&character, 1).toUtf8();
    }
    for (QByteArray& word : words)
        word = "=?utf-8?B?" + word.toBase64() + "?=";
    return words.join(kFold);
}

QByteArray FreeText(const QString& text) {
    const QString line = OnOneLine(text);
    return NeedsEncoding(line) ? EncodedWords(line) : line.toLatin1();
}

QByteArray NamedAddress(const Mailbox& mailbox) {
    const QString name = OnOneLine(mailbox.name);
    const QByteArray address = AngleAddress(mailbox.address);
    if (name.isEmpty())
        return address;
    if (NeedsEncoding(name))
        return EncodedWords(name) + ' ' + address;
    // Backslashes are doubled first; in the other order, those put before the quotes would be
    // doubled too.
    return '"' + name.toLatin1().replace('\\', "\\\\").replace('"', "\\\"") + "\" " + address;
}

QByteArray AddressList(const std::vector<Mailbox>& mailboxes) {
    QByteArrayList entries;
    for (const Mailbox& mailbox : mailboxes)
        entries << NamedAddress(mailbox);
    return entries.join(QByteArray(",") + kFold);
}

}  // namespace

QByteArray AngleAddress(const QString& address) {
    // (?1) applies the first group's pattern again after the @, which neither side may contain, so
    // two addresses in one text fail. \z also refuses a final line break, which $ would let
    // through.
    static const QRegularExpression kAddress(R"(\A([^\x00-\x20\x{7F}-\x{10FFFF}<>(),;:"@\\]+)@(?1)\z)");
    if (!kAddress.match(address).hasMatch())
        throw UserError(QString("\"%1\" is not an email address.").arg(OnOneLine(address)));
    return '<' + address.toLatin1() + '>';
}

QByteArrayList HeaderLines(const MailMessage& message) {
    QByteArrayList lines;
    const auto add = [&](const char* name, const QByteArray& value) {
        if (!value.isEmpty())
            lines << name + (": " + value);
    };
    // The sender's domain follows 32 hex digits. A bad sender address is already refused at From,
    // before the id is checked.
    const QString id = QUuid::createUuid().toString(QUuid::Id128) + '@' + message.from.address.section('@', -1);
    add("From", NamedAddress(message.from));
    add("To", AddressList(message.to));
    add("Cc", AddressList(message.cc));
    add("Subject", FreeText(message.subject));
    add("Date", QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    add("Message-ID", AngleAddress(id));
    add("X-Mailer", FreeText(message.agent));
    if (message.askReceipt)
        add("Disposition-Notification-To", AngleAddress(message.from.address));
    return lines;
}

}  // namespace platform
