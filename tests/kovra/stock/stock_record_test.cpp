/*
 * Tests the window that adds, edits and copies a stock item, and the import that saves a row
 * through the same rules. Most tests open the window with Ask, type as a user would, and then
 * compare the stored item, its shades and its ledger with what was entered. The id handed back by
 * the window is kept in the fixture, where a later step can use it to reopen or look up the item.
 * New items also bring shades and ledger rows with them, so several tests end by checking the
 * books.
 */
#include "kovra/stock/stock_record.h"

#include <QImage>

#include "fixture.h"

namespace kovra {
namespace {

class StockRecordTest : public StockTest {
protected:
    // Fills the four entries without which the window refuses to save. The robot is returned so
    // that a test can go on to other fields or click OK.
    Robot& FillItem(const QString& description) {
        return user.Fill("eDescription", description)
            .Fill("eManCodeId", "Terra")
            .Fill("eTypeCodeId", "Floor")
            .Fill("eTaxId", "GST");
    }

    QStringList ShadesOf(int stockId) {
        QStringList shades;
        for (const Records& shade : company.Range(Shades, {stockId}))
            shades << shade.Get(Shades.Shade);
        return shades;
    }

    // The id the window or the import hands back. It is empty when nothing was saved, so tests
    // assert or compare it before relying on its value.
    std::optional<int> saved;
};

TEST_F(StockRecordTest, AnItemTypedByKeysAloneGetsItsPricePairsAndAFirstShade) {
    company.ChangeSettings(System, {{System.DefaultShade, ""}, {System.StockIsIncGST, true}});
    // This is the markup behind the retail price: a landed cost of 10 plus 50% gives 15, and tax
    // of 10% turns the pair into 11 and 16.5.
    company.Find(Codes, {basics.manufacturer}).Update({{Codes.Retail, 50}});
    Run("fStock").Press(Qt::AltModifier | Qt::Key_N);
    // Every entry is reached by tabs alone, so the count of tabs here and below follows the
    // window's tab order and must change with it.
    user.Keys("Carrara Marble Honed 300 x 600\tFirst grade\tCM-3060\t9300123\tTerra\tFloor\tTiles\tGST\t");
    user.Press(Qt::Key_Tab, 6).Keys("\t\t300\t600\t10\t\t8\t40\t26.5\t").Fill("eLandCost", "10");
    // A 300 x 600 piece covers 0.18 square metres, which gives 5.5556 pieces to the metre. Eight
    // to the box is then 8 / 5.5556 = 1.4400, and 40 boxes are 320 / 5.5556 = 57.5995, not 57.6,
    // because the rounded conversion is the divisor.
    EXPECT_EQ(user.Text("Metres / Box"), "1.4400");
    EXPECT_EQ(user.Text("Metres / Pallet"), "57.5995");
    // A box of 26.5 kg over 1.44 metres is 18.40 a metre, and 40 such boxes weigh 1,060.
    EXPECT_EQ(user.Text("Metre Weight"), "18.40");
    EXPECT_EQ(user.Text("Pallet Weight"), "1,060.00");
    user.Screenshot("stock-record").Keys("\n");

    // The list stands on the new item after the save, so its current row gives the id.
    const int id = user.Cell("gList", "Product").toInt();
    const Records item = company.Find(Stock, {id});
    EXPECT_EQ(item.Get(Stock.BarCode), "9300123");
    EXPECT_EQ(item.Get(Stock.PConv), 5.5556);
    EXPECT_EQ(item.Get(Stock.CostPriceInc), 11);
    EXPECT_EQ(item.Get(Stock.RetailPriceInc), 16.5);
    EXPECT_EQ(item.Get(Stock.RetailPrice), 15);
    EXPECT_THAT(ShadesOf(id), ElementsAre("NA"));
    EXPECT_EQ(company.Find(StockLedger, {id, "NA"}).Get(StockLedger.MoveDate), Today() - 365);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(StockRecordTest, EachMissingEntryIsAskedForInTurn) {
    // A default tax code could fill the last entry and the fourth refusal would not come up.
    company.ChangeSettings(System, {{System.DefaultTaxId, 0}});
    Ask(Windows::StockRecord, {}, saved).Keys("\n").Dismiss("A description must be entered.");
    // Nothing is focused by name here: the keys reach the right editor only if each refusal leaves
    // the focus in the entry it asks for. The description matches Slate whatever the case, which
    // shows a notice but does not stop the save.
    user.Keys("slate\n").Dismiss("A manufacturer code must be entered.");
    EXPECT_TRUE(user.Visible("lDuplicate"));
    user.Keys("Terra\t\n").Dismiss("A type code must be entered.");
    user.Keys("Floor\t\n").Dismiss("A tax code must be entered.");
    user.Keys("GST\t\n");
    EXPECT_EQ(saved, slate + 1);
}

TEST_F(StockRecordTest, ANewItemNeverTakesTheIdOfAnArchivedOne) {
    MakeArchive([&](Database& archive) {
        for (const int id : {slate + 1, slate + 7})
            archive.Insert(Stock, {{Stock.StockId, id}, {Stock.Description, "Old"}});
    });
    // The next id is one past the highest in the company and the archive together, so the gap from
    // slate + 2 to slate + 6 is not filled. The second round follows on from the item just saved.
    for (const int expected : {slate + 8, slate + 9}) {
        Ask(Windows::StockRecord, {}, saved);
        FillItem("Marble").Click("OK");
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(ShadesOf(expected).size(), 1);
    }
}

TEST_F(StockRecordTest, WhereShadesAreWarehousesAnItemHasOneForEach) {
    company.ChangeSettings(System, {{System.UseShadesAsWarehouse, true}});
    Ask(Windows::StockRecord, {}, saved);
    FillItem("Marble").Click("OK");
    const QString first = "WHS" + QString::number(basics.warehouse);
    // This warehouse is added after the item was saved, so its shade can only come with the second
    // save.
    const QString later = "WHS" + QString::number(AddListCode(company, CodeKind::Warehouse, "North Yard"));
    Ask(Windows::StockRecord, {.id = *saved}).Fill("eFaces", "4").Click("OK");

    // The order is left open because names sort as text: WHS10 would come before WHS9.
    EXPECT_THAT(ShadesOf(*saved), testing::UnorderedElementsAre(first, later));
    EXPECT_TRUE(company.Exists(StockLedger, {*saved, first}));
    // Only the shade made with the new item has a ledger row; one added by a later save has none.
    EXPECT_FALSE(company.Exists(StockLedger, {*saved, later}));
}

TEST_F(StockRecordTest, TheEditorsFollowTheUnitTheMeasureAndTheRights) {
    LogOnWithout({Rights.SeeCostPrice, Rights.SeeWholesalePrice});
    Ask(Windows::StockRecord, {.id = slate});
    // These are closed for different reasons: the metre conversion by the unit, the costs and the
    // wholesale price by the missing rights, and the sale price until On Sale is ticked.
    for (const char* closed : {"eMConv", "eLandCost", "Cost Price Ex", "Wholesale Price", "eSalePrice"})
        EXPECT_FALSE(user.Enabled(closed)) << closed;
    EXPECT_TRUE(user.Check("On Sale").Enabled("eSalePrice"));

    user.Choose("eUnit", "Pieces");
    // Choosing Pieces fixes the piece conversion at 1, clears the metre conversion and swaps which
    // of the two can be edited.
    EXPECT_EQ(user.Text("ePConv") + ' ' + user.Text("eMConv"), "1.0000 0.0000");
    EXPECT_TRUE(user.Enabled("eMConv") && !user.Enabled("ePConv"));

    user.Choose("eMeasureUnit", "Weight - kg").Screenshot("stock-record-weight");
    EXPECT_EQ(user.Text("lMeasure1"), "Weight (kg)");
    EXPECT_FALSE(user.Visible("eMeasure2"));
    EXPECT_FALSE(user.Choose("eMeasureUnit", "Each").Visible("eMeasure1"));

    user.Press(Qt::Key_Escape);
    EXPECT_EQ(company.Lookup(Stock.Unit, {slate}), "M");
}

TEST_F(StockRecordTest, EachFlagIsTickedUnderItsOwnName) {
    // Pairs each caption with the column it must set. A caption has to match the window's text
    // exactly, since the robot finds the box by it.
    const std::pair<const char*, const TableColumn<bool>*> flags[] = {
        {"Sold By The Full Box Only", &Stock.cbFullBoxOnly},
        {"Non-Stock", &Stock.NonStockItem},
        {"Unavailable", &Stock.Unavailable},
        {"Hide Stock Item", &Stock.Hide},
        {"Archive This Stock Item", &Stock.Archive},
        {"Show Custom Back Order Message For This Stock Item", &Stock.WPOShowCustomBackOrderMsg},
        {"Hide This Stock Item From Showing In The Web Portal", &Stock.WPOHideItem},
        {"Display Zero For This Stock Item's Qty In The Web Portal", &Stock.WPOHideQty},
    };
    Ask(Windows::StockRecord, {.id = slate});
    for (const auto& [caption, column] : flags)
        user.Check(caption);
    user.Screenshot("stock-record-flags").Click("OK");
    for (const auto& [caption, column] : flags)
        EXPECT_TRUE(company.Lookup(*column, {slate})) << caption;
}

TEST_F(StockRecordTest, AnUnknownCodeIsAddedOnlyByWhoeverMay) {
    // Stands in for the window that adds a code: it stores one of the kind asked for, with the
    // text the clerk typed, and hands back its id.
    registry.Add(Windows::CodeRecord, [this](Office&, const CodeArgs& args) {
        return std::optional(AddListCode(company, args.kind, args.record.text));
    });
    Ask(Windows::StockRecord, {.id = slate}).Fill("Slip Rating", "R11");
    user.Answer("This R rating does not exist. Add it now ?", Yes).Click("OK");
    EXPECT_EQ(company.Lookup(Stock.RRatingId, {slate}), FirstCode(company, CodeKind::SlipRating));

    LogOnWithout({Rights.Manufacturers});
    // Without the right there is no offer to add the group. The unknown text is cleared and the
    // focus goes back to the entry.
    Ask(Windows::StockRecord, {.id = slate}).Fill("Stock Group", "Glass").Dismiss("This stock group does not exist.");
    EXPECT_EQ(user.Text("Stock Group"), "");
    EXPECT_EQ(user.Focused(), "eStockCodeId");
}

TEST_F(StockRecordTest, ACopyLeavesTheOriginalAndItsBarCode) {
    company.Find(Stock, {slate}).Update({{Stock.BarCode, "93001"}});
    Ask(Windows::StockRecord, {.id = slate}, saved).Click("bCopy").Answer("Copy this stock item ?", Yes);
    EXPECT_FALSE(user.Enabled("eMConv"));
    // The typed text replaces the copied description, so the copy must open with the focus there
    // and the old text selected.
    user.Keys("Slate Grey\n");
    ASSERT_EQ(saved, slate + 1);
    EXPECT_EQ(company.Lookup(Stock.Description, {slate}), "Slate");
    EXPECT_EQ(company.Lookup(Stock.Description, {*saved}), "Slate Grey");
    EXPECT_EQ(company.Lookup(Stock.RetailPrice, {*saved}), 50);
    EXPECT_EQ(company.Lookup(Stock.BarCode, {*saved}), "");
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(StockRecordTest, ACopyRefusedGivesTheFocusBackSoThatEnterDoesNotAskAgain) {
    Ask(Windows::StockRecord, {.id = slate}, saved).Focus("eDescription");
    user.Press(Qt::ALT | Qt::Key_O).Answer("Copy this stock item ?", No);
    // Were the focus left on the copy button, Enter would press it and ask again. From the
    // description, Enter saves the item, hence the id at the end.
    EXPECT_EQ(user.Focused(), "eDescription");
    user.Click("bCopy").Answer("Copy this stock item ?", No);
    EXPECT_EQ(user.Focused(), "eDescription");
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Message(), "");
    EXPECT_EQ(saved, slate);
}

TEST_F(StockRecordTest, AnImportedRowIsSavedAtOnceOrShownWithWhatItLacks) {
    const Records source = company.Find(Stock, {slate});
    // Run through the robot because the import may open a window and wait for an answer. A
    // complete row is saved with no window at all.
    const auto import = [&] { saved = AddImportedItem(office, source.Data(), true); };
    user.Do(import).WaitUntil([&] { return saved.has_value(); });
    EXPECT_EQ(saved, slate + 1);

    company.Find(Stock, {slate}).Update({{Stock.TaxId, 0}});
    const Records untaxed = company.Find(Stock, {slate});
    user.Do([&] { saved = AddImportedItem(office, untaxed.Data(), true); });
    user.Dismiss("A tax code must be entered.").Click("Cancel");
    // The import's empty answer has replaced the id saved by the first run.
    EXPECT_FALSE(saved);
}

TEST_F(StockRecordTest, APictureIsStoredWithTheItemAndCanBeCleared) {
    const QString file = companyFolder + "/slate.png";
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    ASSERT_TRUE(image.save(file));
    const auto stored = [&] { return company.Find(Stock, {slate}).Get(Stock.Picture); };

    Ask(Windows::StockRecord, {.id = slate}).Click("bPicture").Click("OK");
    user.Dismiss("Please choose a new picture before saving.").Click("bLoad").AnswerPath(file);
    user.Screenshot("stock-picture").Click("OK");
    // OK in the picture window only hands the picture to the item's window. It is stored when that
    // window is saved too, and clearing below likewise takes two OKs.
    EXPECT_TRUE(stored().isEmpty());
    user.Click("OK");
    // Only the decoded size is compared, so the format of the stored bytes is left free.
    EXPECT_EQ(QImage::fromData(stored()).size(), image.size());

    Ask(Windows::StockRecord, {.id = slate}).Click("bPicture").Click("bClear").Click("OK").Click("OK");
    EXPECT_TRUE(stored().isEmpty());
}

}  // namespace
}  // namespace kovra
