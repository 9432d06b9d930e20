#pragma once

#include <array>

#include "kovra/procs/company.h"
#include "kovra/schema/stock_tables.h"

namespace kovra {

// A price of an item, which is stored both without and with tax.
struct PricePair {
    const TableColumn<double>& ex;
    const TableColumn<double>& inc;

    const TableColumn<double>& Side(bool withTax) const { return withTax ? inc : ex; }
};

inline constexpr PricePair kCostPrice{Stock.CostPrice, Stock.CostPriceInc};
inline constexpr PricePair kWholesalePrice{Stock.WholesalePrice, Stock.WholesalePriceInc};
inline constexpr PricePair kRetailPrice{Stock.RetailPrice, Stock.RetailPriceInc};
inline constexpr PricePair kSalePrice{Stock.SalePrice, Stock.SalePriceInc};
inline constexpr std::array<PricePair, 4> kUserPrices{{{Stock.Price1, Stock.Price1Inc},
                                                       {Stock.Price2, Stock.Price2Inc},
                                                       {Stock.Price3, Stock.Price3Inc},
                                                       {Stock.Price4, Stock.Price4Inc}}};

// These change a row of Stock that is being edited.

// Works out the side of each price that the company does not enter, by the item's tax code.
void CompletePrices(Company& company, Dataset& item);
// Gives an item that has no prices yet its last-in cost as cost, and selling prices by its manufacturer's mark-ups.
void PriceFromMarkups(Company& company, Dataset& item);

}  // namespace kovra
