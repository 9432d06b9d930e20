// Deleting and copying orders and estimates, and what is handed to other windows.

#include "fixture.h"
#include "kovra/procs/accounts/allocations.h"

namespace kovra {
namespace {

using Commands = SalesTest;

// The document's number goes into the question, so a test that answers it also checks that the
// right document is about to go.
QString DeleteQuestion(const char* noun, const TranKey& document) {
    return QString("Are you sure you want to delete %1 # %2 ?").arg(noun).arg(document.no);
}

// Deleting takes two steps, a question and then a dialog that wants a name and a reason.
// Cancelling the dialog leaves the order as it was, so the second round starts from the same
// order.
TEST_F(Commands, DeletingAnOrderRecordsWhoAndWhyAndGivesItsStockBack) {
    Run("fOrder").Click("Delete").Dismiss("An order must first be chosen to delete.");
    const TranKey order = AddOrder(company, acme, {{slate, 2}, {onyx, 3}, TextLine("Cutting", 30)});
    const TranKey next = AddOrder(company, acme, {});
    Open(Windows::Order, order).Click("Delete").Answer(DeleteQuestion("order", order), Yes);
    user.Click("Cancel").Dismiss("Deletion canceled.");

    user.Click("Delete").Answer(DeleteQuestion("order", order), Yes).Screenshot("delete_dialog");
    user.Click("OK").Dismiss("You must indicate who is deleting this transaction.").Keys("Pat");
    user.Click("OK").Dismiss("You must enter a reason for deleting.").Keys("Changed mind\n");
    // The empty second order is there to be landed on: once the first is gone the window shows the
    // next one.
    EXPECT_EQ(OrderShown(), next);
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
    EXPECT_EQ(Holding(onyx), "10 free, 0 held");

    Run("fDelOrders").Screenshot("deleted_orders");
    // Only "Pat" was typed; the record shows the full name it was matched to.
    EXPECT_EQ(user.Text("Deleted By"), "Pat Seller");
    EXPECT_EQ(user.Text("Reason Deleted"), "Changed mind");
    // The deleted order keeps its lines and amounts: 2 at $50, 3 at $80 and the text line's own
    // $30.
    EXPECT_THAT(user.Cells(kLines, "Nett Price"), ElementsAre("$100.00", "$240.00", "$30.00"));
}

TEST_F(Commands, DeletingAnOrderUndoesItsAllocationsBothWaysUnlessOneIsFinalised) {
    const TranKey paid = AddOrder(company, acme, {{slate, 2}});
    // The deposit gives this order a finalised allocation, and that alone stops the deletion
    // before any question is asked.
    TakeDeposit(company, paid, 50);
    Open(Windows::Order, paid).Click("Delete");
    user.Dismiss("Finalised allocations exist for this transaction. It cannot be deleted.");

    const TranKey order = AddOrder(company, acme, {{slate, 4}});
    const TranKey credit = AddCredit(company, acme, {{slate, 1}});
    const TranKey receipt = AddReceipt(company, acme, 20);
    // Cleared first, so that the receipt's 20 is allocated to nothing but the order below.
    DeleteAllocations(company, receipt);
    AddAllocation(company, receipt, order, 20);
    // The order is the receiving side of one allocation and the giving side of the other, so the
    // deletion has to look both ways. The credit is 1 Slate at $50 plus 10 per cent tax, 55, which
    // this uses up entirely.
    AddAllocation(company, order, credit, 55);
    ASSERT_EQ(LeftOwing(company, credit), 0);
    Open(Windows::Order, order).Click("Delete").Answer(DeleteQuestion("order", order), Yes).Keys("Pat\tMistake\n");
    // The credit has its 55 open again. Only the size is compared, so the sign in which a credit's
    // balance is kept does not matter here.
    EXPECT_EQ(std::abs(LeftOwing(company, credit)), 55);
    // The one left belongs to the first order's deposit, which could not be deleted.
    EXPECT_EQ(company.All(Allocation).Count(), 1);
}

TEST_F(Commands, ACopiedOrderReservesItsStockAndWaitsForItsCustomer) {
    const int bolt = AddCustomer(company, "Bolt");
    const NewLines lines{{slate, 1}, {onyx, 2, "A1", 70.0}, {onyx, 4, "A1", {}, {{TranDetail.Discount, 50.0}}}};
    const TranKey order = AddOrder(company, acme, lines, {{Tran.JobNo, "J7"}});
    Run("fOrder").Command("Copy Order").Dismiss("Please choose an order to copy.");
    Open(Windows::Order, order).Focus(kLines).Press(Qt::CTRL | Qt::Key_Delete).Answer("Delete record?", Yes);

    // Four are free, which is enough for either line but not for both.
    Options::StockWarn.Set(true);
    const QString isShort = "There is not enough available stock. Is the quantity entered correct ?";
    // Answering No abandons the whole copy, not just the line that is short, so there is still one
    // order.
    user.Command("Copy Order").Answer("Copy this order ?", Yes).Answer(isShort, No);
    EXPECT_EQ(Count(TranKind::Order), 1);
    user.Command("Copy Order").Answer("Copy this order ?", Yes);
    // Checked while the stock question is still on the screen: no transaction may stay open while
    // the user makes up their mind, or other workstations would wait on its locks.
    EXPECT_FALSE(company.InTransaction());
    user.Answer(isShort, Yes);

    const TranKey copy = OrderShown();
    // Both orders now hold 6, so 12 are held against a stock of 10 and the free figure goes below
    // zero.
    EXPECT_EQ(Holding(onyx), "-2 free, 12 held");
    EXPECT_EQ(user.Text("eJobNo"), "J7");
    // The price of $70 typed on the original is kept, giving 2 x 70 = 140. The other line shows 4
    // x 80 = 320, with no discount of 50 taken off.
    EXPECT_THAT(LinesShown(user, {"Price", "Nett Ex"}), ElementsAre("$70.00|$140.00", "$80.00|$320.00"));
    // Line numbers are copied as they stand, so the copy also begins at 2.
    EXPECT_EQ(company.Lookup(TranDetail.LineNo, copy), 2);
    // The copy starts without a customer and cannot be saved until it has one. Giving it Bolt must
    // not touch the original, which stays with Acme.
    user.Click("Save").Dismiss("A customer id must be entered.").Keys("Bolt\t").Click("Save");
    EXPECT_EQ(company.Lookup(Tran.DebCredId, copy), bolt);
    EXPECT_EQ(company.Lookup(Tran.DebCredId, order), acme);
}

TEST_F(WarehouseTest, ATransferMovesTheItemsOfAnOrderAndNotItsText) {
    std::optional<TranKey> printed;
    // Stands in for the print window and keeps the key it is handed, to prove below that the
    // transfer had been stored.
    registry.Add(Windows::TransferPrint, [&](Office&, const TranKey& transfer) {
        printed = transfer;
        return std::optional(Nothing{});
    });
    Open(Windows::Order, AddOrder(company, acme, {{slate, 2}, TextLine("Cutting", 30)}));
    // Escape leaves the location dialog with nothing moved, and the command can then be given
    // again.
    user.Command("Transfer Order Locations")
        .Press(Qt::Key_Escape)
        .Command("Transfer Order Locations")
        .Keys("A2\t")
        .Click("OK");
    user.Answer("Transfer all items on this order to a single location ?", Yes);
    user.Answer("Print the order location transfer ?", Yes);

    EXPECT_THAT(user.Cells(kLines, "WH Location"), ElementsAre("A2", ""));
    // The two held pieces now stand at the other location, under the same shade.
    EXPECT_EQ(company.Find(ShadesLoc.iProdLocation, {slate, "A1", basics.otherLocation}).Get(ShadesLoc.InStock), 2);
    // A text line has no stock, so the transfer must not create a location row for it.
    EXPECT_FALSE(company.Exists(ShadesLoc, {kTextItem}));
    // Moving stock changes where it is, not how much of it is held.
    EXPECT_EQ(Holding(slate), "98 free, 2 held");
    EXPECT_TRUE(printed && company.Exists(Tran, *printed));
}

TEST_F(Commands, OtherWindowsAreGivenTheSavedOrderAndTheirWorkShows) {
    std::vector<TranKey> given;
    // Each window registered with this only notes the document it was opened for, so one list
    // shows that every command passed the same order.
    const auto note = [&](Office&, const TranKey& document) {
        given.push_back(document);
        return std::optional(Nothing{});
    };
    for (const auto& key :
         {Windows::DeliveryBooking, Windows::Allocations, Windows::CreditFromDocument, Windows::PurchaseFromDocument})
        registry.Add(key, note);
    registry.Add(Windows::DocumentImages, [&](Office& from, const DocumentImagesArgs& args) {
        EXPECT_EQ(args.accountName, "Acme");
        return note(from, args.document);
    });
    registry.Add(Windows::CustomerAllocation, [&](Office& from, const AllocateArgs& args) {
        // The line of 2 Slate is still being typed when Allocate is chosen. The value is 2 x 50
        // plus 10 per cent tax, 110, only if the line is saved before the window opens.
        EXPECT_EQ(args.value, 110);
        return note(from, args.document);
    });
    registry.Add(Windows::OrderReceipt, [&](Office& from, const TranKey& order) {
        // A real deposit is taken here, so that the order window has something new to show when it
        // comes back.
        TakeDeposit(company, order, 60);
        return note(from, order);
    });
    PalletLabelArgs label;
    registry.Add(Windows::PalletLabels, [&](Office&, const PalletLabelArgs& args) {
        label = args;
        return std::optional(Nothing{});
    });

    Run("fOrder").Command("Customer Receipt").Dismiss("A customer must be chosen.");
    user.Command("Allocate").Dismiss("An order must first be chosen to allocate.");
    // Delivery works as soon as there is a customer, even without lines, and makes the first entry
    // in the list. The purchase order does need lines.
    user.Command("Create Credit From Order").Dismiss("An order must be chosen.").Keys("Acme\t").Command("Delivery");
    user.Command("Create Puchase Order From Order")
        .Dismiss("This order does not have any detail lines to create a purchase order with.");
    StartItem(user, "Slate").TypeCell(kLines, "Qty", "2");
    for (const char* command : {"Allocate", "Transaction Documents", "Customer Receipt", "View Allocations",
                                "Create Credit From Order", "Create Puchase Order From Order"})
        user.Command(command);
    // Seven copies of the same key: one from Delivery and one from each of the six commands in the
    // loop.
    EXPECT_EQ(given, std::vector(7, OrderShown()));
    // 110 less the deposit of 60, read again after the receipt window closed.
    EXPECT_EQ(user.Text("lOut"), "$50.00");

    // The address is still in its field when the command is given, yet the labels must receive it.
    user.Type("eDeliveryAddress", "7 Site Road").Command("Print Pallet Labels");
    EXPECT_EQ(label.delivery, "7 Site Road");
    EXPECT_EQ(label.branchId, basics.branch);
}

TEST_F(Commands, AnEstimateIsCopiedDeletedAndRestoredWithoutTouchingStock) {
    const TranKey estimate = AddEstimate(company, acme, {{slate, 2, "A1", {}, {{TranDetail.Discount, 10.0}}}},
                                         {{Tran.TranDate, Date(2024, 1, 9)}});
    Open(Windows::Estimate, estimate).Command("Copy Estimate").Answer("Copy this estimate ?", Yes);
    EXPECT_EQ(user.Text("eDebtorId"), "");
    // The copy keeps the date of the original instead of taking today's.
    EXPECT_EQ(user.Text("eTranDate"), "09/01/2024");
    // 2 x 50 less the discount of 10 is 90, and 10 per cent tax makes 99.
    EXPECT_EQ(user.Text("eTranTotal"), "$99.00");
    user.Click("Convert").Dismiss("A customer must first be chosen to convert.").Click("Undo");

    Open(Windows::Estimate, estimate).Click("Delete").Answer(DeleteQuestion("estimate", estimate), Yes);
    // A deleted estimate keeps its number and changes only its kind, with the day of deletion as
    // its finalised date.
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, {estimate.no, TranKind::DeletedEstimate}), Today());
    Run("fDeleteEst").Screenshot("deleted_estimates").Click("Restore");
    user.Answer(QString("Are you sure you want to restore deleted estimate # %1 ?").arg(estimate.no), Yes);
    // The restored estimate was the only one in the list, so a second try finds nothing to
    // restore.
    user.Click("Restore").Dismiss("An estimate must first be chosen to restore.");
    EXPECT_THAT(Open(Windows::Estimate, estimate).Cells(kLines, "Description"), ElementsAre("Slate"));
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
}

TEST_F(Commands, AnEstimateWithAShadeThatHasGoneIsNotConverted) {
    Options::StockWarn.Set(true);
    const TranKey estimate = AddEstimate(company, acme, {{slate, 2}, {onyx, 10}});
    // Written straight to the table, because the editor refuses a shade that does not exist. The
    // last line is Onyx.
    company.Last(TranDetail, estimate).Update({{TranDetail.Shade, "GONE"}});
    Open(Windows::Estimate, estimate).Click("Convert").Answer("Convert this estimate to an order ?", Yes);
    user.Dismiss("The estimate could not be converted as there are missing shades in this estimate.");
    // Slate comes first and could have been reserved, so this shows that the refusal leaves
    // nothing half done.
    EXPECT_EQ(Holding(slate), "100 free, 0 held");

    // The bad shade is caught before the quantity. With A1 typed in its place, 11 wanted against
    // 10 in stock brings up the stock question instead.
    ChangeLine(user.ClickRow(kLines, "Onyx"), "Qty", "11")
        .Dismiss("This shade does not exist. Please choose an existing Shade.");
    SaveLine(user.Keys("A1")).Answer("There is not enough available stock. Is the quantity entered correct ?", Yes);
    user.Click("Print");
    // 2 x 50 + 11 x 80 = 980, and 98 of tax makes 1,078.
    EXPECT_THAT(printers.jobs.at(0).Text(), HasSubstr("$1,078.00"));
}

}  // namespace
}  // namespace kovra
