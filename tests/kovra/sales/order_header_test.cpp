/*
 * Drives the header of the order window, and partly that of the estimate, through the robot user
 * and checks both the boxes and the stored record. Most tests change a setting, a customer or the
 * user's rights, fill a box and then expect a message, a restored value or a default. Moving into
 * the lines is used throughout to make the window check and save its header. Several tests change
 * the tables behind an open window, so the window has to read them again before it decides.
 */
#include "fixture.h"
#include "kovra/posting/documents/document_changes.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

using OrderHeader = SalesTest;

TEST_F(OrderHeader, IsCheckedInOrderAndDrawsItsNumberOnlyWhenItPasses) {
    // With "N" the branch is not filled in by default, which leaves it blank for its own check
    // further down.
    Set({{System.StaffCompulsory, true}, {System.BranchDefaultsFrom, "N"}, {System.DefaultDelAddress, true}});
    ChangeAcme({{Debtors.ForceClientId, true}, {Debtors.ForceDebtorsOrderNo, true}});
    AddClient(company, "Jo", "Park", {{Clients.Address1, "4 Mill Lane"}, {Clients.Town, "Carlton"}});
    const int next = company.Setting(SysNexts.NextInvoiceNo);

    // The rows stand in the order of the checks. Filling the box named in one row lets the next
    // check be reached, so rows cannot be swapped freely.
    const struct {
        const char *message, *box, *text;
    } steps[] = {
        {"A customer id must be entered.", "eDebtorId", "Acme"},
        {"A client id must be entered for this customer.", "eClientId", "Jo Park"},
        {"An order date must be entered.", "eTranDate", "14/3/24"},
        {"A sales person must be entered.", "eStaff", "Pat"},
        {"A branch must be entered.", "eBranch", "Head"},
        {"A customer's order number must be entered for this customer.", "eOrderNo", "PO-1"},
    };
    // Clears the date so that its check has something to refuse.
    Run("fOrder").Fill("eTranDate", "");
    for (const auto& [message, box, text] : steps) {
        user.Focus(kLines).Dismiss(message);
        EXPECT_EQ(user.Focused(), box);
        // A refused header must not use up a number, or the sequence would have gaps.
        EXPECT_EQ(company.Setting(SysNexts.NextInvoiceNo), next);
        user.Fill(box, text);
    }
    user.Click("Save");
    const Records order = company.Find(Tran.iTranType, {TranKind::Order});
    EXPECT_EQ(order.Get(Tran.TranDate), Date(2024, 3, 14));
    // The delivery address is the client's, as Acme is given none here.
    EXPECT_TRUE(order.Get(Tran.DeliveryAddress).startsWith("4 Mill Lane"));
    EXPECT_EQ(company.Setting(SysNexts.NextInvoiceNo), next + 1);
    // Save also clears the window for the next order.
    EXPECT_EQ(user.Text("eDebtorId"), "");
}

// Estimates, orders, invoices and deleted orders share one range of numbers, so a typed number is
// compared with all four kinds.
TEST_F(OrderHeader, ATypedNumberMustBeOneThatNoSalesDocumentHasHad) {
    const TranKey deleted = AddOrder(company, acme, {});
    // Deleting keeps the document under another kind, and its number stays taken.
    DeleteDocument(company, deleted, TranKind::DeletedOrder, {});
    const TranKey used[] = {deleted, AddEstimate(company, acme, {}), AddOrder(company, acme, {}),
                            AddInvoice(company, acme, {{slate, 1}})};
    Set({{System.cbAutoIncOrders, false}});

    Run("fOrder");
    // With automatic numbers off, the cursor starts in the number box instead of the customer's.
    EXPECT_EQ(user.Focused(), "eTranNo");
    user.Fill("eDebtorId", "Acme").Click("Save").Dismiss("An order number must be entered.");
    for (const TranKey& document : used)
        user.Type("eTranNo", QString::number(document.no))
            .Click("Save")
            .Dismiss("This order number has been used before.");
    user.Type("eTranNo", "700");
    // Entering a line saves the header first, which stores the order under 700 and then locks the
    // box.
    EnterLine(user, "Slate", "2");
    EXPECT_TRUE(company.Exists(TranDetail, {700, TranKind::Order}));
    EXPECT_FALSE(user.Enabled("eTranNo")) << "The lines would be left behind";
    user.Command("Copy Order").Dismiss("This function is not working for manual order entry at this time.");
}

TEST_F(OrderHeader, TheCustomerBringsItsDefaultsHoweverItIsChosen) {
    Set({{System.DefDebSalesRep, true}, {System.DefaultDelAddress, true}});
    AddCustomer(company, "Bolt",
                {{Debtors.BranchId, AddBranch(company, "North")},
                 {Debtors.StaffId, basics.staff},
                 {Debtors.FreightCharge, 20.0},
                 {Debtors.Address1, "Unit 2"},
                 {Debtors.Address2, "9 High St"},
                 {Debtors.Town, "Kew"},
                 {Debtors.PCode, "3101"}});

    // Focus starts in another box, so the customer is chosen by its button alone, without typing
    // in the customer box.
    Run("fOrder").Focus("eJobNo");
    auto& box = user.Find("eDebtorId");
    Pick(user.ClickAt(*box.findChild<QAbstractButton*>(), {4, 4}), "Bolt").Focus(kLines);
    EXPECT_EQ(user.Text("eBranch"), "North");
    EXPECT_EQ(user.Text("eStaff"), "Pat Seller");
    // The customer's freight charge of $20 plus 10% GST, on an order that has no lines yet.
    EXPECT_EQ(user.Text("eTranTotal"), "$22.00");
    // The two address lines are joined by a space, then come a comma, the town and the postcode.
    EXPECT_EQ(user.Text("eDeliveryAddress"), "Unit 2 9 High St, Kew 3101");

    // A branch already filled in is replaced only after asking. Since No leaves North in place,
    // entering the same customer again asks once more.
    user.Fill("eDebtorId", "Acme").Answer("Update the branch for this customer?", No);
    EXPECT_EQ(user.Text("eBranch"), "North");
    user.Fill("eDebtorId", "Acme").Answer("Update the branch for this customer?", Yes);
    EXPECT_EQ(user.Text("eBranch"), "Head Office");
}

TEST_F(OrderHeader, CustomersInQueryOrOverTheirLimitAreTurnedAway) {
    AddCustomer(company, "Query", {{Debtors.DebtorType, "Q"}});
    ChangeAcme({{Debtors.CreditLimit, 100.0}});
    // Ten Slate come to $550 with GST, well over the limit of 100.
    AddInvoice(company, acme, {{slate, 10}});
    const QString inQuery = "This customer is in query and cannot be used.\r\n\r\nPlease see your manager.";

    Run("fOrder").Fill("eDebtorId", "Query").Dismiss(inQuery);
    EXPECT_EQ(user.Text("eDebtorId"), "");
    // A shortcut saves without leaving the box.
    user.Type("eDebtorId", "Query").Press(Qt::Key_F7).Answer("Suspend this order ?", Yes).Dismiss(inQuery);
    // The refusal has emptied the box, so the save that F7 started now fails for want of a
    // customer.
    user.Dismiss("A customer id must be entered.");

    // This option merely warns and keeps the customer. The company setting turned on below refuses
    // the customer and empties the box.
    Options::CreditLimit.Set(true);
    user.Fill("eDebtorId", "Acme").Dismiss("This customer's credit limit has been exceeded.");
    EXPECT_EQ(user.Text("eDebtorId"), "Acme");
    Set({{System.EnforceDebtorCreditLimit, true}});
    user.Fill("eDebtorId", "Acme")
        .Dismiss("This customer's credit limit has been exceeded and cannot be used.\r\n\r\nPlease see your manager.");
    EXPECT_EQ(user.Text("eDebtorId"), "");

    // The company setting is still on, but an estimate gets no more than the warning.
    NewEstimate().Dismiss("This customer's credit limit has been exceeded.");
    EXPECT_EQ(user.Text("eDebtorId"), "Acme") << "Anyone may have an estimate";
}

TEST_F(OrderHeader, AStoredOneKeepsWhatTheUserHasNoRightToChange) {
    AddCustomer(company, "Bolt");
    AddBranch(company, "North");
    AddListCode(company, CodeKind::Staff, "Sam Clerk");
    Set({{System.LockOrderDate, true}});
    LogOnWithout({Rights.ChangeOrderCustomer, Rights.ChangeOrderStaff, Rights.ChangeOrderBranch,
                  Rights.ChangeEstimateStaff, Rights.ChangeEstimateBranch, Rights.FinaliseOrder, Rights.DeleteOrder,
                  Rights.InstallationSlip});
    // Types a new value and expects both the message and the old value back in the box.
    const auto expectRefusal = [&](const QString& box, const QString& text, const QString& what) {
        const QString before = user.Text(box);
        user.Fill(box, text).Dismiss("You do not have permission to alter the " + what + '.');
        EXPECT_EQ(user.Text(box), before);
    };

    Open(Windows::Order, AddOrder(company, acme, {{slate, 1}}));
    for (const char* control : {"bFinalise", "eFinalisedStaff", "bDelete", "bInstallation", "eTranDate"})
        EXPECT_FALSE(user.Enabled(control)) << control;
    expectRefusal("eDebtorId", "Bolt", "customer on orders");
    expectRefusal("eStaff", "Sam", "salesperson on orders");
    expectRefusal("eBranch", "North", "branch on orders");
    // Save clears the window, so these boxes now belong to a new order. The rights guard stored
    // orders, and the same three values go in without a message.
    user.Click("Save").Fill("eDebtorId", "Bolt").Fill("eStaff", "Sam").Fill("eBranch", "North").Click("Undo");

    // The right to change the customer was taken away for orders alone, so Bolt is accepted on a
    // stored estimate.
    Open(Windows::Estimate, AddEstimate(company, acme, {{slate, 1}})).Fill("eDebtorId", "Bolt");
    expectRefusal("eStaff", "Sam", "salesperson on estimates");
    expectRefusal("eBranch", "North", "branch on estimates");
}

TEST_F(OrderHeader, TheCustomerIsFixedOnceSomethingHasBeenPaid) {
    AddCustomer(company, "Bolt");
    const TranKey order = AddOrder(company, acme, {{slate, 10}});
    Open(Windows::Order, order);
    // The deposit is taken at another workstation after the window has read the order, so the
    // receipt must be looked up when the customer is changed.
    TakeDeposit(*OtherWorkstation(), order, 100);

    user.Fill("eDebtorId", "Bolt")
        .Dismiss("The customer may not be changed, as a receipt has already been allocated to this transaction.");
    EXPECT_EQ(user.Text("eDebtorId"), "Acme");
    // Typing into the box and asking for the search must not get round the refusal either.
    user.Focus(kLines).Focus("eDebtorId").Keys("B").Press(Qt::Key_F3);
    EXPECT_EQ(user.Text("eDebtorId"), "Acme");
    // Ten Slate come to $550 with GST, less the $100 deposit.
    EXPECT_EQ(user.Text("lOut"), "$450.00");
}

TEST_F(OrderHeader, UnknownNamesCanBeAddedByThoseWhoMay) {
    // Stands in for the window that adds a code: it stores the typed text and hands back the new
    // record, which the box then shows.
    registry.Add(Windows::CodeRecord, [&](Office&, const CodeArgs& args) {
        return std::optional(AddListCode(company, args.kind, args.record.text));
    });
    LogOnWithout({Rights.Branches});
    NewOrder().Fill("eStaff", "Zoe").Answer("This staff member does not exist. Add it now ?", Yes);
    EXPECT_EQ(user.Text("eStaff"), "Zoe");
    user.Fill("eLoyalty", "Gold").Answer("This loyalty account does not exist. Add it now ?", No);
    EXPECT_EQ(user.Text("eLoyalty"), "");
    // Without the right to branches there is no offer to add one, and the cursor stays in the box
    // until a known branch is chosen.
    user.Fill("eBranch", "South").Dismiss("This branch does not exist.");
    EXPECT_EQ(user.Focused(), "eBranch");
    user.Press(Qt::Key_F3).Press(Qt::Key_Down).Press(Qt::Key_Return);
    EXPECT_EQ(user.Text("eBranch"), "Head Office");
}

TEST_F(OrderHeader, DeliveryAddressesAreKeptAndUsedOrderNumbersNoticed) {
    Set({{System.cbCheckDebtorOrderNo, true}});
    const TranKey invoice = AddInvoice(company, acme, {{slate, 1}}, {{Tran.OrderNo, "PO-1"}});
    const QString used =
        QString("This order number has been used before for this customer.\r\nInvoice # %1").arg(invoice.no);

    // The message is a warning only, and the order is saved with this number further down.
    NewOrder().Fill("eOrderNo", "PO-1").Dismiss(used);
    user.Type("eDeliveryAddress", "7 Site Road").Press(Qt::Key_F4).Answer("Add this delivery address?", Yes);
    // Passing through the order number without changing it must not bring the warning again. It
    // would still be open at the end and fail the test.
    user.Focus(kLines).Fill("eJobNo", "J1").Focus("eOrderNo").Press(Qt::Key_Tab).Click("Save");

    // A second order finds the address that F4 stored from the first one.
    Pick(NewOrder().Focus("eDeliveryAddress").Press(Qt::Key_F3), "Site");
    EXPECT_EQ(user.Text("eDeliveryAddress"), "7 Site Road");
}

TEST_F(OrderHeader, TheTotalsFollowTheChargesAsTheyAreTyped) {
    Set({{System.cbGstExemptWarning, true}});
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    // F9 takes the GST out of the typed charge: 22 / 1.1 = 20. The total is then (100 + 20 - 10) x
    // 1.1 = 121, as the discount comes off before tax.
    Open(Windows::Order, order).Type("eDeliveryCharge", "22").Press(Qt::Key_F9).Fill("eDiscount", "10");
    EXPECT_EQ(user.Text("eDeliveryCharge"), "$20.00");
    EXPECT_EQ(user.Text("eTranTotal"), "$121.00");
    EXPECT_EQ(user.Text("lOut"), "$121.00");
    user.Click("Undo");
    EXPECT_EQ(user.Text("eTranTotal"), "$110.00");

    user.Check("cbTaxExempt").Dismiss("Please be aware you have just made this order tax exempt.");
    // The exemption has to reach the line as well: 3 x $50 with no GST.
    ChangeLine(user, "Qty", "3");
    EXPECT_THAT(LinesShown(user, {"GST", "Nett Ex"}), ElementsAre("$0.00|$150.00"));
    // The charge is still being typed when Close is clicked, and it has to be stored: 150 + 5 =
    // 155.
    user.Type("eDeliveryCharge", "5").Click("Close");
    EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 155);
}

TEST_F(OrderHeader, NotesAndTheRequiredDateShowTheirColours) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    const auto colour = [&] { return user.Find("eRequiredDate").palette().color(QPalette::Base).name(); };
    // A button counts as red when its palette differs from that of Print, which carries no note.
    const auto red = [&](const char* button) { return user.Find(button).palette() != user.Find("bPrint").palette(); };
    Open(Windows::Order, order);
    const QString plain = colour();

    user.Click("Message");
    EXPECT_EQ(user.Title(), "Order Message");
    user.Keys("Ring first").Click("OK");
    EXPECT_EQ(company.Lookup(Tran.InstallationMemo, order), "Ring first");
    EXPECT_TRUE(red("bMessage"));
    EXPECT_FALSE(red("bClientMessage"));

    user.Command("Estimated by Customer");
    EXPECT_EQ(colour(), "#caffe4");
    // Save clears the window, so the plain colours show that nothing of the old order is left.
    // Finding the order again brings its date colour back from the record.
    user.Command("Date Confirmed").Click("Save");
    EXPECT_EQ(colour(), plain);
    EXPECT_FALSE(red("bMessage"));
    Pick(user.Press(Qt::Key_F2), "Acme");
    EXPECT_EQ(colour(), "#ff8080");

    user.Command("Estimated by Us");
    EXPECT_EQ(colour(), "#ffc082");
    // The delivery goes straight into the table, and moving to the lines makes the window take
    // notice of it.
    company.Insert(Delivery, {{Delivery.TranNo, order.no}});
    user.Focus(kLines);
    EXPECT_EQ(colour(), "#ff8080") << "A booked delivery outweighs the indicator";
}

// An order's number typed into the search takes that order, though an earlier order's customer order number holds the
// same digits: with Enter at once or after the text is applied, with the filter or without. Other text takes the first
// row that holds it, as before.
TEST_F(OrderHeader, FindTakesTheOrderWhoseNumberIsTyped) {
    const TranKey earlier = AddOrder(company, acme, {{slate, 1}});
    const TranKey wanted = AddOrder(company, acme, {{slate, 2}});
    // A later order keeps the wanted one from being simply the last in the list.
    AddOrder(company, acme, {{slate, 3}});
    const QString number = QString::number(wanted.no);
    company.Find(Tran, earlier).Update({{Tran.OrderNo, "B" + number}});
    Open(Windows::Order, earlier);
    Pick(user.Press(Qt::Key_F2), number);
    EXPECT_EQ(OrderShown().no, wanted.no) << "Enter at once";

    user.Press(Qt::Key_F2).Keys(number).Press(Qt::Key_F5);
    // Both rows match the digits and the earlier order comes first, yet the cursor rests on the
    // order whose own number was typed.
    EXPECT_EQ(user.Cells("gList", "Order No").value(0), QString::number(earlier.no)) << "listed first";
    EXPECT_EQ(user.Cell("gList", "Order No"), number);
    user.Press(Qt::Key_Up).Press(Qt::Key_Return);
    EXPECT_EQ(OrderShown().no, earlier.no) << "the row the user moved to";

    Pick(user.Press(Qt::Key_F2).Command("Search With Filter"), number);
    EXPECT_EQ(OrderShown().no, wanted.no) << "without the filter";
    // With the B in front the text is no order's number, so the match on the customer's order
    // number decides.
    Pick(user.Press(Qt::Key_F2), "B" + number);
    EXPECT_EQ(OrderShown().no, earlier.no);
}

TEST_F(OrderHeader, ASuspendedOrderKeepsItsStockAndIsResumedFromItsOwnList) {
    // This order is not suspended and must stay out of the list opened by F8.
    AddOrder(company, AddCustomer(company, "Bolt"), {});
    NewOrder();
    EnterLine(user, "Slate", "5");
    const TranKey order = OrderShown();
    // The second line is still in edit when F7 is pressed. Suspending saves it first, so 5 + 2
    // units are held.
    StartItem(user, "Slate").TypeCell(kLines, "Qty", "2").Press(Qt::Key_F7).Answer("Suspend this order ?", Yes);
    EXPECT_TRUE(company.Lookup(Tran.Suspended, order));
    EXPECT_EQ(Holding(slate), "93 free, 7 held");
    EXPECT_EQ(user.Focused(), "eDebtorId");

    user.Press(Qt::Key_F8);
    EXPECT_EQ(user.Title(), "Suspended Order Search");
    EXPECT_THAT(user.Cells("gList", "Customer"), ElementsAre("Acme"));
    user.Press(Qt::Key_Return);
    EXPECT_EQ(OrderShown(), order);
    // Picking the order from the list resumes it and clears its mark in the table at once.
    EXPECT_FALSE(company.Lookup(Tran.Suspended, order));

    StartLine(user).TypeCell(kLines, "Qty", "1").Press(Qt::Key_F7).Answer("Suspend this order ?", Yes);
    EXPECT_EQ(company.Range(TranDetail, order).Count(), 2) << "A line without a product is dropped";
}

TEST_F(OrderHeader, AMissingOrderGivesANewOneWhichClosingAbandons) {
    // The key is an invoice's, so no order is found and the window starts a new one without a
    // number.
    Open(Windows::Order, AddInvoice(company, acme, {{slate, 1}}));
    EXPECT_EQ(user.Text("eTranNo"), "");
    user.Fill("eDebtorId", "Acme").Click("Close");
    // Choosing a customer stores nothing by itself, so closing at this point leaves no order
    // behind.
    EXPECT_EQ(Count(TranKind::Order), 0);
}

TEST_F(OrderHeader, TabLeadsThroughTheHeaderAndAnEmptyLineToTheButtons) {
    NewOrder();
    QStringList stops;
    // The stop is noted before Tab is pressed, and within the lines it is the column that counts.
    // The limit of 40 ends the loop if the focus goes round without reaching the last button.
    for (int tabs = 0; tabs < 40 && !stops.contains("bFinalise"); ++tabs, user.Press(Qt::Key_Tab))
        stops << (user.Focused() == kLines ? user.FocusedColumn(kLines) : user.Focused());
    EXPECT_EQ(stops.join(' '),
              "eClientId eTranDate eRequiredDate eStaff eBranch eLoyalty eSupervisor cbSample cbTaxExempt eOrderNo "
              "eJobNo eDeliveryAddress eExtraInfo Product Shade Description Price Unit Qty Location eDeliveryCharge "
              "eDiscount sbUp sbDown eFinalisedStaff bFinalise");
}

TEST_F(OrderHeader, TheBranchCanComeFromTheSalesperson) {
    // With "S" the customer no longer brings a branch, so it stays blank until a salesperson is
    // chosen.
    Set({{System.BranchDefaultsFrom, "S"}});
    AddListCode(company, CodeKind::Staff, "Sam Clerk", {{Codes.BayId, AddBranch(company, "North")}});
    EXPECT_EQ(NewOrder().Text("eBranch"), "");
    EXPECT_EQ(user.Fill("eStaff", "Sam").Text("eBranch"), "North");
    // Choosing Pat afterwards leaves North in place and does not blank it.
    EXPECT_EQ(user.Fill("eStaff", "Pat").Text("eBranch"), "North");
}

}  // namespace
}  // namespace kovra
