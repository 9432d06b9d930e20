#pragma once

#include <chrono>

#include "platform/services/mail_message.h"

namespace platform {

// With TLS, 1.2 or later, the server's certificate must name the host and chain to a root that the machine trusts, or
// to one in the file that SSL_CERT_FILE names.
enum class Tls {
    None,
    Explicit,   // STARTTLS, which the server must offer
    Automatic,  // from the first byte on port 465; on any other as Explicit
};

struct SmtpServer {
    QString host;
    int port = 25;
    QString user;  // empty: no login
    QString password;
    Tls tls = Tls::Automatic;
    std::chrono::milliseconds timeOut{20000};  // of each wait for the server
};

// Both block, and throw UserError with the reason. A message is sent only if the server takes all its recipients.
void SendMail(const SmtpServer& server, const MailMessage& message);
// Connects and logs in.
void CheckConnection(const SmtpServer& server);

}  // namespace platform
