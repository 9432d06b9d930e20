/*
 * Tests mail from end to end: a document or message goes through the templates, the options and
 * perhaps the mail dialog, and then to a mail server of the tests or to a fake mail program. The
 * tests compare what arrived there with what was logged in SentMail. The fixture holds one
 * customer with one invoice, and MailInvoice starts most of the sends. Options are set before a
 * send, as they decide its subject, format and way out.
 */
#include "kovra/common/mail/emailer.h"

#include <QTextEdit>

#include "kovra/common/options.h"
#include "kovra/common/printing/prints.h"
#include "platform/core/paths.h"
#include "tests/support/mail/mail_program.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/office/outgoing_mail.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class EmailerTest : public OfficeTest {
protected:
    EmailerTest() {
        RegisterMailWindows(registry);
        SendMailThrough(server, company);
        Options::MailSubject.Set(company, "%trantype% %TRANNO% for %COMPANY%");
    }

    // The bodies are found by file name: the kind of document, BodyH for HTML or BodyT for text,
    // then the name of the test company.
    void WriteTemplates(const QString& kind, const QByteArray& html, const QByteArray& text) {
        ReplaceFile(JoinPath(ConfigFolder(), kind + "BodyH_Test_Company.emb"), html);
        ReplaceFile(JoinPath(ConfigFolder(), kind + "BodyT_Test_Company.emb"), text);
    }
    // The address is captured by value because the send may still be waiting in a dialog when this
    // returns. For the same reason sent has its new value only once that dialog is closed.
    Robot& MailInvoice(const QString& address) {
        return user.Do([=, this] { sent = EMailDocument(company, Prints::Invoice, invoice, address); });
    }
    QStringList Logged(const TableColumn<QString>& column) {
        QStringList values;
        for (const Records& row : company.All(SentMail))
            values << row.Get(column);
        return values;
    }

    MailServer server;
    // The name holds characters that HTML must escape and a mail header must quote, so one name
    // tests each of the places where it is put.
    const int customer = AddCustomer(company, "Smith & <Sons>", {{Debtors.First, "Sam"}});
    const TranKey invoice = AddInvoice(company, customer, {{AddItem(company, {.description = "Slate"}), 10}});
    const QString number = QString::number(invoice.no);
    bool sent = false;
};

TEST_F(EmailerTest, AnInvoiceGoesWithItsPdfAndIsLoggedOnce) {
    Options::MailBCC.Set(company, "file@shop.test");
    // If the default templates were taken although the invoice has its own, this word would turn
    // up in the message.
    WriteTemplates("Default", "wrong", "wrong");
    WriteTemplates("Invoice", "<p>%COMPANY%, %date%</p>", "%FIRSTNAME% of %COMPANY%, from %BRANCHNAME%");
    MailInvoice("a@smith.test, b@smith.test");

    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received()[0];
    // The blind copy shows among the recipients given to the server, but not in the To header
    // checked next.
    EXPECT_THAT(mail.recipients, ElementsAre("a@smith.test", "b@smith.test", "file@shop.test"));
    EXPECT_EQ(mail.headers["To"], R"("Smith & <Sons>" <a@smith.test>, "Smith & <Sons>" <b@smith.test>)");
    EXPECT_EQ(mail.headers["Subject"], "Invoice " + number + " for Smith & <Sons>");
    // In the HTML body the customer's name is escaped; in the text body and the subject it stands
    // as it is. Variables are replaced in either case of letters.
    EXPECT_EQ(mail.html, "<p>Smith &amp; &lt;Sons&gt;, 15/03/2024</p>");
    EXPECT_EQ(mail.text, "Sam of Smith & <Sons>, from Head Office");

    const QString copy = JoinPath(ConfigFolder(), "received.pdf");
    // The attachment is written out first, as Printout reads a file.
    ReplaceFile(copy, mail.attachments["vq_" + number + ".pdf"]);
    // Ten slates at $55.00 each, tax included.
    EXPECT_THAT(Printout(copy).Text(), HasSubstr("Invoice Total : $550.00"));
    // One message to three recipients makes one row in the log.
    EXPECT_THAT(Logged(SentMail.Details), ElementsAre("Invoice # " + number));
    // Mailing an invoice does not mark it as printed.
    EXPECT_FALSE(company.Lookup(Tran.InvPrinted, invoice));
}

TEST_F(EmailerTest, TheAttachmentHasTheChosenFormatAndDefaultTemplatesStandIn) {
    WriteTemplates("Default", "<p>Attached</p>", "Attached");
    // Only the first pair names its type; the second takes it over from the list.
    for (const auto& [format, extension] : {std::pair{"JPG Picture File", ".jpg"}, {"HTML File", ".htm"}}) {
        Options::MailOutput.Set(company, format);
        MailInvoice("a@smith.test");
        // The server keeps the messages of both rounds, so the newest is the one to look at.
        EXPECT_THAT(server.Received().back().attachments.keys(), ElementsAre("vq_" + number + extension));
        EXPECT_EQ(server.Received().back().text, "Attached");
    }
}

TEST_F(EmailerTest, AFailedSendIsShownAndNotLogged) {
    // The server refuses this recipient, and its answer is passed on in the box.
    MailInvoice("nobody@smith.test").Dismiss("Error: RCPT failed: 550");
    EXPECT_FALSE(sent);

    // From here on the mail goes to the mail program and not to the server; the same rule, no row
    // without a send, is tested for both ways.
    Options::MailMethod.Set(company, 1);
    const FakeMailProgram refusing(4);
    MailInvoice("a@smith.test").Dismiss("Error: No mail program on this computer took the message.");
    EXPECT_THAT(Logged(SentMail.Details), IsEmpty());
}

TEST_F(EmailerTest, WhatIsComposedIsSentAndReachesNoLaterMessage) {
    Options::ShowMailDialog.Set(company, true);
    // The text template is empty, so the text part checked below is made from the HTML as it was
    // edited, with its tags gone.
    WriteTemplates("Default", "<p>Dear <b>%FIRSTNAME%</b></p>", "");
    MailInvoice("").Screenshot("send-mail");
    EXPECT_EQ(user.Text("eAttach"), "Customer Invoice # " + number);
    user.Click("bSend").Dismiss("Please enter an email address to send to.");
    // The blind copy is the first address in other letters, to show below that case does not make
    // it a second one.
    user.Type("eTo", "b@smith.test").Type("eCc", "a@shop.test").Type("eBcc", "B@Smith.test").Type("eSubject", "");
    // After the box is dismissed the cursor is in the subject, so the keys land there without a
    // Focus.
    user.Click("bSend").Dismiss("Please enter an email subject.").Keys("Your tiles");
    user.Focus("reEditor").Press(Qt::CTRL | Qt::Key_End).Keys(", thanks").Click("bSend");
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].headers["Subject"], "Your tiles");
    EXPECT_EQ(server.Received()[0].text, "Dear Sam, thanks");

    MailInvoice("c@smith.test");
    EXPECT_THAT(user.Items("eTo"), ElementsAre("a@shop.test", "b@smith.test"));
    user.Click("Cancel");
    EXPECT_FALSE(sent);

    // The test message must take over nothing from the one composed above: no copies, no blind
    // copies, no attachment.
    user.Do([&] { SendTestEMail(company, "me@shop.test", false); });
    ASSERT_EQ(server.Received().size(), 2u);
    EXPECT_THAT(server.Received()[1].recipients, ElementsAre("me@shop.test"));
    EXPECT_THAT(server.Received()[1].attachments.keys(), IsEmpty());
    // Two rows for two messages sent; the one cancelled between them left none.
    EXPECT_THAT(Logged(SentMail.CCList), ElementsAre("a@shop.test", ""));
    EXPECT_EQ(Logged(SentMail.Details).back(), "Unknown Type # 0");
}

TEST_F(EmailerTest, TheConnectionCheckAndTheDebugBoxesKeepThePasswordHidden) {
    user.Do([&] { CheckSMTPConnection(company); }).Dismiss("Email connection successful.");
    Options::SmtpPassword.Set(company, "s3cret");
    Options::MailDebug.Set(true);
    QStringList boxes;
    // The send starts in the head of the loop and stops at each debug box. The body notes the text
    // of the box and the step dismisses it, until none is left and the message has gone.
    for (MailInvoice("a@smith.test"); !user.Message().isEmpty(); user.Dismiss(boxes.back()))
        boxes << user.Message();
    EXPECT_EQ(boxes.size(), 9);
    // The mask is longer than the password set above, so it does not give away its length either.
    EXPECT_THAT(boxes, testing::Contains("Password : ********"));
    EXPECT_TRUE(sent);
}

TEST_F(EmailerTest, TheMailProgramGetsDocumentsAndSupportMessages) {
    const FakeMailProgram program;
    Options::MailMethod.Set(company, 1);
    Options::MailPrefix.Set(company, "x.");
    Options::ShowMailDialog.Set(company, true);
    MailInvoice("a@smith.test; b@smith.test");
    // The addresses were given with a semicolon, but reach the program separated by a comma, each
    // with the prefix before it.
    EXPECT_EQ(program.Arguments().back(), "mailto:x.a@smith.test,x.b@smith.test");
    // The program is handed a path, so the PDF has to lie on disk, in the Attachments folder.
    EXPECT_THAT(program.Arguments(), testing::Contains(JoinPath(ConfigFolder(), "Attachments/vq_" + number + ".pdf")));
    EXPECT_EQ(Logged(SentMail.Details).size(), 1);

    UserSettings().WriteString("fVQemail", "SupportAddress", "help@maker.test");
    Run("fVQemail").Keys("Idea").Type("memoMessage", "More tiles").Screenshot("support-message").Click("bSend");
    EXPECT_THAT(program.Arguments(),
                ElementsAre("--utf8", "--subject", "Idea", "--body", "More tiles", "mailto:help@maker.test"));
    EXPECT_FALSE(office.OpenWindow("fVQemail"));
}

TEST_F(EmailerTest, SentItemsShowTheBodyOfTheCurrentRow) {
    // The tick is there to show that characters outside ASCII come through the database and the
    // HTML view unchanged.
    AddEmailToSentItems(company, {.FromName = "Pat", .Subject = "One", .EMailBodyH = "<b>First</b> ✓"});
    AddEmailToSentItems(company, {.FromName = "Pat", .Subject = "Two", .EMailBodyH = "Second"});
    const auto body = [&] { return user.Find<QTextEdit>("reEditor").toPlainText(); };
    Run("fSentItems").Screenshot("sent-items");
    EXPECT_EQ(body(), "First ✓");
    user.ClickRow("gMail", "Two");
    EXPECT_EQ(body(), "Second");
    user.Type("eSearch", "three").Click("bFind");
    // With no row left the body is cleared, and does not go on showing the last message.
    EXPECT_EQ(body(), "");
    user.Type("eSearch", "two").Click("bFind");
    EXPECT_EQ(body(), "Second");
}

}  // namespace
}  // namespace kovra
