/*
 * Tests stock transfers from entry to printout: single lines moved between locations, a whole
 * location emptied into another, and transfers that are refused, deleted or undone. The fixture
 * places Slate's stock at one location, and most tests then compare the quantity at both ends, the
 * shade's total and the ledger. A transfer keeps its number for life while its type changes as it
 * is finalised or deleted, so the tests find its state by number and type. After each test the
 * fixture checks that no message is left open and that the books agree.
 */
#include "kovra/stock/transfers/transfers.h"

#include "engine/components/session.h"
#include "fixture.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/finalising/stock_transfers.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/stock/locations.h"
#include "platform/core/format.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using testing::HasSubstr;

constexpr char kFinalise[] = "Finalise this stock transfer ?";

// Slate's 100 square metres of shade A1 lie at location A1 (of Bay A), and the search for a location finds `target`.
class TransferTest : public StockTest {
protected:
    // The item already has its 100 in stock, so this only gives it a place. The stub reads the
    // target when the search is opened, so a test may change it beforehand.
    TransferTest() {
        company.ChangeSettings(System, {{System.UseWarehouse, true}, {System.TransfersToLedger, true}});
        UpdateShadeLocationQty(company, shade, basics.location, 100);
        registry.Add(Windows::WarehouseLocationSearch,
                     [this](Office&, const LocationSearchArgs&) { return std::optional(target); });
    }

    // This runs even when a test stops at a failed assertion. A message that a test expects must
    // therefore be dismissed within the test.
    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    double At(int location) { return GetShadeLocationQty(company, shade, location); }
    // The shade's total over all locations, which a transfer must leave as it was.
    double InStock() { return company.Lookup(Shades.InStock, {slate, "A1"}); }
    // Of the ledger rows of transfers.
    std::vector<std::string> Transfers() {
        std::vector<std::string> rows;
        for (const Records& row : company.Range(StockLedger, {slate, "A1"})) {
            // The shade may have ledger rows of other kinds, such as its opening stock, and these
            // are passed over.
            if (row.Get(StockLedger.TransType) == "Transfer")
                rows.push_back(
                    QString("%1 %2").arg(row.Get(StockLedger.Comment)).arg(row.Get(StockLedger.Qty)).toStdString());
        }
        return rows;
    }
    // Builds a row in the form Transfers() gives: with a location id of 5, 30 moved out reads
    // "Transfer # 1 From : 5 -30". The number is fixed, so it suits only the first transfer of a
    // test.
    static std::string Moved(const char* way, int location, double qty) {
        return QString("Transfer # 1 %1 : %2 %3").arg(way).arg(location).arg(qty).toStdString();
    }

    const ShadeKey shade{slate, "A1"};
    int target = basics.otherLocation;
    FakePrinters printers;
};

TEST_F(TransferTest, AMultipleTransferMovesEachLineBetweenItsLocationsAndPrints) {
    Run("fStockTransferML");
    EnterLine(user, "Slate", "30");
    SaveLine(user.GoToCell(kLines, "To Location").Press(Qt::Key_F3));
    EXPECT_THAT(LinesShown(user, {"Product", "From Location", "To Location", "Qty"}),
                ElementsAre(QString("%1|A1|A2|30.00").arg(slate)));
    user.Screenshot("transfer_multiple");
    user.Click("bFinalise").Answer(kFinalise, Yes);

    EXPECT_EQ(At(basics.location), 70);
    EXPECT_EQ(At(basics.otherLocation), 30);
    EXPECT_EQ(InStock(), 100);
    // A move writes two rows that cancel out, -30 and 30, so the ledger balance stays level with
    // the unchanged total.
    EXPECT_THAT(Transfers(), ElementsAre(Moved("From", basics.location, -30), Moved("To", basics.otherLocation, 30)));
    // Finalising turns the type into FMT under the same number.
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, {1, "FMT"}), Today());
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_TRUE(printers.jobs[0].dialogShown);
    EXPECT_EQ(printers.jobs[0].copies, 1);
    EXPECT_THAT(printers.jobs[0].Text(), testing::AllOf(HasSubstr("STOCK TRANSFER : 1"), HasSubstr("A2")));
    // The window is cleared for the next transfer once this one is done.
    EXPECT_EQ(user.Text("eTranNo"), "");
}

TEST_F(TransferTest, ATransferWhoseHeaderAnotherWorkstationOrWindowHoldsIsNotFinalised) {
    // With no retries a held lock is reported at once, and the test does not wait.
    company.Session().LockRetryCount = 0;
    Run("fStockTransferML");
    EnterLine(user, "Slate", "30");
    SaveLine(user.GoToCell(kLines, "To Location").Press(Qt::Key_F3));
    {
        // Declared before the record it lends to, so the record goes first at the end of the block
        // and the lock is gone before the next attempt.
        const std::unique_ptr<Company> elsewhere = OtherWorkstation();
        Records held = elsewhere->Find(Tran, {1, TranKind::MultipleTransfer});
        held.Lock();
        // The lock is tried before the question is asked, so a refusal comes first and there is
        // nothing to undo.
        user.Click("bFinalise").Dismiss("These was an error locking the transaction record.");
        EXPECT_EQ(At(basics.location), 100) << "nothing asked, nothing moved";
    }
    {
        // An edit of the header pending anywhere else on this workstation is caught the same way.
        Records held = company.Find(Tran, {1, TranKind::MultipleTransfer});
        held.Lock();
        user.Click("bFinalise").Dismiss("These was an error locking the transaction record.");
        EXPECT_EQ(At(basics.location), 100);
    }
    // With both holders gone the same transfer goes through, so the refusals left it fit to
    // finalise.
    user.Click("bFinalise").Answer(kFinalise, Yes);
    EXPECT_EQ(At(basics.otherLocation), 30);
}

TEST_F(TransferTest, ACompleteTransferEmptiesOneLocationIntoAnotherThroughTheShades) {
    const int onyx = AddItem(company, {.description = "Onyx", .shades = {}});
    // Adding the shade separately lets it carry a location, so that A1 holds two items and the
    // transfer has to pick up both.
    AddShade(company, onyx, {"B7", 12, basics.location});
    Run("fStockTransferCL").Fill("eFromLocation", "A1").Fill("eToLocation", "A1");
    user.Dismiss("The two locations must be different. Please choose another to location.");
    user.Fill("eToLocation", "A2");
    // The lines are not typed: they are filled from whatever lies at the from location once both
    // locations are accepted.
    EXPECT_THAT(LinesShown(user, {"Description", "Qty"}), ElementsAre("Slate|100.00", "Onyx|12.00"));
    user.Screenshot("transfer_complete");
    user.Click("bFinalise").Answer(kFinalise, Yes);

    EXPECT_EQ(At(basics.location), 0);
    EXPECT_EQ(At(basics.otherLocation), 100);
    EXPECT_EQ(GetShadeLocationQty(company, {onyx, "B7"}, basics.otherLocation), 12);
    EXPECT_EQ(InStock(), 100);
    EXPECT_THAT(Transfers(), ElementsAre(Moved("From", basics.location, -100), Moved("To", basics.otherLocation, 100)));
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), testing::AllOf(HasSubstr("From Location A1"), HasSubstr("Onyx")));

    // The enquiry opens on the transfer just finalised, and printing from it adds a second job to
    // the first.
    Run("feStockTransfer").Screenshot("transfer_enquiry");
    EXPECT_EQ(user.Text("lTransferType"), "Complete Location Transfer");
    EXPECT_EQ(user.Text("lToLocation"), "A2");
    user.Click("bPrint");
    EXPECT_EQ(printers.jobs.size(), 2);
}

TEST_F(TransferTest, AFinalisedTransferIsNotPostedAgainAndWithoutTheLedgerSettingWritesNoRows) {
    company.ChangeSettings(System, {{System.TransfersToLedger, false}});
    const TranKey transfer{7, TranKind::MultipleTransfer};
    // The transfer is stored directly, so that posting is tested without the entry window.
    company.Insert(Tran, {{Tran.TranNo, 7}, {Tran.TranType, transfer.type}, {Tran.TranDate, Today()}});
    company.Insert(TranDetail, {{TranDetail.TranNo, 7},
                                {TranDetail.TranType, transfer.type},
                                {TranDetail.LineNo, 1},
                                {TranDetail.StockId, slate},
                                {TranDetail.Shade, "A1"},
                                {TranDetail.Qty, 5},
                                {TranDetail.DefQty, 5},
                                {TranDetail.WHLocationId, basics.location},
                                {TranDetail.WHLocationIdTo, basics.otherLocation}});
    EXPECT_TRUE(FinaliseStockTransfer(company, transfer));
    // Starts as true, so that the check below can pass only on a false answer.
    bool again = true;
    // The first run changed the type, so the same key finds nothing the second time and the 5 is
    // not moved twice. The call goes through the robot because it shows a message that must be
    // dismissed.
    user.Do([&] { again = FinaliseStockTransfer(company, transfer); })
        .Dismiss("The stock transfer could not be found and has not been finalised.");
    EXPECT_FALSE(again);
    EXPECT_EQ(At(basics.location), 95);
    EXPECT_EQ(At(basics.otherLocation), 5);
    // The setting governs the ledger rows alone; the quantities at both locations have still
    // moved.
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(company.Lookup(TranDetail.QtySupp, {7, "FMT", 1}), 5);
}

TEST_F(TransferTest, ADeletedTransferIsKeptAsDeletedAndMovesNothing) {
    Run("fStockTransferML").Click("bFinalise").Dismiss("A stock transfer must first be chosen to finalise.");
    EnterLine(user, "Slate", "30");
    SaveLine(user.GoToCell(kLines, "To Location").Press(Qt::Key_F3));
    user.Click("bDelete").Answer("Are you sure you want to delete stock transfer # 1 ?", Yes);
    // Header and line live on under the type DMT with their number, and none is left under the
    // open type. The stock never moved, because only finalising moves it.
    EXPECT_TRUE(company.Exists(Tran, {1, "DMT"}));
    EXPECT_TRUE(company.Exists(TranDetail, {1, "DMT", 1}));
    EXPECT_FALSE(company.Exists(Tran, {1, TranKind::MultipleTransfer}));
    EXPECT_EQ(At(basics.location), 100);
    EXPECT_EQ(At(basics.otherLocation), 0);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(TransferTest, APrintOfATransferThatIsNotThereSaysSo) {
    // The missing header is reported as an error to the user before any job reaches a printer.
    EXPECT_THROW(PrintDocument(company, Prints::MultipleTransfer, {99, TranKind::FinalMultipleTransfer}), UserError);
    EXPECT_TRUE(printers.jobs.empty());
}

// With more than one branch there is none by default. Tab into the lines refuses once and leaves the clerk in Branch;
// Undo of a new transfer leaves a new one, dated today as the window opened.
TEST_F(TransferTest, TabIntoTheLinesWithoutABranchAndUndo) {
    AddBranch(company, "North");
    Run("fStockTransferML").Fill("eTranDate", "10/3/2024");
    user.Focus("eExtraInfo").Press(Qt::Key_Tab).Dismiss("A branch must be entered.");
    EXPECT_EQ(user.Message(), "") << "said once";
    EXPECT_EQ(user.Focused(), "eBranch");
    user.Keys("North");
    EXPECT_EQ(user.Text("eBranch"), "North");
    // The keys typed after the refusal went to the branch and nowhere else.
    EXPECT_EQ(user.Text("eDeliveryAddress"), "");

    user.Click("bUndo");
    EXPECT_EQ(user.Text("eTranDate"), DateToStr(Today()));
    EXPECT_EQ(user.Text("eRequiredDate"), DateToStr(Today()));
    EXPECT_EQ(user.Focused(), "eTranDate");
    // Undo before any line was saved leaves no header behind.
    EXPECT_FALSE(company.Exists(Tran.iTranType, {TranKind::MultipleTransfer}));
}

}  // namespace
}  // namespace kovra
