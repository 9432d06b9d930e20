#pragma once

#include "kovra/common/mail/emailer.h"

namespace kovra {

// The compose dialog. After Send, `message` has the addresses, subject and bodies that the user left.
bool ComposeMail(EMailDetails& message, const QString& attachmentTitle);

}  // namespace kovra
