/*
 * Buys goods from the fixture's supplier and checks what reaches the stock, the cost price and the
 * supplier's account. An order is posted whole, or its stock and creditor sides one at a time, or
 * its goods are costed through a container before they are received. Expected costs start from the
 * 100 metres at 20 that a new item has. The fixture's TearDown then wants balanced books and no
 * unread message, so a test that provokes a refusal has to read it.
 */
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/procs/stock/containers.h"
#include "posting_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class Buying : public PostingTest {
protected:
    // Average costing is the default here; the test of the methods overrides it for each item.
    Buying() { company.ChangeSettings(System, {{System.CostPriceUpdate, "A"}}); }

    TranKey Purchase(const NewLines& lines) {
        return AddPurchaseOrder(company, quarry, lines, {{Tran.FinalisedDate, Today()}, {Tran.JobNo, "S-77"}});
    }
    double Cost(int stockId) { return company.Lookup(Stock.CostPrice, {stockId}); }
};

// The order first counts as 25 on order and then moves into stock. The creditor is owed 25 × 30 +
// 50 = 800, with 10% tax 880.
TEST_F(Buying, AReceiptBringsGoodsInButMakesNoShadeOfATextLine) {
    const TranKey order = Purchase({{slate, 25, "B2", 30}, TextLine("Freight", 50)});
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(100, 0, 25));
    Finalise(company, order);
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(125, 0, 0));
    EXPECT_EQ(company.Lookup(StockCostHistory.CostPrice, {slate, "B2", Today()}), 30);
    EXPECT_THAT(Values(CreditorLedger.iCreditor, {quarry}, CreditorLedger.Comments), ElementsAre("PO # 1, Inv # S-77"));
    EXPECT_THAT(Aged(kSuppliers, quarry), ElementsAre(0, 880, 0, 0, 0));
    EXPECT_FALSE(company.Exists(Shades, {kTextItem}));
    EXPECT_FALSE(company.Exists(ShadesLoc, {kTextItem}));
}

// After 25 metres at 30, the average is (100 × 20 + 25 × 30) / 125 = 22, L takes the latest price,
// 30, and N leaves the 20 alone. A new item each time keeps one method's result out of the next.
TEST_F(Buying, TheCostFollowsTheCompanysMethod) {
    for (const auto& [method, cost] : {std::pair{"A", 22.0}, {"L", 30.0}, {"N", 20.0}}) {
        company.ChangeSettings(System, {{System.CostPriceUpdate, method}});
        const int tile = AddItem(company, {.description = method});
        Finalise(company, Purchase({{tile, 25, "A1", 30}}));
        EXPECT_EQ(Cost(tile), cost) << method;
    }
}

TEST_F(Buying, EachSideIsPostedOnceInEitherOrderToTheSameAverage) {
    using enum PurchaseLevel;
    const std::tuple<PurchaseLevel, PurchaseLevel, const char*> roads[] = {
        {Stock, Creditor, "The stock for this purchase order has already been finalised."},
        {Creditor, Stock, "The creditor financials for this purchase order have already been finalised."}};
    for (const auto& [first, second, refusal] : roads) {
        const int tile = AddItem(company, {.description = "Tile"});
        const TranKey order = Purchase({{tile, 25, "A1", 30}, {tile, 75, "B2", 30}});
        // The first side is posted from another workstation, so the refusals below must come from
        // what is stored and not from what this company remembers.
        EXPECT_TRUE(FinalisePurchaseOrder(*OtherWorkstation(), order.no, first));
        EXPECT_TRUE(BooksAreInOrder());
        // Full is refused as well once one side is posted, since it would post that side twice.
        for (const PurchaseLevel again : {first, Full}) {
            EXPECT_FALSE(FinalisePurchaseOrder(company, order.no, again));
            EXPECT_EQ(Told(), refusal);
        }
        EXPECT_TRUE(FinalisePurchaseOrder(company, order.no, second));
        EXPECT_TRUE(company.Exists(Tran, {order.no, TranKind::FinalPurchaseOrder}));
        EXPECT_THAT(ShadeQuantities(company, tile), FieldsAre(200, 0, 0));
        // (100 × 20 + 100 × 30) / 200 = 25, whichever side came first.
        EXPECT_EQ(Cost(tile), 25);
    }
}

TEST_F(Buying, AContainerCostsGoodsThatHaveNotArrivedAndIsFinalisedOnce) {
    const TranKey order = Purchase({{slate, 25, "A1", 24}});
    company.ChangeSettings(CogOptions, {{CogOptions.cbDefQtyReceived, true}});
    company.Insert(Cog, {{Cog.CogNo, 12}});
    UpdateTranDetailCog(company, 12, order, 1);
    UpdateCogTransaction(company, 12);
    // Repeated on purpose: the container must still hold one row for the line.
    UpdateCogTransaction(company, 12);
    UpdateCogManDuty(company, 12);
    EXPECT_THAT(Values(CogDetail, {12}, CogDetail.QtySupp), ElementsAre(25));
    EXPECT_THAT(Values(CogManDuty, {12}, CogManDuty.ManCodeId), ElementsAre(basics.manufacturer));
    EXPECT_EQ(POHasOpenCog(company, order.no), "12");

    // The container's price replaces the order's 24. The average becomes 22, where 24 would have
    // given 20.8, and the order line's price with tax becomes 33.
    company.Find(CogDetail, {12}).Update({{CogDetail.AUUnitPrice, 30.0}});
    EXPECT_TRUE(FinaliseCOG(company, 12));
    EXPECT_FALSE(FinaliseCOG(company, 12));
    EXPECT_EQ(Told(), "This container has already been finalised.");
    // There is no container 13. It is refused without a message, or TearDown would find one.
    EXPECT_FALSE(FinaliseCOG(company, 13));
    EXPECT_EQ(Cost(slate), 22);
    EXPECT_EQ(company.Lookup(TranDetail.PriceInc, order), 33);
    EXPECT_EQ(POHasOpenCog(company, order.no), "");
}

TEST_F(Buying, ALineTakenOutOfAContainerTakesItsManufacturersDutyAlong) {
    const TranKey order = Purchase({{slate, 25}});
    UpdateTranDetailCog(company, 12, order, 1);
    UpdateCogManDuty(company, 12);
    const int link = company.Lookup(TranDetail.CogLink, order);
    EXPECT_EQ(GetProductFromCog(company, 12, link), slate);

    RemovePODetailCogNo(company, link);
    // The duty rows are worked out from the lines still in the container, so they are brought up
    // to date after the removal.
    UpdateCogManDuty(company, 12);
    EXPECT_EQ(GetProductFromCog(company, 12, link), -1);
    EXPECT_FALSE(company.All(CogManDuty));
}

}  // namespace
}  // namespace kovra
