/*
 * Runs a Python mail server as a child process and reads back what it took. The constructor hands
 * the script an inbox path, and for a secure server a fresh certificate and key, then waits until
 * the script prints its port. The script adds messages to the inbox file as lines of JSON, and
 * Received parses those added since the last call.
 */
#include "tests/support/mail/mail_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "tests/support/files/locations.h"

namespace testing_support {
namespace {

// The one that the system's python3-aiosmtpd is installed for.
constexpr char kPython[] = "/usr/bin/python3";

void MakeCertificate(const QString& certificate, const QString& key) {
    QProcess openssl;
    openssl.start("openssl", QString("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 "
                                     "-subj /CN=localhost -addext subjectAltName=DNS:localhost")
                                     .split(' ')
                                 << "-out" << certificate << "-keyout" << key);
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        throw std::runtime_error("openssl made no certificate: " + openssl.readAllStandardError().toStdString());
}

ReceivedMail Parse(const QByteArray& line) {
    const QJsonDocument json = QJsonDocument::fromJson(line);
    ReceivedMail mail{.recipients = json["recipients"].toVariant().toStringList(),
                      .text = json["bodies"]["plain"].toString(),
                      .html = json["bodies"]["html"].toString()};
    for (const QString& name : json["headers"].toObject().keys())
        mail.headers[name] = json["headers"][name].toString();
    for (const QString& name : json["attachments"].toObject().keys())
        mail.attachments[name] = QByteArray::fromBase64(json["attachments"][name].toString().toLatin1());
    return mail;
}

}  // namespace

MailServer::MailServer(Kind kind) {
    QStringList arguments{SourcePath("tests/support/mail/mail_server.py").c_str(), Inbox()};
    if (kind == Kind::Secure) {
        const QString key = QString::fromStdString(folder_.File("key.pem"));
        MakeCertificate(Certificate(), key);
        arguments << Certificate() << key;
    }
    process_.start(kPython, arguments);
    // The first line of output is the port, so nothing can go on before a whole line is there. The
    // wait gives up when the process ends or stays silent past Qt's time limit.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead())
            throw std::runtime_error("The mail server did not start: " + process_.readAllStandardError().toStdString());
    }
    port_ = process_.readLine().trimmed().toInt();
}

MailServer::~MailServer() {
    process_.kill();
    // Waits for the process to be gone before the members, its folder among them, are destroyed.
    process_.waitForFinished();
}

// The server writes a message down before it answers the sender, so there is nothing to wait for.
const std::vector<ReceivedMail>& MailServer::Received() {
    // Reading resumes at the offset where the last call stopped, so each message is parsed once.
    // While the inbox cannot be opened, the list stays as it was.
    if (QFile inbox(Inbox()); inbox.open(QIODevice::ReadOnly) && inbox.seek(read_)) {
        while (!inbox.atEnd())
            received_.push_back(Parse(inbox.readLine()));
        read_ = inbox.pos();
    }
    return received_;
}

}  // namespace testing_support
