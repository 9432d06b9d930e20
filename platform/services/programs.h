#pragma once

#include "platform/services/mail_message.h"

namespace platform {

// Hands the recipients, subject, text and attachments to the user's own mail program, through xdg-email. Throws
// UserError when there is none or it refuses.
void OpenInMailProgram(const MailMessage& message);

}  // namespace platform
