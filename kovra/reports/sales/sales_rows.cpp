/*
 * Looks up customers, items and codes for the reports and keeps each answer in a map, so a
 * repeated id costs no second read. An id without a record keeps its default facts and is not
 * searched for again.
 */
#include "kovra/reports/sales/sales_rows.h"

#include "kovra/procs/lookups.h"

namespace kovra {

QString ChosenAccountType(const FilterPanel& filters) {
    const QString chosen = filters["eAcctType"].GetValue().AsString();
    // The value "1" stands for all customers and becomes an empty string, which HasAccountType
    // lets everyone pass.
    return chosen == "1" ? QString() : chosen;
}

const CustomerFacts::Facts& CustomerFacts::Of(int debtorId) {
    auto [place, added] = facts_.try_emplace(debtorId);
    if (added) {
        if (const Records customer = company_.Find(Debtors, {debtorId})) {
            place->second = {customer.Get(Debtors.DebtorCodeId), customer.Get(Debtors.AccountType),
                             customer.Get(Debtors.Company), customer.Get(Debtors.Phone), true};
        }
    }
    return place->second;
}

const ItemFacts::Facts& ItemFacts::Of(int stockId) {
    auto [place, added] = facts_.try_emplace(stockId);
    if (added) {
        if (const Records item = company_.Find(Stock, {stockId}))
            place->second = {item.Get(Stock.CostPrice), item.Get(Stock.Unit), item.Get(Stock.StockCodeId),
                             item.Get(Stock.Description)};
    }
    return place->second;
}

const QString& CodeNames::Of(int codeId) {
    auto [place, added] = names_.try_emplace(codeId);
    if (added)
        place->second = GetCodeDescription(company_, codeId);
    return place->second;
}

}  // namespace kovra
