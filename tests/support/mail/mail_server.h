#pragma once

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <vector>

#include "tests/support/files/temp_folder.h"

namespace testing_support {

// A message as the server received and decoded it.
struct ReceivedMail {
    QStringList recipients;  // of the envelope
    QMap<QString, QString> headers;
    QString text;
    QString html;
    QMap<QString, QByteArray> attachments;  // by file name
};

// A real SMTP server on 127.0.0.1, for as long as the object lives. It refuses any recipient called "nobody".
class MailServer {
public:
    // A secure one demands STARTTLS, with a certificate of its own for "localhost", and the login pat / s3cret.
    enum class Kind { Plain, Secure };
    explicit MailServer(Kind kind = Kind::Plain);
    ~MailServer();

    int Port() const { return port_; }
    QString Certificate() const { return QString::fromStdString(folder_.File("certificate.pem")); }

    // All the messages it has taken.
    const std::vector<ReceivedMail>& Received();

private:
    QString Inbox() const { return QString::fromStdString(folder_.File("inbox")); }

    TempFolder folder_;
    QProcess process_;
    int port_ = 0;
    qint64 read_ = 0;  // of the inbox
    std::vector<ReceivedMail> received_;
};

}  // namespace testing_support
