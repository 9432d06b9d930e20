/*
 * Copies a customer's discount rows to another customer by storing each row again under the
 * other's DebtorId, in a single transaction.
 */
#include "kovra/posting/accounts/customer_discounts.h"

#include "kovra/schema/account_tables.h"

namespace kovra {

void CopyDebtorDiscounts(Company& company, int from, int to, bool keep) {
    Transaction transaction(company);
    // The old rows must go before the copying, or the new ones would be deleted with them. Both
    // steps are committed together, so the customer isn't left with neither.
    if (!keep)
        company.Range(DebtorDisc, {to}).DeleteAll();
    for (const Records& row : company.Range(DebtorDisc, {from})) {
        company.Insert(DebtorDisc, {{DebtorDisc.DebtorId, to},
                                    {DebtorDisc.ManCodeId, row.Get(DebtorDisc.ManCodeId)},
                                    {DebtorDisc.TypeCodeId, row.Get(DebtorDisc.TypeCodeId)},
                                    {DebtorDisc.StockId, row.Get(DebtorDisc.StockId)},
                                    {DebtorDisc.Discount, row.Get(DebtorDisc.Discount)},
                                    {DebtorDisc.Price, row.Get(DebtorDisc.Price)},
                                    {DebtorDisc.PriceInc, row.Get(DebtorDisc.PriceInc)},
                                    {DebtorDisc.DebDiscType, row.Get(DebtorDisc.DebDiscType)}});
    }
    transaction.Commit();
}

}  // namespace kovra
