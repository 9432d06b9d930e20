/*
 * Runs one table of filter cases over several sales reports and checks that each box narrows the
 * rows by its own column. The fixture makes four invoices whose finalising dates straddle both
 * ends of March and which differ in customer, item, branch and salesperson. Each case opens a
 * window, sets boxes and names texts that must and must not be printed, mostly totals that only
 * the right rows can add up to.
 */
#include "kovra/schema/tables.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Four sample invoices, all made on 15 March 2024 and finalised either side of March: Acme's slate on 29 February
// (2 m2) and 1 March (1 m2), Bell's grout on 31 March (3 pieces, at North, by Sam Other) and Bell's slate on 1 April
// (4 m2). Slate sells at 50.00 and costs 20.00, grout 10.00 and 4.00, with 10 per cent tax. Bell pays cash.
class ReportFilters : public ReportTest {
protected:
    ReportFilters() {
        Invoice(acme, {{slate, 2}}, Date(2024, 2, 29));
        Invoice(acme, {{slate, 1}}, Date(2024, 3, 1));
        Invoice(bell, {{grout, 3}}, Date(2024, 3, 31), {{Tran.BranchId, north}, {Tran.StaffId, sam}});
        Invoice(bell, {{slate, 4}}, Date(2024, 4, 1));
    }

    void Invoice(int customer, const NewLines& lines, Date finalised, const Changes& more = {}) {
        // AddInvoice finalises on the day of the test, so the date is written over afterwards.
        // Sample and LoyaltyId are set on all four invoices, so that frSamples and frLoyalty have
        // rows to choose from.
        const TranKey invoice = AddInvoice(company, customer, lines, more);
        company.Find(Tran, invoice)
            .Update({{Tran.FinalisedDate, finalised}, {Tran.Sample, true}, {Tran.LoyaltyId, gold}});
    }

    const int slate = AddItem(company, {.description = "Slate"});
    // Members are set in the order they stand, so a code must come before the record that refers
    // to it: bondex before grout, builders before bell, north before sam.
    const int bondex = AddListCode(company, CodeKind::Manufacturer, "Bondex");
    const int grout = AddItem(company, {.description = "Grout",
                                        .cost = 4,
                                        .retail = 10,
                                        .unit = QtyUnit::Pieces,
                                        .more = {{Stock.ManCodeId, bondex}}});
    const int builders = AddListCode(company, CodeKind::CustomerGroup, "Project Builder");
    const int acme = AddCustomer(company, "Acme");
    const int bell = AddCustomer(company, "Bell", {{Debtors.DebtorCodeId, builders}, {Debtors.AccountType, "C"}});
    const int north = AddBranch(company, "North");
    const int sam = AddListCode(company, CodeKind::Staff, "Sam Other", {{Codes.BayId, north}});
    const int gold = AddListCode(company, CodeKind::Loyalty, "Gold Club");
};

// Each report's boxes, over March: the first and last days count, the days either side do not.
TEST_F(ReportFilters, EachBoxRestrictsTheRowsToItsOwnColumn) {
    struct Case {
        const char* window;
        // Lambdas that return the robot fit here too, since the returned value is simply dropped.
        std::function<void(Robot&)> choose;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // The return type is spelled out because a plain lambda would return the robot by value; the
    // reference lets a case chain further boxes on the same robot. Later lambdas capture march by
    // reference, which holds because it outlives the table.
    const auto march = [](Robot& user) -> Robot& { return user.Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024"); };
    // Samples are totalled at cost without tax: over March 1 x 20.00 + 3 x 4.00 = $32.00, and all
    // 7 metres of slate come to $140.00. The top sales reports include tax: 50.00 and 30.00 become
    // $55.00 and $33.00, together $88.00. Cases without march leave the dates as the window opens
    // with them, and Acme's margin then covers both invoices, 3 x 50.00 = $150.00.
    const std::vector<Case> cases = {
        {"frSamples", march, {"01/03/2024", "31/03/2024", "Report Total : $32.00"}, {"29/02/2024", "01/04/2024"}},
        {"frSamples", [&](Robot& user) { march(user).Fill("eDebtorId", "Bell"); }, {"Report Total : $12.00"}, {"Acme"}},
        {"frSamples", [](Robot& user) { user.Fill("eManCode", "Bondex"); }, {"Report Total : $12.00"}, {"Slate"}},
        {"frSamples", [](Robot& user) { user.Fill("eProduct", "Slate"); }, {"Report Total : $140.00"}, {"Grout"}},

        // Invoices by the day of finalising.
        {"frDTopSales", march, {"Acme", "Bell", "Totals $88.00"}, {}},
        {"frDTopSales", [&](Robot& user) { march(user).Fill("eBranch", "North"); }, {"Totals $33.00"}, {"Acme"}},
        {"frDTopSales", [&](Robot& user) { march(user).Choose("eAcctType", "Cash"); }, {"Totals $33.00"}, {"Acme"}},
        {"frDTopSales",
         [&](Robot& user) { march(user).Fill("eCustCode", "Project Builder"); },
         {"Totals $33.00"},
         {"Acme"}},
        {"frSTopSales", march, {"Slate", "1.00 $55.00", "Grout", "3.00 $33.00"}, {}},
        {"frSTopSales", [&](Robot& user) { march(user).Fill("eDebtorId", "Acme"); }, {"1.00 $55.00"}, {"Grout"}},
        {"frSTopSales", [&](Robot& user) { march(user).Fill("eBranch", "North"); }, {"3.00 $33.00"}, {"Slate"}},
        {"frSTopSales", [&](Robot& user) { march(user).Fill("eManCode", "Bondex"); }, {"3.00 $33.00"}, {"Slate"}},
        {"frSTopSales", [&](Robot& user) { march(user).Choose("eAcctType", "Cash"); }, {"3.00 $33.00"}, {"Slate"}},
        {"frSTopSales",
         [&](Robot& user) { march(user).Fill("eCustCode", "Project Builder"); },
         {"3.00 $33.00"},
         {"Slate"}},

        // Sales 50.00 and 30.00, costs 20.00 and 12.00.
        {"frGrossMargin", march, {"Totals $80.00 $32.00"}, {}},
        {"frGrossMargin", [](Robot& user) { user.Fill("eBranch", "North"); }, {"Totals $30.00 $12.00"}, {"Acme"}},
        {"frGrossMargin", [](Robot& user) { user.Fill("eStaff", "Sam Other"); }, {"Totals $30.00 $12.00"}, {"Acme"}},
        {"frGrossMargin", [](Robot& user) { user.Fill("eDebtorId", "Acme"); }, {"Totals $150.00 $60.00"}, {"Bell"}},

        {"frStaffSales",
         [&](Robot& user) { march(user).Check("cbOrders", false).Check("cbEstimates", false); },
         {"Salesperson : Pat Seller", "Salesperson : Sam Other", "Number of Sales : 1 Total : $55.00",
          "Number of Sales : 1 Total : $33.00"},
         {"Number of Sales : 2"}},
        {"frStaffSales", [](Robot& user) { user.Fill("eStaff", "Sam Other"); }, {"Bell"}, {"Pat Seller"}},
        {"frStaffSales", [](Robot& user) { user.Fill("eDebtorId", "Acme"); }, {"Pat Seller"}, {"Sam Other"}},
        {"frStaffSales", [](Robot& user) { user.Choose("eAcctType", "Cash"); }, {"Bell"}, {"Acme"}},

        // Dated by the documents, all on 15 March.
        {"frLoyalty", [](Robot& user) { user.Fill("eBranch", "North"); }, {"Bell"}, {"Acme"}},
    };
    for (const Case& each : cases) {
        // Several cases share a window, so the trace narrows a failure down to the report, and the
        // texts in the failure tell which case it was.
        SCOPED_TRACE(each.window);
        Run(each.window);
        each.choose(user);
        ExpectPrinted(each.shown, each.hidden);
        // Closing the window here lets the next case start from a newly opened one, without the
        // boxes filled in for this case.
        user.Click("bClose");
    }
}

}  // namespace
}  // namespace kovra
