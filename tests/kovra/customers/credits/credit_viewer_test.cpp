/*
 * Works the window of finalised credits with no credit chosen, then through allocating, refunding,
 * adding a message and printing, and last by mail and PDF. Credits are finalised straight in the
 * company or, in the mail test, also by the robot, and results are read from the window, the
 * tables and the mail server. A refusal has to be dismissed where it appears, or the fixture's
 * TearDown fails the test.
 */
#include "credit_fixture.h"
#include "kovra/common/options.h"
#include "platform/core/paths.h"
#include "tests/support/office/outgoing_mail.h"

namespace testing_support {
namespace {

using CreditViewer = CreditTest;

TEST_F(CreditViewer, WithoutACreditEveryCommandSaysSo) {
    Run("fDCreditFin").Click("Allocate").Dismiss("A credit must first be chosen to allocate.");
    user.Click("Print").Dismiss("A credit must be chosen.");
    for (const char* command : {"Issue Cheque Refund", "EMail Credit To Customer", "EMail Credit To Client"})
        user.Command(command).Dismiss("A credit must be chosen.");
    user.Command("Allocations").Dismiss("A customer must be chosen.");
    user.Command("Save Credit as PDF").Dismiss("Please choose a credit to save as a PDF.");
    EXPECT_EQ(user.Text("lOut"), "$0.00");
}

TEST_F(CreditViewer, AFinalisedCreditCanStillBeAllocatedRefundedAndGivenAMessage) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 1}});
    Finalise(company, AddCredit(company, acme, {{slate, 3}}));
    Finalise(company, AddCredit(company, acme, {{slate, 7}}, {{Tran.JobNo, "Foyer"}}));
    Run("fDCreditFin");
    EXPECT_EQ(user.Text("Credit No"), "1");
    EXPECT_EQ(user.Focused(), "bFind");

    // Slate is $50 plus 10% tax, so the credit of 3 is $165.00 and the invoice of 1 is $55.00.
    // Allocating leaves $110.00, which the refund then uses up.
    user.Click("Allocate").Press(Qt::Key_Return).Click("OK");
    EXPECT_EQ(LeftOwing(company, invoice), 0);
    EXPECT_EQ(user.Text("lOut"), "$110.00");
    user.Command("Issue Cheque Refund").Fill("Payment Type", "Cash").Click("Print").Dismiss("Receipt Number : 1");
    EXPECT_EQ(user.Text("lOut"), "$0.00");
    EXPECT_THAT(user.Command("Allocations").Cells("gAlloc", "Amount"), ElementsAre("-$110.00"));
    user.Click("Close");

    // The fee and the 9 typed on the lines must not take: the totals below are still 3 x $50.00
    // with no charge. The message is stored all the same.
    user.Fill("eHandFee", "50").Focus(kLines).Keys("9").Click("Message").Keys("Wrong shade").Click("OK").Click("Print");
    EXPECT_EQ(company.Lookup(Tran.InstallationMemo, finalised), "Wrong shade");
    EXPECT_EQ(Totals(), "$150.00 - $0.00 + $15.00 = $165.00");
    EXPECT_TRUE(company.Lookup(Tran.InvPrinted, finalised));
    // The two jobs match the two Print clicks, one for the refund and one here.
    EXPECT_EQ(printers.jobs.size(), 2u);

    Pick(user.Press(Qt::Key_F2), "Foyer");
    EXPECT_EQ(user.Text("Credit No"), "2");
}

TEST_F(CreditViewer, ACreditIsMailedWhenItIsFinalisedAndOnRequest) {
    MailServer server;
    const TempFolder pdfs;
    Options::PdfFolder.Set(QString::fromStdString(pdfs.File("")));
    SendMailThrough(server, company);
    Set({{System.AutoOpenDCredit, 2}});
    company.Find(Debtors, {acme}).Update({{Debtors.cbAutoSendCredit, true}, {Debtors.EMail, "pay@acme.test"}});
    const int client = AddClient(company, "Sam", "Stone");
    AddCredit(company, acme, {{slate, 1}}, {{Tran.ClientId, client}});

    Open(Windows::CustomerCredit, live);
    FinaliseFirst().Command("EMail Credit To Customer").Command("EMail Credit To Client");
    user.Dismiss("The client in this credit does not have an email address entered.");
    company.Find(Clients, {client}).Update({{Clients.EMail, "sam@stone.test"}});
    user.Command("EMail Credit To Client").Command("Save Credit as PDF");

    QStringList recipients;
    for (const ReceivedMail& mail : server.Received())
        recipients << mail.recipients;
    // The customer is there twice, once for finalising with cbAutoSendCredit set and once for the
    // request. The client is there once, because the first request was refused for want of an
    // address.
    EXPECT_THAT(recipients, ElementsAre("pay@acme.test", "pay@acme.test", "sam@stone.test"));
    EXPECT_THAT(Printout(JoinPath(Options::PdfFolder.Get(), "vqDebCredit_1.pdf")).Text(), HasSubstr("$55.00"));

    // A credit with no client gets a different refusal from one whose client lacks an address.
    Open(Windows::FinalCustomerCredit, Finalise(company, AddCredit(company, acme, {{slate, 1}})));
    user.Command("EMail Credit To Client").Dismiss("This credit does not have a client.");
}

}  // namespace
}  // namespace testing_support
