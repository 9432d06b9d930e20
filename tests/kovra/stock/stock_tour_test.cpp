#include "fixture.h"
#include "kovra/posting/stock_updates.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/stock_balance.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

// A warehouse moves stock about and counts it, through the windows alone, and its books stay in order.
class StockTour : public StockTest {
protected:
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

    const int yard = AddBay(company, basics.warehouse, "Yard");
    const int pallets = AddLocation(company, yard, "Y1");
    FakePrinters printers;
};

TEST_F(StockTour, TwoShadesGoToTheYardTheYardIsEmptiedAndBayAIsCounted) {
    Run("fStockTransferML").Fill("eWHLocation", "A1");
    for (const auto& [qty, shade] : {std::pair{"30", "A1"}, std::pair{"10", "B2"}}) {
        EnterLine(user, "Slate", qty, shade);
        SaveLine(user.GoToCell(kLines, "To Location").Press(Qt::Key_F3));
    }
    user.Click("bFinalise").Answer("Finalise this stock transfer ?", Yes).Click("Close");
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "B2"}, pallets), 10);

    Run("fStockTransferCL").Fill("eFromLocation", "Y1").Fill("eToLocation", "A2");
    EXPECT_THAT(LinesShown(user, {"Description", "Qty"}), ElementsAre("Slate|30.00", "Slate|10.00"));
    user.Click("bFinalise").Answer("Finalise this stock transfer ?", Yes).Click("Close");
    EXPECT_FALSE(company.Exists(ShadesLoc.iLocation, {pallets}));
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_THAT(printers.jobs[1].Text(),
                testing::AllOf(testing::HasSubstr("From Location Y1"), testing::HasSubstr("To Location A2")));

    clock.Set(DateTime(Today(), Time(11, 0)));
    Run("fStockTakeLoc").Click("bOptions").Click("cbDefQty").Fill("eBay", "Bay A");
    EXPECT_THAT(user.Cells("gLoc", "Count"), ElementsAre("70.00", "40.00", "30.00", "10.00"));
    user.TypeCell("gLoc", "Count", "68").Press(Qt::Key_Down).TypeCell("gLoc", "Count", "41").Press(Qt::Key_Up);
    user.Click("bFinalise").Click("bYes");

    ExpectAgreement({slate, "A1"}, 98);
    ExpectAgreement({slate, "B2"}, 51);
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "A1"}, basics.otherLocation), 30);
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
