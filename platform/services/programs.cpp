#include "platform/services/programs.h"

#include <QProcess>
#include <QUrl>
#include <memory>

#include "platform/core/errors.h"

namespace platform {
namespace {

// On some desktops xdg-email lasts as long as the mail program. One that has not failed by then is left running.
constexpr int kMillisecondsToFail = 3000;

// As one URL, so that no address can pass for an option.
QString MailtoUrl(const std::vector<Mailbox>& recipients) {
    QByteArrayList addresses;
    for (const Mailbox& recipient : recipients)
        addresses << QUrl::toPercentEncoding(recipient.address, "@");
    return "mailto:" + QString::fromLatin1(addresses.join(','));
}

QStringList ArgumentsFor(const MailMessage& message) {
    QStringList arguments{"--utf8"};
    if (!message.subject.isEmpty())
        arguments << "--subject" << message.subject.simplified();
    if (!message.text.isEmpty())
        arguments << "--body" << message.text;
    for (const QString& path : message.attachments)
        arguments << "--attach" << path;
    return arguments << MailtoUrl(message.to);
}

}  // namespace

void OpenInMailProgram(const MailMessage& message) {
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start("xdg-email", ArgumentsFor(message));
    if (!process->waitForStarted())
        throw UserError("The mail program could not be started: xdg-email is not installed.");
    if (!process->waitForFinished(kMillisecondsToFail)) {
        QProcess* running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    } else if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        throw UserError("No mail program on this computer took the message.");
    }
}

}  // namespace platform
