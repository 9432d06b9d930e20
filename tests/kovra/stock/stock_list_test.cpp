/*
 * Drives the stock list window through filtering, searching, archiving and deleting, and checks
 * which price columns a user's rights allow. The fixture adds Marble and Pebble Mosaic beside the
 * Slate already there, sharing a manufacturer but not a stock group, so that filters can part
 * them. Rows are read from the grid as shown, while archiving and deletion are confirmed in the
 * database.
 */
#include "fixture.h"
#include "platform/forms/grid/grid.h"

namespace kovra {
namespace {

class StockListTest : public StockTest {
protected:
    // Reads the open window's grid, so the list must have been run first.
    QStringList Listed() { return user.Cells("gList", "Description"); }

    const int verde = AddListCode(company, CodeKind::Manufacturer, "Verde Stone");
    const int mosaics = AddListCode(company, CodeKind::StockGroup, "Mosaics");
    const int marble = AddItem(company, {.description = "Marble", .more = {{Stock.ManCodeId, verde}}});
    const int pebble = AddItem(
        company,
        {.description = "Pebble Mosaic",
         .shades = {{"P1", 0}},
         .more = {{Stock.ManCodeId, verde}, {Stock.StockCodeId, mosaics}, {Stock.DateDiscontinued, Date(2024, 1, 1)}}});
};

TEST_F(StockListTest, FiltersAndTheSearchTextNarrowTheList) {
    Run("fStock").Screenshot("stock-list").Press(Qt::Key_F3).Keys("Verde\n");
    EXPECT_THAT(Listed(), ElementsAre("Marble", "Pebble Mosaic"));
    // The filters combine: both items are Verde's, but only Marble is also in Tiles.
    user.Fill("eStockGroup", "Tiles");
    EXPECT_THAT(Listed(), ElementsAre("Marble"));
    user.Fill("eManCode", "").Type("eStockGroup", "").Keys("\n");
    EXPECT_EQ(user.Focused(), "eSearch");
    EXPECT_EQ(Listed().size(), 3);

    user.Keys("sla").Press(Qt::Key_F5);
    EXPECT_THAT(Listed(), ElementsAre("Slate"));
    // In this mode a search moves to the match and keeps the other rows. The choice outlasts the
    // window, as the title shows when it is run again.
    user.Command("Don't Filter, Highlight Matches").Keys("pebb\n");
    EXPECT_EQ(user.Text("eDescription"), "Pebble Mosaic");
    user.Press(Qt::Key_Escape).Click("bClose");
    EXPECT_EQ(Run("fStock").Title(), "Stock List   (Search With Highlight)");
}

TEST_F(StockListTest, CostAndWholesaleColumnsNeedTheirRights) {
    // The grid is looked up on each call because the window is closed and run again between
    // checks, so a kept pointer would outlive its grid.
    const auto allowed = [&](const char* name) { return user.Find<Grid>("gList").FindColumn(name)->Allowed(); };
    Run("fStock");
    EXPECT_TRUE(allowed("CostPrice") && allowed("WholesalePriceInc"));
    EXPECT_FALSE(allowed("Price1"));
    user.Click("bClose");

    LogOnWithout({Rights.SeeCostPrice, Rights.SeeWholesalePrice});
    Run("fStock");
    for (const char* name : {"CostPrice", "CostPriceInc", "WholesalePrice", "WholesalePriceInc"})
        EXPECT_FALSE(allowed(name)) << name;
}

TEST_F(StockListTest, AnItemIsFlaggedForArchivingOnce) {
    Run("fStock").Click("bArchive");
    user.Answer("Are you sure you want to mark the stock item  \"Marble\" for archiving ?", Yes);
    EXPECT_TRUE(company.Lookup(Stock.Archive, {marble}));
    user.Click("bArchive").Dismiss("This stock item is already flagged for archiving.");
}

TEST_F(StockListTest, OnlyAnUnusedItemIsDeletedEvenIfItComesIntoUseDuringTheQuestion) {
    const QString question = "Are you sure you want to delete the stock item \"%1\" ?";
    Run("fStock").Click("bDelete");
    // The estimate is written while the question is still open, so the deletion has to check for
    // use again after the Yes. The next attempt is refused before any question.
    AddEstimate(*OtherWorkstation(), AddCustomer(company, "Acme"), {{marble, 1}});
    user.Answer(question.arg("Marble"), Yes).Dismiss("This stock item is in use and cannot be deleted.");
    user.Click("bDelete").Dismiss("This stock item is in use and cannot be deleted.");

    user.Press(Qt::Key_Down).Click("bDelete").Answer(question.arg("Pebble Mosaic"), Yes);
    EXPECT_THAT(Listed(), ElementsAre("Marble", "Slate"));
    // The keys give the item alone, so no shade or ledger row of any kind may be left behind for
    // it.
    EXPECT_FALSE(company.Exists(Shades, {pebble}) || company.Exists(StockLedger, {pebble}));
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
