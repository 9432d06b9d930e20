/*
 * Drives the customer credit window from the first field to the finalised credit, and checks
 * stock, balance, allocations and print jobs on the way. A credit has a live key while it is
 * edited and moves to a finalised or deleted kind afterwards; its goods come back into stock only
 * at finalising. Slate costs $50 plus a tenth of tax and starts with 100 in stock, and the
 * expected figures build on that. The last class repeats line entry with warehouse locations
 * switched on.
 */
#include "credit_fixture.h"
#include "kovra/procs/stock/locations.h"
#include "platform/forms/editors/editor.h"

namespace testing_support {
namespace {

using CreditEditor = CreditTest;

TEST_F(CreditEditor, ReturnedGoodsGoBackIntoStockAndOffTheBalanceLessTheHandlingFee) {
    AddInvoice(company, acme, {{slate, 10}});
    Set({{System.HandlingFee, 10.0}, {System.AutoOpenDCredit, 1}});
    company.ChangeSettings(PrintControl, {{PrintControl.DCred, true}});

    // Two at 50 make 100; the 10% fee takes 10, and tax is a tenth of the remaining 90.
    EnterLine(NewCredit(), "Slate", "2").Screenshot("credit");
    EXPECT_EQ(Totals(), "$100.00 - $10.00 + $9.00 = $99.00");
    EXPECT_EQ(user.Text("lOut"), "$99.00");
    user.Click("Print").Click("Finalise").Answer("Finalise credit number 1 ?", No);
    EXPECT_EQ(InStock(), 90);

    FinaliseFirst().Answer("View finalised credit now ?", Yes).Screenshot("finalised-credit");
    EXPECT_EQ(user.Title(), "Customer Finalised Credits");
    EXPECT_EQ(Totals(), "$100.00 - $10.00 + $9.00 = $99.00");
    EXPECT_EQ(InStock(), 92);
    // The invoice came to 500 + 50 = 550, and 550 - 99 = 451.
    EXPECT_EQ(Balance(), 451);
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_THAT(printers.jobs[1].Text(), HasSubstr("$99.00"));
    EXPECT_TRUE(company.Lookup(Tran.OrderPrinted, finalised) && company.Lookup(Tran.InvPrinted, finalised));

    user.Click("Close");
    EXPECT_EQ(user.Text("Customer"), "");
    EXPECT_EQ(user.Focused(), "eDebtorId");
}

TEST_F(CreditEditor, TheFeeAndTheChargeFollowEachOtherAndTheLines) {
    Set({{System.cbRoundMoney, false}});
    // Without lines there is nothing to take a percentage of, so the fee falls back to zero.
    NewCredit().Fill("eHandFee", "5").Fill("Handling Charge", "7");
    EXPECT_EQ(user.Text("eHandFee"), "0.00%");

    EnterLine(user, "Slate", "6").Fill("eHandFee", "5");
    EXPECT_EQ(Totals(), "$300.00 - $15.00 + $28.50 = $313.50");
    // The charge is typed with its tax: 33 holds 3 of tax, and 30 of 300 is 10%. The percentage is
    // what lasts, so at a quantity of eight the fee becomes 40.
    user.Type("Handling Charge", "33").Press(Qt::Key_F9);
    EXPECT_EQ(user.Text("eHandFee"), "10.00%");
    ChangeLine(user, "Qty", "8");
    EXPECT_EQ(Totals(), "$400.00 - $40.00 + $36.00 = $396.00");

    // The fee, at two decimals, would make this $10.00.
    user.Fill("Handling Charge", "10.01").Check("Tax Exempt");
    EXPECT_EQ(Totals(), "$400.00 - $10.01 + $0.00 = $389.99");
    FinaliseFirst();
    EXPECT_EQ(Balance(), -389.99);
}

TEST_F(CreditEditor, PricesWithTaxLeadWhereTheCompanyEntersThemSo) {
    Set({{System.SystemIsIncGST, true}, {System.ShowLineDisc, true}});
    StartItem(NewCredit(), "Slate").TypeCell(kLines, "Discount", "10").TypeCell(kLines, "Price (Inc)", "11");
    ChangeLine(user, "Qty", "2");
    // 11 less 10% is 9.90, twice that 19.80. The sub total already holds the tax of 1.80, which is
    // shown and not added again; the line is stored without it, as 18.
    EXPECT_EQ(user.Text("Sub Total Inc"), "$19.80");
    EXPECT_EQ(Totals(), "$19.80 - $0.00 + $1.80 = $19.80");
    EXPECT_EQ(company.Lookup(TranDetail.LinePrice, live), 18);
}

TEST_F(CreditEditor, EachMissingValueIsAskedForInTurn) {
    Set({{System.StaffCompulsory, true}, {System.BranchDefaultsFrom, "N"}});
    AddCustomer(company, "Doubtful", {{Debtors.DebtorType, "Q"}});
    Run("fDCredit").Click("Finalise").Dismiss("A credit must first be chosen to finalise.");
    user.Click("Allocate").Dismiss("A credit must first be chosen to allocate.");
    user.Click("Delete").Dismiss("A credit must first be chosen to delete.");
    user.Command("Issue Refund Cheque").Dismiss("A customer must be chosen.");
    user.Fill("Customer", "Doubt")
        .Dismiss("This customer is in query and cannot be used.\r\n\r\nPlease see your manager.");

    user.Fill("Credit Date", "").Click("Save").Dismiss("A customer must be entered.");
    user.Fill("Customer", "Acme").Click("Save").Dismiss("A credit date must be entered.");
    user.Fill("Credit Date", "14/03/2024").Click("Save").Dismiss("A sales person must be entered.");
    user.Fill("Staff Id", "Pat").Click("Save").Dismiss("A branch must be entered.");
    EXPECT_EQ(user.Focused(), "eBranch");
    // Not even the header is stored while one of its values is missing.
    EXPECT_FALSE(company.All(Tran));

    ChangeLine(StartLine(user.Fill("Branch", "Head")), "Qty", "0").Dismiss("A product must be chosen.");
    Pick(user.Press(Qt::Key_F3), "Slate");
    ChangeLine(user, "Shade", "ZZ").Dismiss("This shade does not exist. Please choose an existing Shade.");
    ChangeLine(user, "Shade", "A1").Dismiss("A quantity must be chosen.");
    user.TypeCell(kLines, "Qty", "3").Click("Close").Answer("Save the detail line you are currently editing ?", Yes);
    // 3 x 50 = 150 and 15 of tax. Saving the line does not move the stock.
    EXPECT_EQ(company.Lookup(Tran.TranTotal, live), 165);
    EXPECT_EQ(InStock(), 100);
}

TEST_F(CreditEditor, RightsGuardFinalisingDeletingAndThePricesOfItems) {
    LogOnWithout({Rights.FinaliseCredit, Rights.DeleteCustomerCredit, Rights.EditOrderPrice});
    // The text line takes its price of 20 even without the price right, which guards items only:
    // 20 + 50 and a tenth make 77.
    EnterTextLine(NewCredit(), "Goodwill", "20");
    EXPECT_FALSE(user.Enabled("Finalise") || user.Enabled("Delete"));
    StartItem(user, "Slate").GoToCell(kLines, "Unit").Press(Qt::Key_Left);
    EXPECT_NE(user.FocusedColumn(kLines), "Price");
    ChangeLine(user, "Qty", "1");
    EXPECT_EQ(user.Text("Credit Total"), "$77.00");
}

TEST_F(CreditEditor, TheHoldingProductIsNotFinalised) {
    Set({{System.HoldStockId, slate}});
    Open(Windows::CustomerCredit, AddCredit(company, acme, {{slate, 1}})).Click("Finalise");
    user.Dismiss(
        "The system holding product has been used in this credit. This transaction cannot be finalised.\r\n\r\nPlease "
        "see "
        "your manager for more information.");
    EXPECT_TRUE(company.Exists(Tran, live));
}

TEST_F(CreditEditor, ACreditThatAnotherWorkstationHasFinalisedIsPostedOnce) {
    // The question is already open when the other workstation posts the credit, so the late Yes
    // finds nothing to finalise and stock rises by one, not two.
    Open(Windows::CustomerCredit, AddCredit(company, acme, {{slate, 1}})).Click("Finalise");
    Finalise(*OtherWorkstation(), live);
    user.Answer("Finalise credit number 1 ?", Yes);
    user.Dismiss("The debtor credit could not be found and has not been finalised.");
    EXPECT_EQ(InStock(), 101);
}

TEST_F(CreditEditor, AnAllocatedCreditKeepsItsCustomerAndCannotShrinkBelowItsAllocations) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 4}});
    EnterLine(NewCredit(), "Slate", "2").Click("Allocate");
    EXPECT_EQ(user.Title(), "Customer Credit Allocation");
    user.Press(Qt::Key_Return).Click("OK");
    EXPECT_EQ(user.Text("lOut"), "$0.00");
    EXPECT_FALSE(user.Find<platform::Editor>("Customer").Editable());
    user.Command("Issue Refund Cheque");
    user.Dismiss("This credit has been fully allocated. A credit refund cannot be raised.");

    // A quantity of one makes a credit of 55 with 110 still allocated; finalising is refused until
    // the allocation is cut to 55, which leaves 220 - 55 = 165 owing.
    ChangeLine(user, "Qty", "1");
    FinaliseFirst().Dismiss("You have over allocated. Please deallocate before finalising.");
    user.Click("Allocate").TypeCell("gAlloc", "Amount", "55").Click("OK");
    FinaliseFirst();
    EXPECT_EQ(LeftOwing(company, invoice), 165);
    EXPECT_EQ(Balance(), 165);
}

TEST_F(CreditEditor, WhatHasBeenRefundedCanNeitherBeAllocatedNorDeleted) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 4}});
    EnterLine(NewCredit(), "Slate", "2").Command("Issue Refund Cheque");
    // The credit of 110 has 70 left after this refund, and the refund alone is enough to block
    // deletion.
    user.Fill("Amount", "40").Fill("Payment Type", "Cash").Click("OK").Dismiss("Receipt Number : 1");
    EXPECT_EQ(user.Text("lOut"), "$70.00");
    user.Click("Delete").Dismiss("Finalised allocations exist for this transaction. It cannot be deleted.");

    // Only the 70 left goes to the invoice, 220 - 70 = 150. Refund and allocation together use up
    // the 110, hence fully paid.
    user.Click("Allocate").Press(Qt::Key_Return).Click("OK");
    EXPECT_EQ(LeftOwing(company, invoice), 150);
    FinaliseFirst();
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, finalised));
    EXPECT_EQ(Balance(), 150);
}

TEST_F(CreditEditor, DeletingUndoesTheAllocationsBothWays) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 1}});
    const TranKey order = AddOrder(company, acme, {{slate, 1}});
    AddCredit(company, acme, {{slate, 2}});
    // The credit stands first in one allocation and second in the other; 55 settles the invoice
    // and the order in full.
    AddAllocation(company, live, invoice, 55);
    AddAllocation(company, order, live, 55);
    ASSERT_TRUE(company.Lookup(Tran.FullyPaid, invoice) && company.Lookup(Tran.FullyPaid, order));

    Open(Windows::CustomerCredit, live).Click("Delete").Answer("Are you sure you want to delete credit # 1 ?", Yes);
    const TranKey deleted{1, TranKind::DeletedCustomerCredit};
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, deleted), Today());
    EXPECT_TRUE(company.Exists(TranDetail, deleted));
    EXPECT_FALSE(company.All(Allocation));
    EXPECT_FALSE(company.Lookup(Tran.FullyPaid, invoice) || company.Lookup(Tran.FullyPaid, order));
    // The invoice and the order each took one; a deleted credit gives nothing back.
    EXPECT_EQ(InStock(), 98);
}

TEST_F(CreditEditor, ADeletionThatFailsLeavesTheAllocations) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 1}});
    AddAllocation(company, AddCredit(company, acme, {{slate, 2}}), invoice, 55);
    const auto other = OtherWorkstation();
    // Locking a line of the credit from elsewhere makes the deletion fail. The workstation is
    // declared before the records, so it outlives them.
    Records held = other->Find(TranDetail, live);
    held.Lock();

    Open(Windows::CustomerCredit, live).Click("Delete").Answer("Are you sure you want to delete credit # 1 ?", Yes);
    user.Dismiss("An error occured during the deletion. The credit delete has been reversed, so you can try again.");
    user.Dismiss(user.Message());
    // The allocation of 55 still covers the whole invoice.
    EXPECT_EQ(LeftOwing(company, invoice), 0);
    EXPECT_TRUE(company.Exists(Tran, live));
}

class CreditToWarehouse : public CreditTest {
protected:
    CreditToWarehouse() : CreditTest({{System.UseWarehouse, true}}) {
        // A location search answers at once with the other location, so F4 in a cell fills that in
        // with no window to work.
        registry.Add(Windows::WarehouseLocationSearch,
                     [this](Office&, const LocationSearchArgs&) { return basics.otherLocation; });
    }
};

TEST_F(CreditToWarehouse, EveryLineNeedsALocationAndTheGoodsGoThere) {
    EnterLine(NewCredit(), "Slate", "2");
    EXPECT_EQ(user.Cell(kLines, "WH Location"), "A1");
    SaveLine(user.GoToCell(kLines, "WH Location").Press(Qt::Key_F4));
    // Moving up leaves the line without a location, so the Description seen below shows that
    // Finalise goes back to it. Even a text line needs one.
    EnterTextLine(user, "Chipped").Press(Qt::Key_Up).Screenshot("credit-warehouse");

    user.Click("Finalise").Dismiss("Please enter a warehouse location.");
    EXPECT_EQ(user.Cell(kLines, "Description"), "Chipped");
    user.Press(Qt::Key_F4);
    FinaliseFirst();
    // Both come back at the location picked with F4, not at the A1 first proposed.
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "A1"}, basics.otherLocation), 2);
}

}  // namespace
}  // namespace testing_support
