/*
 * Moves stock by adjustments, counts and transfers, and checks the ledger's running balance and
 * the quantity at each location. The ledger is read in order of time, so a row entered late for an
 * earlier moment changes the balances after it, up to the next count. Slate starts with 100 metres
 * at one location. TearDown compares shade, ledger and locations, so a test that writes to one of
 * them alone has to bring the others into line.
 */
#include "kovra/posting/stock/stock_moves.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/stock_balance.h"
#include "posting_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;

class MovingStock : public PostingTest {
protected:
    void Adjust(double qty, Time time) {
        EXPECT_TRUE(FinaliseStockAdjustment(company, {shade, qty, basics.location, "Broken", 7, time}));
    }
    std::vector<double> Balances() { return Values(StockLedger, shade, StockLedger.Balance); }
};

TEST_F(MovingStock, RowsOfOneMomentKeepTheirOrderAndAnEarlierOneIsWorkedIn) {
    Adjust(-3, Time(10, 0));
    Adjust(-2, Time(10, 0));
    // Entered last but dated first: it comes right after the opening 100, giving 110, and the two
    // rows of ten o'clock drop to 107 and 105 in the order they were entered.
    Adjust(10, Time(9, 0));
    EXPECT_THAT(Balances(), ElementsAre(100, 110, 107, 105));
    EXPECT_EQ(company.Last(StockLedger, shade).Get(StockLedger.SLRef), 7);

    EXPECT_FALSE(FinaliseStockAdjustment(company, {{slate, "GONE"}, 1}));
    EXPECT_EQ(Told(), "The shade of this adjustment could not be found and has not been finalised.");
}

TEST_F(MovingStock, PostingsJustBeforeMidnightStayInTheirDay) {
    // Two milliseconds remain, yet nine invoice lines follow. Rows moved on a millisecond each to
    // keep their order would run into tomorrow, so the count of today's rows must still be 10.
    clock.Set({Today(), Time::FromMilliseconds(kMillisecondsPerDay - 2)});
    Adjust(5, Time(12, 0));
    for (int n = 0; n < 3; ++n)
        AddInvoice(company, acme, {{slate, 1}, {slate, 1}, {slate, 1}});
    EXPECT_THAT(Balances(), ElementsAre(100, 105, 104, 103, 102, 101, 100, 99, 98, 97, 96));
    EXPECT_EQ(company.Range(StockLedger, {slate, "A1", Today()}).Count(), 10);
    EXPECT_THAT(Values(DebtorLedger.iDebtor, {acme, Today()}, DebtorLedger.Balance), ElementsAre(165, 330, 495));
}

// The row at 9:00 changes the 100 to 95 but not the count of 80 at 11:00; the 2 metres at noon
// build on the count and give 82. FixShadeQty then brings the shade to that balance.
TEST_F(MovingStock, ACountStartsTheRunningBalanceAnew) {
    UpdateStockLedger(company, shade, {.type = kStockTakeRow, .qty = 80, .time = Time(11, 0)});
    Adjust(-5, Time(9, 0));
    Adjust(2, Time(12, 0));
    EXPECT_THAT(Balances(), ElementsAre(100, 95, 80, 82));
    FixShadeQty(company, shade, basics.location);
    EXPECT_EQ(GetShadeQty(company, shade), 82);
}

// The first location's row disappears once it is empty, while the placeholder stays with 0.
TEST_F(MovingStock, AnEmptiedLocationGoesUnlessItIsThePlaceholder) {
    TransferLocations(company, shade, basics.location, kPlaceholderLocation, 100);
    EXPECT_FALSE(CheckShadeLocationOK(company, shade, basics.location));
    TransferLocations(company, shade, kPlaceholderLocation, basics.otherLocation, 100);
    EXPECT_THAT(Values(ShadesLoc, shade, ShadesLoc.InStock), ElementsAre(0, 100));
}

// The second line names a location that holds no slate. Taking its 4 metres leaves -4 there, so 90
// - 4 + 14 is still 100. The order's lines then point to the target, while the transfer keeps the
// places the goods came from.
TEST_F(MovingStock, AnOrderTransferMakesNoStockFromAnEmptySource) {
    const int target = AddLocation(company, basics.bay, "A3");
    const NewLine misplaced{.stockId = slate, .qty = 4, .more = {{TranDetail.WHLocationId, basics.otherLocation}}};
    const TranKey order = AddOrder(company, acme, {{slate, 10}, misplaced, TextLine("Cutting", 5)});
    const TranKey transfer{CreateOrderTransfer(company, order, target), TranKind::FinalMultipleTransfer};

    EXPECT_THAT(Values(ShadesLoc, shade, ShadesLoc.InStock), ElementsAre(90, -4, 14));
    EXPECT_THAT(Values(TranDetail, order, TranDetail.WHLocationId), ElementsAre(target, target, 0));
    EXPECT_THAT(Values(TranDetail, transfer, TranDetail.WHLocationId),
                ElementsAre(basics.location, basics.otherLocation, 0));
}

TEST_F(MovingStock, AnOrderTransferThatFailsHalfWayMovesNothing) {
    const TranKey order = AddOrder(company, acme, {{slate, 10}, {slate, 4}});
    const TranKey transfer{1, TranKind::FinalMultipleTransfer};
    Records obstacle = company.Insert(
        TranDetail, {{TranDetail.TranNo, transfer.no}, {TranDetail.TranType, transfer.type}, {TranDetail.LineNo, 2}});
    EXPECT_ANY_THROW(CreateOrderTransfer(company, order, basics.otherLocation));
    EXPECT_FALSE(company.Exists(Tran, transfer));
    EXPECT_THAT(Values(ShadesLoc, shade, ShadesLoc.InStock), ElementsAre(100));
    obstacle.Delete();
}

}  // namespace
}  // namespace kovra
