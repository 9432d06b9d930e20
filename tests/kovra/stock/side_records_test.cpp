/*
 * Works the records that belong to a stock item through their screens: shades, alternatives,
 * messages, cost history and the places where shades lie. The tests type as a user does, so where
 * the keyboard stands after a save or a dismissed message matters: the next keys go there. Many
 * results are then read back from the company's tables.
 */
#include "fixture.h"

namespace kovra {
namespace {

using SideRecordsTest = StockTest;

TEST_F(SideRecordsTest, ANewShadeNeedsANameThatWasNeverUsed) {
    MakeArchive([&](Database& archive) { archive.Insert(Shades, {{Shades.StockId, slate}, {Shades.Shade, "OLD"}}); });
    const auto save = Qt::AltModifier | Qt::Key_S;
    // Two tabs pass the empty shade and put R4 into the bin location, where it survives the
    // refusals and is stored with B2 in the end.
    Run("fStock").Press(Qt::AltModifier | Qt::Key_H).Keys("\t\tR4").Press(save).Dismiss("A shade must be entered.");
    // The shades on record are A1 and OLD, so the refusals of a1 and old show that letter case
    // does not count.
    user.Keys("a1").Press(save).Dismiss("This stock shade already exists.\nPlease enter a different shade.");
    user.Type("eShade", "old").Press(save);
    user.Dismiss("This stock shade has been created before and has been archived.\nPlease enter a different shade.");
    // Saving b2 leaves the screen ready for another new shade, and closing saves c3 as well.
    user.Type("eShade", "b2").Press(save).Keys("c3").Click("bClose");

    EXPECT_EQ(company.Lookup(Shades.BinLoc1, {slate, "B2"}), "R4");
    EXPECT_TRUE(company.Exists(StockLedger, {slate, "B2"}) && company.Exists(StockLedger, {slate, "C3"}));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SideRecordsTest, OnlyTheShadeSavedLastCanBeCurrent) {
    AddShade(company, slate, {"B2", 12.5});
    company.Find(Shades, {slate, "A1"}).Update({{Shades.CurrentShade, true}});
    Ask(Windows::ItemShades, slate).Choose("lbShades", "B2");
    EXPECT_FALSE(user.Enabled("eShade"));
    EXPECT_EQ(user.Text("Available"), "12.50");
    user.Keys("Rack 7").Screenshot("shades").Click("bSave");
    EXPECT_FALSE(company.Lookup(Shades.CurrentShade, {slate, "A1"}));

    user.Click("bFind").Press(Qt::Key_Down).Keys("\n");
    EXPECT_EQ(user.Text("eBinLoc1"), "Rack 7");
    // Undo has to come before closing, since closing saves what was typed, as c3 shows in the test
    // above.
    user.Type("eBinLoc1", "Lost").Click("bUndo").Click("bClose");
    EXPECT_EQ(company.Lookup(Shades.BinLoc1, {slate, "B2"}), "Rack 7");
}

TEST_F(SideRecordsTest, AnAlternativeIsSuggestedOnce) {
    const int marble = AddItem(company, {.description = "Marble"});
    Ask(Windows::ItemAlternates, slate).Click("bDelete").Dismiss("There are no stock alternatives to delete.");
    user.Click("bAdd").Keys("marb\n").Click("bAdd").Keys("marb\n");
    user.Dismiss("Cannot add the chosen stock item. It may already have been chosen.");
    EXPECT_THAT(user.Cells("gRows", "Description"), ElementsAre("Marble"));

    user.Click("bDelete");
    // The question names the alternative by its item number, not its description.
    user.Answer(QString("Are you sure you want to delete \"%1\" as a stock alternative?").arg(marble), Yes);
    EXPECT_FALSE(company.All(StockSuggestions));
}

TEST_F(SideRecordsTest, MessagesAreNumberedAndMovedWithinTheirItem) {
    const int marble = AddItem(company, {.description = "Marble"});
    // Another item's message with the same line number, which must not turn up in Slate's list.
    company.Insert(StockMessage, {{StockMessage.StockId, marble}, {StockMessage.LineNo, 1}});
    // The keyboard is on the last row, so moving down changes nothing. Below, the first move up
    // swaps the two and the second, at the top, does nothing.
    Ask(Windows::StockRecord, {.id = slate}).Click("bLinks").Keys("Seal it\tLay it").Click("bDown");
    EXPECT_THAT(user.Cells("gRows", "Stock Messages"), ElementsAre("Seal it", "Lay it"));
    user.Click("bUp").Click("bUp");
    EXPECT_THAT(user.Cells("gRows", "Stock Messages"), ElementsAre("Lay it", "Seal it"));
    EXPECT_EQ(company.Lookup(StockMessage.StockMessage, {slate, 2}), "Seal it");
}

TEST_F(SideRecordsTest, TheCostHistoryListsWhatWasPaid) {
    Finalise(company, AddPurchaseOrder(company, AddSupplier(company, "Quarry"), {{slate, 10, "A1", 22.5}}));
    Run("fStock").Click("bHistory").Screenshot("cost-history");
    EXPECT_THAT(user.Cells("gRows", "Cost Price"), ElementsAre("$22.50"));
}

TEST_F(SideRecordsTest, OrderLinesShowWhereTheirShadesLie) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    const int marble = AddItem(
        company, {.description = "Marble", .shades = {{"M1", 40, basics.location}}, .more = {{Stock.QtyInBox, 8}}});
    const int acme = AddCustomer(company, "Acme");
    AddOrder(company, acme, {TextLine("Cutting", 30)});
    const TranKey order = AddOrder(company, acme, {{marble, 4}});
    EXPECT_EQ(Run("fOrderSetLoc").Cell("gOrder", "Product"), "Text Item");
    user.Fill("eTranNo", QString::number(order.no)).Screenshot("order-locations");
    // A1 is the location here, the shade being M1. Its 40 m² are 160 tiles of 500 x 500, which at
    // 8 to a box make 20 boxes.
    EXPECT_EQ(user.Rows("gOrder").back(), "Main Warehouse|Bay A|A1|40.00|20.00");
    EXPECT_EQ(user.Click("bCollapse").Rows("gOrder").size(), 1);
}

}  // namespace
}  // namespace kovra
