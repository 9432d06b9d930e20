/*
 * Drives the problem costing editor through its window as a user would, then compares what the
 * grid shows with what the company's records hold. A test starts either from a blank window or
 * from a costing written beforehand, and types its lines through shared helpers that leave the
 * focus where the next step needs it, so the steps cannot be reordered freely. A costing keeps its
 * number for life: finalising or deleting changes the kind in the key, and the lines must change
 * with it. Two tests open a second connection to the same company to play another workstation.
 */
#include "engine/components/session.h"
#include "platform/core/format.h"
#include "problem_fixture.h"

namespace testing_support {
namespace {

using ProblemEditor = ProblemTest;

// Four lines under two problems, one of them a stock message and one a sub total, which take the problem of the line
// before them; finalising moves nothing and leaves a blank costing.
TEST_F(ProblemEditor, AProblemIsCostedLineByLineAndFinalised) {
    const int onyx = AddItem(company, {.description = "Onyx", .retail = 120});
    // This message belongs to the onyx. It appears as a line of its own after the onyx line,
    // without being typed.
    company.Insert(
        StockMessage,
        {{StockMessage.StockId, onyx}, {StockMessage.LineNo, 1}, {StockMessage.StockMessage, "Seal before grouting"}});
    Run("fProblemOpen");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    // A new costing starts out exempt from tax, which is why the tax below is $0.00 and the total
    // equals the sub total.
    EXPECT_TRUE(user.Checked("Tax Exempt"));
    EXPECT_EQ(user.Text("Problem Date"), "15/03/2024");
    EXPECT_EQ(user.Text("Occurred"), "15/03/2024");
    user.Fill("Customer", "Acme");

    EnterProblemLine("Slate", "3", "Cracked");
    EnterProblemLine("Onyx", "1", "Wrong");
    EnterTextLine("Relaying", "Price (Ex)", "80", "Cracked");
    StartLine(user).Press(Qt::Key_F3).Command("Text Sub Total").Screenshot("problem-costing");
    // The message follows the onyx and so stands under its problem, while the sub total follows
    // the relaying and takes that one. Both are worth nothing themselves.
    EXPECT_EQ(Shown(LinesShown(user, {"Product", "Description", "Problem", "Nett Ex"})),
              Shown({"1|Slate|Cracked tile|$150.00", "2|Onyx|Wrong shade|$120.00",
                     "Text Item|Seal before grouting|Wrong shade|$0.00", "Text Item|Relaying|Cracked tile|$80.00",
                     "Total Item|Sub Total|Cracked tile|$0.00"}));
    // $150 + $120 + $80.
    EXPECT_EQ(user.Text("eSubTotal"), "$350.00");
    EXPECT_EQ(user.Text("GST"), "$0.00");
    EXPECT_EQ(user.Text("Order Total"), "$350.00");
    EXPECT_EQ(user.Text("Problem No"), "1");

    user.Click("Finalise").Answer("Finalise this problem costing ?", Yes);
    // Finalising empties the window: customer and number are both gone, ready for the next
    // costing.
    EXPECT_EQ(user.Text("Customer"), "");
    EXPECT_EQ(user.Text("Problem No"), "");
    const Records finalised = company.Find(Tran, {1, TranKind::FinalProblemCosting});
    ASSERT_TRUE(finalised);
    EXPECT_EQ(finalised.Get(Tran.FinalisedDate), Date(2024, 3, 15));
    EXPECT_NE(finalised.Get(Tran.FinalisedStaffId), 0);
    EXPECT_EQ(finalised.Get(Tran.TranTotal), 350);
    // All five lines have gone over to the final kind with the header, and none is left under the
    // old one.
    EXPECT_EQ(company.Range(TranDetail, {1, TranKind::FinalProblemCosting}).Count(), 5);
    EXPECT_FALSE(company.Exists(TranDetail, {1, TranKind::ProblemCosting}));
    // The costing lists 3 slate, but the stock is still the full 100.
    EXPECT_EQ(company.Lookup(Shades.InStock, {slate, "A1"}), 100);
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(ProblemEditor, EachMissingValueIsAskedForInTurnAndOneNumberIsDrawn) {
    company.ChangeSettings(System, {{System.StaffCompulsory, true}, {System.BranchDefaultsFrom, "N"}});
    AddCustomer(company, "Doubtful", {{Debtors.DebtorType, "Q"}});
    AddCustomer(company, "Forced", {{Debtors.ForceClientId, true}});
    // With nothing chosen, finalising and deleting ask for a costing, whereas printing goes
    // through the header checks and asks for a customer.
    Run("fProblemOpen").Click("Finalise").Dismiss("A problem costing must first be chosen to finalise.");
    user.Click("Delete").Dismiss("A problem costing must first be chosen to delete.");
    user.Click("Print").Dismiss("A customer must be chosen.");
    user.Fill("Customer", "Doubt")
        .Dismiss("This customer is in query and cannot be used.\r\n\r\nPlease see your manager.");
    // A customer in query is not merely warned about: the field is emptied again.
    EXPECT_EQ(user.Text("Customer"), "");

    // Each save gets one step further than the last: customer, client id, date, sales person,
    // branch. Changing to Acme lifts the need for a client id.
    user.Click("Save").Dismiss("A customer id must be entered.");
    user.Fill("Customer", "Forced").Click("Save").Dismiss("A client id must be entered for this customer.");
    user.Fill("Customer", "Acme").Fill("Problem Date", "").Click("Save").Dismiss("An problem date must be entered.");
    user.Fill("Problem Date", "14/03/2024").Click("Save").Dismiss("A sales person must be entered.");
    user.Fill("Salesperson", "Pat").Click("Save").Dismiss("A branch must be entered.");
    EXPECT_EQ(user.Focused(), "eBranch");
    // None of the refused saves may write a header or use up a number.
    EXPECT_FALSE(company.All(Tran));
    EXPECT_EQ(NextNumber(), 0);

    user.Fill("Branch", "Head");
    // Starting a line needs a saved header, so this is the moment at which the number is drawn.
    StartLine(user);
    EXPECT_EQ(user.Text("Problem No"), "1");
    user.Click("Undo").Click("Find");
    // Undoing the line and searching draw no second number.
    EXPECT_EQ(NextNumber(), 1);
}

// Leaving the customer, the client and the order number fills in and warns as the company wants.
TEST_F(ProblemEditor, TheHeaderFollowsTheCustomerAndTheClient) {
    company.ChangeSettings(System, {{System.DefDebSalesRep, true}, {System.cbCheckDebtorOrderNo, true}});
    const int north = AddBranch(company, "North");
    // Brown has a branch and a sales person of its own, so choosing it has something to fill in.
    AddCustomer(company, "Brown", {{Debtors.BranchId, north}, {Debtors.StaffId, basics.staff}});
    AddClient(company, "Jo", "Bloggs",
              {{Clients.Company, "Bloggs"},
               {Clients.DeliverySame, true},
               {Clients.Address1, "4 Mill Lane"},
               {Clients.Town, "Bath"}});
    // An earlier costing with the same order number, for the warning further down to find.
    AddProblem({{1, cracked}}, {{Tran.OrderNo, "PO-7"}});

    NewProblem().Fill("Client", "Bloggs");
    // The client's delivery address is the same as its own, so that address is put together into
    // the job address.
    EXPECT_EQ(user.Text("Job Address"), "4 Mill Lane, Bath");
    EXPECT_EQ(user.Text("Branch"), "Head Office");
    // The branch is already filled in and differs from the customer's, so the user is asked before
    // it is replaced.
    user.Fill("Customer", "Brown").Answer("Update the branch for this customer?", Yes);
    EXPECT_EQ(user.Text("Branch"), "North");
    EXPECT_EQ(user.Text("Salesperson"), "Pat Seller");
    user.Fill("Customer", "Acme").Answer("Update the branch for this customer?", No);
    // After No the branch of the previous customer stays, although Acme is now chosen.
    EXPECT_EQ(user.Text("Branch"), "North");
    user.Fill("Cust's Order No", "PO-7")
        .Dismiss("This order number has been used before for this customer.\r\nInvoice # 1");
    // The repeated order number is a warning only, and what was typed is kept.
    EXPECT_EQ(user.Text("Cust's Order No"), "PO-7");
}

// What a line needs before it is saved, in the order it is asked for.
TEST_F(ProblemEditor, ALineNeedsItsQuantityOnlyOfStockAndAProblemAlways) {
    NewProblem();
    // The quantity is checked before the problem. Both are missing here, and the quantity is asked
    // for first.
    StartItem(user, "Slate").TypeCell(kLines, "Qty", "0");
    SaveLine(user).Dismiss("A quantity must be chosen.");
    user.TypeCell(kLines, "Qty", "2");
    SaveLine(user).Dismiss("A problem code must be chosen.");
    // The column is known to the grid by this name, though its heading reads Problem.
    EXPECT_EQ(user.FocusedColumn(kLines), "LocCodeId");
    UnderProblem("Cracked");

    // A text line is priced by its quantity, and has none here.
    StartLine(user)
        .Press(Qt::CTRL | Qt::Key_T)
        .TypeCell(kLines, "Description", "Inspection")
        .TypeCell(kLines, "Price (Ex)", "40");
    UnderProblem("Wrong");
    // Inspection is saved with a quantity of 0, so its $40 comes to 0 x $40 = $0.00. The slate
    // line gives 2 x $50.
    EXPECT_EQ(Shown(LinesShown(user, {"Description", "Unit", "Qty", "Nett Ex"})),
              Shown({"Slate|M|2.00|$100.00", "Inspection|P|0.00|$0.00"}));
}

TEST_F(ProblemEditor, AFailedSaveBeforeFinalisingIsShownAndNothingIsFinalised) {
    Open(Windows::ProblemCosting, AddProblem({{2, cracked}}));
    StartItem(user, "Slate").TypeCell(kLines, "Qty", "1");
    // Finalise first saves the line in edit. That fails for want of a problem, so its message
    // appears in place of the question.
    user.Click("Finalise").Dismiss("A problem code must be chosen.");
    EXPECT_TRUE(company.Exists(Tran, {1, TranKind::ProblemCosting}));
    UnderProblem("Wrong");
    // With the line complete the question does come. No leaves the costing open with both lines
    // saved.
    user.Click("Finalise").Answer("Finalise this problem costing ?", No);
    EXPECT_EQ(company.Range(TranDetail, {1, TranKind::ProblemCosting}).Count(), 2);
}

TEST_F(ProblemEditor, TheProblemIsAlsoChosenFromItsSearch) {
    // Answers the search at once with this problem, so F3 in the cell fills it without a window.
    registry.Add(Windows::ProblemCodeSearch, [this](Office&, Nothing) { return std::optional(wrongShade); });
    NewProblem();
    StartItem(user, "Slate").TypeCell(kLines, "Qty", "1").GoToCell(kLines, "Problem").Press(Qt::Key_F3);
    SaveLine(user);
    // The key is number, kind and line number, and so reads the saved line and not the grid.
    EXPECT_EQ(company.Lookup(TranDetail.LocCodeId, {1, TranKind::ProblemCosting, 1}), wrongShade);
}

// Two lines change places in one transaction: none is ever left under the number that parks a line meanwhile.
TEST_F(ProblemEditor, ALineMovesUpAndDownInOneStep) {
    // Each quantity starts equal to its line number, so the pairs below show at a glance which
    // line went where.
    const TranKey problem = AddProblem({{1, cracked}, {2, cracked}, {3, wrongShade}});
    // Reads the stored lines in key order, not the grid, so a move that only changed the display
    // would be noticed.
    const auto quantities = [&] {
        QStringList shown;
        for (const Records& line : company.Range(TranDetail, problem))
            shown << QString("%1:%2").arg(line.Get(TranDetail.LineNo)).arg(line.Get(TranDetail.Qty));
        return shown.join(' ').toStdString();
    };
    // The first line cannot go higher, so nothing changes.
    Open(Windows::ProblemCosting, problem).Focus(kLines).Click("sbUp");
    EXPECT_EQ(quantities(), "1:1 2:2 3:3");
    user.Focus(kLines).Press(Qt::Key_Down, 2).Click("sbUp");
    EXPECT_EQ(quantities(), "1:1 2:3 3:2");
    // The cursor goes along with the line it moved. The next clicks rely on that to move the same
    // line again.
    EXPECT_EQ(user.Cell(kLines, "Qty"), "3.00");
    // The first click brings it to the top, and the second has nowhere to go.
    user.Click("sbUp").Click("sbUp");
    EXPECT_EQ(quantities(), "1:3 2:1 3:2");
    user.Focus(kLines).Press(Qt::CTRL | Qt::Key_End).Click("sbDown");
    EXPECT_EQ(quantities(), "1:3 2:1 3:2");

    // Finalised meanwhile by another workstation: the move is refused, and the lines stay as they were.
    ChangeDocumentKind(*OtherWorkstation(), problem, TranKind::FinalProblemCosting);
    // The window still takes the costing for an open one, so the move has to notice by itself that
    // the kind has changed.
    user.Focus(kLines).Click("sbUp");
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("in the meantime"));
    user.Dismiss(user.Message());
    const TranKey finalised{problem.no, TranKind::FinalProblemCosting};
    QStringList numbers;
    for (const Records& line : company.Range(TranDetail, finalised))
        numbers << QString::number(line.Get(TranDetail.LineNo));
    // The lines are looked for under the final kind, where they now are. Any number other than 1
    // to 3 would be a line left parked.
    EXPECT_EQ(numbers.join(' '), "1 2 3");
}

// The line above has already been parked when the moving line turns out to be locked elsewhere.
TEST_F(ProblemEditor, AMoveThatFailsHalfwayLeavesNoLineParked) {
    const TranKey problem = AddProblem({{1, cracked}, {2, cracked}});
    // Without retries the locked line fails at once instead of holding up the test.
    company.Session().LockRetryCount = 0;
    // A second connection is needed, since the lock has to belong to someone other than the
    // window. It must live until the move has been tried.
    const std::unique_ptr<Company> elsewhere = OtherWorkstation();
    Records locked = elsewhere->Find(TranDetail, {problem.no, problem.type, 2});
    locked.Lock();
    Open(Windows::ProblemCosting, problem).Focus(kLines).Press(Qt::Key_Down).Click("sbUp");
    EXPECT_EQ(user.MessageTitle(), "Kovra Zandor Error");
    user.Dismiss(user.Message());
    QStringList lines;
    for (const Records& line : company.Range(TranDetail, problem))
        lines << QString("%1:%2").arg(line.Get(TranDetail.LineNo)).arg(line.Get(TranDetail.Qty));
    EXPECT_EQ(lines.join(' ').toStdString(), "1:1 2:2");
}

TEST_F(ProblemEditor, DeletingMarksTheCostingAndItsLinesDeletedTogether) {
    const TranKey problem = AddProblem({{1, cracked}, {2, wrongShade}});
    // No is tried first to show that nothing is changed before the answer.
    Open(Windows::ProblemCosting, problem)
        .Click("Delete")
        .Answer("Are you sure you want to delete problem costing # 1 ?", No);
    EXPECT_TRUE(company.Exists(Tran, problem));
    user.Click("Delete").Answer("Are you sure you want to delete problem costing # 1 ?", Yes);
    EXPECT_FALSE(company.Exists(Tran, problem));
    // Both lines stay on record under the deleted kind and the same number, as does the header.
    EXPECT_EQ(company.Range(TranDetail, {1, TranKind::DeletedProblemCosting}).Count(), 2);
    EXPECT_TRUE(company.Exists(Tran, {1, TranKind::DeletedProblemCosting}));
}

// Even where orders may not be exempted from tax, a problem costing that starts out exempt can be taxed.
TEST_F(ProblemEditor, PricesWithTaxGiveATotalWithoutTaxAddedAgain) {
    company.ChangeSettings(System, {{System.SystemIsIncGST, true}, {System.AllowTaxExemption, false}});
    NewProblem().Check("Tax Exempt", false).Fill("Delivery Charge", "11");
    EnterTextLine("Replacement", "Price (Inc)", "110", "Cracked");
    EXPECT_EQ(user.Text("Sub Total Inc"), "$110.00");
    // $110 + $11 = $121, both already with tax. Adding 10% once more would give $133.10.
    EXPECT_EQ(user.Text("Order Total"), "$121.00");
}

// The job address is only typed: a problem costing keeps no saved addresses.
TEST_F(ProblemEditor, TheJobAddressOffersNoSavedAddresses) {
    NewProblem().Fill("Job Address", "3 Hill St").Focus("eDeliveryAddress");
    user.Press(Qt::Key_F4).Press(Qt::Key_F3);
    // The title is still the editor's own, so neither key has opened a list or a search.
    EXPECT_EQ(user.Title(), "Customer Problem Costings");
    EXPECT_EQ(user.Text("Job Address"), "3 Hill St");
    EXPECT_FALSE(company.All(DelAddress));
}

// Backwards from the customer, once round the window.
TEST_F(ProblemEditor, EveryControlIsReachedByTheKeyboard) {
    Run("fProblemOpen").Fill("Customer", "Acme").Focus("eDebtorId");
    QStringList seen;
    // The walk starts on the customer, so it must move once before it can test for being back
    // there. The limit of 40 ends it if the focus never returns.
    do {
        seen << user.Press(Qt::SHIFT | Qt::Key_Backtab).Focused();
    } while (seen.size() < 40 && seen.back() != "eDebtorId");
    // A control that keeps the focus for several presses is listed once, at its first place.
    seen.removeDuplicates();
    // A control left out of the tab order would be missing here. The customer at the end shows
    // that the circle was closed before the limit.
    EXPECT_EQ(seen.join(' ').toStdString(),
              "bClose bLast bNext bPrior bFirst bFind bDelete bUndo bSave bMessage bPrint bFinalise sbDown sbUp "
              "eDeliveryCharge gOrder cbTaxExempt eExtraInfo eDeliveryAddress eJobNo eOrderNo eBranch eStaff "
              "eRequiredDate eTranDate eClientId eDebtorId");
}

}  // namespace
}  // namespace testing_support
