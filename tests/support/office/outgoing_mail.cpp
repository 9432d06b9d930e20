/*
 * Points a company's mail options at the local test server, without TLS. The port comes from the
 * server object, so that must be running first.
 */
#include "tests/support/office/outgoing_mail.h"

#include "kovra/common/options.h"

namespace testing_support {

void SendMailThrough(const MailServer& server, kovra::Company& company) {
    using namespace kovra::Options;
    SmtpServer.Set(company, "127.0.0.1");
    SmtpPort.Set(company, server.Port());
    SmtpTls.Set(company, false);
    FromName.Set(company, "Pat");
    FromAddress.Set(company, "pat@shop.test");
}

}  // namespace testing_support
