/*
 * Takes purchase orders through finalising and checks stock, supplier ledger, cost price and
 * printouts on the way. An order can be finalised in one step, or first for its stock, which
 * brings the goods in but leaves its prices open to change, and then for its creditor side, which
 * posts the invoice and turns it into a final order. The tests work through menu commands and the
 * questions these raise, and some call the posting functions directly, partly as a second
 * workstation. The last group covers printing, mailing and saving as PDF.
 */
#include "fixture.h"
#include "kovra/common/options.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/stock/containers.h"
#include "kovra/procs/stock/locations.h"
#include "platform/core/paths.h"
#include "tests/support/mail/mail_server.h"

namespace kovra {
namespace {

using namespace testing_support;
using Finalising = PurchasesTest;

// The question shown tells which route a command took: both sides at once, the goods alone, or the
// supplier's side alone.
constexpr char kFull[] = "Finalise this purchase order ?";
constexpr char kStock[] = "Finalise the stock for this purchase order ?";
constexpr char kSupplier[] = "Finalise the creditor financials for this purchase order ?";

TEST_F(Finalising, TheGoodsComeInTheSupplierIsOwedAndTheOrderIsPrintedAndShown) {
    Set({{System.CostPriceUpdate, "A"}, {System.AutoOpenPurchase, 1}});
    company.ChangeSettings(PrintControl, {{PrintControl.PO, true}});
    Finalise(company, Order({TextLine("Samples", 0)}));
    const TranKey order = Order({{slate, 100, "A1", 30}, TextLine("Crating", 50)});
    Edit(order).Command("pmFinalise").Dismiss("A supplier invoice number must be entered.");
    // A refusal puts the focus in the box it complains about, so the keys typed next land there
    // without the test choosing a box.
    user.Keys("T-77").Command("pmFinalise").Dismiss("A supplier invoice date must be entered.");
    user.Keys("20/2/2024").Command("pmFinalise").Answer(kFull, No);
    EXPECT_EQ(Holding(slate), "100 free, 100 on order");

    user.Command("pmFinalise").Answer(kFull, Yes).Answer("View finalised purchase order now ?", Yes);
    EXPECT_EQ(user.Screenshot("purchase_viewer").Title(), "Finalised Puchase Orders");
    EXPECT_EQ(user.Text("Invoice No"), "T-77");
    // 100 at $30 plus $50 for crating is 3050, and 10% tax makes 3355.
    EXPECT_EQ(user.Text("lOut"), "$3,355.00");
    EXPECT_THAT(LinesShown(user, {"Product", "Qty"}), ElementsAre("TC-500|100.00", "Text Item|1.00"));
    EXPECT_EQ(Holding(slate), "200 free, 0 on order");
    // With CostPriceUpdate at "A" the cost becomes the average of old and new stock: 100 held at
    // 20 and 100 bought at 30 give 25.
    EXPECT_EQ(Cost(slate), 25);
    EXPECT_THAT(Ledger(), testing::Contains(Invoiced(order, 3355)));
    // The invoice is dated 20 February and today is in March, so the debt goes straight to the 30
    // days bucket.
    EXPECT_EQ(company.Lookup(CreditorFin.Out30, {terra}), 3355);
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("FINALISED PURCHASE"));
    EXPECT_EQ(user.Click("Close").Text("eTranNo"), "");
}

TEST_F(Finalising, AltIOpensTheFinaliseMenuOnItsFirstItem) {
    Edit(Order({{slate, 10, "A1", 30}})).Press(Qt::ALT | Qt::Key_I).Press(Qt::Key_Return);
    // The order has no invoice number, so this refusal shows that Return really ran a finalise
    // command.
    user.Dismiss("A supplier invoice number must be entered.");
}

TEST_F(Finalising, AfterTheStockOnlyPricesChangeAndTheSuppliersSideEndsIt) {
    // With AutoOpenPurchase at 2 the finalised order opens at once, without the question that a
    // value of 1 brings.
    Set({{System.CostPriceUpdate, "L"}, {System.AutoOpenPurchase, 2}});
    const TranKey order = Order({{slate, 10, "A1", {}, {{TranDetail.Unit, QtyUnit::Boxes}}}});
    // The supplier's side cannot go first: its command throws while the goods are still on order.
    EXPECT_ANY_THROW(Edit(order).Command("pmSupplierFinalise"));
    user.Command("pmStockFinalise").Answer(kStock, Yes);
    EXPECT_EQ(user.Title(), "Purchase Orders");
    EXPECT_EQ(Holding(slate), "110 free, 0 on order");
    EXPECT_THAT(Ledger(), IsEmpty());

    // The box size changes after the goods came in. Saving a new price on the line must neither
    // work out its quantity again nor move stock, which the 10.00 and the 110 free below confirm.
    company.Find(Shades, {slate, "A1"}).Update({{Shades.QtyInBox, 8}});
    Edit(order).Focus(kLines).Screenshot("purchase_stock_finalised");
    EXPECT_ANY_THROW(user.Command("pmStockFinalise"));
    EXPECT_ANY_THROW(user.Command("pmFinalise"));
    EXPECT_ANY_THROW(user.Command("Copy Detail Line"));
    // Insert and Ctrl+Delete must do nothing once the stock is finalised: one line is still there
    // afterwards, and the typed 24 goes into its price.
    user.Press(Qt::Key_Insert).Press(Qt::CTRL | Qt::Key_Delete).Press(Qt::Key_Home).Keys("24").Press(Qt::Key_Down);
    EXPECT_THAT(LinesShown(user, {"Price (Ex)", "Qty", "Nett Ex"}), ElementsAre("$24.00|10.00|$240.00"));
    EXPECT_EQ(Holding(slate), "110 free, 0 on order");

    user.Fill("eJobNo", "T-77")
        .Fill("eFinalisedDate", "15/3/2024")
        .Command("pmSupplierFinalise")
        .Answer(kSupplier, Yes);
    EXPECT_EQ(user.Title(), "Finalised Puchase Orders");
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 264)));
    // With the setting at "L" the cost is the price last invoiced, 24, and not an average, which
    // would be about 20.36 over the 110 in stock. It follows the price that was changed after the
    // goods arrived.
    EXPECT_EQ(Cost(slate), 24);
    EnterLine(user.Click("Close").Fill("eCreditorId", "Terra"), "Onyx", "2");
    EXPECT_EQ(Holding(onyx), "100 free, 2 on order") << "The next order takes lines again";
}

TEST_F(Finalising, GoodsNeedALocationButTextsDoNot) {
    UseWarehouses();
    // The text line stands first, yet the refusal moves to the Slate line, the one that has goods
    // and a location of 0.
    const TranKey order =
        InvoicedOrder({TextLine("Crating", 5), {slate, 10, "A1", {}, {{TranDetail.WHLocationId, 0}}}});
    // Answers the location search with the other location at once, so F3 fills the cell without a
    // window to drive. The opening stock is at the first location, so the 10 found at this one are
    // the goods received.
    registry.Add(Windows::WarehouseLocationSearch,
                 [&](Office&, const LocationSearchArgs&) { return basics.otherLocation; });
    Edit(order).Command("pmFinalise").Dismiss("Please enter a warehouse location.");
    EXPECT_EQ(user.Cell(kLines, "Description"), "Slate");
    user.Press(Qt::Key_F3).Screenshot("purchase_warehouse").Command("pmFinalise").Answer(kFull, Yes);
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "A1"}, basics.otherLocation), 10);
}

TEST_F(Finalising, AnOpenContainerAndTheHoldingItemStopIt) {
    Run("fPurchOrder").Command("pmStockFinalise").Dismiss("A purchase order must first be chosen to finalise.");
    const TranKey order = InvoicedOrder({{slate, 10}});
    company.Insert(Cog, {{Cog.CogNo, 12}, {Cog.Status, kContainerOpen}});
    UpdateTranDetailCog(company, 12, order, 1);
    Edit(order).Command("pmFinalise");
    user.Dismiss("This purchase order is linked to the following open cost of goods transactions:\r\n\r\n12.");
    Set({{System.HoldStockId, slate}});
    // The open container is still linked at this point, but the refusal shown is the one about the
    // holding product. Neither attempt moves stock.
    user.Command("pmStockFinalise");
    user.Dismiss(
        "The system holding product has been used in this purchase order. This transaction cannot be "
        "finalised.\r\n\r\nPlease see your manager for more information.");
    EXPECT_EQ(Holding(slate), "100 free, 10 on order");
}

TEST_F(Finalising, WhoFinalisedLastIsProposedNext) {
    // Entering a name is enough for it to be proposed on the next order, as this one is not
    // finalised. The proposal is not there when the next order opens; it appears once the focus
    // moves to eJobNo.
    Edit(InvoicedOrder({{slate, 1}})).Fill("eFinalisedStaff", "Pat");
    EXPECT_EQ(Edit(InvoicedOrder({{slate, 1}})).Text("eFinalisedStaff"), "");
    EXPECT_EQ(user.Focus("eJobNo").Text("eFinalisedStaff"), "Pat Seller");

    Set({{System.StaffCompulsory, true}});
    const TranKey order = InvoicedOrder({{slate, 1}});
    // No name is entered for this order, so the compulsory check passes on the proposed one, which
    // is then stored.
    Edit(order).Command("pmFinalise").Answer(kFull, Yes);
    EXPECT_EQ(company.Lookup(Tran.FinalisedStaffId, Finalised(order)), basics.staff);
}

TEST_F(Finalising, WhatAnotherWorkstationPostsWhileTheQuestionWaitsIsNotPostedAgain) {
    const auto elsewhere = OtherWorkstation();
    const TranKey order = InvoicedOrder({{slate, 10}});
    Edit(order).Command("pmFinalise");
    // The other workstation posts while the question is open. What was checked before asking is
    // then out of date, so it has to be checked again after Yes.
    ASSERT_TRUE(FinalisePurchaseOrder(*elsewhere, order.no, PurchaseLevel::Stock));
    user.Answer(kFull, Yes).Dismiss(kStockIsFinalised).Command("pmSupplierFinalise");
    ASSERT_TRUE(FinalisePurchaseOrder(*elsewhere, order.no, PurchaseLevel::Creditor));
    // With the creditor side posted, the order has its final kind and is no longer found under the
    // old one. Goods and invoice count once: 110 free, and 10 at 20 plus tax is 220.
    user.Answer(kSupplier, Yes).Dismiss("The purchase order could not be found and has not been finalised.");
    EXPECT_EQ(Holding(slate), "110 free, 0 on order");
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 220)));
}

TEST_F(Finalising, NoLineIsAddedChangedOrDeletedOnceAnotherWorkstationHasTakenTheGoodsIn) {
    const TranKey order = Order({{slate, 10}});
    Edit(order).Focus(kLines);
    ASSERT_TRUE(FinalisePurchaseOrder(*OtherWorkstation(), order.no, PurchaseLevel::Stock));
    // The editor was opened before the goods came in and still takes typing; the refusal comes
    // when the line is stored.
    EnterLine(user, "Onyx", "5").Dismiss(kStockIsFinalised).Click("bUndo");

    Records line = company.Find(TranDetail, order);
    // Calling the posting functions without the window shows that they make this check themselves.
    // The row is locked before its data is changed, and Cancel drops the refused change.
    EXPECT_THROW(DeleteLine(company, line, [] {}), VQ_Error);
    line.Lock();
    line.Data().Set(TranDetail.Qty, 15);
    EXPECT_THROW(SaveLine(company, line.Data(), [] {}), VQ_Error);
    line.Data().Cancel();
    EXPECT_EQ(Holding(slate), "110 free, 0 on order");
    EXPECT_EQ(Holding(onyx), "100 free, 0 on order");
}

using PurchaseOutput = PurchasesTest;

TEST_F(PurchaseOutput, TheEditorPrintsTheOrderAndItsDocketAsTheyStand) {
    Run("fPurchOrder").Click("bDocket").Dismiss("A supplier must be chosen.");
    // The line has not been saved when bPrint is pressed, yet the printed total includes it: 6.25
    // at 20 plus 10% is 137.50. Automatic printing is off in the fixture, so the two jobs come
    // from the two buttons.
    StartItem(user.Keys("Terra\t"), "Slate").TypeCell(kLines, "Qty", "6.25").Click("bPrint").Click("bDocket");
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("Invoice Total : $137.50"));
    EXPECT_THAT(printers.jobs[1].Text(), testing::AllOf(HasSubstr("STOCK RECEIVED NO"), HasSubstr("6, 1")));
}

TEST_F(PurchaseOutput, BothWindowsMailAndSaveTheOrder) {
    MailServer server;
    Options::SmtpServer.Set(company, "127.0.0.1");
    Options::SmtpPort.Set(company, server.Port());
    Options::SmtpTls.Set(company, false);
    Options::FromAddress.Set(company, "pat@shop.test");
    Options::PdfFolder.Set(ConfigFolder());
    Run("fPurchOrderFin").Command("EMail Puchase Order").Dismiss("A purchase order must be chosen.");

    // An open order and a finalised one go through the same commands in their own windows. The
    // address is cleared at the start of a round because the round before has filled it in.
    for (const TranKey& order : {Order({{slate, 1}}), Finalise(company, Order({{slate, 2}}))}) {
        company.Find(Creditors, {terra}).Update({{Creditors.EMail, ""}});
        Open(order.type == TranKind::PurchaseOrder ? Windows::PurchaseOrder : Windows::FinalPurchaseOrder, order);
        user.Command("EMail Puchase Order");
        user.Dismiss("The supplier in this purchase order does not have an email address entered.");
        company.Find(Creditors, {terra}).Update({{Creditors.EMail, "sales@terra.test"}});
        user.Command("EMail Puchase Order").Command("Save Purchase Order As PDF");
        const QString file = JoinPath(ConfigFolder(), QString("vqPurchaseOrder_%1.pdf").arg(order.no));
        EXPECT_THAT(Printout(file).Text(), HasSubstr("Terra Imports"));
    }
    // One mail for each order: the attempts without an address sent nothing.
    ASSERT_EQ(server.Received().size(), 2);
    EXPECT_THAT(server.Received()[1].recipients, ElementsAre("sales@terra.test"));
}

}  // namespace
}  // namespace kovra
