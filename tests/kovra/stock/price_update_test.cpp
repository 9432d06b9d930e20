/*
 * Checks the rounding of money on its own, then the price update on an item in the database, then
 * the wizard that applies it to the ticked items. A price is worked out from its base, rounded,
 * and stored both with and without tax, so the second test looks at both sides.
 */
#include "kovra/procs/stock/price_update.h"

#include "fixture.h"

namespace kovra {
namespace {

TEST(PriceRounding, TheTablesOfFiveTenAndFiftyCents) {
    // A half does not go the same way in each table: in tens 10.15 goes down to 10.10, while in
    // fifties 10.25 goes up to 10.50 and 10.75 to 11.00. The negative amount mirrors its positive
    // one.
    const struct {
        double amount;
        PriceRounding rounding;
        double rounded;
    } cases[] = {{10.13, PriceRounding::FiveCents, 10.15},   {10.11, PriceRounding::FiveCents, 10.10},
                 {10.15, PriceRounding::FiveCents, 10.15},   {10.15, PriceRounding::TenCents, 10.10},
                 {10.16, PriceRounding::TenCents, 10.20},    {10.24, PriceRounding::FiftyCents, 10.00},
                 {10.25, PriceRounding::FiftyCents, 10.50},  {10.74, PriceRounding::FiftyCents, 10.50},
                 {10.75, PriceRounding::FiftyCents, 11.00},  {10.50, PriceRounding::FiftyCents, 10.50},
                 {-10.13, PriceRounding::FiveCents, -10.15}, {10.13, PriceRounding::None, 10.13}};
    for (const auto& [amount, rounding, rounded] : cases)
        EXPECT_DOUBLE_EQ(DoRoundMoney(amount, rounding), rounded) << amount;
}

class PriceUpdateTest : public StockTest {};

TEST_F(PriceUpdateTest, APriceMovesByPercentFromItsBaseAndWritesBothSides) {
    const int item = AddItem(company, {.description = "Onyx", .cost = 19.99, .retail = 30});
    PriceUpdate update{.base = PriceBase::Cost};
    update.changes[static_cast<int>(UpdatedPrice::Retail)] = {.update = true, .amount = 10};
    EXPECT_TRUE(UpdateItemPrices(company, item, update));
    // 19.99 plus 10% is 21.989, stored as 21.99; 10% tax on that gives 24.189, stored as 24.19.
    // The retail price of 30 plays no part, the base being the cost.
    EXPECT_EQ(company.Lookup(Stock.RetailPrice, {item}), 21.99);
    EXPECT_EQ(company.Lookup(Stock.RetailPriceInc, {item}), 24.19);

    // Inclusive, from itself, by nothing, to 5 cents: 24.19 goes to 24.20.
    PriceUpdate rounding{
        .inclusive = true, .base = PriceBase::Itself, .rounding = PriceRounding::FiveCents, .setOnSale = true};
    // No amount is set, so zero dollars are added and the rounding alone moves the price.
    rounding.changes[static_cast<int>(UpdatedPrice::Retail)] = {.update = true, .dollars = true};
    EXPECT_TRUE(UpdateItemPrices(company, item, rounding));
    EXPECT_EQ(company.Lookup(Stock.RetailPriceInc, {item}), 24.2);
    EXPECT_FALSE(UpdateItemPrices(company, item, rounding)) << "a price that stays is not written";
}

TEST_F(PriceUpdateTest, TheWizardUpdatesOnlyTheTickedItems) {
    const int other = AddItem(company, {.description = "Basalt", .cost = 10});
    Run("fPriceUpdate").Screenshot("price-update");
    user.Click("bNext").Click("bNext").Choose("rgGST", "GST Exclusive Prices").Click("bNext").Click("bNext");
    // Row 0 is Slate, whose cost goes from 20 to 22; Basalt stays unticked and keeps its 10.
    user.Screenshot("price-update-stock").ClickCell("gStock", 0, "Update").Click("bNext");
    user.Choose("rgBase", "Cost Price").Click("bNext");
    user.Check("cbUpdate0").Type("eAmount0", "10").Screenshot("price-update-prices").Click("bNext").Click("bNext");
    user.Click("bUpdate").Answer("Apply the price updates now ?", Yes);
    user.Dismiss("Stock item price updating has been completed.");
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {slate}), 22.0);
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {other}), 10.0);
}

}  // namespace
}  // namespace kovra
