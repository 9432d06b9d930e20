#pragma once

#include "kovra/procs/company.h"
#include "kovra/procs/company/records.h"

namespace kovra {

struct CustomerPrice {
    double price = 0;
    double priceInc = 0;
    double discount = 0;  // per cent, still to be taken off by the line
};

// What this customer pays for this item: the price of the customer's price type under the customer's discount, mark-up
// or fixed price, or the sale price if that is lower. All 0 when either is missing.
CustomerPrice GetDebtorsStockPrice(Company& company, int debtorId, int stockId);

// The customer's terms for the item: a percentage or fixed prices. The item's maximum may cap a discount, but never a
// mark-up. The most specific key that has exactly one row decides.
CustomerPrice GetDebtorDisc(Company& company, int debtorId, int stockId, bool isDiscount);

// Whether a line's price, with tax where prices are entered so, is not the customer's. Never for a text line.
bool StockPriceDifferent(Company& company, int debtorId, int stockId, double price);

// What a line of this item starts with on a document of this customer: its description, unit, and the customer's
// prices; its shade and location too, where there is no choice.
Changes ItemForCustomer(Company& company, int stockId, int debtorId);

}  // namespace kovra
