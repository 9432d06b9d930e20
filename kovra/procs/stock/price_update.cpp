/*
 * Changes an item's prices by an amount or a percentage and clears sale marks. UpdateItemPrices
 * goes through the prices in enum order, gathers the new values in a list and writes them in one
 * update at the end. The PairOf functions turn the enums into column pairs, and DoRoundMoney moves
 * the price with tax to the wanted cents. Until that update, new values exist in the list alone,
 * so later prices must be read through it.
 */
#include "kovra/procs/stock/price_update.h"

#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/item_prices.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

const PricePair& PairOf(UpdatedPrice price) {
    switch (price) {
        case UpdatedPrice::Cost: return kCostPrice;
        case UpdatedPrice::Wholesale: return kWholesalePrice;
        case UpdatedPrice::Retail: return kRetailPrice;
        case UpdatedPrice::Sale: return kSalePrice;
        // Relies on Price1 to Price4 being consecutive and in the order of kUserPrices: Price3 is
        // 6 - 4 = 2, the third pair.
        default: return kUserPrices[static_cast<int>(price) - static_cast<int>(UpdatedPrice::Price1)];
    }
}

const PricePair& PairOf(PriceBase base, UpdatedPrice itself) {
    switch (base) {
        case PriceBase::Cost: return kCostPrice;
        case PriceBase::Wholesale: return kWholesalePrice;
        case PriceBase::Retail: return kRetailPrice;
        case PriceBase::Itself: return PairOf(itself);
        // This enum has no sale price, so its numbers differ from those of UpdatedPrice and the
        // one must not be cast to the other. Here Price3 is 5 - 3 = 2.
        default: return kUserPrices[static_cast<int>(base) - static_cast<int>(PriceBase::Price1)];
    }
}

// The adjustment, in cents, that rounding gives a price ending in these cents.
int Adjustment(int cents, PriceRounding rounding) {
    // Both tables are indexed by the last digit of the cents. For five cents, 3 gains 2, 7 loses 2
    // and 8 gains 2. For ten cents, 5 loses 5 and 6 gains 4.
    static constexpr int kFive[] = {0, -1, -2, 2, 1, 0, -1, -2, 2, 1};
    static constexpr int kTen[] = {0, -1, -2, -3, -4, -5, 4, 3, 2, 1};
    switch (rounding) {
        case PriceRounding::FiveCents: return kFive[cents % 10];
        case PriceRounding::TenCents: return kTen[cents % 10];
        case PriceRounding::FiftyCents:
            if (cents == 0 || cents == 50)
                return 0;
            // The turning points are 25 and 75: 24 goes to 0, 25 and 74 to 50, and 75 to the next
            // full amount.
            if (cents < 25)
                return -cents;
            if (cents < 50)
                return 50 - cents;
            return cents < 75 ? -(cents - 50) : 100 - cents;
        case PriceRounding::None: break;
    }
    return 0;
}

}  // namespace

double DoRoundMoney(double amount, PriceRounding rounding) {
    const double x = Round2(amount);
    // Rounded to a whole number, as a product such as 1.15 * 100 may fall just below it and lose a
    // cent when cut off. The sign is put back at the end: -1.03 to five cents adjusts 3 by 2 and
    // gives -1.05.
    const long long hundredths = std::llround(std::abs(x) * 100);
    const double d = Adjustment(static_cast<int>(hundredths % 100), rounding) / 100.0;
    return Round2(x >= 0 ? x + d : x - d);
}

bool UpdateItemPrices(Company& company, int stockId, const PriceUpdate& update) {
    Transaction transaction(company);
    Records item = company.Find(Stock, {stockId});
    if (!item)
        return false;
    Changes changes;
    // Looks among the gathered changes before the stored row. So a retail price based on cost
    // starts from a cost changed in this run, while a cost based on retail starts from the stored
    // retail price, since cost comes first.
    const auto current = [&](const TableColumn<double>& column) {
        for (const Change& change : changes) {
            if (change.column.Name() == column.Name())
                return change.value.AsFloat();
        }
        return item.Get(column);
    };
    for (int p = 0; p < kUpdatedPrices; ++p) {
        const PriceChange& change = update.changes[p];
        if (!change.update)
            continue;
        const auto price = static_cast<UpdatedPrice>(p);
        const PricePair& pair = PairOf(price);
        const double base = Round2(current(PairOf(update.base, price).Side(update.inclusive)));
        // Ten per cent off a base of 20 is a step of 2 and gives 18; ten dollars off gives 10.
        const double step = change.dollars ? change.amount : base * (change.amount / 100);
        const double amount = Round2(change.minus ? base - step : base + step);
        double ex = update.inclusive ? RemoveTax(company, stockId, amount) : amount;
        double inc = update.inclusive ? amount : AddTax(company, stockId, amount);
        // Rounding applies to the price with tax even when the change was made without it. The
        // other side is then worked out again, or the pair would no longer agree.
        if (update.rounding != PriceRounding::None) {
            inc = DoRoundMoney(inc, update.rounding);
            ex = RemoveTax(company, stockId, inc);
        }
        // An unchanged price also skips the sale mark, and if no price changes the item is not
        // written at all.
        if (ex == current(pair.ex) && inc == current(pair.inc))
            continue;
        changes.emplace_back(pair.ex, Round2(ex));
        changes.emplace_back(pair.inc, Round2(inc));
        if (price == UpdatedPrice::Sale && update.setOnSale)
            changes.emplace_back(Stock.OnSale, true);
    }
    if (changes.empty())
        return false;
    item.Update(changes);
    transaction.Commit();
    return true;
}

int ResetOnSale(Company& company) {
    int reset = 0;
    Transaction transaction(company);
    for (Records& item : company.All(Stock)) {
        // Just the marked rows are written, so the count is also the number of updates.
        if (item.Get(Stock.OnSale)) {
            item.Update({{Stock.OnSale, false}});
            ++reset;
        }
    }
    transaction.Commit();
    return reset;
}

}  // namespace kovra
