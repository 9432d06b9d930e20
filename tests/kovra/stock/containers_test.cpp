/*
 * Takes containers through the window from a purchase order to finished costs: lines are chosen
 * from a supplier's order, charges are typed and spread while the editor is open, and finalising
 * writes the landed price to the items and the order. The tests compare the grids with the tables,
 * because an open editor already stores its changes and Cancel has to take them back. A purchase
 * line carries the number of its container, which keeps it off a second one until it is released.
 */
#include "kovra/procs/stock/containers.h"

#include "fixture.h"
#include "kovra/posting/stock/container_costs.h"
#include "kovra/schema/container_tables.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

// One purchase order of two manufacturers' goods: 100 m of Slate and 50 m of Onyx, four pieces to a 20 kg box, so
// 500 kg and 250 kg. The options take quantities and boxes from the order and the items.
class Containers : public StockTest {
protected:
    // The order and the items below are member initialisers, so they exist before these settings
    // are changed.
    Containers() {
        company.ChangeSettings(System, {{System.CostPriceUpdate, "L"}});
        company.ChangeSettings(CogOptions, {{CogOptions.RecNo, 1},
                                            {CogOptions.cbDefQtyReceived, true},
                                            {CogOptions.cbDefPiecesPerBox, true},
                                            {CogOptions.cbBoxWeight, true}});
    }

    // A new container dated today with every free line of the supplier's order on it.
    Robot& NewContainer() {
        // Leaves the container's editor open; the last OK closes the window where the lines were
        // chosen. Callers go on typing or close the editor themselves.
        Run("fcogContainers").Click("bNew").Fill("eCogDate", "15/03/2024").Click("bAdd");
        return Pick(user.Click("bChoose"), "Terra Imports").Click("bAll").Click("OK");
    }

    QStringList Lines(const QString& column) { return user.Cells("gLines", column); }
    // Finds a line by its item, as a line is numbered by its link and not by its product. It reads
    // the stored row, not the grid, and returns -1 when the item is not on the container.
    double Line(int cogNo, int stockId, const TableColumn<double>& column) {
        for (const Records& line : company.Range(CogDetail, {cogNo})) {
            if (GetProductFromCog(company, cogNo, line.Get(CogDetail.CogLink)) == stockId)
                return line.Get(column);
        }
        return -1;
    }

    const int terra = AddSupplier(company, "Terra Imports");
    const int stoneWorks = AddListCode(company, CodeKind::Manufacturer, "Stone Works");
    const int onyx = AddItem(company, {.description = "Onyx", .more = {{Stock.ManCodeId, stoneWorks}}});
    const int dollar =
        AddListCode(company, CodeKind::Currency, "US Dollar", {{Codes.LamTopLabel, "USD"}, {Codes.Amount, 0.5}});
    // Declared last because it uses the supplier and the items above, and members are initialised
    // in the order of their declaration.
    const TranKey order = AddPurchaseOrder(company, terra, {{slate, 100}, {onyx, 50}});
};

TEST_F(Containers, ALandedContainerSpreadsItsChargesAndCostsTheItems) {
    NewContainer();
    EXPECT_THAT(Lines("Product"), ElementsAre(QString::number(slate), QString::number(onyx)));
    // The grid counts 400 pieces of Slate in 100 boxes of 20 kg, so 2,000. The spread works with
    // 500 and 250, but the proportion is the same and so are the percentages.
    EXPECT_THAT(Lines("Total Weight"), ElementsAre("2,000.00", "1,000.00"))
        << "of the pieces, where the spread takes metres";
    EXPECT_THAT(Lines("On Costs %"), ElementsAre("66.6667", "33.3333"));
    EXPECT_THAT(user.Cells("gDuty", "Manufacturer"), ElementsAre("Terra Ceramics", "Stone Works"));

    // A currency given to one line goes to the line that has none, at the code's rate.
    user.TypeCell("gLines", "Currency", "USD").Press(Qt::Key_Tab).TypeCell("gLines", "Overseas Price", "5");
    user.Press(Qt::Key_Down).TypeCell("gLines", "Overseas Price", "8").Press(Qt::Key_Up);
    EXPECT_THAT(Lines("Currency"), ElementsAre("USD", "USD"));
    EXPECT_THAT(Lines("Exchange Rate"), ElementsAre("0.5000", "0.5000"));

    // The freight is 300 / 0.5 = 600, divided two to one. Slate then comes to 100 × 5 / 0.5 + 400
    // + 55 = 1,455, or 14.55 a metre, and Onyx to 50 × 8 / 0.5 + 200 + 20 = 1,020, or 20.40.
    user.Fill("eFreight", "300").Fill("eFreightCurrencyId", "USD");
    EXPECT_EQ(user.Text("eFreightCRate"), "0.5000");
    EXPECT_THAT(Lines("Freight"), ElementsAre("$400.00", "$200.00"));
    // Each manufacturer has a duty row of its own, and leaving the row passes its amount on to the
    // lines.
    user.TypeCell("gDuty", "Duty", "50").Press(Qt::Key_Tab).TypeCell("gDuty", "GST", "5").Press(Qt::Key_Down);
    user.TypeCell("gDuty", "Duty", "20").Press(Qt::Key_Up);
    EXPECT_THAT(Lines("Duty"), ElementsAre("$55.00", "$20.00"));
    EXPECT_THAT(Lines("AU Total"), ElementsAre("$1,455.00", "$1,020.00"));
    EXPECT_THAT(Lines("AU Unit Price"), ElementsAre("$14.55", "$20.40"));
    user.Screenshot("container_editor");

    user.Click("bFinalise").Answer("Are you sure you want to finalise COG # 1 ?", Yes);
    EXPECT_EQ(company.Lookup(Cog.Status, {1}), "C");
    EXPECT_EQ(company.Lookup(Cog.FinalisedDate, {1}), Today());
    // Finalising carries the landed unit price to the item's cost price and to the line of the
    // purchase order.
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {slate}), 14.55);
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {onyx}), 20.4);
    EXPECT_EQ(company.Lookup(TranDetail.Price, {order.no, order.type, 1}), 14.55);
    EXPECT_EQ(user.Cell("gList", "Status"), "Completed");
    user.Screenshot("container_list");

    // Completed, it can only be looked at.
    user.Click("bEdit");
    EXPECT_FALSE(user.Enabled("bFinalise"));
    EXPECT_FALSE(user.Enabled("bAdd"));
    EXPECT_FALSE(user.Enabled("eShipNo"));
    user.Click("Cancel");
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(Containers, TheChecksStopAContainerThatIsNotReady) {
    // Lines cannot be added before the container has a date. The refusal stores nothing, so after
    // Cancel there is no container at all.
    Run("fcogContainers").Click("bNew").Click("bAdd").Dismiss("A COG date must be entered.");
    EXPECT_EQ(user.Focused(), "eCogDate");
    user.Click("Cancel");
    EXPECT_FALSE(company.All(Cog));

    company.ChangeSettings(System, {{System.StaffCompulsory, true}});
    company.ChangeSettings(CogOptions, {{CogOptions.cbAutoOpenAdd, true}});
    user.Click("bNew").Fill("eCogDate", "15/03/2024").Click("OK").Dismiss("A sales person must be entered.");
    Pick(user.Fill("eStaffId", "Pat Seller").Click("bAdd").Click("bChoose"), "Terra Imports");
    EXPECT_THAT(user.Cells("gLines", "Select"), ElementsAre("[x]", "[x]")) << "as the options say";
    user.Click("OK");

    // The lines are checked in turn, and the first fault is shown where it is.
    const auto refused = [&](const QString& message, const QString& column) {
        // Tries to finalise, closes the expected message and checks that the cursor stands in the
        // column at fault.
        user.Click("bFinalise").Dismiss(message);
        EXPECT_EQ(user.FocusedColumn("gLines"), column) << message.toStdString();
    };
    user.TypeCell("gLines", "Qty Received", "0");
    refused("A quantity must be entered.", "QtySupp");
    user.TypeCell("gLines", "Qty Received", "100");
    refused("An overseas price must be entered.", "OSPrice");
    user.TypeCell("gLines", "Overseas Price", "5");
    refused("A currency must be chosen.", "CurrencyId");
    // With the code's rate at 0, choosing the currency brings a rate of 0 with it, and the check
    // for a missing rate can be reached.
    company.Find(Codes, {dollar}).Update({{Codes.Amount, 0}});
    user.TypeCell("gLines", "Currency", "USD");
    refused("An exchange rate for the chosen currency must be entered.", "ExchangeRate");
    user.TypeCell("gLines", "Exchange Rate", "0.5");
    // The first line is complete now, so the same message about the price is meant for the second
    // line, as the product below shows.
    refused("An overseas price must be entered.", "OSPrice");
    EXPECT_EQ(user.Cell("gLines", "Product"), QString::number(onyx));
    EXPECT_EQ(user.Cell("gLines", "Currency"), "USD") << "the blank currency was filled";
    EXPECT_EQ(user.Cell("gLines", "Exchange Rate"), "0.0000") << "at the rate of the line that it came from";
    user.TypeCell("gLines", "Exchange Rate", "0.5");

    // Another workstation finalises it first: this one costs nothing twice, and changes none of its lines.
    user.TypeCell("gLines", "Overseas Price", "8").Press(Qt::Key_Up);
    // Writing the status and a price of 1 straight to the tables plays the part of the other
    // workstation. The editor still shows an open container, so the refusal must come from the
    // stored status.
    company.Find(Cog, {1}).Update({{Cog.Status, "C"}});
    company.Find(CogDetail, {1, order.no, 1}).Update({{CogDetail.AUUnitPrice, 1}});
    user.Click("bFinalise").Answer("Are you sure you want to finalise COG # 1 ?", Yes);
    user.Dismiss("This container has already been finalised.").Click("Cancel");
    // The item keeps its cost of 20, and the line keeps the other workstation's price even after
    // Cancel.
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {slate}), 20);
    EXPECT_EQ(Line(1, slate, CogDetail.AUUnitPrice), 1);
}

TEST_F(Containers, APurchaseLineIsOnOneContainerAtATime) {
    NewContainer().Click("OK");
    EXPECT_EQ(company.Lookup(TranDetail.CogNo, {order.no, order.type, 1}), 1);

    // The lines of the order are on container 1 already.
    user.Click("bNew").Fill("eCogDate", "15/03/2024").Click("bAdd");
    Pick(user.Click("bChoose"), "Terra Imports");
    EXPECT_THAT(user.Rows("gLines"), testing::IsEmpty());
    user.Click("Cancel").Click("OK");
    // The result is the number of lines that were tied. Both belong to container 1, so it is 0 and
    // no line is written for container 2.
    EXPECT_EQ(TieLinesToContainer(company, 2, order, {1, 2}), 0) << "as when another workstation was first";
    EXPECT_FALSE(company.Exists(CogDetail, {2}));

    // Taking a line off frees it, and its manufacturer's duty row goes with it.
    user.ClickRow("gList", "1").Click("bEdit").GoToCell("gLines", "Qty Received").Press(Qt::Key_Down);
    user.Click("bDelete").Answer(
        QString("Are you sure you want to delete the chosen detail line?\r\n\r\n%1\r\nOnyx").arg(onyx), Yes);
    EXPECT_THAT(Lines("Product"), ElementsAre(QString::number(slate)));
    EXPECT_THAT(user.Cells("gDuty", "Manufacturer"), ElementsAre("Terra Ceramics"));
    // A link of 0 marks the purchase line as free to go on another container.
    EXPECT_EQ(company.Lookup(TranDetail.CogLink, {order.no, order.type, 2}), 0);
    EXPECT_EQ(Line(1, slate, CogDetail.OnCosts), 100) << "Slate carries all the weight now";
    user.Click("OK");

    // Deleting the container frees the rest.
    user.ClickRow("gList", "1")
        .Click("bDelete")
        .Answer("Are you sure you want to delete the cost of goods transaction \"1\" ?", Yes);
    EXPECT_FALSE(company.Exists(Cog, {1}));
    EXPECT_FALSE(company.Exists(CogDetail, {1}));
    // Deleting the container also has to clear its number from the order, or the line could never
    // be chosen again.
    EXPECT_EQ(company.Lookup(TranDetail.CogNo, {order.no, order.type, 1}), 0);
    EXPECT_THAT(user.Cells("gList", "COG No"), ElementsAre("2"));
}

TEST_F(Containers, TheViewChoosesCurrentOrCompletedAndIsRemembered) {
    company.Insert(Cog, {{Cog.CogNo, 1}, {Cog.Status, "C"}, {Cog.ContainerId, "MSCU 1"}});
    // A container without a status counts as current.
    company.Insert(Cog, {{Cog.CogNo, 2}, {Cog.ContainerId, "MSCU 2"}});
    Run("fcogContainers");
    EXPECT_EQ(user.Title(), "Cost Of Goods Landed System   (Search With Filter)");
    EXPECT_THAT(user.Cells("gList", "Status"), ElementsAre("Completed", "Current"));
    user.Choose("eView", "Current");
    EXPECT_THAT(user.Cells("gList", "Container Id"), ElementsAre("MSCU 2"));
    user.Choose("eView", "Completed").Click("Close");
    // Opens the window anew after it was closed, to show that the choice of view outlasts it.
    Run("fcogContainers");
    EXPECT_EQ(user.Text("eView"), "Completed");
    EXPECT_THAT(user.Cells("gList", "Container Id"), ElementsAre("MSCU 1"));
}

TEST_F(Containers, EditWithNoContainerShownOpensNothing) {
    company.Insert(Cog, {{Cog.CogNo, 1}, {Cog.Status, "C"}});
    // The one container is completed and so hidden by this view. Neither the button nor the Return
    // key may open it, and the title shows that the list is still in front.
    Run("fcogContainers").Choose("eView", "Current").Click("bEdit");
    EXPECT_EQ(user.Title(), "Cost Of Goods Landed System   (Search With Filter)");
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Cost Of Goods Landed System   (Search With Filter)");
    EXPECT_THAT(user.Cells("gList", "COG No"), testing::IsEmpty());
}

TEST_F(Containers, ChargesAreSpreadAsTheyAreTypedAndAgainAsTheyWereOnCancel) {
    NewContainer().Fill("eFreight", "300");
    EXPECT_THAT(Lines("Freight"), ElementsAre("$0.00", "$0.00")) << "a charge without its rate is nothing";
    user.Fill("eFreightCRate", "0.5");
    EXPECT_THAT(Lines("Freight"), ElementsAre("$400.00", "$200.00"));
    // No overseas price has been entered, so the landed price is the freight alone: 400 / 100 and
    // 200 / 50 are both 4.00.
    EXPECT_THAT(Lines("AU Unit Price"), ElementsAre("$4.00", "$4.00")) << "the landed price follows at once";
    // The spread is already in the table while the editor is open. Cancel therefore has to restore
    // the charge and spread it again, which brings the line back to 0.
    EXPECT_EQ(Line(1, onyx, CogDetail.Freight), 200);
    user.Click("Cancel");
    EXPECT_EQ(company.Lookup(Cog.Freight, {1}), 0);
    EXPECT_EQ(Line(1, onyx, CogDetail.Freight), 0);
}

TEST_F(Containers, TheLinesPrintAcrossALandscapePage) {
    // Set up before the first print, so that the job is caught here and its document can be read.
    FakePrinters printers;
    NewContainer().TypeCell("gLines", "Currency", "USD").Press(Qt::Key_Tab).TypeCell("gLines", "Overseas Price", "5");
    // Moving down leaves the edited line before the preview is asked for.
    user.Press(Qt::Key_Down).Click("bPrint");
    EXPECT_EQ(user.Title(), "Cost Of Goods Print Preview");
    user.Screenshot("container_print").Click("bPrint").CloseBox().Click("OK");
    ASSERT_EQ(printers.jobs.size(), 1);
    const Printout printout(printers.jobs[0].document);
    EXPECT_GT(printout.PageSize(1).width(), printout.PageSize(1).height());
    // The printed Slate line shows 5.00 × 100 = 500.00 overseas and 5.00 / 0.5 = $10.00 a metre.
    // With no charges entered, the landed price is that same $10.00.
    EXPECT_THAT(printout.Lines(1),
                testing::IsSupersetOf({"Cost Of Goods # 1",
                                       "1 1 Slate 100.00 4 20.00 2,000.00 USD 0.5000 5.00 500.00 $10.00 $0.00 $0.00 "
                                       "$1,000.00 $0.00 $1,000.00 66.6667 $0.00 $10.00 100.00%"}));
}

}  // namespace
}  // namespace kovra
