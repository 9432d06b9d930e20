#pragma once

#include <QByteArrayList>

#include "platform/services/mail_message.h"

namespace platform {

// The header lines of a message, in ASCII and without its blind copies. Whatever its texts hold, they add no line.
QByteArrayList HeaderLines(const MailMessage& message);

// "<address>". Throws UserError for a text that cannot be one address.
QByteArray AngleAddress(const QString& address);

}  // namespace platform
