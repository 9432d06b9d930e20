/*
 * Enters, shows and deletes stock adjustments and checks that the stock figure always moves
 * together with the adjustment row. Most tests type into the window as a user would, while the
 * first calls the posting function directly to make the write fail at a chosen point. Slate starts
 * with 100 in its single shade A1, which is the base for the expected figures. Several tests end
 * by checking that the books as a whole still agree.
 */
#include "fixture.h"
#include "kovra/posting/stock/stock_adjustments.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/stock/items.h"
#include "kovra/procs/stock/locations.h"

namespace kovra {
namespace {

constexpr QKeyCombination kSave = Qt::AltModifier | Qt::Key_S;

class AdjustmentTest : public StockTest {
protected:
    // Fills a complete entry but does not save it, so the caller can change a field or press save
    // itself. The clock moves on a minute first: 10:01 for the first entry, 10:02 for the second.
    Robot& FillAdjustment(const QString& item, const QString& qty) {
        clock.Set(DateTime(Today(), Time(10, ++minute, 0)));  // no two of one shade may have the same time
        return user.Fill("eProduct", item).Fill("eAdjCode", "Corr").Fill("eComments", "Found").Fill("eQty", qty);
    }

    double InStock() { return company.Lookup(Shades.InStock, {slate, "A1"}); }

    int minute = 0;
};

TEST_F(AdjustmentTest, ARowThatCannotBeWrittenMovesNoStockAndItsRetryPostsOnce) {
    CompanyTable adjustments(company, StockAdjust);
    adjustments.Open();
    adjustments.Append();
    Apply({{StockAdjust.StockId, slate}, {StockAdjust.Shade, "A1"}, {StockAdjust.Unit, "M"}, {StockAdjust.Qty, 5}},
          adjustments);

    // The last argument is the step that writes the row. When it throws, the exception reaches the
    // caller and the stock change is undone, so the figure stays at 100.
    EXPECT_THROW(StoreAdjustment(company, adjustments, [] { throw std::runtime_error("The disk is full"); }),
                 std::runtime_error);
    EXPECT_EQ(InStock(), 100);

    // Now the table's own post supplies the write step, and the same unsaved row is posted. The
    // result is 105; 110 would mean that the failed attempt had left its 5 behind.
    adjustments.AroundPost = [&](const auto& write) { StoreAdjustment(company, adjustments, write); };
    adjustments.Post();
    EXPECT_EQ(InStock(), 105);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AdjustmentTest, ItPostsInTheItemsUnitAndItsDeletionTakesItBack) {
    // A box holds 8 pieces and a metre 4, so -3 boxes are -24 pieces or -6.00 metres. At 22.00 a
    // metre that is -132.00, and the stock goes from 100 to 94.
    company.Find(Shades, {slate, "A1"}).Update({{Shades.QtyInBox, 8}});
    Run("fStockAdj").Press(Qt::Key_F3).Keys("sla\n\t\tCorr\tBroken on the pallet\tPat\tB\t-3");
    EXPECT_EQ(user.Text("eDefaultQty"), "-6.00");
    EXPECT_EQ(user.Text("eValueInc"), "-$132.00");
    // The second press must not post the entry again, which would leave 88.
    user.Press(kSave).Press(kSave);
    EXPECT_EQ(InStock(), 94);
    EXPECT_EQ(user.Focused(), "eProduct");

    user.Press(Qt::Key_F2).Screenshot("adjustment-search");
    EXPECT_THAT(user.Cells("gList", "Staff Name"), ElementsAre("Pat Seller"));
    // Enter picks the found adjustment. A saved one is shown read-only, so it is corrected by
    // deleting it and not by editing it.
    EXPECT_FALSE(user.Keys("\n").Enabled("eQty"));
    EXPECT_EQ(user.Text("eShade") + ' ' + user.Text("eUnit"), "A1 B");
    user.Click("bDelete").Answer("Are you sure you want to delete this adjustment ?", Yes);
    EXPECT_EQ(InStock(), 100);
    EXPECT_FALSE(company.All(StockAdjust));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AdjustmentTest, EachMissingEntryIsAskedForInTurn) {
    company.ChangeSettings(System, {{System.StaffCompulsory, true}});
    // A second shade keeps the window from filling the shade by itself, so the check for a missing
    // shade can be reached.
    AddShade(company, slate, {"B2", 0});
    // The checks run in a fixed order: product, shade, code, comment, sales person, unit,
    // quantity. After a refusal the cursor is in the field at fault, which is why the test types
    // on without moving it.
    Run("fStockAdj").Fill("eComments", "Found").Press(kSave).Dismiss("A product must be chosen.");
    user.Keys("Slate\t").Press(kSave).Dismiss("A shade must be chosen.");
    user.Keys("b2\t").Press(kSave).Dismiss("An adjustment code must be chosen.");
    user.Keys("Corr\t").Type("eComments", "").Press(kSave).Dismiss("A comment must be entered.");
    user.Keys("Found").Press(kSave).Dismiss("A sales person must be entered.");
    user.Keys("Pat\t").Type("eUnit", "").Press(kSave).Dismiss("A unit must be chosen.");
    user.Keys("P").Press(kSave).Dismiss("A quantity must be entered.");
    // Refusing to cancel keeps the entry and the cursor, so the 10 typed next goes into the
    // quantity. Ten pieces at four to a metre make 2.5.
    user.Press(Qt::Key_F2).Answer("You are currently editing. Do you want to cancel to start the search ?", No);
    user.Keys("10").Press(kSave);
    EXPECT_EQ(company.Lookup(Shades.InStock, {slate, "B2"}), 2.5);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AdjustmentTest, AFailedPostingCanBeTriedAgain) {
    Run("fStockAdj");
    FillAdjustment("Slate", "5");
    const auto other = OtherWorkstation();
    // Editing the shade's row on another workstation locks it, so the posting here cannot change
    // the stock. The table uses `other`, which therefore has to be declared first and outlive it.
    CompanyTable shades(*other, Shades);
    shades.Open();
    shades.Edit();
    user.Press(kSave);
    user.Dismiss("An error occured during the finalisation. The adjustment has been reversed, so you can try again.");
    // The text of this second message is not checked; it is merely closed.
    user.Dismiss(user.Message());
    EXPECT_FALSE(company.All(StockAdjust));

    // Releasing the lock is all that is needed. The entry is still in the window, and saving it
    // again adds its 5 once.
    shades.Cancel();
    user.Press(kSave);
    EXPECT_EQ(InStock(), 105);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AdjustmentTest, AnEarlierMonthsIsShownByItsReferenceAndCannotBeDeleted) {
    Run("fStockAdj");
    FillAdjustment("Slate", "5").Press(kSave);
    FillAdjustment("Slate", "7").Press(kSave).Click("bClose");
    Records second = company.Find(StockAdjust, {2});
    // Redates the second adjustment to the last day of the month before, which puts it out of
    // reach of deletion.
    second.Update({{StockAdjust.AdjDate, Date(2024, 2, 29)}});

    Open(Windows::StockAdjustments, second.Get(StockAdjust.SLRef));
    EXPECT_EQ(user.Screenshot("adjustment-saved").Text("eQty"), "7.00");
    user.Click("bDelete").Dismiss("The adjustment is not in the current month and cannot be deleted.");
    // Saving an adjustment that is already stored moves on to a new entry and posts nothing: the
    // stock stays at 100 + 5 + 7 = 112.
    EXPECT_EQ(user.Click("bSave").Focused(), "eProduct");
    EXPECT_EQ(InStock(), 112);
}

TEST_F(AdjustmentTest, WithWarehousesItMovesOneLocation) {
    ASSERT_TRUE(DeleteItem(company, slate));  // its stock lies in no location
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    registry.Add(Windows::WarehouseLocationSearch,
                 [this](Office&, const LocationSearchArgs&) { return std::optional(basics.otherLocation); });
    const int marble = AddItem(company, {.description = "Marble", .shades = {{"M1", 40, basics.location}}});

    Run("fStockAdj");
    EXPECT_EQ(FillAdjustment("Marble", "6").Text("eWHLocation"), "A1");
    user.Focus("eWHLocation").Press(Qt::Key_F4).Screenshot("adjustment").Press(kSave);
    // Marble now lies in two places, so none is proposed and the user has to choose. F3 lists the
    // shade's own locations, and Enter takes the first: 40 - 1 = 39 there, with the 6 in the other
    // left alone.
    FillAdjustment("Marble", "-1").Press(kSave).Dismiss("A warehouse location must be chosen.");
    user.Focus("eWHLocation").Press(Qt::Key_F3).Keys("\n").Press(kSave);

    EXPECT_EQ(GetShadeLocationQty(company, {marble, "M1"}, basics.location), 39);
    EXPECT_EQ(GetShadeLocationQty(company, {marble, "M1"}, basics.otherLocation), 6);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AdjustmentTest, TabReachesTheButtonThatChoosesAnyLocation) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    registry.Add(Windows::WarehouseLocationSearch,
                 [this](Office&, const LocationSearchArgs&) { return std::optional(basics.otherLocation); });
    Run("fStockAdj").Fill("eProduct", "Slate").Fill("eShade", "A1");
    // Filling the shade moves the cursor on to the location. The button lies between it and the
    // code, so going back from the code takes two steps.
    EXPECT_EQ(user.Focused(), "eWHLocation");
    EXPECT_EQ(user.Press(Qt::Key_Tab).Focused(), "bLocation");
    EXPECT_EQ(user.Press(Qt::Key_Return).Text("eWHLocation"), "A2");
    EXPECT_EQ(user.Press(Qt::Key_Tab).Focused(), "eAdjCode");
    EXPECT_EQ(user.Press(Qt::SHIFT | Qt::Key_Backtab, 2).Focused(), "eWHLocation");
}

TEST_F(AdjustmentTest, AShadeThatLiesNowhereGetsThePlaceholderLocation) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    // The placeholder needs a row among the codes, because the window shows the description found
    // there.
    company.Insert(Codes, {{Codes.CodeId, kPlaceholderLocation}, {Codes.Description, "Nowhere"}});
    Run("fStockAdj");
    EXPECT_EQ(FillAdjustment("Slate", "1").Focus("eWHLocation").Press(Qt::Key_F3).Text("eWHLocation"), "Nowhere");
}

}  // namespace
}  // namespace kovra
