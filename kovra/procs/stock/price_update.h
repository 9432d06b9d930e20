#pragma once

// Changing the prices of many items at once, each price as its pair without and with tax.

#include <array>

#include "kovra/procs/company.h"

namespace kovra {

enum class PriceRounding { None, FiveCents, TenCents, FiftyCents };

// The amount to two places, moved to the nearest 5, 10 or 50 cents as the price lists like them: 5 cents keeps a
// trailing 5, 10 cents takes it down. A negative amount moves the other way.
double DoRoundMoney(double amount, PriceRounding rounding);

// The prices in the order in which a run changes them.
enum class UpdatedPrice { Cost, Wholesale, Retail, Sale, Price1, Price2, Price3, Price4 };
inline constexpr int kUpdatedPrices = 8;

// What a price starts from: another price, or itself.
enum class PriceBase { Cost, Wholesale, Retail, Price1, Price2, Price3, Price4, Itself };

struct PriceChange {
    bool update = false;
    bool dollars = false;  // else per cent
    bool minus = false;
    double amount = 0;
};

struct PriceUpdate {
    bool inclusive = false;  // the amounts and the base are with tax
    PriceBase base = PriceBase::Cost;
    std::array<PriceChange, kUpdatedPrices> changes;
    PriceRounding rounding = PriceRounding::None;
    bool setOnSale = false;  // when the sale price changes
};

// Changes the item's prices in one transaction. A price based on one that changed before it starts from its new
// value. False when nothing changed, or there is no such item.
bool UpdateItemPrices(Company& company, int stockId, const PriceUpdate& update);

// Clears the on-sale flag of every item; gives how many had it.
int ResetOnSale(Company& company);

}  // namespace kovra
