/*
 * Drives the stock enquiry screens as a user would and compares what they show with what was
 * recorded. A test first puts orders, invoices or settings into the company, then opens a screen
 * and reads its grids back as text, the cells of a row joined by bars. Where Enter should open an
 * invoice, a window that records its key is put into the registry before the screen is used.
 */
#include "kovra/stock/enquiries/enquiries.h"

#include "fixture.h"
#include "platform/core/clock.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

class EnquiriesTest : public StockTest {
protected:
    // The base fixture has already added Slate, so a listing narrowed to Terracotta has a second
    // item to leave out. Shade A1 starts with 10 and B2 with 5, and the sums below build on these.
    const int acme = AddCustomer(company, "Acme");
    const int tiles = AddItem(company, {.description = "Terracotta", .shades = {{"A1", 10}, {"B2", 5}}});
};

TEST_F(EnquiriesTest, TheListingSumsTheShadesAndPrintsWhatItShows) {
    AddOrder(company, acme, {{tiles, 3, "A1"}});
    Run("feStock").Screenshot("stock-enquiry");
    EXPECT_EQ(user.Title(), "Stock Enquiry Listing   (Search With Filter)");
    user.Keys("terra").Press(Qt::Key_F5);
    // The shades' 10 and 5 make the 15.00 in the last column; the order holds 3.00 of it, which
    // leaves 12.00.
    EXPECT_EQ(user.Rows("gList"), QStringList{QString::number(tiles) + "|Terracotta|500 x 500|M|12.00|3.00|15.00"});
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Stock Information");
    user.CloseBox();

    // Set up before the click so that the job lands in its list. The filter is still in force,
    // hence no Slate on paper.
    FakePrinters printers;
    user.Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), testing::HasSubstr("Terracotta"));
    EXPECT_THAT(printers.jobs[0].Text(), testing::Not(testing::HasSubstr("Slate")));
}

TEST_F(EnquiriesTest, AMonthOfTheSalesGridsOpensItsInvoices) {
    // The settings must be in place before the window opens: the year 2024 heads gLastYear2 and
    // 2023 heads gLastYear1, so Mar in the former has to give 1 to 31 March 2024.
    company.ChangeSettings(System, {{System.CurrMonth, 10}, {System.CurrYear, 2024}});
    Open(Windows::StockInfo, tiles).Do([&] {
        user.Find<Tabs>("pcMain").setCurrentIndex(1);
        user.Find<Tabs>("pcYears").setCurrentIndex(1);
    });
    EXPECT_EQ(user.Find<Grid>("gLastYear2").Columns().front()->Caption(), "2024");
    EXPECT_EQ(user.Find<Grid>("gLastYear1").Columns().front()->Caption(), "2023");
    user.Focus("gLastYear2").GoToCell("gLastYear2", "Mar").Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Item Usage");
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_EQ(user.Text("eTo"), "31/03/2024");
    EXPECT_TRUE(user.Find<RadioGroup>("rgInclude").Index() == 3 && user.Enabled("gbProduct"));
}

TEST_F(EnquiriesTest, SalesInformationListsTheLastYearsInvoiceLinesAndEnterOpensTheInvoice) {
    const TranKey invoice = AddInvoice(company, acme, {{tiles, 3, "A1"}});
    const TranKey old = AddInvoice(company, acme, {{tiles, 2, "A1"}});
    // Moved back after both invoices were added to the totals, so the units still count 3 + 2 = 5
    // while the list of the last year drops this one. The order of 4 is in neither.
    company.Find(Tran, old).Update({{Tran.FinalisedDate, Date(2023, 3, 14)}});
    AddOrder(company, acme, {{tiles, 4, "A1"}});
    std::vector<TranKey> opened;
    // The factory dereferences the key, so the screen must pass one. It also keeps a reference to
    // the vector, which therefore has to be declared first.
    registry.Add(Windows::Invoice, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(*key);
        return std::make_unique<Window>("fInvoice", "Invoice");
    });
    Open(Windows::StockSalesInfo, tiles).Screenshot("stock-sales-information");
    EXPECT_EQ(user.Text("lStockDescription"), "Terracotta");
    EXPECT_EQ(user.Text("eUnits1"), "5.00") << "both were added to this month's totals when they were made";
    user.Do([this] { user.Find<Tabs>("pcSales").setCurrentIndex(1); }).Screenshot("individual-sales");
    EXPECT_EQ(user.Cells("gTrans", "Transaction #"), QStringList{QString::number(invoice.no)});
    user.Focus("gTrans").Press(Qt::Key_Return);
    EXPECT_THAT(opened, testing::ElementsAre(invoice));
}

TEST_F(EnquiriesTest, TheShadeDetailsListTheItemsShadesWithWhatIsHeldAndOrdered) {
    AddOrder(company, acme, {{tiles, 3, "A1"}});
    Ask(Windows::ShadeDetails, tiles).Screenshot("shade-details");
    EXPECT_EQ(user.Rows("gShade"), QStringList({"A1|7.00|3.00|0.00|||", "B2|5.00|0.00|0.00|||"}));
    user.CloseBox();
}

TEST_F(EnquiriesTest, UsageCountsPiecesAndMetresInTheItemsOwnUnits) {
    // An order of 2 boxes: 8 pieces and 2 m²; an invoice of 3 m² supplied.
    AddOrder(company, acme, {{tiles, 2, "A1", {}, {{TranDetail.Unit, QString("B")}}}});
    AddInvoice(company, acme, {{tiles, 3, "A1"}});
    Open(Windows::ItemUsage, {.stockId = tiles, .accountId = acme}).Screenshot("item-usage");
    EXPECT_EQ(user.Cells("gItemUsage", "Type"), QStringList({"Order", "Invoice"}));
    // Four tiles of 500 x 500 cover a square metre, so the 8 pieces of the order and 3 x 4 = 12 of
    // the invoice make 20. The metres are the invoice's 3 alone.
    EXPECT_EQ(user.Text("ePce"), "20");
    EXPECT_EQ(user.Text("eMet"), "3.00");
    EXPECT_FALSE(user.Enabled("gbProduct"));
}

TEST_F(EnquiriesTest, TheLedgerShowsTheShadesMovementsBetweenTheDates) {
    AddInvoice(company, acme, {{tiles, 4, "A1"}});
    Run("feStockLedger").Fill("eProduct", "Terracotta").Screenshot("stock-ledger");
    EXPECT_EQ(user.Cells("gLedger", "Quantity"), QStringList{"-4.00"}) << "the opening row lies before this month";
    // With the dates cleared the opening row comes back: 10, then 10 - 4 = 6.
    user.Click("sbClear");
    EXPECT_EQ(user.Cells("gLedger", "Balance"), QStringList({"10.00", "6.00"}));
}

TEST_F(EnquiriesTest, EnterOnASalesRowOfTheLedgerOpensItsInvoice) {
    const TranKey invoice = AddInvoice(company, acme, {{tiles, 4, "A1"}});
    std::vector<TranKey> opened;
    registry.Add(Windows::Invoice, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(*key);
        return std::make_unique<Window>("fInvoice", "Invoice");
    });
    Run("feStockLedger").Fill("eProduct", "Terracotta");
    // The default dates leave the sale as the one row, so Enter falls on it without a move.
    user.Focus("gLedger").Press(Qt::Key_Return);
    EXPECT_THAT(opened, testing::ElementsAre(invoice));
}

TEST_F(EnquiriesTest, OnHoldAmalgamatesTheLinesOfAnOrder) {
    const TranKey order = AddOrder(company, acme, {{tiles, 3, "A1"}, {tiles, 4, "B2"}});
    Open(Windows::OnHoldDetails, tiles).Screenshot("on-hold");
    // Lines are amalgamated at first, so 3 of A1 and 4 of B2 show as one row of 7; unticked, the
    // order number comes twice.
    EXPECT_EQ(user.Cells("gList", "Quantity"), QStringList{"7.00"});
    EXPECT_EQ(user.Cells("gList", "Def Quantity"), QStringList{"7.00 m²"});
    user.Check("cbAmalgamate", false);
    EXPECT_EQ(user.Cells("gList", "Order No"), QStringList({QString::number(order.no), QString::number(order.no)}));
    user.CloseBox();

    // No shade is given for the 20, and the row still names A1.
    const TranKey purchase = AddPurchaseOrder(company, AddSupplier(company, "Kiln Works"), {{tiles, 20}});
    Open(Windows::OnOrderDetails, tiles).Screenshot("on-order");
    EXPECT_EQ(user.Rows("gList"),
              QStringList{QString::number(purchase.no) + "|A1|Kiln Works|15/03/2024|15/03/2024|M|20.00|"});
}

TEST_F(EnquiriesTest, OnHoldListsOneLocationAndAllAgainOnceDeleteEmptiesTheBox) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    const TranKey first = AddOrder(company, acme, {{tiles, 3, "A1", {}, {{TranDetail.WHLocationId, basics.location}}}});
    const TranKey second =
        AddOrder(company, acme, {{tiles, 4, "B2", {}, {{TranDetail.WHLocationId, basics.otherLocation}}}});
    Open(Windows::OnHoldDetails, tiles).Fill("eWHLocation", "A2");
    EXPECT_EQ(user.Cells("gList", "Order No"), QStringList{QString::number(second.no)});
    // Emptying the box is not enough: the list has to be read again without the location.
    user.Focus("eWHLocation").Press(Qt::Key_Delete);
    EXPECT_EQ(user.Text("eWHLocation"), "");
    EXPECT_EQ(user.Cells("gList", "Order No"), QStringList({QString::number(first.no), QString::number(second.no)}));
}

}  // namespace
}  // namespace kovra
