#pragma once

#include "kovra/procs/company.h"
#include "tests/support/mail/mail_server.h"

namespace testing_support {

// Sets the user's options so that mail goes to this plain server, from "Pat" <pat@shop.test>.
void SendMailThrough(const MailServer& server, kovra::Company& company);

}  // namespace testing_support
