// The quick ways to fill in a line.

#include "fixture.h"
#include "kovra/common/kovra_window.h"

namespace kovra {
namespace {

class LineAids : public SalesTest {
protected:
    // Types a 5 ahead of the code and Enter after it. The digits that follow the 5 are what is
    // matched with the item's bar code.
    Robot& Scan(const QString& barCode) { return user.GoToCell(kLines, "Product").Keys('5' + barCode + '\n'); }
};

TEST_F(LineAids, ABarCodeFillsTheLineAndReplacesAllOfAnotherItem) {
    StartLine(NewOrder());
    Scan("123").Dismiss("This bar code is not linked to a stock item.");
    Scan("9300001");
    // Without fast entry the cursor stops at Shade, although Slate has just one.
    EXPECT_EQ(user.FocusedColumn(kLines), "Shade");
    ChangeLine(user, "Qty", "2");

    // Fast entry skips the shade when there is no choice to make: Onyx still stops there, while
    // Slate goes straight to Qty.
    Options::FastEntry.Set(true);
    Scan("9300002");
    EXPECT_EQ(user.FocusedColumn(kLines), "Shade") << "Onyx has two";
    SaveLine(user.Keys("B2"));
    // The item, shade and price are new but the quantity of 2 stays, so the line comes to 2 x $80.
    // Slate's 2 units must go back to free stock.
    EXPECT_THAT(LinesShown(user, {"Description", "Price", "Nett Ex"}), ElementsAre("Onyx|$80.00|$160.00"));
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
    Scan("9300001");
    EXPECT_EQ(user.FocusedColumn(kLines), "Qty");

    // Fast entry is still on, yet an estimate stops at Shade even for an item with one shade.
    StartLine(NewEstimate());
    Scan("9300001");
    EXPECT_EQ(user.FocusedColumn(kLines), "Shade");
}

TEST_F(LineAids, FastEntryNeedsOnlyTheItemAndItsQuantity) {
    Options::FastEntryOrders.Set(true);
    Options::OpenStockSearch.Set(true);
    // Slate's single shade is passed over, so the 3 lands in Qty, while Onyx needs B2 typed first.
    // The last Tab starts a new line, and its empty product cell opens the search.
    NewOrder().Focus(kLines).Keys("Slate\n\t3\tOnyx\n\tB2\t4\t");
    EXPECT_EQ(user.Title(), "Stock Search");
    // One Escape closes the search and the other drops the empty line.
    user.Press(Qt::Key_Escape).Press(Qt::Key_Escape);
    EXPECT_THAT(LinesShown(user, {"Description", "Shade", "Qty"}), ElementsAre("Slate|A1|3.00", "Onyx|B2|4.00"));

    user.GoToCell(kLines, "Product").Press(Qt::CTRL | Qt::Key_T);
    EXPECT_EQ(user.Cell(kLines, "Product"), "Text Item") << "No search opens for it";
}

TEST_F(LineAids, EnterAndTabLeadThroughALineToTheNext) {
    // Four Tabs lead from Product through Shade, Description and Price to Unit, where F3 opens the
    // list of units.
    StartItem(NewOrder(), "Slate").Keys("\t\t\t\t").Press(Qt::Key_F3);
    user.Press(Qt::Key_Down).Press(Qt::Key_Down).Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Customer Orders");
    // The first Enter moves on to Location and the second to a new line, which shows up below as
    // an empty row.
    user.GoToCell(kLines, "Qty").Keys("3\n\n");
    EXPECT_THAT(LinesShown(user, {"Unit", "Nett Ex"}), ElementsAre("B|$150.00", "|$0.00"));
    EXPECT_EQ(user.FocusedColumn(kLines), "Product");
}

TEST_F(LineAids, TheCalculatorsOpenOnF3OrByThemselves) {
    // The calculator turns the 10.1 typed into it into 10.25, and that is what the line takes.
    StartItem(NewOrder(), "Slate").GoToCell(kLines, "Qty").Press(Qt::Key_F3).Keys("10.1").Press(Qt::Key_F7);
    user.GoToCell(kLines, "Price").Press(Qt::Key_F3).Press(Qt::Key_F3);
    SaveLine(user);
    EXPECT_THAT(LinesShown(user, {"Price", "Qty"}), ElementsAre("$40.00|10.25"));
    // $40 plus 10% GST is stored as the inclusive price.
    EXPECT_EQ(company.Lookup(TranDetail.PriceInc, OrderShown()), 44);

    AddItem(company, {.description = "Boxed", .more = {{Stock.cbFullBoxOnly, true}}});
    // A full-box item is rounded up to whole units as the cell is left, so 2.1 becomes 3.
    SaveLine(StartItem(user, "Boxed").GoToCell(kLines, "Qty").Keys("2.1\n"));
    EXPECT_EQ(user.Cell(kLines, "Qty"), "3.00");

    Set({{System.AutoOpenPricing, true}});
    Options::OpenCalculator.Set(true);
    StartItem(user, "Slate").GoToCell(kLines, "Price");
    EXPECT_EQ(user.Title(), "Price Calculator");
    user.Press(Qt::Key_Escape).GoToCell(kLines, "Qty");
    EXPECT_EQ(user.Title(), "Quantity Calculator");
    user.Press(Qt::Key_Escape).TypeCell(kLines, "Unit", "P").Press(Qt::Key_Tab);
    EXPECT_EQ(user.Title(), "Customer Orders") << "It only rounds metres";
}

TEST_F(LineAids, ANewItemBringsItsMessagesOnce) {
    // Inserted in reverse, so the notes come out in order only if they are read by line number.
    for (const int lineNo : {2, 1})
        company.Insert(StockMessage, {{StockMessage.StockId, slate},
                                      {StockMessage.LineNo, lineNo},
                                      {StockMessage.StockMessage, QString("Note %1").arg(lineNo)}});
    EnterLine(NewOrder(), "Slate", "2");
    EnterLine(user, "Onyx", "1", "A1").Press(Qt::CTRL | Qt::Key_Home);
    // Ctrl+Home has gone back to Slate, and editing its quantity must not add the notes a second
    // time.
    ChangeLine(user, "Qty", "3");
    EXPECT_THAT(user.Cells(kLines, "Description"), ElementsAre("Slate", "Note 1", "Note 2", "Onyx"));
    EXPECT_EQ(company.Lookup(TranDetail.ManCodeId, {OrderShown().no, TranKind::Order, 2}), kMessageLine);
}

TEST_F(LineAids, TextLinesComeFromTemplatesAndFromTheStockSearch) {
    company.Insert(TextItemTemplates, {{TextItemTemplates.Description, "Terms"},
                                       {TextItemTemplates.TextItem, "No returns\r\non cut tiles"}});
    Open(Windows::Order, AddOrder(company, acme, {{slate, 2}}));
    SaveLine(Pick(StartLine(user).Press(Qt::Key_F4), "Terms"));
    // Both commands belong to the stock search that F3 opens, and they fill the line in place of
    // an item.
    StartLine(user).Press(Qt::Key_F3).Command("Text Sub Item");
    ChangeLine(user, "Description", "Kitchen");
    StartLine(user).Press(Qt::Key_F3).Command("Text Sub Total").Screenshot("order_text_lines");
    // mid(1) leaves out the Slate line.
    EXPECT_THAT(user.Cells(kLines, "Product").mid(1), ElementsAre("Text Item", "Sub Item", "Total Item"));
    EXPECT_EQ(company.Lookup(TranDetail.Description, {OrderShown().no, TranKind::Order, 2}),
              "No returns\r\non cut tiles");
    EXPECT_EQ(company.Last(TranDetail, OrderShown()).Get(TranDetail.Description), "Sub Total");

    // Over an item, a template gives its stock back.
    SaveLine(Pick(user.Press(Qt::CTRL | Qt::Key_Home).Press(Qt::Key_F4), "Terms"));
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
}

TEST_F(LineAids, ARoomIsChosenAndCleared) {
    const int kitchen = AddListCode(company, CodeKind::Location, "Kitchen");
    // Stands in for the search window and returns Kitchen at once, so there is nothing for the
    // user to pick.
    registry.Add(Windows::LocationCodeSearch, [&](Office&, Nothing) { return std::optional(kitchen); });
    Open(Windows::Order, AddOrder(company, acme, {{slate, 2}})).GoToCell(kLines, "Location").Press(Qt::Key_F3);
    EXPECT_EQ(user.Cell(kLines, "Location"), "Kitchen");
    EXPECT_EQ(user.Press(Qt::Key_Backspace).Cell(kLines, "Location"), "");
}

TEST_F(LineAids, AnItemLeadsToItsInformationAndItsUsage) {
    // These are static because a local struct cannot use the automatic variables of the function
    // around it.
    static std::vector<int> shown;
    static ItemUsageArgs usage;
    struct Info : KovraWindow {
        Info(Office& office, int stockId) : KovraWindow(office, "fStockInfo", "Info") { shown = {stockId}; }
    };
    struct Usage : KovraWindow {
        Usage(Office& office, const ItemUsageArgs& args) : KovraWindow(office, "feItemUsage", "Usage") { usage = args; }
    };
    registry.Add<Info>(Windows::StockInfo);
    registry.Add<Usage>(Windows::ItemUsage);
    Options::ItemUsage.Set(14);

    Open(Windows::Order, AddOrder(company, acme, {TextLine("Cutting", 30), {onyx, 2}}));
    // The first line is text: the button answers with a message and F10 opens nothing. The next
    // F10, one line down, opens the usage for Onyx.
    user.Click("Item Info").Dismiss("No stock info on text items.").Focus(kLines).Press(Qt::Key_F10);
    user.Press(Qt::Key_Down).Press(Qt::Key_F10).CloseBox().Click("Item Info");
    EXPECT_THAT(shown, ElementsAre(onyx));
    EXPECT_EQ(std::tie(usage.stockId, usage.accountId, usage.from), std::tuple(onyx, acme, Date(2024, 3, 1)));
}

TEST_F(LineAids, AClickIntoTheLinesSavesTheHeaderAndOpensTheSearchOnce) {
    Options::OpenStockSearch.Set(true);
    Set({{System.cbUseSubDescription, true}});
    company.Find(Stock, {slate}).Update({{Stock.SubDescription, "Grey floor tile"}});
    // No Tab follows the name, so the click itself has to accept the customer, save the header and
    // move into the lines. A second search would still be open after the pick.
    Run("fOrder").Keys("Acme").ClickAt(*user.Find<Grid>(kLines).viewport(), {200, 8});
    Pick(user, "Slate");
    EXPECT_EQ(user.Text("eBranch"), "Head Office");
    EXPECT_EQ(user.Cell(kLines, "Description"), "Grey floor tile");
}

}  // namespace
}  // namespace kovra
