/*
 * Reads and writes what an item costs. LandCost takes the latest cost, while CostPrice takes
 * either that same cost, through LastInPrice, or a weighted average, through AveragePrice. Both go
 * through StoreCost, which keeps the tax-inclusive cost in step with CostPrice.
 */
#include "kovra/procs/stock/costs.h"

#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

void StoreCost(Company& company, Records& item, double landedCost, double costPrice) {
    item.Update({{Stock.LandCost, landedCost},
                 {Stock.CostPrice, costPrice},
                 {Stock.CostPriceInc, GetGSTIncPrice(company, item.Get(Stock.TaxId), costPrice)}});
}

}  // namespace

double GetPOStockPrice(Company& company, int stockId, int creditorId) {
    const Records item = company.Find(Stock, {stockId});
    const double overseas = Round2(item.Get(Stock.OverseasCostPrice));
    // Rounded before the test, so an overseas price of 0.004 counts as none and the cost price is
    // used.
    if (overseas != 0 && company.Lookup(Creditors.UseOSPriceForPO, {creditorId}))
        return overseas;
    return Round2(item.Get(Stock.CostPrice));
}

void LastInPrice(Company& company, int stockId, double cost) {
    if (Records item = company.Find(Stock, {stockId}))
        StoreCost(company, item, cost, cost);
}

void UpdateStockOverseasCosts(Company& company, int stockId, int currencyId, double cost) {
    if (Records item = company.Find(Stock, {stockId}))
        item.Update({{Stock.OverseasCurrencyId, currencyId}, {Stock.OverseasCostPrice, Round2(cost)}});
}

double AveragePrice(Company& company, int stockId, double cost, double qty, double uncostedQty) {
    Transaction transaction(company);
    Records item = company.Find(Stock, {stockId});
    if (!item)
        return 0;

    const ShadeQty stock = ShadeQuantities(company, stockId);
    const double onHold = company.Setting(System.cbAvePricingWithOnHold) ? stock.onHold : 0;
    // Takes out goods that are in stock but not costed, or they would count twice. With 15 in
    // stock, 5 of them new, 10 are held; at 2.00 they are worth 20, and 5 more at 5.00 give 45 /
    // 15 = 3.00.
    const long double held = Round2(stock.inStock + onHold - uncostedQty);
    const long double value = held * item.Get(Stock.CostPrice);

    double average = Round2(cost);
    // Without a positive value to average with, the new cost stands alone. A qty of -10 against 10
    // held would divide by zero, and gives 0 instead.
    if (value > 0)
        average = held + qty == 0 ? 0 : Round2((value + qty * cost) / (held + qty));

    // An average of zero or less never replaces the cost price, though it is still returned.
    if (average > 0)
        StoreCost(company, item, cost, average);
    else
        item.Update({{Stock.LandCost, cost}});
    transaction.Commit();
    return average;
}

}  // namespace kovra
