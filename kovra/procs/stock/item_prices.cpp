/*
 * Works out the prices of a Stock row under edit and leaves saving it to the caller. Settings say
 * which side of a price, with or without tax, is the entered one, and Complete derives the other
 * from it. PriceFromMarkups fills just the entered side of the selling prices, so CompletePrices
 * has to run after it to give them both sides.
 */
#include "kovra/procs/stock/item_prices.h"

#include <algorithm>

#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "kovra/schema/list_tables.h"

namespace kovra {
namespace {

// A selling price, and the column of a manufacturer that holds its mark-up in per cent.
struct MarkedUpPrice {
    const PricePair& price;
    const TableColumn<double>& markup;
};

// The sale price has no mark-up and is not listed, so CompletePrices handles it by itself.
constexpr MarkedUpPrice kMarkedUpPrices[] = {{kRetailPrice, Codes.Retail},   {kWholesalePrice, Codes.Wholesale},
                                             {kUserPrices[0], Codes.Price1}, {kUserPrices[1], Codes.Price2},
                                             {kUserPrices[2], Codes.Price3}, {kUserPrices[3], Codes.Price4}};

// Overwrites the derived side whatever it held, so the entered side must be right beforehand.
void Complete(Company& company, Dataset& item, const PricePair& price, bool enteredWithTax) {
    const int taxId = item.Get(Stock.TaxId);
    if (enteredWithTax)
        item.Set(price.ex, GetGSTExPrice(company, taxId, item.Get(price.inc)));
    else
        item.Set(price.inc, GetGSTIncPrice(company, taxId, item.Get(price.ex)));
}

// Until the item is saved a price may stand on one side only.
bool IsSet(const Dataset& item, const PricePair& price) {
    return item.Get(price.ex) != 0 || item.Get(price.inc) != 0;
}

}  // namespace

void CompletePrices(Company& company, Dataset& item) {
    Complete(company, item, kCostPrice, CostIncludeGST(company));
    const bool withTax = StockIncludeGST(company);
    Complete(company, item, kSalePrice, withTax);
    for (const MarkedUpPrice& selling : kMarkedUpPrices)
        Complete(company, item, selling.price, withTax);
}

void PriceFromMarkups(Company& company, Dataset& item) {
    const auto isSet = [&](const MarkedUpPrice& selling) { return IsSet(item, selling.price); };
    const Records manufacturer = company.Find(Codes, {item.Get(Stock.ManCodeId)});
    // One price on either side is enough to stop, so that mark-ups never overwrite a figure
    // already there. The sale price is not looked at.
    if (!manufacturer || IsSet(item, kCostPrice) || std::ranges::any_of(kMarkedUpPrices, isSet))
        return;

    item.Set(Stock.CostPrice, item.Get(Stock.LandCost));
    // The landed cost goes in without tax whatever the settings say. The side with tax is needed
    // at once, as the mark-ups may start from it.
    Complete(company, item, kCostPrice, false);
    const bool withTax = StockIncludeGST(company);
    const double cost = item.Get(kCostPrice.Side(withTax));
    // Cost and price are on the same side, so no tax is worked out here: a cost of 20 with a
    // mark-up of 50 gives 30.
    for (const auto& [price, markup] : kMarkedUpPrices)
        item.Set(price.Side(withTax), cost + cost * manufacturer.Get(markup) / 100);
}

}  // namespace kovra
