/*
 * Drives the sales report windows against a tiny company and checks the paper against sums that
 * can be done by hand. The fixture makes two items and two customers; each test then adds its
 * documents, opens a window, sets filters and reads the result through Printed or ExpectRefusal.
 * Both press Print in the front window, so a window is closed before the next opens, and a filter
 * set early in a test still holds further down unless it is cleared. Totals that include tax are
 * the line prices plus a tenth.
 */
#include "kovra/schema/tables.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Trade's Acme and Project Builder's Bell buy slate, which costs 20.00 and sells at 50.00 the square metre (four
// pieces), and grout of another maker, costing 4.00 and selling at 10.00.
class SalesReports : public ReportTest {
protected:
    // Added to an order line, this makes its quantity count pieces instead of the item's own
    // square metres, so that 10 pieces of slate are 2.50.
    Changes Pieces() const { return {{TranDetail.Unit, QtyUnit::Pieces}}; }

    // Members are built in the order of their declaration, so a code must stand above whatever
    // takes it: maker before grout, builders before bell. Acme is given no group and is reported
    // under Trade.
    const int slate = AddItem(company, {.description = "Slate"});
    const int maker = AddListCode(company, CodeKind::Manufacturer, "Bondex");
    const int grout = AddItem(
        company,
        {.description = "Grout", .cost = 4, .retail = 10, .unit = QtyUnit::Pieces, .more = {{Stock.ManCodeId, maker}}});
    const int builders = AddListCode(company, CodeKind::CustomerGroup, "Project Builder");
    const int acme = AddCustomer(company, "Acme");
    const int bell = AddCustomer(company, "Bell", {{Debtors.DebtorCodeId, builders}});
};

TEST_F(SalesReports, TheAnalysesCountCreditsAgainstSalesAndTheChargesBeside) {
    AddInvoice(company, acme, {{slate, 4}, {grout, 3}, TextLine("Cutting", 30)},
               {{Tran.DeliveryCharge, 20.0}, {Tran.Discount, 5.0}});
    Finalise(company, AddCredit(company, acme, {{slate, 2}}, {{Tran.HandFee, 15.0}}));
    AddInvoice(company, bell, {{slate, 1}});

    // Sales 200 + 30 - 100 + 50, costs 80 + 12 - 40 + 20.
    Run("frSalesAnalysis");
    // The credit takes its goods off both sales and costs, but its handling fee is added: 180 + 30
    // + 15 + 20 - 72 - 5 = 168.
    EXPECT_THAT(Printed(), Shows("Monthly Sales Analysis - March 2024", "Project Builder Trade Total",
                                 "Sales MTD $50.00 $130.00 $180.00", "Costs MTD $20.00 $52.00 $72.00",
                                 "Total sales this month : $180.00", "Plus text items this month : $30.00",
                                 "Plus handling charges this month : $15.00",
                                 "Plus delivery charges this month : $20.00", "Less total costs this month : $72.00",
                                 "Less discounts this month : $5.00", "Gross Profit this month : $168.00"));

    // The charges of the documents are not the maker's.
    user.Fill("eManCode", "Bondex");
    EXPECT_THAT(Printed(), Shows("Total sales this month : $30.00", "Plus text items this month : $0.00",
                                 "Plus delivery charges this month : $20.00"));

    // A customer whose group has no column counts in the total of the sales analysis alone.
    user.Fill("eManCode", "").Choose("lbDebCode", "Trade");
    // Choosing Trade here takes it out of the selection. Its column goes, yet its 130.00 stays in
    // the total of 180.00.
    EXPECT_THAT(Printed(),
                AllOf(Shows("Sales MTD $50.00 $180.00", "Total sales this month : $180.00"), Lacks("Trade")));
    user.Click("Close");
    Run("frMonthAnalysis").Choose("lbDebCode", "Trade");
    // In this report the group leaves the total as well. Bell's 50.00 remains, and the handling
    // fee goes because the credit was Acme's.
    EXPECT_THAT(Printed(), Shows("Total sales this month : $50.00", "Plus handling charges this month : $0.00"));
    user.Click("bNone");
    // An empty selection is not refused: the report prints with zero totals.
    EXPECT_THAT(Printed(), Shows("Terra Ceramics", "Total sales this month : $0.00"));
}

TEST_F(SalesReports, TheGrossMarginIsTakenOverTheCost) {
    // The line carries its own cost of 18.00, which goes before the item's 20.00: sales 300, costs
    // 180, and 120 / 180 gives 66.67 %.
    AddInvoice(company, acme, {{slate, 10, {}, 30, {{TranDetail.CostPrice, 18.0}}}});
    // A line cost of zero falls back to the item's 20.00, so this order adds 150 to sales and 100
    // to costs. Both documents together give 170 / 280, or 60.71 %.
    AddOrder(company, bell, {{slate, 5, {}, 30, {{TranDetail.CostPrice, 0.0}}}});
    Run("frGrossMargin").Choose("rgGroupBy", "Product");
    EXPECT_THAT(Printed(),
                Shows("Product Description", "Slate Slate (M) $450.00 $280.00 60.71 %", "Totals $450.00 $280.00"));
    user.Check("cbOrd", false).Choose("rgGroupBy", "Customer");
    EXPECT_THAT(Printed(), AllOf(Shows("Acme Acme", "$300.00 $180.00 66.67 %"), Lacks("Bell")));

    // The maker and the product shut each other out: while one is filled the other is disabled, so
    // the maker has to be emptied before a product can be entered.
    user.Fill("eManCode", "Terra Ceramics");
    EXPECT_FALSE(user.Enabled("eProduct"));
    user.Fill("eManCode", "").Fill("eProduct", "Grout");
    EXPECT_FALSE(user.Enabled("eManCode"));
    EXPECT_THAT(Printed(), Lacks("Acme"));

    // Orders were already switched off above, so these two leave no kind of document to report.
    user.Check("cbEst", false).Check("cbInv", false);
    ExpectRefusal("Please select an order type before printing.");
}

// The prices of a line are for the item's own unit, and the rooms of a colour selection number their lines apart.
TEST_F(SalesReports, TheDetailedLoyaltyReportValuesLinesInTheItemsOwnUnit) {
    const int gold = AddListCode(company, CodeKind::Loyalty, "Gold Club");
    const int italy = AddListCode(company, CodeKind::Country, "Italy");
    // The detailed report picks goods by the country of their maker. Slate's maker gets one here
    // and grout's does not, which is why grout is missing from that report although it is on the
    // invoice.
    company.Find(Codes, {basics.manufacturer}).Update({{Codes.CountryId, italy}});
    // Ten pieces are 2.50 square metres, and 40.00 plus tax is 44.00 for each of them, not for
    // each piece: 2.5 x 44 = 110.
    AddInvoice(company, acme, {{slate, 10, {}, 40, Pieces()}, {grout, 2}}, {{Tran.LoyaltyId, gold}});
    company.Insert(CSel, {{CSel.TranNo, 7},
                          {CSel.TranType, TranKind::ColourSelection},
                          {CSel.DebCredId, bell},
                          {CSel.TranDate, Date(2024, 3, 1)},
                          {CSel.LoyaltyId, gold},
                          {CSel.LotAddress, "Lot 9"}});
    // Both lines have LineNo 1 and differ only by their room. A lookup by document and line number
    // alone could not tell them apart, so both texts are expected on the paper.
    for (const auto& [room, text] : {std::pair{1, "Kitchen floor"}, {2, "Bathroom wall"}}) {
        company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 7},
                                       {CSelLocDetail.TranType, TranKind::ColourSelection},
                                       {CSelLocDetail.CSLocId, room},
                                       {CSelLocDetail.LineNo, 1},
                                       {CSelLocDetail.StockId, slate},
                                       {CSelLocDetail.Description, text},
                                       {CSelLocDetail.ManCodeId, basics.manufacturer}});
    }

    Run("frLoyaltyDetailed");
    ExpectRefusal("Please choose at least one country to include.");
    user.Choose("lbCountry", "Italy");
    // The colour selection counts as a sale but adds no money, so the invoice alone gives 1 and
    // the account gives 2, each with 110.00.
    EXPECT_THAT(Printed(), AllOf(Shows("Loyalty Account : Gold Club", "Colour Selections", "Lot 9", "Kitchen floor",
                                       "Bathroom wall", "Invoices", "2.50 $44.00",
                                       "Number of Sales : 1 Total : $110.00", "Number of Sales : 2 Total : $110.00"),
                                 Lacks("Grout")));
    user.Click("Close");
    Run("frLoyalty").Check("cbColSelections", false);
    // This report has no choice of country, so the two pieces of grout come in: 110 + 22 = 132.
    EXPECT_THAT(Printed(), AllOf(Shows("Acme", "Head Office $132.00"), Lacks("Lot 9")));
    user.Check("cbEstimates", false).Check("cbOrders", false).Check("cbInvoices", false);
    ExpectRefusal("Please choose what to include.");
}

TEST_F(SalesReports, TopSalesAddTheItemsOwnUnits) {
    // Eight pieces are 2 square metres; with the other 3 they make 5.00, worth 250 and 275 with
    // tax.
    AddInvoice(company, acme, {{slate, 8, {}, {}, Pieces()}, {slate, 3}});
    AddInvoice(company, bell, {{grout, 5}});
    Run("frSTopSales").Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024").Choose("rgWhat", "Item Sales By Quantity");
    EXPECT_TRUE(user.Enabled("rgUnit"));
    user.Choose("rgUnit", "Meters");
    EXPECT_THAT(Printed(), AllOf(Shows("Stock Top 100 Sales Detailed Report For Unit Meters", "Slate", "5.00 $275.00"),
                                 Lacks("Grout")));
    user.Click("Close");

    Run("frDTopSales").Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024").Fill("eCount", "1");
    // With room for one customer, Acme's 275.00 leaves out Bell, whose grout comes to 55.00.
    EXPECT_THAT(Printed(), AllOf(Shows("Acme", "Account", "Totals $275.00"), Lacks("Bell")));
    user.Check("cbOrders", false).Check("cbInvoices", false);
    ExpectRefusal("Please choose what to include.");
}

TEST_F(SalesReports, StaffSalesCountPiecesAndMetresForUsersDesigns) {
    // Pieces and metres are totalled apart: 3.5 + 2.5 = 6 pieces and 10.25 metres. The gross is
    // (60 + 512.50) x 1.1 = 629.75.
    AddInvoice(company, acme, {{grout, 3.5}, {grout, 2.5}, {slate, 10.25}});
    // A document discounted in full has no gross to work back to.
    company.Find(Tran, AddOrder(company, bell, {{slate, 1}})).Update({{Tran.LineDiscount, 100.0}});
    RunDesigned("frStaffSales", "Staff Sales Report", "Staff Sales",
                "[TranNo];[TotalP];[TotalM];[StaffName];[TranGross]");
    // The line break after the last semicolon pins the gross of the second document as blank, not
    // zero.
    EXPECT_THAT(Printed(), Shows("1;6;10.25;Pat Seller;$629.75", "2;0;1;Pat Seller;\n"));
}

TEST_F(SalesReports, StaffSalesSummariseEachSalesPerson) {
    AddInvoice(company, acme, {{slate, 2}});
    Finalise(company, AddCredit(company, acme, {{slate, 1}}));
    Run("frStaffSales").Check("cbFinalisedCredits").Check("cbOrders", false).Check("cbEstimates", false);
    // The credit counts as a document but its amount is taken off: 110 - 55 = 55 over 2 sales.
    EXPECT_THAT(Printed(), Shows("Salesperson : Pat Seller", "Number of Sales : 2 Total : $55.00"));
    user.Check("cbDetailed", false);
    EXPECT_THAT(Printed(),
                AllOf(Shows("Salesperson : Pat Seller", "Total : $55.00"), Lacks("Acme", "Number of Sales")));

    // Orders were unticked earlier, so finding them ticked shows that this box sets them. It also
    // clears the invoices, and ticking those again clears this box.
    user.Check("cbPastReq");
    EXPECT_TRUE(user.Checked("cbOrders"));
    EXPECT_FALSE(user.Checked("cbInvoices"));
    user.Check("cbInvoices");
    EXPECT_FALSE(user.Checked("cbPastReq"));
}

TEST_F(SalesReports, StaffReceiptsFollowTheAllocatedDocument) {
    AddInvoice(company, acme, {{slate, 2}});
    // The payment equals the invoice with its tax, 2 x 50 x 1.1, so the whole receipt is listed
    // against that invoice and its sales person.
    ReceivePayment(company, acme, 110);
    Run("frStaffPayForOrders");
    ExpectRefusal("Please choose a date range.");
    user.Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024");
    EXPECT_THAT(Printed(),
                Shows("1 Mar 2024 to 31 Mar 2024", "Pat Seller", "Acme", "Invoice $110.00", "Total $110.00"));
}

TEST_F(SalesReports, SamplesAreValuedAtTheItemsCostNow) {
    AddInvoice(company, acme, {{slate, 2.5}}, {{Tran.Sample, true}});
    AddInvoice(company, bell, {{slate, 4}});
    // The cost changes after the invoice is made. Valued at the old cost the line would be 50.00;
    // 2.5 x 40 gives the 100.00 expected.
    company.Find(Stock, {slate}).Update({{Stock.CostPrice, 40.0}});
    Run("frSamples");
    EXPECT_THAT(Printed(), AllOf(Shows("Customer : Acme", "2.50 $40.00 $100.00", "Customer Total : $100.00",
                                       "Report Total : $100.00"),
                                 Lacks("Bell")));
}

TEST_F(SalesReports, PeriodTotalsKeepTheBranchToSalesAndCredits) {
    const int north = AddBranch(company, "North");
    AddInvoice(company, acme, {{slate, 2}});
    AddInvoice(company, acme, {{slate, 2}});
    AddInvoice(company, bell, {{slate, 2}}, {{Tran.BranchId, north}});
    ReceivePayment(company, bell, 110, {{Tran.BranchId, north}});
    Run("frExport");
    ExpectRefusal("Please enter a date from.");
    user.Fill("eFrom", "1/3/2024");
    ExpectRefusal("Please enter a date to.");
    user.Fill("eTo", "31/3/2024").Fill("eBranch", "Head Office");
    // The branch keeps the two head office invoices, 2 x 110, and leaves out the northern one. The
    // receipt of 110.00 was taken in the north and is still counted.
    EXPECT_THAT(Printed(), Shows("01 March 2024 to 31 March 2024", "Gross Sales (including GST) $220.00",
                                 "GST Value $20.00", "Nett Sales (excluding GST) $200.00", "Customer Receipts $110.00",
                                 "Gross Purchases (including GST) $0.00"));
}

TEST_F(SalesReports, ProductivityKeepsQuantitiesToTheHundredth) {
    const int carrara = AddListCode(company, CodeKind::Manufacturer, "Carrara");
    // The shades add up to 14.755, which prints as 14.76.
    AddItem(company,
            {.description = "Marble", .shades = {{"A1", 10.255}, {"B2", 4.5}}, .more = {{Stock.ManCodeId, carrara}}});
    AddInvoice(company, acme, {{slate, 4}, {grout, 2}});
    Run("frProductivity");
    // Figures run in pairs, pieces and then metres: two of grout stand in the first place of a
    // pair, four metres of slate in the second.
    EXPECT_THAT(Printed(), Shows("Period : 1 Mar 2024 to 31 Mar 2024 Year : 1 Jul 2023 to 30 Jun 2024",
                                 "Terra Ceramics 0 4.00 0 0.00 0 4.00 0 0.00 0 96.00",
                                 "Carrara 0 0.00 0 0.00 0 0.00 0 0.00 0 14.76", "Bondex 2 0.00",
                                 "Invoice Count For The Period 1"));
    user.Fill("eTo", "");
    ExpectRefusal("Please enter a date to.");
}

}  // namespace
}  // namespace kovra
