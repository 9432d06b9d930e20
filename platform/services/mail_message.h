#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

struct Mailbox {
    QString name;
    QString address;
};

struct MailMessage {
    Mailbox from;
    std::vector<Mailbox> to;
    std::vector<Mailbox> cc;
    std::vector<Mailbox> bcc;
    QString subject;
    QString text;
    QString html;
    QStringList attachments;  // paths
    bool askReceipt = false;
    QString agent;  // the name of the sending program
};

}  // namespace platform
