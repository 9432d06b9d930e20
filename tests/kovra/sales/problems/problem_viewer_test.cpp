/*
 * Tests the window that browses finalised problem costings, the paper it prints and the form that
 * prints live ones. The costings are put straight into the company through AddProblem and
 * FinaliseProblemCosting before a window opens, so what is shown has to come from stored records.
 * Print jobs land in the fixture's printers, where their text is read back.
 */
#include "kovra/common/printing/prints.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "problem_fixture.h"

namespace testing_support {
namespace {

class ProblemViewer : public ProblemTest {
protected:
    // Finalising keeps the number and changes the kind, so the key returned is the live number
    // under the final kind. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    TranKey Finalised(const std::vector<std::pair<double, int>>& lines, const Changes& header = {}) {
        const TranKey live = AddProblem(lines, header);
        EXPECT_TRUE(FinaliseProblemCosting(company, live.no));
        return {live.no, TranKind::FinalProblemCosting};
    }
};

TEST_F(ProblemViewer, ShowsTheFinalisedCostingsAndSavesOnlyTheirMessage) {
    Finalised({{2, cracked}}, {{Tran.OrderNo, "PO-7"}});
    const TranKey second =
        Finalised({{1, cracked}, {3, wrongShade}}, {{Tran.DebCredId, AddCustomer(company, "Brown")}});
    AddProblem({{5, cracked}});  // still live, and not shown

    Run("fProblemFin").Screenshot("finalised-problem-costing");
    EXPECT_EQ(user.Title(), "Finalised Problem Costings");
    // The window opens on the first finalised costing without being given a key.
    EXPECT_EQ(user.Text("Problem No"), "1");
    EXPECT_EQ(user.Text("Cust's Order No"), "PO-7");
    EXPECT_EQ(user.Text("Finalised"), "15/03/2024");
    // Two at $50.00, with no tax on top because AddProblem marks its documents tax exempt.
    EXPECT_EQ(user.Text("lOut"), "$100.00");
    EXPECT_EQ(user.Focused(), "bFind");

    EXPECT_EQ(user.Press(Qt::Key_F2).Title(), "Finalised Problem Costing Search");
    Pick(user, "Brown");
    EXPECT_EQ(user.Text("Problem No"), "2");
    // The quantities 1 and 3 at $50.00 give $50.00 and $150.00, which make the order total of
    // $200.00 checked below.
    EXPECT_EQ(Shown(LinesShown(user, {"Product", "Qty", "Nett Ex"})), Shown({"1|1.00|$50.00", "1|3.00|$150.00"}));
    EXPECT_EQ(user.Text("Order Total"), "$200.00");

    user.Click("Message").Keys("Replaced under warranty").Click("OK");
    // The text typed under Message is stored in InstallationMemo.
    EXPECT_EQ(company.Lookup(Tran.InstallationMemo, second), "Replaced under warranty");

    user.Click("Print");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("PROBLEM NO : 2"));
}

// The print is laid out like an order, with the problem where an order has the location, over as many pages as
// its lines take.
TEST_F(ProblemViewer, ThePrintShowsEachLinesProblemAndTheProblemTotal) {
    std::vector<std::pair<double, int>> lines;
    // Odd lines are cracked and even ones wrong shade, so both descriptions turn up on the first
    // page, while forty lines are enough to need a second.
    for (int line = 1; line <= 40; ++line)
        lines.emplace_back(1, line % 2 ? cracked : wrongShade);
    const TranKey problem = Finalised(lines, {{Tran.OrderNo, "PO-7"}, {Tran.DeliveryCharge, 25.0}});
    Open(Windows::FinalProblemCosting, problem).Click("Print");
    ASSERT_EQ(printers.jobs.size(), 1u);
    const Printout printout(printers.jobs[0].document);
    EXPECT_GE(printout.PageCount(), 2);
    const std::string first = printout.Text(1);
    for (const char* shown : {"PROBLEM NO : 1", "Problem Date : 15/03/2024", "Cust Order # PO-7", "Problem", "Slate",
                              "Cracked tile", "Wrong shade"})
        EXPECT_THAT(first, HasSubstr(shown));
    // The totals belong on the last page. Forty lines at $50.00 make $2,000.00, and the delivery
    // charge of $25.00 brings that to $2,025.00.
    const std::string last = printout.Text(printout.PageCount());
    for (const char* shown : {"Sub Total :", "Del Charge :", "Discount :", "GST :", "Problem Total :", "$2,025.00"})
        EXPECT_THAT(last, HasSubstr(shown));
    EXPECT_THAT(printout.Text(), testing::Not(HasSubstr("Qty Supp")));
    EXPECT_THAT(printout.Text(), testing::Not(HasSubstr("Payment")));
    EXPECT_THAT(printout.Text(), testing::Not(HasSubstr("Conditions of Sale")));
}

// A text line shows its kind, a stock message nothing, and a line of no item its stock id all the same.
TEST_F(ProblemViewer, TextLinesAreNamedByTheirKind) {
    const TranKey live = AddProblem({{1, cracked}});
    // On a kTextItem line ManCodeId holds the kind of line. The three kinds give the cells Text
    // Item, empty and TOTAL ITEM in that order, and the line with stock id 0 added afterwards
    // gives the closing 0.
    for (const int kind : {0, kMessageLine, kTotalLine})
        AddLine(company, live,
                {{TranDetail.StockId, kTextItem},
                 {TranDetail.ManCodeId, kind},
                 {TranDetail.Description, "Note"},
                 {TranDetail.LocCodeId, cracked}});
    AddLine(company, live,
            {{TranDetail.StockId, 0}, {TranDetail.Description, "Note"}, {TranDetail.LocCodeId, cracked}});
    ASSERT_TRUE(FinaliseProblemCosting(company, live.no));
    Run("fProblemFin");
    EXPECT_EQ(user.Cells(kLines, "Product").join('|').toStdString(), "1|Text Item||TOTAL ITEM|0");
}

// Nothing of a finalised costing can be changed but its message, so Tab passes the charges by.
TEST_F(ProblemViewer, TheKeyboardReachesOnlyWhatCanBeUsed) {
    Finalised({{2, cracked}}, {{Tran.DeliveryCharge, 25.0}});
    Run("fProblemFin");
    QStringList seen;
    do {
        // The focus starts on bFind, so Tab is pressed before the first test for it. The limit of
        // 40 ends the loop if the focus never comes round again.
        seen << user.Press(Qt::Key_Tab).Focused();
    } while (seen.size() < 40 && seen.back() != "bFind");
    // A control that keeps the focus for several presses, as a grid may, counts once.
    seen.removeDuplicates();
    EXPECT_EQ(seen.join(' ').toStdString(), "bNext bLast bClose gOrder bPrint bMessage bFind");
}

// The print form previews the live costing with the lowest number.
TEST_F(ProblemViewer, ThePrintFormPreviewsTheFirstLiveCosting) {
    // The fixture registers the pickers and the costing windows, but not the print forms.
    RegisterPrintWindows(registry);
    AddProblem({{2, cracked}});
    AddProblem({{3, cracked}});
    Run("frProbOpen").Screenshot("problem-print-form");
    EXPECT_EQ(user.Title(), "Problem Costing Print");
    user.Click("bPreview").Click("bPrint").Click("Close");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("PROBLEM NO : 1"));
    // Two at $50.00 identify the first costing; the second would come to $150.00.
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("$100.00"));
}

}  // namespace
}  // namespace testing_support
