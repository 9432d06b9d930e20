/*
 * Checks the stock reports for listing, sale, devaluing, discontinued items, chosen items and
 * value. The fixture enters three items and two orders, and the tests change flags or shades on
 * them, then work an open report through its options, printing after the steps that matter.
 * Expected amounts follow from quantity times cost: 90 free Slate at 20, 5 Marble at 30 and 50
 * Trim at 2 make $2,050.00. The last test stands on the plain ReportTest fixture, so its totals
 * hold just the one item it adds.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Three items whose manufacturers alternate. Of the slate, 90 are free, 10 on hold and 7 on order.
class StockReports : public ReportTest {
protected:
    StockReports() {
        AddOrder(company, acme, {{slate, 10}});
        AddPurchaseOrder(company, AddSupplier(company, "Quarry"), {{slate, 7}});
    }

    void Change(int stockId, const Changes& changes) { company.Find(Stock, {stockId}).Update(changes); }
    // Slate and Trim share a manufacturer, and Marble stands between them. Printed in order of
    // entry, that manufacturer's heading would come twice; grouped, there are two headings on two
    // pages. Printed has to run first, as the page count is read from the job it leaves.
    void ExpectEachManufacturerOnce() {
        EXPECT_EQ(QString::fromStdString(Printed()).count("Manufacturer : "), 2);
        EXPECT_EQ(Printout(printers.jobs[0].document).PageCount(), 2);
    }

    const int acme = AddCustomer(company, "Acme");
    // Must come before marble, whose initialiser uses it.
    const int alpine = AddListCode(company, CodeKind::Manufacturer, "Alpine");
    const int slate = AddItem(company, {.description = "Slate", .cost = 20});
    const int marble = AddItem(
        company, {.description = "Marble", .cost = 30, .shades = {{"M1", 5}}, .more = {{Stock.ManCodeId, alpine}}});
    // The full stop and the apostrophe are there for the test that filters by this description as
    // typed.
    const int trim =
        AddItem(company, {.description = "Stock. Trim's", .cost = 2, .unit = QtyUnit::Pieces, .shades = {{"T1", 50}}});
};

TEST_F(StockReports, TheListFollowsItsOptions) {
    company.ChangeSettings(System, {{System.Price1Label, "Trade's"}});
    Change(marble, {{Stock.DateDiscontinued, Today()}});
    Change(trim, {{Stock.Hide, true}});
    Run("frStock");
    // With the boxes as they open, current and discontinued items are both listed and hidden ones
    // are not. Ticking cbDisc then leaves the discontinued Marble alone.
    EXPECT_THAT(Printed(), AllOf(Shows("Slate", "Marble", "$50.00 $40.00", "Trade's Price 2"), Lacks("Trim")));
    user.Check("cbDisc");
    EXPECT_THAT(Printed(), AllOf(Shows("Marble"), Lacks("Slate")));
    // The three ticks would take in Marble too; it drops out because its manufacturer is Alpine.
    user.Check("cbCurrent").Check("cbHidden").Fill("eManCode", "Terra");
    EXPECT_THAT(Printed(), AllOf(Shows("Slate", "Trim"), Lacks("Marble")));
}

TEST_F(StockReports, OnSaleAndDevalueKeepAManufacturerTogether) {
    Run("frStockOnSale");
    EXPECT_THAT(Printed(), Lacks("Slate"));
    for (const int item : {slate, marble, trim})
        Change(item, {{Stock.OnSale, true}});
    ExpectEachManufacturerOnce();

    Run("frStockDevalue");
    ExpectRefusal("Please enter an amount to devalue the stock by.");
    user.Fill("eAmt", "25").Check("cbShades");
    ExpectEachManufacturerOnce();
    // The amount is a percentage: 2,050 less 25 per cent is 1,537.50. Stock on hold is not in it.
    EXPECT_THAT(Printed(), Shows("Shade: M1 5.00", "Report Total $2,050.00 $1,537.50"));
    // Shades are a part of the detail, so clearing cbDetailed clears cbShades as well. What is
    // left is a total per manufacturer, for Alpine 5 x 30 = $150.00.
    EXPECT_FALSE(user.Check("cbDetailed", false).Checked("cbShades"));
    EXPECT_THAT(Printed(), AllOf(Shows("Manufacturer : Alpine", "$150.00 $112.50"), Lacks("Marble")));
}

TEST_F(StockReports, TotalStockOfANewItemIsWhatIsFreeAndOnHold) {
    Run("frStockNew");
    // 100.00 is 90 free plus 10 held; the 7 on order are not in it.
    EXPECT_THAT(Printed(), Shows("15/03/2024 100.00 10.00 90.00"));
}

TEST_F(StockReports, DiscontinuedItemsAreCountedInPiecesAndMetres) {
    Change(slate, {{Stock.DateDiscontinued, Today()}});
    Change(trim, {{Stock.DateDiscontinued, Today()}});
    Change(marble, {{Stock.Unavailable, true}});
    Run("frStockDisc");
    EXPECT_THAT(Printed(), Shows("Report Totals Pieces: 50 Meters: 90.00"));
    // Up to 50 takes in Marble's 5 metres and Trim's 50 pieces but not Slate's 90. Trim stays when
    // the choice turns to Over, so 50 itself counts both ways.
    user.Check("cbUnavailable").Fill("eQty", "50");
    EXPECT_THAT(Printed(), Shows("Report Totals Pieces: 50 Meters: 5.00"));
    user.Choose("rgQty", "Over");
    EXPECT_THAT(Printed(), Shows("Report Totals Pieces: 50 Meters: 90.00"));
}

TEST_F(StockReports, ChosenItemsAreNarrowedDownByWhatIsTypedAsItStands) {
    EXPECT_EQ(Run("frStockChoice").Items("lbStock").size(), 3);
    EXPECT_FALSE(user.Click("bAll").Click("bFilter").Enabled("bPrint"));
    // Cancelling the conditions keeps the earlier choice, so the three items still print.
    user.Click("bCancel");
    EXPECT_THAT(Printed(), Shows("Slate", "Marble", "Trim"));

    user.Click("bFilter").Choose("eField1", "Description").Fill("eValue1", "Stock. Trim's");
    EXPECT_EQ(user.Screenshot("stock-conditions").Click("bOK").Items("lbStock").size(), 1);
    // The narrowed list shows Trim, but it is not chosen until bAll is clicked again.
    EXPECT_THAT(Printed(), Lacks("Trim"));
    user.Click("bAll");
    EXPECT_THAT(Printed(), AllOf(Shows("Trim"), Lacks("Slate")));
}

TEST_F(StockReports, AUsersDesignFindsFieldsThatTheBuiltInOneDoesNotPrint) {
    // The discontinued date is needed for frStockDisc further down, which would otherwise leave
    // Slate out.
    Change(slate, {{Stock.RetailPriceInc, 54.99}, {Stock.PConv, 3.0}, {Stock.DateDiscontinued, Today()}});
    // Makes Marble the alternate of Slate, which is why Alpine is expected on Slate's line. Trim
    // has none and prints nothing there.
    company.Insert(StockSuggestions, {{StockSuggestions.StockId, slate}, {StockSuggestions.StockIdZ, marble}});
    RunDesigned("frStock", "Stock Report", "Stock",
                "[Description];[RetailPriceGST];[StockTotal];[OnOrder];[MetresPerBox];[AlternateStock.Manufacturer];"
                "[Manufacturers.Description][StockLinks.StockMessage][P4]");
    EXPECT_THAT(Printed(), Shows("Slate;$54.99;100;7;1.33;Alpine;Terra Ceramics", "Trim's;$55.00;50;0;0;;"));

    // RetailPriceGST prints the $54.99 set above in frStock, but $55.00 in this report.
    RunDesigned("frStockChoice", "Stock Choice Report", "Stock",
                "[Description];[RetailPriceGST];[Tax];[StockType];[MetresPerPallet][PeiDesc]")
        .Click("bAll");
    EXPECT_THAT(Printed(), Shows("Slate;$55.00;GST (10%);Floor Tile;53.33"));

    RunDesigned("frStockDisc", "Discontinued Stock Items Report", "Stock",
                "[Shade];[TaxAmount];[ItemUnit];[StockOrder]");
    EXPECT_THAT(Printed(), Shows("A1;10;M;7"));
}

TEST_F(StockReports, TheValueCountsWhatIsTicked) {
    Run("frStockValue");
    // Slate's 1,800 and Trim's 100 make the 1,900; Marble adds 150.
    EXPECT_THAT(Printed(), Shows("Product Total $1,900.00", "Report Total $2,050.00"));
    // Adds the 10 held at 20, or $200.00.
    user.Check("cbOnHold");
    EXPECT_THAT(Printed(), Shows("Report Total $2,250.00"));

    // A negative shade counts as nothing until cbNegative is ticked: first 2,250 - 150 = 2,100,
    // then another 150 less. The open report reads the change at its next print.
    company.Find(Shades, {marble, "M1"}).Update({{Shades.InStock, -5}});
    EXPECT_THAT(Printed(), Shows("Report Total $2,100.00"));
    user.Check("cbNegative");
    EXPECT_THAT(Printed(), Shows("Report Total $1,950.00"));

    // Hiding the inactive Alpine takes Marble's -150 out again, which brings back $2,100.00.
    company.Find(Codes, {alpine}).Update({{Codes.Active, false}});
    user.Check("cbHideMans");
    EXPECT_THAT(Printed(), AllOf(Shows("Report Total $2,100.00"), Lacks("Alpine")));

    user.Check("cbOnHold", false).Check("cbStock", false);
    ExpectRefusal("Please include available stock or on hold stock.");
}

TEST_F(StockReports, TheValueOnADateIsThatOfTheLedger) {
    clock.Set(Date(2024, 3, 20));
    // Two invoices on one day, so the value must take in both: 20 x 20 = 400 off 2,250. The
    // starting figure includes the 10 on hold.
    AddInvoice(company, acme, {{slate, 5}});
    AddInvoice(company, acme, {{slate, 15}});
    Run("frStockValueDate");
    EXPECT_THAT(Printed(), Shows("As At 20 March 2024", "Report Total $1,850.00"));
    user.Fill("eDate", "19/3/2024");
    EXPECT_THAT(Printed(), Shows("Report Total $2,250.00"));
    // Before the first ledger rows there is no stock to value.
    user.Fill("eDate", "1/1/2024");
    EXPECT_THAT(Printed(), Shows("Report Total $0.00"));
}

TEST_F(ReportTest, TheValueByWarehouseCountsItsLocations) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    const int yard = AddListCode(company, CodeKind::Warehouse, "Yard");
    const int inYard = AddLocation(company, AddBay(company, yard, "Bay Y"), "Y1");
    AddItem(company, {.description = "Slate", .shades = {{"A1", 10, basics.location}, {"B2", 3, inYard}}});
    Run("frStockValueWH");
    // 13 metres at 20 are $260.00, and the yard's 3 are $60.00.
    EXPECT_THAT(Printed(), Shows("All Warehouses", "Report Total $260.00"));
    user.Fill("eWarehouse", "Yard");
    EXPECT_THAT(Printed(), Shows("Warehouse : Yard", "Report Total $60.00"));
}

}  // namespace
}  // namespace kovra
