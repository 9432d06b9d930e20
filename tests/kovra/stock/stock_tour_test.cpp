/*
 * Runs a chain of warehouse jobs through their windows: a transfer of chosen lines, a transfer of
 * a whole location, a count of a bay and a container of purchased goods. Every step starts from
 * the stock the one before it left, so the order matters and a changed quantity alters the figures
 * further down. Between steps the test compares locations, shades and ledger, and at the end it
 * checks the costs and the books as a whole.
 */
#include "fixture.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/stock_balance.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

// A warehouse moves stock about and counts it, through the windows alone, and its books stay in order.
class StockTour : public StockTest {
protected:
    // Shade A1 already has its 100 in stock, so only its place is recorded, while B2 is added
    // together with its 50. The bay and location declared below are made before this body runs,
    // and the search stub hands back that location.
    StockTour() {
        company.ChangeSettings(System, {{System.UseWarehouse, true}, {System.TransfersToLedger, true}});
        UpdateShadeLocationQty(company, {slate, "A1"}, basics.location, 100);
        AddShade(company, slate, {"B2", 50, basics.location});
        registry.Add(Windows::WarehouseLocationSearch,
                     [this](Office&, const LocationSearchArgs&) { return std::optional(pallets); });
    }

    // Where each shade lies, and the shades' own figures, which must agree with their ledger.
    void ExpectAgreement(const ShadeKey& shade, double held) {
        EXPECT_EQ(company.Lookup(Shades.InStock, shade), held) << shade.shade.toStdString();
        EXPECT_EQ(QtyInAllLocations(company, shade), held) << shade.shade.toStdString();
        EXPECT_EQ(LedgerBalance(company, shade), held) << shade.shade.toStdString();
    }

    // Must stay above the location, which is added to this bay as the members are initialised in
    // order.
    const int yard = AddBay(company, basics.warehouse, "Yard");
    const int pallets = AddLocation(company, yard, "Y1");
    FakePrinters printers;
};

// Two shades go to the yard, the yard is emptied again and bay A is counted. Then two suppliers' goods come in one
// container: 500 kg of Slate and 250 kg of Onyx. The freight, US$900 at 0.6, is $1,500; each manufacturer pays its own
// duty.
TEST_F(StockTour, StockIsMovedAndCountedAndAContainerLandsWithTheBooksInOrder) {
    Run("fStockTransferML").Fill("eWHLocation", "A1");
    for (const auto& [qty, shade] : {std::pair{"30", "A1"}, std::pair{"10", "B2"}}) {
        EnterLine(user, "Slate", qty, shade);
        // F3 opens the stubbed search, which answers with Y1 for both lines.
        SaveLine(user.GoToCell(kLines, "To Location").Press(Qt::Key_F3));
    }
    user.Click("bFinalise").Answer("Finalise this stock transfer ?", Yes).Click("Close");
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "B2"}, pallets), 10);
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(),
                testing::AllOf(testing::HasSubstr("STOCK TRANSFER : 1"), testing::HasSubstr("Y1")));

    Run("fStockTransferCL").Fill("eFromLocation", "Y1").Fill("eToLocation", "A2");
    EXPECT_THAT(LinesShown(user, {"Description", "Qty"}), ElementsAre("Slate|30.00", "Slate|10.00"));
    user.Click("bFinalise").Answer("Finalise this stock transfer ?", Yes).Click("Close");
    // An emptied location keeps no rows at all, not rows of zero.
    EXPECT_FALSE(company.Exists(ShadesLoc.iLocation, {pallets}));
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_THAT(printers.jobs[1].Text(),
                testing::AllOf(testing::HasSubstr("From Location Y1"), testing::HasSubstr("To Location A2")));

    clock.Set(DateTime(Today(), Time(11, 0)));
    Run("fStockTakeLoc").Click("bOptions").Click("cbDefQty").Fill("eBay", "Bay A");
    // Location A1 has 100 - 30 = 70 and 50 - 10 = 40 left, and A2 holds the 30 and 10 brought back
    // from the yard.
    EXPECT_THAT(user.Cells("gLoc", "Count"), ElementsAre("70.00", "40.00", "30.00", "10.00"));
    user.TypeCell("gLoc", "Count", "68").Press(Qt::Key_Down).TypeCell("gLoc", "Count", "41").Press(Qt::Key_Up);
    user.Click("bFinalise").Click("bYes");

    // The count takes 2 off A1 and adds 1 to B2: 68 + 30 = 98 and 41 + 10 = 51. The uncounted
    // changes at A2 are none, so its 30 stays.
    ExpectAgreement({slate, "A1"}, 98);
    ExpectAgreement({slate, "B2"}, 51);
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "A1"}, basics.otherLocation), 30);

    company.ChangeSettings(System, {{System.CostPriceUpdate, "L"}});
    AddListCode(company, CodeKind::Currency, "US Dollar", {{Codes.LamTopLabel, "USD"}, {Codes.Amount, 0.6}});
    // A second manufacturer gives the duty grid a second row, so the two duties can differ.
    const int stoneWorks = AddListCode(company, CodeKind::Manufacturer, "Stone Works");
    const int onyx = AddItem(company, {.description = "Onyx", .more = {{Stock.ManCodeId, stoneWorks}}});
    const TranKey fromTerra = AddPurchaseOrder(company, AddSupplier(company, "Terra Imports"), {{slate, 100}});
    const TranKey fromStone = AddPurchaseOrder(company, AddSupplier(company, "Quarry Traders"), {{onyx, 50}});
    for (const TranKey& order : {fromTerra, fromStone})
        ASSERT_TRUE(FinalisePurchaseOrder(company, order.no, PurchaseLevel::Stock));

    Run("fcogOptions").Click("cbDefQtyReceived").Click("cbDefPiecesPerBox").Click("cbBoxWeight").Click("OK");
    Run("fcogContainers").Click("bNew").Fill("eCogDate", "15/03/2024").Fill("eContainerId", "mscu 7");
    for (const char* supplier : {"Terra Imports", "Quarry Traders"})
        Pick(user.Click("bAdd").Click("bChoose"), supplier).Click("bAll").Click("OK");
    EXPECT_THAT(user.Cells("gLines", "Description"), ElementsAre("Slate", "Onyx"));

    // The currency is typed on the first line only, yet the second line's price is converted as
    // well.
    user.TypeCell("gLines", "Currency", "USD").Press(Qt::Key_Tab).TypeCell("gLines", "Overseas Price", "6");
    user.Press(Qt::Key_Down).TypeCell("gLines", "Overseas Price", "12").Press(Qt::Key_Up);
    user.Fill("eFreight", "900").Fill("eFreightCurrencyId", "USD");
    user.TypeCell("gDuty", "Duty", "100").Press(Qt::Key_Down).TypeCell("gDuty", "Duty", "45").Press(Qt::Key_Up);
    // Freight is shared by weight, $1,000 to Slate and $500 to Onyx, which is $10 a metre for
    // both. Slate costs 6 / 0.6 = 10, plus 10 freight and 100 / 100 = 1 duty, so 21. Onyx costs 12
    // / 0.6 = 20, plus 10 and 45 / 50 = 0.9, so 30.9.
    EXPECT_THAT(user.Cells("gLines", "AU Unit Price"), ElementsAre("$21.00", "$30.90"));
    user.Click("bFinalise").Answer("Are you sure you want to finalise COG # 1 ?", Yes);

    EXPECT_EQ(user.Cell("gList", "Container Id"), "MSCU 7");
    EXPECT_EQ(user.Cell("gList", "Status"), "Completed");
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {slate}), 21);
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {onyx}), 30.9);
    // The landed price is also written back to the line of the supplier's own order.
    EXPECT_EQ(company.Lookup(TranDetail.Price, {fromStone.no, fromStone.type, 1}), 30.9);
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
