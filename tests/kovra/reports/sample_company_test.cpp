/*
 * Runs the registered reports on a generated company and holds their totals against its ledgers,
 * shades and locations. OpenReport starts a window and fills in what that report needs before it
 * can print; the tests then print, read the text and close the window before opening another.
 * Expected sums are rounded item by item, at the same places as on the paper, since rounding only
 * the final sum could differ by cents.
 */
#include "devtools/sample/sample_company.h"

#include "kovra/procs/setup/installation.h"
#include "kovra/procs/stock/shades.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// The reports of a small company that has traded for a year.
class SampleReports : public ReportTest {
protected:
    // The changes to the items come after the logon and before any window opens, so every report
    // of a test sees the same stock.
    SampleReports() {
        sample.User().Logon("Manager", "");
        // So that no list is empty.
        for (const int stockId : {1, 2, 5})
            sample.Find(Stock, {stockId}).Update({{Stock.OnSale, true}, {Stock.SalePrice, 29.95}});
        // These items are different from the ones on sale above, so no item is put in both states.
        for (const int stockId : {3, 6, 8})
            sample.Find(Stock, {stockId}).Update({{Stock.DateDiscontinued, Today()}});
    }
    // Closes the windows while sample and sampleOffice still exist; the members are destroyed only
    // after this body has run.
    ~SampleReports() override {
        user.Do([this] { host.CloseAll(); });
    }

    // Initialises sample, and so depends on folder being built before it.
    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 48, .items = 24, .customers = 8});
    }

    // With what the report cannot run without.
    void OpenReport(const QString& name) {
        // The detailed loyalty report refuses to print until a country is chosen, so there must be
        // one to choose. The check for an existing one keeps a second call from adding it again.
        if (name == "frLoyaltyDetailed" && !sample.Exists(Codes.iTypeDesc, {CodeKind::Country}))
            AddListCode(sample, CodeKind::Country, "Italy");
        user.Do([=, this] { sampleOffice.Run(name); });
        // A report without a branch here prints with the settings it opens with. Dates are chosen
        // to span the year of trading, and the stock labels wait for the grid to fill before
        // moving on, as its rows may not be there when the window opens.
        if (name == "frBanking")
            user.Fill("eFrom", "1/1/2023").Fill("eFromTime", "0:00").Fill("eTo", "31/3/2024").Fill("eToTime", "23:59");
        else if (name == "frDebFinHistory")
            user.Choose("eMonth", "February").Fill("eYear", "2024");
        else if (name == "frStockDevalue")
            user.Fill("eAmt", "25").Check("cbShades");
        else if (IsOneOf(name, {"frStockChoice", "frLoyaltyDetailed", "frDebHold"}))
            user.Click("bAll");
        else if (IsOneOf(name, {"frDTopSales", "frSTopSales", "frStaffPayForOrders", "frExport"}))
            user.Fill("eFrom", "1/4/2023").Fill("eTo", "31/3/2024");
        else if (name == "frDebLabels")
            user.Click("bNext").Click("bAll").Click("bNext");
        else if (name == "frPurchByUnit")
            user.Click("bAll")
                .Choose("rgReportOn", "Finalised Purchase Orders")
                .Fill("eFrom", "1/1/2023")
                .Fill("eTo", "31/3/2024");
        else if (name == "frStockLabels")
            user.WaitUntil([this] { return !user.Cells("gStock", "Product").isEmpty(); })
                .Click("bNext")
                .Click("bAll")
                .Click("bAdd")
                .Click("bNext");
    }

    // The expected total must be above zero, or an empty report could agree with an empty ledger.
    // Only the last Report Total counts, and the space and dollar sign before the figure keep
    // 234.00 from matching the end of 1,234.00 or a negative amount.
    void ExpectTotal(const QString& name, double total) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_GT(total, 0);
        OpenReport(name);
        const QString text = QString::fromStdString(Printed());
        const QString lastTotals = text.mid(text.lastIndexOf("Report Total")).section('\n', 0, 0);
        EXPECT_THAT(lastTotals.toStdString(), testing::EndsWith(" $" + FormatFloat("#,##0.00", total).toStdString()));
        user.Click("bClose");
    }

    // Declared in the order they depend on one another: the company lives in the folder and the
    // office works on the company.
    const TempFolder folder;
    Company sample{MakeSample(), prompts};
    Office sampleOffice{sample, host, registry};
};

// Preparing a report resolves every name in its design.
TEST_F(SampleReports, EveryReportPrintsAndOpensInTheDesigner) {
    // Taking the names from the registry brings a newly registered report into this test by
    // itself; it needs a branch in OpenReport only if it cannot print as it opens.
    for (const QString& name : registry.Names()) {
        SCOPED_TRACE(name.toStdString());
        OpenReport(name);
        // The caption is kept now because the designer is recognised below by a front window with
        // another title.
        const QString caption = user.Screenshot(name).Title();
        const std::string printed = Printed();
        // A square bracket on the paper would be a field of the design left unresolved.
        EXPECT_THAT(printed, Lacks("[", "undefined", "NaN"));
        if (!name.endsWith("Labels"))  // a sheet of labels has no footer
            EXPECT_THAT(printed, Shows("Page 1 of "));
        else
            EXPECT_NE(printed, "");
        EXPECT_NE(user.Click("bDesign").Title(), caption);
        EXPECT_NE(user.Click("bPreview").Text("ePage"), "");
        // Closes from front to back: two windows by their close box, then the report by its
        // button, ready for the next name.
        user.CloseBox().CloseBox().Click("bClose");
    }
}

// The backup program shows the listed name, the main window the open company's: they are one.
TEST_F(SampleReports, IsListedByTheNameThatTheProgramCallsIt) {
    const std::vector<ListedCompany> listed = Installation(sample.Folder()).Companies();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, sample.Name());
}

TEST_F(SampleReports, TotalsAgreeWithTheLedgers) {
    double owed = 0;
    double owedInFebruary = 0;
    double received = 0;
    for (const Records& entry : sample.All(DebtorLedger)) {
        const QString type = entry.Get(DebtorLedger.Type);
        // A month's opening entry counts as zero, as it would add amounts that the other entries
        // already hold.
        const double amount = type == "Month Opening" ? 0 : entry.Get(DebtorLedger.Amount);
        owed += amount;
        // OpenReport sets the history report to February 2024, so this sum stops before the first
        // of March.
        owedInFebruary += entry.Get(DebtorLedger.LDate) < Date(2024, 3, 1) ? amount : 0;
        // Payments lower what is owed and are stored as negative amounts, so subtracting one of
        // -110 adds 110 received.
        received -= type == "Payment" ? amount : 0;
    }
    ExpectTotal("frDebFin", owed);
    ExpectTotal("frDebFinHistory", owedInFebruary);
    ExpectTotal("frBanking", received);

    double value = 0;
    double valueOnHand = 0;
    for (const Records& item : sample.All(Stock)) {
        const ShadeQty shades = ShadeQuantities(sample, item.Get(Stock.StockId));
        // The quantity is rounded first, less than nothing counts as nothing, and the product is
        // rounded again. At a cost of 10.00, 1.234 is worth 12.30 and -3 is worth 0.00.
        const auto worth = [&](double qty) { return Round2(std::max(Round2(qty), 0.0) * item.Get(Stock.CostPrice)); };
        value += worth(shades.inStock);
        valueOnHand += worth(shades.inStock + shades.onHold);
    }
    ExpectTotal("frStockValue", value);

    // The stock ledger and the locations count what is on hold too.
    ExpectTotal("frStockValueDate", valueOnHand);
    ExpectTotal("frStockValueWH", valueOnHand);
}

// The last line that begins so.
std::string LastLine(const std::string& text, const QString& start) {
    // The text is found wherever it stands in a line, so start should be words that do not turn up
    // further along a later line.
    const QString all = QString::fromStdString(text);
    return all.mid(all.lastIndexOf(start)).section('\n', 0, 0).toStdString();
}

std::string Figure(double value) {
    return FormatFloat("#,##0.00", value).toStdString();
}

TEST_F(SampleReports, CountsAgreeWithTheShadesAndTheLocations) {
    struct Counted {
        double free = 0;
        double held = 0;
        double total = 0;
    };
    Counted metres;
    Counted pieces;
    double located = 0;
    for (const Records& item : sample.All(Stock)) {
        const ShadeQty shades = ShadeQuantities(sample, item.Get(Stock.StockId));
        // Items sold by the piece are rounded to whole numbers, the others to the hundredth. Each
        // total is rounded from the unrounded sum, so 1.004 free and 1.004 held show as 1.00 and
        // 1.00 but total 2.01.
        if (item.Get(Stock.Unit) == QtyUnit::Pieces) {
            pieces.free += fltToInt(shades.inStock);
            pieces.held += fltToInt(shades.onHold);
            pieces.total += fltToInt(shades.inStock + shades.onHold);
        } else {
            metres.free += Round2(shades.inStock);
            metres.held += Round2(shades.onHold);
            metres.total += Round2(shades.inStock + shades.onHold);
        }
        // The locations are added for all items alike, pieces and metres together, to match the
        // single figure of the warehouse count.
        for (const Records& place : sample.Range(ShadesLoc, {item.Get(Stock.StockId)}))
            located += place.Get(ShadesLoc.InStock);
    }
    EXPECT_GT(located, 0);
    // Every item, of whatever kind.
    const auto everyItem = [this] {
        for (const char* box : {"cbCurrent", "cbDisc", "cbHidden", "cbUnavailable"})
            user.Check(box);
    };
    OpenReport("frStockCount");
    everyItem();
    // The totals line gives free, held and total for pieces first, then the same three for metres.
    EXPECT_EQ(LastLine(Printed(), "Stock Count Totals"),
              "Stock Count Totals " + FormatFloat("#,##0", pieces.free).toStdString() + ' ' +
                  FormatFloat("#,##0", pieces.held).toStdString() + ' ' +
                  FormatFloat("#,##0", pieces.total).toStdString() + ' ' + Figure(metres.free) + ' ' +
                  Figure(metres.held) + ' ' + Figure(metres.total));
    user.Click("Close");

    OpenReport("frShadeCountWH");
    everyItem();
    // Each warehouse is chosen, because located takes in the places of all of them.
    for (const QString& warehouse : user.Items("lbWarehouse"))
        user.Choose("lbWarehouse", warehouse);
    EXPECT_EQ(LastLine(Printed(), "Stock Count Totals"), "Stock Count Totals " + Figure(located));
    user.Click("Close");

    // Printed before any refresh, the location report has every location.
    OpenReport("frStockLocation");
    const QString text = QString::fromStdString(Printed());
    double bays = 0;
    for (qsizetype at = text.indexOf("Total : "); at >= 0; at = text.indexOf("Total : ", at + 1))
        bays += text.mid(at + 8).section('\n', 0, 0).remove(',').toDouble();
    EXPECT_NEAR(bays, located, 0.005);
    user.Click("Close");
}

// What the hold and order report finds on the open orders and purchase orders is what the shades have reserved and
// expect.
TEST_F(SampleReports, HoldsAndOrdersAgreeWithTheShades) {
    OpenReport("frHoldOrder");
    // Both boxes are ticked before the single printing that all the items below are looked up in.
    user.Check("cbComplete").Check("cbDisc");
    const std::string text = Printed();
    int held = 0;
    for (const Records& item : sample.All(Stock)) {
        const ShadeQty shades = ShadeQuantities(sample, item.Get(Stock.StockId));
        // An item with nothing reserved and nothing expected is skipped, as the report need not
        // list it.
        if (shades.onHold == 0 && shades.onOrder == 0)
            continue;
        SCOPED_TRACE(item.Get(Stock.Description).toStdString());
        ++held;
        // The figures must follow one another in this order: free, held, the two together, and on
        // order. Matching them as one run keeps a figure from another column from passing.
        EXPECT_THAT(text, Shows(item.Get(Stock.Unit).toStdString() + ' ' + Figure(shades.inStock) + ' ' +
                                Figure(shades.onHold) + ' ' + Figure(shades.inStock + shades.onHold) + ' ' +
                                Figure(shades.onOrder)));
    }
    // Makes sure that at least one item was compared and the loop did not skip them all.
    EXPECT_GT(held, 0);
}

}  // namespace
}  // namespace kovra
