/*
 * Covers what the report windows have in common: printing, preview and design by key, saved
 * designs, date presets, filters, and settings remembered between openings. Most tests open a
 * built-in report; two register a report declared in SalesList, which shows how a definition joins
 * filters, query, variables and design. Since remembered settings are at stake, several tests
 * close a window and open it again before they look.
 */
#include "kovra/reports/declarations.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

class ReportFrame : public ReportTest {
protected:
    const int slate = AddItem(company, {.description = "Slate"});
};

TEST_F(ReportFrame, KeysPrintPreviewAndDesignAndThePrinterIsRemembered) {
    printers.chosenInDialog = "Warehouse";
    Run("frStockValue").Focus("eManCode").Press(Qt::Key_F5);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_TRUE(printers.jobs[0].dialogShown);
    // F6 opens the preview at its first page, and F7 opens the designer, recognised by its save
    // button.
    EXPECT_EQ(user.Press(Qt::Key_F6).Text("ePage"), "1");
    EXPECT_TRUE(user.CloseBox().Press(Qt::Key_F7).Visible("bSave"));
    user.CloseBox().Check("cbDetailed", false).Click("Close");

    // The report by warehouse shares the name and the remembered filters.
    printers.chosenInDialog.clear();
    EXPECT_FALSE(Run("frStockValueWH").Checked("cbDetailed"));
    Printed();
    // No printer is set for the dialog by now, so this name comes from the choice made when the
    // other report was printed.
    EXPECT_EQ(printers.jobs[0].printer, "Warehouse");
}

TEST_F(ReportFrame, ASavedDesignIsOfferedWhenTheWindowNextOpens) {
    Run("frStock").Click("bDesign").Command("Text").Type("text", "Spring prices").Click("bSave");
    user.Keys("Spring").Click("bSave").CloseBox().Click("Close");

    // Once a design has been saved, opening the window asks which one to use: the original leaves
    // the added text out, and the saved one prints it.
    Run("frStock").Click("Original");
    EXPECT_THAT(Printed(), Lacks("Spring prices"));
    user.Click("Close");
    Run("frStock").Click("bOpen");
    EXPECT_THAT(Printed(), Shows("Spring prices", "Slate"));
}

TEST_F(ReportFrame, PresetsFillTheDates) {
    // The cases sit on the edges of their ranges: a week runs from Sunday to Saturday, so 16 and
    // 17 March fall in different weeks, February 2024 has 29 days, and the financial year changes
    // between 30 June and 1 July.
    const struct {
        Date today;
        const char* preset;
        const char* range;
    } cases[] = {
        {{2024, 3, 15}, "Today", "15 Mar 2024 to 15 Mar 2024"},
        {{2024, 3, 16}, "This Week", "10 Mar 2024 to 16 Mar 2024"},
        {{2024, 3, 17}, "This Week", "17 Mar 2024 to 23 Mar 2024"},
        {{2024, 2, 10}, "This Month", "1 Feb 2024 to 29 Feb 2024"},
        {{2024, 6, 30}, "This Financial Year", "1 Jul 2023 to 30 Jun 2024"},
        {{2024, 7, 1}, "This Financial Year", "1 Jul 2024 to 30 Jun 2025"},
    };
    Run("frStockNew");
    EXPECT_THAT(Printed(), Shows("No Date Range", "Slate"));
    for (const auto& [today, preset, range] : cases) {
        clock.Set(today);
        user.Command(preset);
        EXPECT_THAT(Printed(), Shows(range));
    }
    // The last range starts on 1 July 2024, after the item was created in March.
    EXPECT_THAT(Printed(), Lacks("Slate"));
}

// The example of docs/reports.md.
ReportDefinition SalesList(Filters::DateRange::Need need) {
    using namespace report;
    using Filters::Tick;
    // The filters make the window's fields and also the conditions that data.Where() puts into the
    // query. The variables carry field values into the design under their own names, with an
    // optional date format.
    return {
        .window = "frSales",
        .caption = "Sales List",
        .filters = {Filters::DateRange{"TranDate", need}, Filters::Remembered(Filters::Branch("BranchId")),
                    Filters::Include({Tick("cbOrders", "Orders").When(Equals("TranType", TranKind::Order)),
                                      Tick("cbInvoices", "Invoices").When(Equals("TranType", TranKind::Invoice))})},
        .rows = [](ReportData& data) { data.Query("Sales", "SELECT * FROM Tran", data.Where(), "ORDER BY TranNo"); },
        .variables = {{"eFDate", "eFrom"}, {"ToDate", "eTo", "d mmm yyyy"}, {"vBranch", "eBranch"}},
        .design =
            [] {
                return ListDesign(
                    {.title = "Sales Of [vBranch]",
                     .subtitle = "[eFDate]  to  [ToDate]",
                     .dataset = "Sales",
                     .columns = {TextColumn("Type", "TranType"), MoneyColumn("Total", "TranTotal").Summed()}});
            },
    };
}

TEST_F(ReportFrame, FiltersCheckThemselvesAndRestrictTheRows) {
    const int acme = AddCustomer(company, "Acme");
    AddOrder(company, acme, {{slate, 1}});
    AddInvoice(company, acme, {{slate, 2}});
    ReceivePayment(company, acme, 30);
    AddReports(registry, {SalesList(Filters::DateRange::Need::Each)});

    Run("frSales");
    ExpectRefusal("Please enter a date from.");
    // A refusal leaves the focus on the field that is missing, so the keys go straight into it.
    user.Keys("15/3/2024");
    ExpectRefusal("Please enter a date to.");
    user.Keys("15/3/2024");
    ExpectRefusal("Please choose what to include.");
    user.Check("cbInvoices").Fill("eBranch", "Head");
    // The invoice of 2 x 55 = 110 is counted alone; ticking orders adds 55 and gives 165. The
    // payment of 30 matches neither tick and stays out.
    EXPECT_THAT(Printed(), Shows("Sales Of Head Office", "15/03/2024 to 15 Mar 2024", "Report Total $110.00"));
    user.Check("cbOrders");
    EXPECT_THAT(Printed(), Shows("Report Total $165.00"));
    user.Fill("eFrom", "16/3/2024");
    EXPECT_THAT(Printed(), Lacks("LIN"));

    user.Click("Close");
    // The branch was declared as remembered and comes back, completed from "Head"; the ticks were
    // not and start empty.
    EXPECT_EQ(Run("frSales").Text("eBranch"), "Head Office");
    EXPECT_FALSE(user.Checked("cbOrders"));
    EXPECT_TRUE(user.Focus("eBranch").Press(Qt::Key_F3).Find<LookupBox>("eBranch").ListIsOpen());
}

TEST_F(ReportFrame, BothDatesCanBeAskedForAtOnce) {
    AddReports(registry, {SalesList(Filters::DateRange::Need::Both)});
    Run("frSales").Fill("eFrom", "1/3/2024");
    ExpectRefusal("Please enter from and to dates.");
    // The two dates are checked as a pair, so the focus goes to the first one although it is the
    // second that is empty.
    EXPECT_EQ(user.Focused(), "eFrom");
}

TEST_F(ReportFrame, CodeListsShowTheirOwnKindAndInactiveCodesOnRequest) {
    AddListCode(company, CodeKind::Manufacturer, "Closed Kilns", {{Codes.Active, false}});
    Run("frManCodes");
    // GST is a code of another kind, and Closed Kilns is inactive, so neither is listed.
    EXPECT_THAT(Printed(), AllOf(Shows("Terra Ceramics"), Lacks("Closed Kilns", "GST")));
    user.Check("cbInActive");
    EXPECT_THAT(Printed(), Shows("Closed Kilns\nTerra Ceramics"));
    Run("frTaxCodes");
    EXPECT_THAT(Printed(), Shows("GST 10.00 %"));
}

}  // namespace
}  // namespace kovra
