/*
 * Builds three problem costings, one open, one finalised and one deleted, and checks which of them
 * the report lists, how it totals them and how it splits over pages. The fixture's constructor
 * stores the costings through AddProblem, and each test then opens the window, sets its filters
 * and searches the printed text. The expected numbers depend on the order of creation and on the
 * price of 50.00 a unit.
 */
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/prices.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Acme's open costing 1 has three lines under two problems and no client; Brown's costing 2, of 1 March, made at
// the Westside branch, was finalised on 14 March; Acme's costing 3 was deleted. Brown pays cash.
class ProblemCostingReport : public ReportTest {
protected:
    // The members declared further down are already set when this body runs, so their ids can be
    // used here. The costings take their numbers from a counter, so the order of these calls is
    // what makes them 1, 2 and 3.
    ProblemCostingReport() {
        AddProblem(acme, Date(2024, 3, 10), {{2, cracked}, {1, wrongShade}, {3, cracked}});
        const TranKey brownsOwn = AddProblem(brown, Date(2024, 3, 1), {{4, wrongShade}},
                                             {{Tran.ClientId, client}, {Tran.BranchId, westside}});
        ChangeDocumentKind(company, brownsOwn, TranKind::FinalProblemCosting,
                           {{Tran.FinalisedDate, Date(2024, 3, 14)}});
        // Its quantity of 9 would raise the report total from 10.00 to 19.00 if deleted costings
        // were counted.
        const TranKey deleted = AddProblem(acme, Date(2024, 3, 10), {{9, cracked}});
        ChangeDocumentKind(company, deleted, TranKind::DeletedProblemCosting);
    }

    TranKey AddProblem(int customer, Date date, const std::vector<std::pair<double, int>>& lines,
                       const Changes& header = {}) {
        // The caller's header fields come last and win over the defaults, which is how Brown's
        // costing gets Westside in place of the usual branch.
        const TranKey problem = NewDocument(
            company, TranKind::ProblemCosting, SysNexts.NextProbCostingNo,
            Changes{{Tran.DebCredId, customer}, {Tran.BranchId, basics.branch}, {Tran.TranDate, date}} + header);
        // The item's own fields, such as its price, come from ItemForCustomer and the rest is laid
        // over them. The problem code of a line is kept in LocCodeId.
        for (const auto& [qty, code] : lines)
            AddLine(company, problem,
                    ItemForCustomer(company, slate, customer) +
                        Changes{{TranDetail.Shade, "A1"}, {TranDetail.Qty, qty}, {TranDetail.LocCodeId, code}});
        return problem;
    }

    const int slate = AddItem(company, {.description = "Slate"});
    const int acme = AddCustomer(company, "Acme");
    const int brown = AddCustomer(company, "Brown", {{Debtors.AccountType, "C"}});
    const int westside = AddBranch(company, "Westside");
    const int client = AddClient(company, "Jo", "Bloggs");
    const int cracked = AddListCode(company, CodeKind::Problem, "Cracked tile");
    const int wrongShade = AddListCode(company, CodeKind::Problem, "Wrong shade");
};

// Acme's lines of 2, 1 and 3 make 6.00 and $300.00 at 50.00 each; Brown's 4 bring the report to
// 10.00 and $500.00. With one costing, a customer's total equals that costing's.
TEST_F(ProblemCostingReport, ListsEachCostingsLinesWithTotalsByCostingAndCustomer) {
    Run("frProbCosting").Screenshot("problem-costing-report");
    const std::string printed = Printed();
    EXPECT_THAT(printed, Shows("Customer Problem Costings Report", "All Dates - All Problem Codes", "Customer : Acme",
                               "Problem No : 1 Branch : Head Office Status : Open Problem",
                               "Slate Cracked tile $50.00 2.00 $100.00", "Slate Wrong shade $50.00 1.00 $50.00",
                               "Totals 6.00 $300.00", "Customer Totals 6.00 $300.00", "Customer : Brown",
                               "Status : Finalised Problem", "Report Totals 10.00 $500.00", "Page 1 of 1"));
    EXPECT_THAT(printed, Lacks("Problem No : 3"));
}

// Which costings each choice of the filters lists.
TEST_F(ProblemCostingReport, TheFiltersChooseTheCostingsAndTheirLines) {
    struct Case {
        const char* name;
        std::function<void(Robot&)> choose;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // A problem filter works on lines, not on whole costings: Cracked keeps the 2 and the 3 of
    // costing 1, so 5.00 and $250.00, and costing 2 goes because its only line has the other code.
    // Excluding without naming a customer leaves everything in.
    const std::vector<Case> cases = {
        // With open costings included, a finalised one is dated by its problem.
        {"by problem date",
         [](Robot& user) { user.Fill("eFrom", "5/3/2024"); },
         {"Problem No : 1"},
         {"Problem No : 2"}},
        {"by finalising date",
         [](Robot& user) { user.Check("cbOpenProb", false).Fill("eFrom", "5/3/2024"); },
         {"Problem No : 2", "From 05/03/2024 - All Problem Codes"},
         {"Problem No : 1"}},
        {"to a date",
         [](Robot& user) { user.Fill("eTo", "5/3/2024"); },
         {"To 05/03/2024", "Problem No : 2"},
         {"Problem No : 1"}},
        {"one problem",
         [](Robot& user) { user.Fill("eProblem", "Cracked"); },
         {"All Dates - Cracked tile", "Totals 5.00 $250.00", "Report Totals 5.00 $250.00"},
         {"Wrong shade", "Problem No : 2"}},
        {"one customer", [](Robot& user) { user.Fill("eDebtorId", "Brown"); }, {"Problem No : 2"}, {"Problem No : 1"}},
        {"all but one customer",
         [](Robot& user) { user.Fill("eDebtorId", "Brown").Check("cbExclude"); },
         {"Problem No : 1"},
         {"Problem No : 2"}},
        {"one branch",
         [](Robot& user) { user.Fill("eBranch", "Westside"); },
         {"Problem No : 2 Branch : Westside"},
         {"Problem No : 1"}},
        {"cash customers", [](Robot& user) { user.Choose("eAcctType", "Cash"); }, {"Customer : Brown"}, {"Acme"}},
        {"account customers", [](Robot& user) { user.Choose("eAcctType", "Account"); }, {"Acme"}, {"Brown"}},
        {"exclude without a customer",
         [](Robot& user) { user.Check("cbExclude"); },
         {"Problem No : 1", "Problem No : 2"},
         {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The window remembers these two boxes from one opening to the next, and one case unticks
        // cbOpenProb, so both are ticked anew to keep the cases independent.
        Run("frProbCosting").Check("cbOpenProb").Check("cbFinProb");
        each.choose(user);
        ExpectPrinted(each.shown, each.hidden);
        user.Click("bClose");
    }
}

TEST_F(ProblemCostingReport, SomethingMustBeIncludedAndTheChoiceIsRemembered) {
    Run("frProbCosting").Check("cbOpenProb", false).Check("cbFinProb", false);
    ExpectRefusal("Please choose what to include.");
    // Nothing is printed between this change and the next opening, so the choice is kept by
    // closing alone.
    user.Check("cbFinProb").Click("bClose");
    Run("frProbCosting");
    EXPECT_FALSE(user.Checked("cbOpenProb"));
    EXPECT_TRUE(user.Checked("cbFinProb"));
}

TEST_F(ProblemCostingReport, ManyLinesRunOverSeveralPages) {
    // Seventy lines of 1 add to the 10 already there: 80.00 and $4,000.00. The total must carry on
    // over the page break.
    std::vector<std::pair<double, int>> lines(70, {1, cracked});
    AddProblem(brown, Date(2024, 3, 12), lines);
    Run("frProbCosting");
    EXPECT_THAT(Printed(), Shows("Page 1 of 2", "Page 2 of 2", "Report Totals 80.00 $4,000.00"));
}

}  // namespace
}  // namespace kovra
