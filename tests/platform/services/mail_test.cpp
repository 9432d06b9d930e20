#include <gmock/gmock.h>

#include <QScopeGuard>
#include <QTcpServer>

#include "platform/core/errors.h"
#include "platform/services/programs.h"
#include "platform/services/smtp.h"
#include "tests/support/mail/mail_program.h"
#include "tests/support/mail/mail_server.h"

namespace platform {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// The smallest complete message, which tests send as it is or change in the one point they
// examine.
MailMessage Note() {
    return {.from = {"Pat", "pat@shop.test"}, .to = {{"Acme", "buyer@acme.test"}}, .subject = "Hello", .text = "Hi"};
}

// Encryption is switched off explicitly, because a server description that leaves tls out demands
// STARTTLS, as a later test shows.
SmtpServer PlainlyTo(int port) {
    return {.host = "127.0.0.1", .port = port, .tls = Tls::None};
}

TEST(Smtp, AMessageArrivesWhole) {
    MailServer server;
    const TempFolder folder;
    std::string bytes;
    // As 7 is odd, the bytes run through all 256 values before repeating, among them zero, CR and
    // LF, which a transfer as text would damage.
    for (int i = 0; i < 200'000; ++i)
        bytes += static_cast<char>(i * 7);
    WriteFile(folder.File("vq_12.pdf"), bytes);

    MailMessage message = Note();
    message.from.name = "Zoë Seller";
    message.to.push_back({R"(Acme, "North")", "north@acme.test"});
    message.cc = {{.address = "boss@shop.test"}};
    message.bcc = {{.address = "secret@shop.test"}};
    // With 121 characters, some outside ASCII, the subject has to be encoded and split over
    // several header lines, then come back joined without a gap.
    message.subject = QString("12 m² of café tiles ").repeated(6) + "€";
    // A line holding a single dot ends the message in SMTP unless it is escaped, and 1200
    // characters exceed the 998 that a mail line may have.
    message.text = "Dear Zoë,\n.\n" + QString(1200, 'x');
    message.html = "<p>12 m²</p>";
    message.attachments << folder.File("vq_12.pdf").c_str();
    message.askReceipt = true;
    SendMail(PlainlyTo(server.Port()), message);

    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received()[0];
    // Blind copies are delivered like the others, but the headers must not name them, which is
    // checked below.
    EXPECT_THAT(mail.recipients,
                ElementsAre("buyer@acme.test", "north@acme.test", "boss@shop.test", "secret@shop.test"));
    EXPECT_EQ(mail.headers["From"], "Zoë Seller <pat@shop.test>");
    // A comma in a name would split the address list, so such a name is put in quotes and its own
    // quotes are escaped.
    EXPECT_EQ(mail.headers["To"], R"(Acme <buyer@acme.test>, "Acme, \"North\"" <north@acme.test>)");
    EXPECT_EQ(mail.headers["Subject"], message.subject);
    EXPECT_EQ(mail.headers["Disposition-Notification-To"], "<pat@shop.test>");
    EXPECT_FALSE(mail.headers.values().join(' ').contains("secret@"));
    EXPECT_EQ(mail.text, "Dear Zoë,\r\n.\r\n" + QString(1200, 'x'));
    EXPECT_EQ(mail.html, message.html);
    // Comparing inside EXPECT_TRUE keeps a failure from printing 200,000 bytes.
    EXPECT_TRUE(mail.attachments["vq_12.pdf"].toStdString() == bytes);
}

TEST(Smtp, NoTextCanAddAHeaderOrACommand) {
    MailServer server;
    MailMessage message = Note();
    // The line break becomes one space, so the rest stays part of the subject instead of starting
    // a header.
    message.subject = "Hello\r\nBcc: spy@else.test";
    message.to[0].name = "Acme\nReply-To: spy@else.test";
    SendMail(PlainlyTo(server.Port()), message);
    // An address is refused, not repaired as a name or subject is, since a changed address could
    // reach somebody else.
    message.to[0].address = "a@acme.test>\r\nRCPT TO:<spy@else.test";
    EXPECT_THAT([&] { SendMail(PlainlyTo(server.Port()), message); },
                ThrowsMessage<UserError>(HasSubstr("is not an email address")));

    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received()[0];
    EXPECT_EQ(mail.headers["Subject"], "Hello Bcc: spy@else.test");
    EXPECT_FALSE(mail.headers.contains("Bcc") || mail.headers.contains("Reply-To"));
}

TEST(Smtp, NothingIsSentWhenARecipientIsRefusedOrTlsIsNotOffered) {
    MailServer server;
    MailMessage message = Note();
    message.cc = {{.address = "nobody@shop.test"}};
    // One refused recipient stops the whole message, even for the buyer, and the error passes on
    // the server's 550.
    EXPECT_THAT([&] { SendMail(PlainlyTo(server.Port()), message); }, ThrowsMessage<UserError>(HasSubstr("550")));
    EXPECT_THAT([&] { SendMail({.host = "127.0.0.1", .port = server.Port()}, Note()); },
                ThrowsMessage<UserError>(HasSubstr("STARTTLS")));
    EXPECT_THAT(server.Received(), IsEmpty());
}

// The steps go from the outermost check inwards: an unknown certificate, a known one under the
// wrong host name, a wrong password, and then success. Each step mends what stopped an earlier
// one, so their order matters.
TEST(Smtp, TheCertificateAndTheLoginAreChecked) {
    MailServer server(MailServer::Kind::Secure);
    const auto send = [&](const QString& host, const QString& password) {
        // The returned call keeps its own copies of host and password, which come in as
        // references.
        return [=, port = server.Port()] { SendMail({host, port, "pat", password}, Note()); };
    };
    EXPECT_THAT(send("localhost", "s3cret"), ThrowsMessage<UserError>(HasSubstr("certificate")));

    qputenv("SSL_CERT_FILE", server.Certificate().toUtf8());
    // The variable holds for the whole process, so it is removed on every way out, before other
    // tests can see it.
    const auto distrust = qScopeGuard([] { qunsetenv("SSL_CERT_FILE"); });
    EXPECT_THAT(send("127.0.0.1", "s3cret"), ThrowsMessage<UserError>(HasSubstr("host name")));
    EXPECT_THAT(send("localhost", "guess"), ThrowsMessage<UserError>(HasSubstr("Login denied")));
    EXPECT_THROW(CheckConnection({"localhost", server.Port(), "pat", "guess"}), UserError);
    EXPECT_THAT(server.Received(), IsEmpty());

    CheckConnection({"localhost", server.Port(), "pat", "s3cret"});
    send("localhost", "s3cret")();
    // Just one message has arrived, so checking the connection logs in without sending anything.
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST(Smtp, ASilentServerIsGivenUp) {
    QTcpServer silent;
    // The system completes the connection for a listening socket, but no greeting follows, so the
    // time-out has to end the wait.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    SmtpServer server = PlainlyTo(silent.serverPort());
    server.timeOut = std::chrono::seconds(1);
    EXPECT_THROW(SendMail(server, Note()), UserError);
}

TEST(MailProgram, GetsTheMessageAndNoAddressPassesForAnOption) {
    const FakeMailProgram program;
    OpenInMailProgram({.to = {{.address = "a@acme.test"}, {.address = "--attach=/etc/passwd?bcc=x"}},
                       .subject = "Two\nlines",
                       .text = "Hi",
                       .attachments = {"/tmp/vq_1.pdf"}});
    // The second address stays inside the mailto argument, so it cannot be read as an option. Its
    // question mark is encoded too, or bcc=x would become a field of the link.
    EXPECT_THAT(program.Arguments(),
                ElementsAre("--utf8", "--subject", "Two lines", "--body", "Hi", "--attach", "/tmp/vq_1.pdf",
                            "mailto:a@acme.test,--attach%3D%2Fetc%2Fpasswd%3Fbcc%3Dx"));
}

TEST(MailProgram, ARefusalOrItsAbsenceIsReported) {
    FakeMailProgram program(3);
    // A program that is present but fails and one that is missing are reported with different
    // texts.
    EXPECT_THAT([] { OpenInMailProgram(Note()); }, ThrowsMessage<UserError>(HasSubstr("No mail program")));
    program.Uninstall();
    EXPECT_THAT([] { OpenInMailProgram(Note()); }, ThrowsMessage<UserError>(HasSubstr("not installed")));
}

}  // namespace
}  // namespace platform
