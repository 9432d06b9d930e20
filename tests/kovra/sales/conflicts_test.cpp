// What the editor writes is whole or not at all, whatever another workstation or the disk does meanwhile.

#include "engine/components/session.h"
#include "fixture.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/documents/line_values.h"
#include "kovra/procs/documents/prices.h"
#include "tests/support/engine/faulty_file_system.h"

namespace kovra {
namespace {

// It must be in place before the company opens its files.
struct WithFaults {
    FaultyFileSystem faults;
};

// Bases are built in the order they are listed, so WithFaults has to stay in front of
// WarehouseTest. Swapping them would let the company open its files first.
class Conflicts : protected WithFaults, public WarehouseTest {
protected:
    // With no retries a row locked elsewhere fails at once, and the test does not sit waiting for
    // a lock it holds itself.
    Conflicts() { company.Session().LockRetryCount = 0; }

    // The row stays locked by the other workstation for as long as the result lives.
    [[nodiscard]] Records LockElsewhere(const TableSchema& table, const Key& key) {
        // The caller must keep the result in a variable. Dropped, it would release the lock before
        // the step under test, and the test would then prove nothing.
        Records row = elsewhere->Find(table, key);
        row.Lock();
        return row;
    }

    // Expects the fixture's order to be the only live one and still as it was made, so a test that
    // adds stock movements of its own must keep them off these figures. The total is read through
    // the other workstation, which sees what was written and not what the window shows.
    void ExpectFailureAndNoChange() {
        ASSERT_EQ(user.MessageTitle(), "Kovra Zandor Error");
        user.Dismiss(user.Message());
        EXPECT_EQ(Count(TranKind::Order), 1);
        EXPECT_EQ(elsewhere->Lookup(Tran.TranTotal, order), 198);
        EXPECT_EQ(Holding(slate), "98 free, 2 held");
        EXPECT_EQ(Holding(onyx), "9 free, 1 held");
        EXPECT_TRUE(BooksAreInOrder());
    }

    // As the other workstation's order window saves it.
    void ChangeQtyElsewhere(int lineNo, double qty) {
        CompanyTable line(*elsewhere, TranDetail);
        // Post then runs the write inside SaveLine, which also brings the order's total and the
        // held stock into step. A bare Post would change the line alone.
        line.AroundPost = [&](const Action& write) { SaveLine(*elsewhere, line, write); };
        line.Open();
        ASSERT_TRUE(line.FindKey(order.no, order.type, lineNo));
        line.Edit();
        line.Set(TranDetail.Qty, qty);
        // The amounts depend on the quantity, so they are worked out after it is set and before
        // the line is posted.
        Apply(WorkOutLine(*elsewhere, line, false), line);
        line.Post();
    }

    const std::unique_ptr<Company> elsewhere = OtherWorkstation();
    // 2 x 50 + 1 x 80 = 180, and 18 of tax makes the 198 checked above.
    const TranKey order = AddOrder(company, acme, {{slate, 2}, {onyx, 1}});
};

TEST_F(Conflicts, ALockedShadeOrHeaderLeavesALineAsTypedForAnotherTry) {
    Open(Windows::Order, order).TypeCell(kLines, "Qty", "5");
    for (const auto& [table, key] : {std::pair<const TableSchema&, Key>{Shades, {slate, "A1"}}, {Tran, order}}) {
        // The lock ends with each pass of the loop, so the header is tried with the shade free
        // again, and the save after the loop meets no lock at all.
        const Records lock = LockElsewhere(table, key);
        SaveLine(user);
        ExpectFailureAndNoChange();
    }
    // Nothing is typed again: the 5 entered at the start survived both failures.
    SaveLine(user);
    EXPECT_EQ(Holding(slate), "95 free, 5 held");
}

TEST_F(Conflicts, ALockedShadeStopsEveryChangeThatNeedsIt) {
    const Records lock = LockElsewhere(Shades, {onyx, "A1"});
    EnterLine(Open(Windows::Order, order), "Onyx", "3", "A1");
    ExpectFailureAndNoChange();
    // Escape drops the refused new line first, so that the deletion is aimed at a stored one.
    user.Press(Qt::Key_Escape).Press(Qt::CTRL | Qt::Key_Delete).Answer("Delete record?", Yes);
    ExpectFailureAndNoChange();
    // Slate is free to be reserved and only Onyx is locked. A copy that kept its first line would
    // show 96 free, not 98.
    user.Command("Copy Order").Answer("Copy this order ?", Yes);
    ExpectFailureAndNoChange();
    user.Click("Delete");
    user.Answer(user.Message(), Yes).Keys("Pat\tMistake\n");
    // Two messages follow each other: this one from the deletion, then the error itself, which the
    // check below dismisses.
    user.Dismiss("An error occured during the deletion. The order has not been deleted.");
    ExpectFailureAndNoChange();
    EXPECT_THAT(user.Cells(kLines, "Description"), ElementsAre("Slate", "Onyx"));
}

TEST_F(Conflicts, ACopyFromAViewerIsWholeOrNothing) {
    // Slate comes before the locked shade, so a copy has already done some work when it fails.
    // Onyx is taken from B2 to leave the figures checked for A1 alone.
    const NewLines lines{{slate, 1}, {onyx, 1, "B2"}};
    const TranKey deleted = AddOrder(company, acme, lines);
    DeleteDocument(company, deleted, TranKind::DeletedOrder, {});
    const TranKey invoice = AddInvoice(company, acme, {{onyx, 1, "B2"}});
    // Locked only now, as the documents above need the same row to be made.
    const Records lock = LockElsewhere(Shades, {onyx, "B2"});

    Open(Windows::Invoice, invoice).Command("Copy To An Order").Answer("Copy this invoice to an order ?", Yes);
    ExpectFailureAndNoChange();
    Run("fDelOrders").Command("Copy To An Order").Answer("Copy this deleted order to a live order ?", Yes);
    ExpectFailureAndNoChange();
}

TEST_F(Conflicts, ARestoreThatFailsLeavesTheEstimateDeleted) {
    const TranKey deleted{AddEstimate(company, acme, {{slate, 1}}).no, TranKind::DeletedEstimate};
    ChangeDocumentKind(company, {deleted.no, TranKind::Estimate}, deleted.type);
    // The lock is on a line and not on the header, so the header's change of kind must be undone
    // as well.
    const Records lock = LockElsewhere(TranDetail, deleted);
    Run("fDeleteEst").Click("Restore");
    user.Answer(user.Message(), Yes)
        .Dismiss("An error occured during the restore. The estimate has not been restored.");
    ExpectFailureAndNoChange();
    EXPECT_TRUE(company.Exists(Tran, deleted));
}

TEST_F(Conflicts, ALockedLineStopsAMoveAndATransferAndTheUserIsTold) {
    const Records lock = LockElsewhere(TranDetail, {order.no, order.type, 2});
    Open(Windows::Order, order).Command("Transfer Order Locations").Keys("A2\t").Click("OK");
    user.Answer("Transfer all items on this order to a single location ?", Yes);
    ExpectFailureAndNoChange();
    EXPECT_EQ(Count(TranKind::FinalMultipleTransfer), 0);
    EXPECT_EQ(company.Lookup(ShadesLoc.LocationId, {slate}), basics.location);

    user.ClickRow(kLines, "Onyx").Click("sbUp");
    ExpectFailureAndNoChange();
    EXPECT_EQ(company.Lookup(TranDetail.StockId, {order.no, order.type, 1}), slate);
}

TEST_F(Conflicts, NothingIsAddedToAnOrderThatWasFinalisedElsewhere) {
    // The order the window could fall to once the first is finalised. What is typed for the old
    // order must not end up here.
    const TranKey next = AddOrder(company, acme, {{onyx, 3, "B2"}});
    const QString gone = QString(
                             "Document # %1 has been finalised, converted or deleted in the meantime. It can no "
                             "longer be changed here.")
                             .arg(order.no);
    StartItem(Open(Windows::Order, order), "Slate");
    Finalise(*elsewhere, order);
    ChangeLine(user, "Qty", "4").Dismiss(gone).Press(Qt::Key_Escape);
    user.Click("Finalise").Dismiss(gone);
    user.Type("eJobNo", "x").Dismiss(gone);
    // Finalising took the 2 that were held; the 4 typed here were never reserved.
    EXPECT_EQ(Holding(slate), "98 free, 0 held");
    EXPECT_EQ(company.Lookup(Tran.JobNo, next), "");
    user.Click("Close");
}

TEST_F(Conflicts, AnOrderChangedElsewhereCanStillBeChangedHere) {
    Open(Windows::Order, order);
    elsewhere->Find(Tran, order).Update({{Tran.ExtraInfo, "Side gate"}});
    AddLine(*elsewhere, order, ItemForCustomer(*elsewhere, slate, acme) + Changes{{TranDetail.Qty, 1.0}});
    // Saving the job number must keep the comment written elsewhere, so only the changed field may
    // be written over the newer header.
    user.Fill("eJobNo", "J7").Focus(kLines);
    EXPECT_EQ(user.Text("eJobNo"), "J7");
    EXPECT_EQ(user.Text("eExtraInfo"), "Side gate");
    EnterLine(user, "Slate", "1");
    // 180 at first, 50 from the other workstation's line and 50 from this one make 280, with tax
    // 308.
    EXPECT_EQ(user.Text("eTranTotal"), "$308.00");

    user.Press(Qt::CTRL | Qt::Key_Home);
    MoveLine(*elsewhere, order, 1, Step::Next);
    user.TypeCell(kLines, "Qty", "7");
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("changed or deleted by another user"));
    EXPECT_EQ(user.Dismiss(user.Message()).Cell(kLines, "Description"), "Onyx");
}

// Slate is $50 and Onyx $80 a square metre, each of 20 kg, with 10 per cent tax.
TEST_F(Conflicts, TheTotalsFollowALineThatIsReadAgainAfterAnotherWorkstationChangedIt) {
    Open(Windows::Order, order);
    ChangeQtyElsewhere(1, 4);
    ChangeLine(user, "Qty", "5");
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("changed or deleted by another user"));
    user.Dismiss(user.Message());
    // The refused 5 is gone and the stored 4 is shown: 4 x 50 + 80 = 280, with tax 308.
    EXPECT_EQ(user.Cell(kLines, "Qty"), "4.00");
    EXPECT_EQ(user.Text("eTranTotal"), "$308.00");

    user.Press(Qt::Key_Down, 2);
    EXPECT_EQ(user.Cell(kLines, "Description"), "");
    // Changed while the cursor is on the blank row, so this window learns of it only by reading
    // the line again.
    ChangeQtyElsewhere(1, 6);
    EXPECT_EQ(elsewhere->Lookup(Tran.TranTotal, order), 418);
    user.Press(Qt::SHIFT | Qt::Key_Tab);
    EXPECT_EQ(user.Cell(kLines, "Description"), "Onyx");
    EXPECT_EQ(user.Text("eSubTotal"), "$380.00");
    EXPECT_EQ(user.Text("eTaxTotal"), "$38.00");
    EXPECT_EQ(user.Text("eTranTotal"), "$418.00");
    EXPECT_EQ(user.Text("lOut"), "$418.00");
    // 6 of Slate and 1 of Onyx are 7 square metres at 20 kg.
    EXPECT_EQ(user.Text("lWeight"), "140.00 kg");
    user.Press(Qt::Key_Up);
    EXPECT_EQ(user.Cell(kLines, "Qty"), "6.00");
    EXPECT_EQ(user.Cell(kLines, "Nett Ex"), "$300.00");
    // Stepping onto the changed line must not add its difference to the totals a second time.
    EXPECT_EQ(user.Text("eTranTotal"), "$418.00");
    EXPECT_EQ(Holding(slate), "94 free, 6 held");
}

TEST_F(Conflicts, ALineIsStoredOnceWhicheverWriteFails) {
    Open(Windows::Order, order);
    // Fails the 1st, 4th, 7th call and so on, until a save needs fewer calls than nth and nothing
    // fails. The order starts with two lines and gains one each pass, so lines is the count
    // expected once the pass is done.
    for (int nth = 1, lines = 3;; nth += 3, ++lines) {
        SCOPED_TRACE(nth);
        StartItem(user, "Slate").TypeCell(kLines, "Qty", "1");
        // Armed after the line is typed, so that the count starts with the save.
        faults.FailCall(FaultyFileSystem::kWrite | FaultyFileSystem::kFlush, nth);
        SaveLine(user);
        faults.Disarm();
        if (!faults.Failed())
            break;
        user.Dismiss(user.Message());
        // Counted through the other workstation: the failed save left no line behind, and the
        // second try below adds exactly one.
        ASSERT_EQ(elsewhere->Range(TranDetail, order).Count(), lines - 1);
        SaveLine(user);
        ASSERT_EQ(elsewhere->Range(TranDetail, order).Count(), lines);
    }
}

TEST_F(Conflicts, ALineWhoseNumberWasTakenMeanwhileCanBeCancelled) {
    Open(Windows::Order, order).ClickRow(kLines, "Onyx");
    user.Command("Copy Detail Line").Answer("Copy this product to a new line ?", Yes);
    // Takes number 3, which the copied line here was given but has not yet stored.
    AddLine(*elsewhere, order, ItemForCustomer(*elsewhere, slate, acme) + Changes{{TranDetail.Qty, 1.0}});
    ChangeLine(user, "Qty", "4").Dismiss("This detail line already exists.\r\n<ESC> cancels the line.");
    user.Press(Qt::Key_Escape).Click("Close");
    // The 4 typed for the cancelled line are not held.
    EXPECT_EQ(Holding(onyx), "9 free, 1 held");
}

}  // namespace
}  // namespace kovra
