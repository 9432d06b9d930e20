/*
 * Works out what a customer pays for an item and fills a new line with it. GetDebtorsStockPrice
 * asks GetDebtorDisc for the customer's terms, falls back on the list price of the customer's
 * type, folds a percentage into that price or leaves it for the line, and last lets a lower sale
 * price win. Between the two, a CustomerPrice with a price of 0 means a percentage, or no terms,
 * rather than a fixed price.
 */
#include "kovra/procs/documents/prices.h"

#include <algorithm>

#include "kovra/procs/settings.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// How one customer type is priced: its pair of stock prices, whether sales apply to it, and
// whether a percentage is taken off or added on. Where `isDiscount` is null, `discountOtherwise`
// decides.
struct PriceType {
    const char* code;
    const Column<double>& price;
    const Column<double>& priceInc;
    const TableColumn<bool>& saleApplies;
    const TableColumn<bool>* isDiscount;  // the setting that decides, if there is one
    bool discountOtherwise = false;
};

constexpr PriceType kPriceTypes[] = {
    {"R", Stock.RetailPrice, Stock.RetailPriceInc, System.soRetail, nullptr, true},
    {"C", Stock.CostPrice, Stock.CostPriceInc, System.soCost, nullptr, false},
    {"W", Stock.WholesalePrice, Stock.WholesalePriceInc, System.soWholesale, &System.WholeDisc},
    {"P1", Stock.Price1, Stock.Price1Inc, System.soPrice1, &System.Price1Disc},
    {"P2", Stock.Price2, Stock.Price2Inc, System.soPrice2, &System.Price2Disc},
    {"P3", Stock.Price3, Stock.Price3Inc, System.soPrice3, &System.Price3Disc},
    {"P4", Stock.Price4, Stock.Price4Inc, System.soPrice4, &System.Price4Disc},
};

// An unknown code falls back to the first row, so "R" must stay at the head of the table.
const PriceType& PriceTypeOf(const QString& code) {
    const auto* type = std::ranges::find_if(kPriceTypes, [&](const PriceType& each) { return code == each.code; });
    return type != std::end(kPriceTypes) ? *type : kPriceTypes[0];
}

// The item's own maximum counts only in modes 1 and 3, and only for a discount. With a maximum of
// 20, terms of 30 per cent give 20.
double DiscountCap(Company& company, const Records& item, bool isDiscount) {
    const int mode = company.Setting(System.MaxDiscountMode);
    const bool enforcedForCustomers = mode == 1 || mode == 3;
    return item && isDiscount && enforcedForCustomers ? item.Get(Stock.MaxDiscount) : 100;
}

}  // namespace

CustomerPrice GetDebtorsStockPrice(Company& company, int debtorId, int stockId) {
    const Records item = company.Find(Stock, {stockId});
    const Records customer = company.Find(Debtors, {debtorId});
    if (!item || !customer)
        return {};

    const PriceType& type = PriceTypeOf(customer.Get(Debtors.DebtorType));
    const bool isDiscount = type.isDiscount ? company.Setting(*type.isDiscount) : type.discountOtherwise;
    CustomerPrice result = GetDebtorDisc(company, debtorId, stockId, isDiscount);
    // Fixed prices skip this block, so no percentage is applied to them.
    if (result.price == 0) {
        result.price = item.Get(type.price);
        result.priceInc = item.Get(type.priceInc);
        // A line can only take a percentage off, so a mark-up always goes into the price.
        if (!isDiscount || !company.Setting(System.ShowLineDisc)) {
            // At a list price of 100, a discount of 10 gives 90 and a mark-up of 25 gives 125. The
            // discount is then set to 0, or the line would take it off a second time.
            const double share = (isDiscount ? -result.discount : result.discount) / 100;
            result = {result.price + share * result.price, result.priceInc + share * result.priceInc, 0};
        }
    }
    // The prices without tax are compared, and both are replaced together so that they stay a
    // pair.
    if (item.Get(Stock.OnSale) && item.Get(Stock.SalePrice) < result.price && company.Setting(type.saleApplies)) {
        result.price = item.Get(Stock.SalePrice);
        result.priceInc = item.Get(Stock.SalePriceInc);
    }
    return {Round2(result.price), Round2(result.priceInc), result.discount};
}

CustomerPrice GetDebtorDisc(Company& company, int debtorId, int stockId, bool isDiscount) {
    // Every search below is for terms of this customer, and most customers have none.
    if (!company.Exists(DebtorDisc.iDebStockId, {debtorId}))
        return {};
    const Records item = company.Find(Stock, {stockId});
    const auto percentageOf = [&](const Records& terms) {
        const double cap = DiscountCap(company, item, isDiscount);
        return CustomerPrice{.discount = Round2(std::min(cap, terms.Get(DebtorDisc.Discount)))};
    };

    // Two or more rows for the same item decide nothing, and the search goes on to the wider
    // terms.
    if (const Records terms = company.Range(DebtorDisc.iDebStockId, {debtorId, stockId}); terms.Count() == 1) {
        if (terms.Get(DebtorDisc.Price) == 0)
            return percentageOf(terms);
        return {Round2(terms.Get(DebtorDisc.Price)), Round2(terms.Get(DebtorDisc.PriceInc)), 0};
    }

    // For manufacturer 7 and type 3 the keys are tried as 7/3, 7/0, 0/3 and 0/0. A key with
    // several rows is passed over rather than settled by row order.
    for (const int manufacturer : {item.Get(Stock.ManCodeId), 0}) {
        for (const int itemType : {item.Get(Stock.TypeCodeId), 0}) {
            std::vector<CustomerPrice> matches;
            for (const Records& terms : company.Range(DebtorDisc.iMan, {debtorId, manufacturer, itemType})) {
                if (terms.Get(DebtorDisc.StockId) == 0)  // a row for one item says nothing about others
                    matches.push_back(percentageOf(terms));
            }
            if (matches.size() == 1)
                return matches.front();
        }
    }
    return {};
}

bool StockPriceDifferent(Company& company, int debtorId, int stockId, double price) {
    if (stockId == kTextItem)
        return false;
    const CustomerPrice own = GetDebtorsStockPrice(company, debtorId, stockId);
    // Both sides are rounded to the cent, so they can be compared exactly.
    return (IncludeGST(company) ? own.priceInc : own.price) != Round2(price);
}

// Gives no quantity or line amounts; those have to be worked out from these prices. Without a
// default shade the location is 0, as it is looked up by item and shade together.
Changes ItemForCustomer(Company& company, int stockId, int debtorId) {
    const Records item = company.Find(Stock, {stockId});
    const QString subDescription = company.Setting(System.cbUseSubDescription) ? item.Get(Stock.SubDescription) : "";
    const QString shade = GetDefaultShade(company, stockId);
    const CustomerPrice terms = GetDebtorsStockPrice(company, debtorId, stockId);
    return {{TranDetail.StockId, stockId},
            {TranDetail.ManCodeId, item.Get(Stock.ManCodeId)},
            {TranDetail.Description, subDescription.isEmpty() ? item.Get(Stock.Description) : subDescription},
            {TranDetail.Shade, shade},
            {TranDetail.WHLocationId, shade.isEmpty() ? 0 : GetDefaultShadeLoc(company, {stockId, shade})},
            {TranDetail.Unit, item.Get(Stock.Unit)},
            {TranDetail.Price, terms.price},
            {TranDetail.PriceInc, terms.priceInc},
            {TranDetail.Discount, terms.discount}};
}

}  // namespace kovra
