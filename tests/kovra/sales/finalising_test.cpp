// Finalising, printing and mailing an order.

#include <QDir>

#include "fixture.h"
#include "platform/core/paths.h"
#include "tests/support/office/outgoing_mail.h"

namespace kovra {
namespace {

using OrderFinalising = SalesTest;

// Ends the query and credit limit refusals below. The refusal for the holding product closes with
// a longer sentence, so it is written out in full there.
const QString kSeeManager = "\r\n\r\nPlease see your manager.";

// Six conditions that block finalising are in force at once and are then lifted one after another,
// so the sequence of messages also fixes the order in which the checks run. A new check, or a
// change in their order, has to be fitted into this sequence.
TEST_F(OrderFinalising, EachCheckStopsItAndLeavesTheOrderAsItWas) {
    Run("fOrder").Click("Finalise").Dismiss("An order must first be chosen to finalise.");
    const int hold = AddItem(company, {.description = "Holding", .shades = {{"STD", 5}}});
    const TranKey order = AddOrder(company, acme, {{hold, 2}});
    // The two units on the order must still be held after a refusal: 5 in stock give 3 free and 2
    // held. Other figures would mean that stock was posted before the checks were through.
    const auto expectRefusal = [&](const QString& message) {
        user.Click("Finalise").Dismiss(message);
        EXPECT_EQ(Holding(hold, "STD"), "3 free, 2 held");
    };
    Open(Windows::Order, order);
    // The default shade is set as "std" while the item's shade is "STD", so the match must ignore
    // case for the last refusal to appear.
    Set({{System.StaffCompulsory, true},
         {System.HoldStockId, hold},
         {System.EnforceDebtorCreditLimit, true},
         {System.cbNoFinDefaultShade, true},
         {System.DefaultShade, "std"}});
    // Two units come to $110.00 with 10% GST, so a limit of 109.99 is passed by one cent.
    ChangeAcme({{Debtors.DebtorType, "Q"}, {Debtors.CreditLimit, 109.99}, {Debtors.FullyPaidToFinalise, true}});

    expectRefusal("A staff member must be chosen to finalise.");
    user.Keys("Pat\t");
    expectRefusal("This customer is in query. This transaction cannot be finalised." + kSeeManager);
    ChangeAcme({{Debtors.DebtorType, "R"}});
    expectRefusal(
        "The system holding product has been used in this order. This transaction cannot be finalised."
        "\r\n\r\nPlease see your manager for more information.");
    Set({{System.HoldStockId, 0}});
    expectRefusal(
        "Finalising this order, will put the customer over their credit limit. This transaction cannot be "
        "finalised." +
        kSeeManager);
    // A limit of 0 counts as no limit. Otherwise the order would be refused for credit again and
    // the payment check would not be reached.
    ChangeAcme({{Debtors.CreditLimit, 0.0}});
    // $100 of the $110 is paid, which leaves the $10.00 named in the message. The second deposit
    // clears it and lets the shade check be reached.
    TakeDeposit(company, order, 100);
    expectRefusal("This customer requires full payment before finalisation.\r\nAmount Outstanding : $10.00");
    TakeDeposit(company, order, 10);
    expectRefusal("One or more items are using the default shade (STD). Please choose a shade before finalising.");
    Set({{System.cbNoFinDefaultShade, false}});

    // Answering No must leave the order open and unposted, so that the same button can ask again.
    user.Click("Finalise").Answer(kFinaliseQuestion, No).Click("Finalise").Answer(kFinaliseQuestion, Yes);
    // The invoice keeps the order's number under another kind, hence the lookup with order.no.
    EXPECT_EQ(company.Lookup(Tran.FinalisedStaffId, {order.no, TranKind::Invoice}), basics.staff);
}

// The stored order of 2 comes to $110, exactly the limit, and would pass. The 3 that is typed but
// not yet saved makes it $165, so the refusal shows that the check takes in the line in edit.
TEST_F(OrderFinalising, ALineStillBeingTypedCountsTowardsTheCreditLimit) {
    Set({{System.EnforceDebtorCreditLimit, true}});
    ChangeAcme({{Debtors.CreditLimit, 110.0}});
    Open(Windows::Order, AddOrder(company, acme, {{slate, 2}})).TypeCell(kLines, "Qty", "3").Click("Finalise");
    EXPECT_TRUE(user.Message().startsWith("Finalising this order, will put the customer over"));
    user.Dismiss(user.Message());
}

// The debt of 8.21 and the untaxed order of 99 make 107.21. A limit one cent lower refuses the
// order, and a limit equal to the sum lets it through. These amounts have no exact binary form, so
// comparing sums of doubles without rounding to cents could go wrong at equality.
TEST_F(OrderFinalising, AnOrderThatBringsTheCustomerToTheLimitToTheCentIsFinalised) {
    const Changes untaxed{{Tran.TaxExempt, true}};
    AddInvoice(company, acme, {TextLine("Laying", 10)}, untaxed);
    ReceivePayment(company, acme, 1.79);  // 8.21 owing
    const TranKey order = AddOrder(company, acme, {{slate, 1, "", 99}}, untaxed);
    Set({{System.EnforceDebtorCreditLimit, true}});
    ChangeAcme({{Debtors.CreditLimit, 107.20}});
    Open(Windows::Order, order).Click("Finalise");
    user.Dismiss(
        "Finalising this order, will put the customer over their credit limit. This transaction cannot be finalised." +
        kSeeManager);
    ChangeAcme({{Debtors.CreditLimit, 107.21}});
    user.Click("Finalise").Answer(kFinaliseQuestion, Yes);
    EXPECT_TRUE(company.Exists(Tran, {order.no, TranKind::Invoice}));
}

// Both Onyx lines are one over what the fixture stocks, 11 against 10 and 31 against 30, yet the
// question comes once for the whole order.
TEST_F(WarehouseTest, FinalisingWantsLocationsAndAsksOnceAboutShortOnes) {
    const TranKey order = AddOrder(company, acme, {TextLine("Cutting", 5), {onyx, 11}, {onyx, 31, "B2"}, {slate, 1}});
    // The last line is Slate. Its missing location is reported before the short quantities are.
    company.Last(TranDetail, order).Update({{TranDetail.WHLocationId, 0}});
    const QString isShort = "Warehouse locations marked red do not have enough quantity. Continue with finalise ?";

    Open(Windows::Order, order).Click("Finalise").Dismiss("Please enter a warehouse location.");
    // The refusal moves the cursor to the line at fault, passing over the text line, which needs
    // no location. The F3 below relies on that to fill the right cell.
    EXPECT_EQ(user.Cell(kLines, "Description"), "Slate");
    user.Press(Qt::Key_F3).Press(Qt::Key_Return).Click("Finalise").Answer(isShort, No);
    user.Click("Finalise").Answer(isShort, Yes).Answer(kFinaliseQuestion, Yes);
    EXPECT_EQ(company.Lookup(ShadesLoc.InStock, {slate}), 99);
}

TEST_F(OrderFinalising, BeforeTheLedgerIsAgedTheUserChoosesTheMonth) {
    clock.Set({Date(2024, 4, 2), Time(9, 0)});
    // Option 0 orders 1 unit and option 1 orders 2, which makes $55 and $110, so the two postings
    // can be told apart in the customer's balances.
    const auto finaliseIn = [&](int option) {
        const TranKey order = AddOrder(company, acme, {{slate, option + 1.0}});
        Open(Windows::Order, order).Click("Finalise");
        user.Choose("rgOption", user.Items("rgOption")[option]).Click("OK").Answer(kFinaliseQuestion, Yes);
        return company.Lookup(Tran.FinalisedDate, {order.no, TranKind::Invoice});
    };
    EXPECT_EQ(finaliseIn(0), Date(2024, 4, 2));
    // The earlier month dates the invoice on its last day instead of today.
    EXPECT_EQ(finaliseIn(1), Date(2024, 3, 31));
    // The April invoice is kept apart in Forward, while the one for March goes into the month
    // still open.
    EXPECT_EQ(company.Lookup(DebtorFin.Forward, {acme}), 55);
    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {acme}), 110);
}

TEST_F(OrderFinalising, TheSelfChecksKeepAnOrderWhoseStockIsOutOfBalance) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    const QString fault = QString("%1: Slate is out of balance (Shade v Ledger).").arg(slate);
    // The order's 2 units leave 98 in stock, so writing 97 straight into the table puts the shade
    // one below the ledger.
    company.Find(Shades, {slate}).Update({{Shades.InStock, 97.0}});
    // The user may carry on past a fault found before finalising, but one found afterwards
    // reverses the whole step.
    Set({{System.cbDebugTranBalanceBefore, true},
         {System.cbDebugTBBAllowContinue, true},
         {System.cbDebugTranBalanceAfter, true}});

    Open(Windows::Order, order).Click("Finalise").Answer(kFinaliseQuestion, Yes);
    user.Dismiss("There was a problem with this transaction before finalising.").Dismiss(fault);
    user.Answer("Continue with finalising this order?", Yes);
    user.Dismiss("There was a problem with this transaction after finalising.").Dismiss(fault);
    user.Dismiss("An error occured during the finalisation. The order has been reversed, so you can try again.");
    EXPECT_EQ(OrderShown(), order);

    company.Find(Shades, {slate}).Update({{Shades.InStock, 98.0}});
    user.Click("Finalise").Answer(kFinaliseQuestion, Yes);
    // A single invoice also shows that the reversed attempt left none behind.
    EXPECT_EQ(Count(TranKind::Invoice), 1);
}

TEST_F(OrderFinalising, PrintsWhatTheCompanyWantsAndMovesAnOpenViewerToTheInvoice) {
    Set({{System.AutoOpenInvoice, 2}});
    // Three papers are switched on, one for the step from estimate to order and two for the step
    // to invoice. The three jobs and the printed stamps checked below follow from this.
    company.ChangeSettings(PrintControl, {{PrintControl.EstPS, false},
                                          {PrintControl.EstOR, true},
                                          {PrintControl.OrdPS, true},
                                          {PrintControl.OrdIS, false},
                                          {PrintControl.OrdINV, true}});
    // Acme has no address, so automatic mail ends in a message at both steps. The conversion and
    // the invoice must go through regardless.
    ChangeAcme({{Debtors.cbAutoSendOrder, true}, {Debtors.cbAutoSendInvoice, true}});
    Open(Windows::Invoice, AddInvoice(company, acme, {{slate, 1}}));

    // The number alone is kept, because the document carries it from estimate to order to invoice
    // while its kind changes.
    const int number = AddEstimate(company, acme, {{slate, 2}}).no;
    Open(Windows::Estimate, TranKey{number, TranKind::Estimate}).Click("Convert");
    user.Answer("Convert this estimate to an order ?", Yes);
    user.Dismiss("The customer in this order does not have an email address entered.");
    Open(Windows::Order, TranKey{number, TranKind::Order}).Click("Finalise").Answer(kFinaliseQuestion, Yes);
    user.Dismiss("The customer in this invoice does not have an email address entered.");

    // ASSERT ends the test here if a job is missing, as jobs[2] would then reach past the end.
    ASSERT_EQ(printers.jobs.size(), 3u);
    EXPECT_THAT(printers.jobs[2].Text(), HasSubstr("Invoice Total : $110.00"));
    const Records invoice = company.Find(Tran, {number, TranKind::Invoice});
    EXPECT_TRUE(invoice.Get(Tran.OrderPrinted) && invoice.Get(Tran.PickSlipPrinted) && invoice.Get(Tran.InvPrinted));
    EXPECT_FALSE(invoice.Get(Tran.InstSlipPrinted));
    EXPECT_EQ(user.Text("Invoice No"), QString::number(number));
}

TEST_F(OrderFinalising, TheButtonsPrintWhatIsOnScreenUnlessThePickSlipIsBlocked) {
    const QString blocked =
        "Printing the picking slip has been blocked. Check to see if the order has already been prepared.";
    Run("fOrder").Click("Print").Dismiss("A customer must be chosen.");
    user.Command("No Picking Slip Print").Dismiss("A customer must be chosen.").Keys("Acme\t");
    // Print is clicked with the quantity still in edit. The $110.00 for 2 units shows that the
    // line was taken in first.
    StartItem(user, "Slate").TypeCell(kLines, "Qty", "2").Click("Print").Click("Installation");
    EXPECT_THAT(printers.jobs.at(0).Text(), HasSubstr("$110.00"));

    const TranKey order = OrderShown();
    // The command is a switch: its first use blocks the slip and its second frees it again.
    user.Command("No Picking Slip Print").Click("Pick Slip").Dismiss(blocked);
    user.Command("No Picking Slip Print").Click("Pick Slip").Command("Print Order As Tax Invoice");
    // The block is set in the table while this window is open, so Pick Slip has to look at the
    // stored flag and not at what the window read earlier.
    OtherWorkstation()->Find(Tran, order).Update({{Tran.PickingSlipNoPrint, true}});
    user.Click("Pick Slip").Dismiss(blocked);
    // The four are the order, the installation slip, one picking slip and the tax invoice. The
    // refused clicks add nothing.
    EXPECT_EQ(printers.jobs.size(), 4u);
    for (const auto* stamp : {&Tran.OrderPrinted, &Tran.InstSlipPrinted, &Tran.PickSlipPrinted})
        EXPECT_TRUE(company.Lookup(*stamp, order));

    Options::PdfFolder.Set(JoinPath(ConfigFolder(), "pdf"));
    QDir().mkpath(Options::PdfFolder.Get());
    // The picking slip is still blocked from printing at this point, but saving it as a PDF is
    // allowed.
    for (const char* paper : {"Order", "Picking Slip", "Installation Slip"})
        user.Command(QString("Save %1 As PDF").arg(paper));
    EXPECT_EQ(QDir(Options::PdfFolder.Get()).entryList({"*.pdf"}).size(), 3);
}

TEST_F(OrderFinalising, MailGoesToTheCustomersAddressForThePurposeOrToTheClient) {
    MailServer server;
    SendMailThrough(server, company);
    const int client = AddClient(company, "Jo", "Park");

    Open(Windows::Order, AddOrder(company, acme, {{slate, 2}}));
    user.Command("EMail Order To Customer")
        .Dismiss("The customer in this order does not have an email address entered.");
    user.Command("EMail Order To Client").Dismiss("Please choose a client first.").Keys("Jo\t");
    user.Command("EMail Order To Client").Dismiss("The client in this order does not have an email address entered.");

    // The addresses are stored while the order is open, so mailing must read them at the time of
    // sending.
    company.Find(Clients, {client}).Update({{Clients.EMail, "jo@home.test"}});
    ChangeAcme({{Debtors.EMail, "office@acme.test"}, {Debtors.cbAutoSendInvoice, true}});
    company.Insert(
        DebtorEmails,
        {{DebtorEmails.DebtorId, acme}, {DebtorEmails.UsedFor, "Invoice"}, {DebtorEmails.EMail, "pay@acme.test"}});
    user.Command("EMail Order To Client");
    user.Command("EMail Picking Slip");
    user.Click("Finalise").Answer(kFinaliseQuestion, Yes);

    QStringList recipients;
    for (const ReceivedMail& mail : server.Received())
        recipients += mail.recipients;
    // The picking slip falls back on Acme's general address, as none is stored for that purpose,
    // while the invoice takes the one marked for invoices. The list is in order of sending.
    EXPECT_THAT(recipients, ElementsAre("jo@home.test", "office@acme.test", "pay@acme.test"));
}

}  // namespace
}  // namespace kovra
