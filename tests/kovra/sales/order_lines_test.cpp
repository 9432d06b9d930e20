// Checking, pricing and reserving the lines of an order.

#include "fixture.h"
#include "kovra/common/appearance.h"
#include "platform/forms/grid/grid.h"

namespace kovra {
namespace {

using OrderLines = SalesTest;

constexpr char kShortOfStock[] = "There is not enough available stock. Is the quantity entered correct ?";
constexpr char kSaveLine[] = "Save the detail line you are currently editing ?";

// The cell is found by the column's position among the visible columns, so the column must be
// visible. For a hidden one the search ends at the size of the list, which is no cell of its own.
// Lines count from 0. A cell without a colour of its own gives an invalid QColor.
QColor ColourOf(const Robot& user, int line, const QString& column) {
    Grid& grid = user.Find<Grid>(kLines);
    // Kept in a variable because both the search and the subtraction of begin() must work on the
    // same vector.
    const std::vector<GridColumn*> shown = grid.VisibleColumns();
    return grid.Lines()
        .at(line)
        .cells.at(std::ranges::find(shown, grid.FindColumn(column)) - shown.begin())
        .style.background;
}

// One line stays in edit throughout. Each step mends just the value last complained of, so the
// next refusal shows which check follows.
TEST_F(OrderLines, AreCheckedInOrderAndReserveNothingUntilTheyPass) {
    // A refusal must also put the focus in the column at fault. The steps below rely on it, as
    // their keys go straight to the focused cell.
    const auto expectRefusal = [&](const QString& message, const QString& column) {
        SaveLine(user).Dismiss(message);
        EXPECT_EQ(user.FocusedColumn(kLines), column);
        EXPECT_EQ(Holding(onyx), "10 free, 0 held");
    };
    // Quantity and description are typed before a product, yet the product is asked for first: the
    // order of the checks does not follow the order of typing.
    StartLine(NewOrder()).TypeCell(kLines, "Qty", "0").TypeCell(kLines, "Description", "x");
    expectRefusal("A product must be chosen.", "Product");
    // Description and unit are emptied after the product is picked, so that their own checks have
    // something to refuse later.
    Pick(user.Press(Qt::Key_F3), "Onyx").TypeCell(kLines, "Description", "").TypeCell(kLines, "Unit", "");
    expectRefusal("A Shade must be chosen.", "Shade");
    user.Keys("Z9");
    expectRefusal("This shade does not exist. Please choose an existing shade.", "Shade");
    Pick(user.Press(Qt::Key_F3), "A1");
    expectRefusal("A description must be entered.", "Description");
    user.Keys("Black onyx");
    expectRefusal("A unit must be chosen.", "Unit");
    user.Keys("P\t");
    expectRefusal("A quantity must be chosen.", "Qty");
    SaveLine(user.Keys("10"));
    // 10 pieces / 4 = 2.5 metres, which leaves 10 - 2.5 = 7.5 free.
    EXPECT_EQ(Holding(onyx), "7.5 free, 2.5 held") << "Four pieces make a metre";
    // The price goes by the metre too: 2.5 x $80.
    EXPECT_EQ(user.Cell(kLines, "Nett Ex"), "$200.00");
}

// A changed line must give back what it held before it takes anew. Each step therefore looks at
// the stock it leaves as well as the stock it moves to.
TEST_F(OrderLines, EveryChangeMovesItsReservation) {
    Open(Windows::Order, AddOrder(company, acme, {{onyx, 5, "A1"}}));
    ChangeLine(user, "Qty", "8");
    // From 5 to 8 takes 3 more. Reserving the new quantity on top of the old would show 13 held.
    EXPECT_EQ(Holding(onyx), "2 free, 8 held");
    ChangeLine(user, "Shade", "B2");
    EXPECT_EQ(Holding(onyx), "10 free, 0 held");
    // All 8 have moved to the other shade, 30 - 8 = 22, and the first shade is whole again.
    EXPECT_EQ(Holding(onyx, "B2"), "22 free, 8 held");
    EXPECT_EQ(user.Text("lOnHold"), "8.00");

    // Another product keeps the quantity: the 8 leave the onyx and are taken from the 100 of
    // slate.
    SaveLine(Pick(user.GoToCell(kLines, "Product").Press(Qt::Key_F3), "Slate"));
    EXPECT_EQ(Holding(onyx, "B2"), "30 free, 0 held");
    EXPECT_EQ(Holding(slate), "92 free, 8 held");

    // The 50 is typed but not saved when the line is deleted. What goes back is the 8 that the
    // line really holds.
    user.TypeCell(kLines, "Qty", "50")
        .Press(Qt::Key_Tab)
        .Press(Qt::CTRL | Qt::Key_Delete)
        .Answer("Delete record?", Yes);
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
    EXPECT_EQ(user.Text("eTranTotal"), "$0.00");
}

TEST_F(OrderLines, TheUserCanBeWarnedOfShortStockAndLowPrices) {
    Options::StockWarn.Set(true);
    Options::PriceWarn.Set(true);
    // The order starts with all 10 of this shade, so nothing is free.
    Open(Windows::Order, AddOrder(company, acme, {{onyx, 10, "A1"}}));
    ChangeLine(user, "Qty", "9");
    // What the line itself holds counts as available: 1 free and 9 held make 10, one short of 11.
    // Going down to 9 raised no question.
    ChangeLine(user, "Qty", "11").Answer(kShortOfStock, No);
    // After No the reservation is still that of the last saved quantity, while the line stays in
    // edit with its 11.
    EXPECT_EQ(Holding(onyx), "1 free, 9 held");
    // Saving the same line again asks again. With Yes the free stock may fall below zero, 10 - 11
    // = -1.
    SaveLine(user).Answer(kShortOfStock, Yes).Press(Qt::Key_Up);
    EXPECT_EQ(Holding(onyx), "-1 free, 11 held");

    user.TypeCell(kLines, "Shade", "B2");
    // B2 has 30 free, so 31 is one too many. Adding the 11 held of A1 would make 41 and wrongly
    // silence the question.
    ChangeLine(user, "Qty", "31").Answer(kShortOfStock, No);  // what it holds of another shade does not count
    user.Keys("1").TypeCell(kLines, "Price", "19.99");
    SaveLine(user).Answer("The price entered is below the cost price. Is the price entered correct ?", No);
    EXPECT_EQ(user.FocusedColumn(kLines), "Price");
    // 20 passes without a question where 19.99 did not, so a price equal to the limit is allowed.
    SaveLine(user.Keys("20"));
    EnterTextLine(user, "Cutting", "1");
}

TEST_F(OrderLines, ThePricesFollowEachOtherAndTheDiscountHasItsLimit) {
    Set({{System.ShowLineDisc, true}, {System.MaxDiscountMode, 2}});
    company.Find(Stock, {slate}).Update({{Stock.MaxDiscount, 10.0}});
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    // After F9 the 66 counts as the price with tax, and the price without it becomes 66 / 1.1 =
    // 60.
    Open(Windows::Order, order).TypeCell(kLines, "Price", "66").Press(Qt::Key_F9);
    ChangeLine(user, "Discount", "10.01")
        .Dismiss("The discount entered is more than the stock item's maximum discount of 10.00%.");
    // 10.004 is above 10 as well but is accepted, so the limit is compared at two decimals: 10.004
    // counts as 10.00, while 10.01 stays over. Select all replaces the refused figure, which is
    // still in the cell.
    SaveLine(user.Press(Qt::CTRL | Qt::Key_A).Keys("10.004"));
    // 2 x $60 = $120, less 10% is $108. The price column keeps the figure before discount.
    EXPECT_THAT(LinesShown(user, {"Discount", "Price", "Nett Ex"}), ElementsAre("10.0%|$60.00|$108.00"));
    EXPECT_EQ(company.Lookup(TranDetail.PriceInc, order), 66);
}

TEST_F(OrderLines, ACompanyThatPricesWithTaxSeesAndTypesThatSide) {
    Set({{System.SystemIsIncGST, true}});
    EnterLine(NewOrder(), "Slate", "2");
    // $49.50 holds $4.50 of tax, so two pieces give $9 tax and $99 in all. The price without tax,
    // 45, is worked out and stored although the user never types it.
    ChangeLine(user, "Price (Inc)", "49.5");
    EXPECT_THAT(LinesShown(user, {"GST", "Nett Inc"}), ElementsAre("$9.00|$99.00"));
    EXPECT_EQ(user.Text("Sub Total Inc"), "$99.00");
    EXPECT_EQ(user.Text("eTranTotal"), "$99.00");
    EXPECT_EQ(company.Lookup(TranDetail.Price, OrderShown()), 45);
}

TEST_F(OrderLines, WithoutTheRightsOnlyTextLinesCanBePriced) {
    Set({{System.ShowLineDisc, true}, {System.AutoOpenPricing, true}});
    LogOnWithout({Rights.EditOrderPrice, Rights.EditOrderDiscount});
    // The text line comes first and the stock line second, so one walk down the grid meets both
    // cases.
    Open(Windows::Order, AddOrder(company, acme, {TextLine("Cutting", 30), {slate, 2}}));
    user.GoToCell(kLines, "Description").Press(Qt::Key_Tab);
    EXPECT_EQ(user.FocusedColumn(kLines), "Price");
    user.Keys("35").Press(Qt::Key_Down).Keys("1").Press(Qt::Key_F9).Press(Qt::Key_F3);
    EXPECT_THAT(user.Cells(kLines, "Price"), ElementsAre("$35.00", "$50.00"));
    user.GoToCell(kLines, "Description").Press(Qt::Key_Tab);
    // The same Tab from the description now passes over the price, since this line's price may not
    // be changed.
    EXPECT_EQ(user.FocusedColumn(kLines), "Unit");
}

TEST_F(OrderLines, MoveUpAndDownAndAreCopiedIntoPlace) {
    Open(Windows::Order, AddOrder(company, acme, {{slate, 1}, {onyx, 2}, TextLine("Cutting", 30)}));
    // The first line is current. Up does nothing at the top, two steps down bring Slate to the
    // bottom, and the third does nothing there.
    user.Click("sbUp").Click("sbDown").Click("sbDown").Click("sbDown");
    EXPECT_THAT(user.Cells(kLines, "Description"), ElementsAre("Onyx", "Cutting", "Slate"));
    // Slate moves back to the middle first, so that a copy placed right below it can be told from
    // one added at the end.
    user.Click("sbUp").Command("Copy Detail Line").Answer("Copy this product to a new line ?", Yes);
    // The copy reserves nothing until it is saved. Its quantity is then typed as 4, giving 1 + 4 =
    // 5 held.
    EXPECT_EQ(Holding(slate), "99 free, 1 held");
    SaveLine(user.Keys("4"));
    EXPECT_THAT(LinesShown(user, {"Description", "Qty"}),
                ElementsAre("Onyx|2.00", "Slate|1.00", "Slate|4.00", "Cutting|1.00"));
    EXPECT_EQ(Holding(slate), "95 free, 5 held");
}

TEST_F(OrderLines, OneInEditIsSavedByTypingInTheHeaderAndAskedAboutOnClosing) {
    const TranKey order = AddOrder(company, acme, {{slate, 1}});
    // Moving to a header field saves the line without a question: 2 x $50 and 10% tax make $110.
    Open(Windows::Order, order).TypeCell(kLines, "Qty", "2").Fill("eJobNo", "J7");
    EXPECT_EQ(user.Text("eJobNo"), "J7");
    EXPECT_EQ(user.Text("eTranTotal"), "$110.00");

    // No throws the 3 away and closes, so the 2 saved earlier stay reserved. The close box below
    // asks the same question as the button.
    user.TypeCell(kLines, "Qty", "3").Click("Close").Answer(kSaveLine, No);
    EXPECT_EQ(Holding(slate), "98 free, 2 held");
    Open(Windows::Order, order).TypeCell(kLines, "Qty", "4").CloseBox().Answer(kSaveLine, Yes);
    EXPECT_EQ(Holding(slate), "96 free, 4 held");
    StartItem(Open(Windows::Order, order), "Onyx").Click("Close");  // it has no shade yet
    // The unfinished line is dropped on closing and leaves no record behind.
    EXPECT_EQ(company.Range(TranDetail, order).Count(), 1);
    EXPECT_EQ(company.Lookup(Tran.JobNo, order), "J7");
}

TEST_F(OrderLines, TheProductShowsAsTheUserLikes) {
    company.Find(Codes, {basics.manufacturer}).Update({{Codes.strCode, "TC"}});
    company.Find(Stock, {slate}).Update({{Stock.SuppPartNo, "SL-500"}});
    const TranKey order = AddOrder(company, acme, {{slate, 1}, {onyx, 1}});
    // Slate has a supplier's part number and onyx has none. The last pair thus also shows the
    // fallback to the stock id, marked as such.
    for (const auto& [display, expected] : {std::pair{kShowStockId, "1/2"},
                                            {kShowStockIdAndManufacturer, "1  (TC)/2  (TC)"},
                                            {kShowSupplierPartNo, "SL-500/2  (Id)"}}) {
        // The option is set before the order is opened, and the window is closed again before the
        // next round changes it.
        Options::CustomerProducts.Set(display);
        EXPECT_EQ(Open(Windows::Order, order).Cells(kLines, "Product").join('/'), expected);
        user.Click("Close");
    }
    company.Find(Codes, {basics.manufacturer}).Update({{Codes.strCode, ""}});
    Options::CustomerProducts.Set(kShowStockIdAndManufacturer);
    EXPECT_EQ(Open(Windows::Order, order).Cells(kLines, "Product").join('/'), "1/2") << "without empty brackets";
    user.Click("Close");
}

TEST_F(WarehouseTest, CellsChangeColourWithStatusPriceAndShortage) {
    Set({{System.ShowLineDisc, true}, {System.UseTaken, true}});
    company.Find(Stock, {onyx}).Update({{Stock.Unavailable, true}});
    // The onyx line is made to stand out in every way at once: unavailable, one more than its
    // stock of 10, and at 75 instead of its usual 80. The slate line is ordinary and serves as the
    // contrast.
    const NewLines lines{{slate, 60}, {onyx, 11, "A1", 75.0}};
    const QColor red(255, 221, 221);

    Open(Windows::Order, AddOrder(company, acme, lines)).Screenshot("order_all_columns");
    EXPECT_EQ(ColourOf(user, 1, "Status"), cxsUnavailable.background);
    EXPECT_EQ(ColourOf(user, 1, "Price"), kMoneyGreen);
    for (const char* column : {"Qty", "WH Location"})
        EXPECT_EQ(ColourOf(user, 1, column), red) << column;
    // Slate's own 60 are reserved by this order, so they do not count as a shortage here.
    for (const char* column : {"Price", "Qty", "WH Location"})
        EXPECT_FALSE(ColourOf(user, 0, column).isValid()) << column;

    Open(Windows::Estimate, AddEstimate(company, acme, lines)).Screenshot("estimate_all_columns");
    // The order must exist first: it leaves 40 free, too few for the estimate's 60, which holds
    // nothing of its own.
    EXPECT_EQ(ColourOf(user, 0, "Qty"), red) << "The order holds 60 of the 100, and the estimate nothing";
    Open(Windows::Invoice, AddInvoice(company, acme, lines)).Screenshot("invoice_all_columns");
}

TEST_F(WarehouseTest, ALocationWithoutTheItemCanBeGivenItOnAnOrderOnly) {
    // Stands in for the search window and answers at once with the other location, where the slate
    // is not kept.
    registry.Add(Windows::WarehouseLocationSearch,
                 [&](Office&, const LocationSearchArgs&) { return std::optional(basics.otherLocation); });
    const QString lacks = "The chosen location does not have this stock item in it.";
    // The return type is spelled out so that the calls chained to it go on with the same robot.
    // Plain deduction would drop the reference.
    const auto chooseOther = [&]() -> Robot& {
        return SaveLine(user.GoToCell(kLines, "WH Location").Press(Qt::Key_F4));
    };

    // An estimate gets the bare message with nothing to answer, and Escape then gives up the
    // change.
    EnterLine(NewEstimate(), "Slate", "2");
    chooseOther().Dismiss(lacks).Press(Qt::Key_Escape);

    EnterLine(NewOrder(), "Slate", "2");
    EXPECT_EQ(user.Cell(kLines, "WH Location"), "A1");
    EXPECT_EQ(company.Lookup(TranDetail.WarehouseId, OrderShown()), basics.warehouse);
    // Refusing to add the item leads to a second message, and the line still needs a location.
    // Emptying the cell and taking one from the F3 list is the way out.
    chooseOther().Answer(lacks + " Add this item to the location ?", No);
    user.Dismiss("Please choose a location that has this stock item in it.").Press(Qt::Key_Backspace);
    EXPECT_EQ(user.Cell(kLines, "WH Location"), "");
    user.Press(Qt::Key_F3).Press(Qt::Key_Return);
    EXPECT_EQ(user.Cell(kLines, "WH Location"), "A1");

    chooseOther().Answer(lacks + " Add this item to the location ?", Yes).Press(Qt::Key_Up);
    // Yes has written the missing record for this item, shade and location.
    EXPECT_TRUE(company.Exists(ShadesLoc.iProdLocation, {slate, "A1", basics.otherLocation}));
    // Set just before it is needed, as the sample button takes its location from this setting.
    Set({{System.SampleLocationId, AddLocation(company, basics.bay, "Samples")}});
    SaveLine(user.GoToCell(kLines, "WH Location").Press(Qt::Key_F3).Click("bSample"));
    EXPECT_EQ(user.Cell(kLines, "WH Location"), "Samples");
}

TEST_F(OrderLines, ThoseLeftWithoutAnOrderGiveTheirStockBackWhenTheEditorOpens) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}, {slate, 3}});
    // Find stands on the first line, the one of 2. Changing its number directly cuts it off from
    // the order while its stock stays reserved, so 5 are still held at this point.
    company.Find(TranDetail, order).Update({{TranDetail.TranNo, 0}});
    Open(Windows::Order, order).Click("Close");
    // Only the stray line's 2 go back. The line of 3 that still belongs to the order keeps its
    // stock.
    EXPECT_EQ(Holding(slate), "97 free, 3 held");
    // The total follows the line that is left: 3 x $50 = $150, with tax $165.
    EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 165);
}

TEST_F(OrderLines, NoneCanBeTypedWhereTheLastOrderWasDeleted) {
    Open(Windows::Order, AddOrder(company, acme, {{slate, 2}})).Focus(kLines).Press(Qt::ALT | Qt::Key_D);
    // The text of the question does not matter here, so it is answered with whatever it says as
    // soon as it appears.
    user.WaitUntil([&] { return !user.Message().isEmpty(); }).Answer(user.Message(), Yes).Keys("Pat\tMistake\n");
    // With the order gone the focus is back at the customer, so a new order begins there and not
    // in the grid.
    EXPECT_EQ(user.Focused(), "eDebtorId");
    EnterLine(user.Keys("Acme\t"), "Slate", "1");
    // The deleted order's 2 are free again, and just the new line's 1 is held.
    EXPECT_EQ(Holding(slate), "99 free, 1 held");
}

}  // namespace
}  // namespace kovra
