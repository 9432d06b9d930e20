/*
 * Drives the customer account reports through their windows and compares the printed text with a
 * small ledger whose balances are 80, 220, -45 and 0. The fixture posts the documents, Run opens a
 * report window, the user object fills its fields, and Printed or the recorded printer jobs give
 * the output. Postings are stamped from the clock the tests set, so the order of clock changes and
 * postings decides what a report finds. Statements are also followed to a mail server and a mail
 * program.
 */
#include "kovra/common/options.h"
#include "kovra/posting/accounts/month_end.h"
#include "reports_fixture.h"
#include "tests/support/mail/mail_program.h"
#include "tests/support/office/outgoing_mail.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

// Acme has paid 30 of an invoice of 110; Brown owes 220; Clark has paid 45 for nothing yet.
class AccountReports : public ReportTest {
protected:
    // The members below are initialised before this body runs, so the item and the customers exist
    // when the documents are posted. A Slate comes to 55, hence 2 x 55 = 110 and 4 x 55 = 220.
    AccountReports() {
        AddInvoice(company, acme, {{slate, 2}});
        AddInvoice(company, brown, {{slate, 4}});
        ReceivePayment(company, acme, 30);
        // Moving the clock between the two receipts lets a time range tell them apart: Acme's
        // keeps the earlier start time, Clark's gets 17:30.
        clock.Set(DateTime(Date(2024, 3, 15), Time(17, 30)));
        ReceivePayment(company, clark, 45, {{Tran.ReceiptTypeId, cheque}, {Tran.OrderNo, "CHQ 77"}});
    }

    void Change(int debtorId, const Changes& changes) { company.Find(Debtors, {debtorId}).Update(changes); }
    void AskForMail(int debtorId, const QString& address) {
        Change(debtorId, {{Debtors.EmailStatement, true}, {Debtors.EMail, address}});
    }

    const int slate = AddItem(company, {.description = "Slate"});
    const int cheque = AddListCode(company, CodeKind::PaymentType, "Cheque");
    const int acme = AddCustomer(company, "Acme", {{Debtors.Address1, "4 Mill Lane"}, {Debtors.DiscAmt, 5}});
    const int brown = AddCustomer(company, "Brown", {{Debtors.Address1, "9 High St"}, {Debtors.PostAdd1, "Box 12"}});
    const int clark = AddCustomer(company, "Clark");
    const int dunn = AddCustomer(company, "Dunn", {{Debtors.Archive, true}});
};

TEST_F(AccountReports, BankingCountsUnallocatedReceiptsAndGoesOnWhereItEnded) {
    Run("frBanking").Fill("eFrom", "15/3/2024").Fill("eTo", "15/3/2024").Fill("eToTime", "17:30");
    ExpectRefusal("Please enter a time from.");
    user.Fill("eFromTime", "10:00");
    EXPECT_THAT(Printed(), AllOf(Shows("Cash Total $30.00", "CHQ 77 $45.00", "Report Total $75.00"), Lacks("Invoice")));
    user.Check("cbDetailed");
    EXPECT_THAT(Printed(), Shows("Invoice $30.00", "Report Total $75.00"));
    // The end time is inclusive: 17:30 took in Clark's cheque, and one minute less leaves 75 - 45
    // = 30.
    user.Fill("eToTime", "17:29");
    EXPECT_THAT(Printed(), Shows("Report Total $30.00"));

    user.Click("Close");
    // No start is typed here. The window proposes the end of the last range printed, 17:29, so
    // Clark's receipt of 17:30 is picked up and Acme's is not banked twice.
    Run("frBanking").Fill("eTo", "16/3/2024").Fill("eToTime", "8:00");
    EXPECT_THAT(Printed(),
                Shows("15/03/2024 17:29 to 16/03/2024 08:00", "Clark 15/03/2024 17:30", "Report Total $45.00"));
}

TEST_F(AccountReports, CustomersAreListedWithTheirBalancesAndOpenDocuments) {
    Run("frDebtors");
    EXPECT_THAT(Printed(), AllOf(Shows("Acme", "Head Office Trade"), Lacks("Dunn")));
    user.Check("cbCurrent", false);
    ExpectRefusal("Please choose whether you want to see current or archived customers.");

    Run("frDebFin");
    // 80 + 220 - 45 = 255, so Clark's credit lowers the total. Dunn's balance is zero, which keeps
    // him out until cbZero is ticked.
    EXPECT_THAT(Printed(), AllOf(Shows("Report Totals $0.00 $255.00 $0.00 $0.00 $0.00 $255.00"), Lacks("Dunn")));
    user.Check("cbZero");
    EXPECT_THAT(Printed(), Shows("Dunn"));
    user.Choose("eAcctType", "Layby");
    EXPECT_THAT(Printed(), Lacks("Acme"));

    Run("frDebFinOutstanding").Check("cbInvoices", false);
    EXPECT_THAT(Printed(), Lacks("Acme"));
    // With invoices already off, switching orders off ticks invoices again, so one of the two
    // stays chosen. The total is 80 + 220 = 300, without Clark's unallocated receipt.
    user.Check("cbOrders", false);
    EXPECT_THAT(Printed(), AllOf(Shows("$110.00 $80.00", "Report Total $300.00"), Lacks("Clark")));
    EXPECT_TRUE(user.Checked("cbInvoices"));
}

TEST_F(AccountReports, AClosedMonthShowsTheBalancesOfItsEnd) {
    clock.Set(Date(2024, 4, 2));
    // March is closed before Brown pays 20 in April, so the month-end balance stays 220 while the
    // current one falls to 200.
    AgeLedger(company, kCustomers, Date(2024, 3, 1));
    ReceivePayment(company, brown, 20);

    Run("frDebFinHistory");
    ExpectRefusal("Please choose a month.");
    user.Choose("eMonth", "March").Fill("eYear", "2025");
    ExpectRefusal("Please enter a valid year.");
    user.Fill("eYear", "2024");
    EXPECT_THAT(Printed(), Shows("For March 2024", "Brown $220.00 $0.00 $0.00 $0.00 $220.00"));

    Run("frMonState").Fill("eFromDebtor", "Brown");
    EXPECT_THAT(Printed(), Shows("Statements for : April 2024", "$200.00"));
    user.Choose("rgMonth", "March");
    // A statement for a past month shows the balance of that month, 220, but asks for what is owed
    // now, 200.
    EXPECT_THAT(Printed(), Shows("Statements for : March 2024", "$220.00", "Total Due : $200.00"));
}

TEST_F(AccountReports, StatementsGoToThoseWhoseBalanceIsAskedFor) {
    // Square brackets enclose expressions in a report design, so this text shows that brackets
    // typed by the user are printed as they are.
    Run("frMonState").Fill("eStatementText", "Pay [now], it's due");
    EXPECT_THAT(Printed(), Shows("Pay [now], it's due", "Total Due : $80.00", "Box 12", "Total Due : $220.00"));
    // Each statement is a print job of its own, Acme's and then Brown's, and the printer is asked
    // for before the first one.
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_TRUE(printers.jobs[0].dialogShown);
    EXPECT_FALSE(printers.jobs[1].dialogShown);

    user.Click("bPreview").CloseBox().Answer("Preview next statement?", No);
    user.Choose("rgWhat", "Negative Balance");
    EXPECT_THAT(Printed(), AllOf(Shows("Clark"), Lacks("Acme", "discount")));

    user.Choose("rgWhat", "All Accounts").Fill("eToDebtor", "Acme").Check("cbPrintDiscounts");
    user.Click("bPrint").Click("Cancel");
    // Acme's discount is 5 percent of the 80 still owed, which is 4.00.
    EXPECT_THAT(printers.jobs.back().Text(), Shows("a discount of $4.00 for my payment before 09/04/2024"));
}

TEST_F(AccountReports, ALongStatementCountsItsOwnPagesAndEndsWithTheRemittance) {
    // Seventy payments of 1 bring Brown from 220 down to 150 and give the statement enough lines
    // for three pages.
    for (int payment = 0; payment < 70; ++payment)
        ReceivePayment(company, brown, 1);
    Run("frMonState").Fill("eStatementText", "Thank you for your custom");
    EXPECT_THAT(Printed(), Shows("Page 1 of 1"));
    ASSERT_EQ(printers.jobs.size(), 2u);
    const Printout statement(printers.jobs[1].document);
    ASSERT_EQ(statement.PageCount(), 3);
    for (const int page : {1, 2})
        EXPECT_THAT(statement.Text(page), AllOf(Shows("Box 12", "Continued On Next Page", "of 3"), Lacks("Total Due")));
    EXPECT_THAT(statement.Text(3), AllOf(Shows("Box 12", "Total Due : $150.00", "Page 3 of 3"), Lacks("Continued")));
}

TEST_F(AccountReports, CancellingThePrintDialogEndsTheStatements) {
    printers.cancelDialog = true;
    Run("frMonState");
    EXPECT_EQ(Printed(), "");
}

TEST_F(AccountReports, AUsersDesignFindsFieldsThatTheBuiltInOneDoesNotPrint) {
    Change(acme, {{Debtors.StaffId, basics.staff}});
    RunDesigned("frDebtors", "Customers Report", "Customers", "[Company];[StaffName];[TotalOwed];[Forward];[EMail]");
    EXPECT_THAT(Printed(), Shows("Acme;Pat Seller;$80.00;"));

    AddInvoice(company, acme, {{slate, 1}}, {{Tran.OrderNo, "PO 9"}});
    RunDesigned("frMonState", "Monthly Statements", "Statements",
                "[Type];[OrderNo];[CustomerGroup];[First][Abn][BranchEmail][Main]");
    // The payment has no order number, so its two semicolons stand together.
    EXPECT_THAT(Printed(), Shows("Sales;PO 9;Trade;", "Payment;;Trade;"));
}

TEST_F(AccountReports, AStatementThatCouldNotBeSentIsNotLogged) {
    MailServer server;
    SendMailThrough(server, company);
    Options::StatementSubject.Set(company, "../Tiles/Walls");
    AskForMail(acme, "nobody@acme.test");
    AskForMail(brown, "pay@brown.test");
    // The three customers with a balance take three paths: Acme's address is refused by the
    // server, Brown's mail arrives and is logged, and Clark, who has no address, gets a printed
    // statement.
    Run("frMonState").Choose("rgWhat", "Non Zero Balance").Check("cbEmail").Click("bPrint");
    user.Dismiss("Error: RCPT failed: 550");

    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received()[0];
    EXPECT_EQ(mail.headers["Subject"], "../Tiles/Walls Statement for March 2024");
    EXPECT_THAT(mail.attachments.keys(), ElementsAre(QString("Statement for March 2024 - Account %1.pdf").arg(brown)));
    EXPECT_EQ(company.All(SentMail).Count(), 1);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), Shows("Clark"));
}

TEST_F(AccountReports, AMailProgramFindsEachCustomersOwnStatement) {
    const FakeMailProgram program;
    Options::MailMethod.Set(company, 1);
    AskForMail(acme, "pay@acme.test");
    AskForMail(brown, "pay@brown.test");
    Run("frMonState").Check("cbEmail").Fill("eToDebtor", "Acme").Click("bPrint");
    // The path is taken before Brown's statement is sent and the file is read afterwards, which
    // shows that the second statement does not overwrite the first.
    const QString attachment = program.Arguments().filter(".pdf").value(0);
    user.Fill("eFromDebtor", "Brown").Fill("eToDebtor", "Brown").Click("bPrint");

    EXPECT_EQ(company.All(SentMail).Count(), 2);
    EXPECT_THAT(Printout(attachment).Text(), AllOf(Shows("Acme"), Lacks("Brown")));
}

}  // namespace
}  // namespace kovra
