#include "kovra/procs/documents/order_checks.h"

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/document_facts.h"
#include "kovra/schema/tables.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

bool Refuse(Company& company, const QString& why) {
    company.Information(why);
    return false;
}

}  // namespace

bool OrderMayBeInvoiced(Company& company, const TranKey& order, double total) {
    const int debtorId = company.Lookup(Tran.DebCredId, order);
    if (CustomerInQuery(company, debtorId))
        return Refuse(
            company,
            "This customer is in query. This transaction cannot be finalised.\r\n\r\nPlease see your manager.");
    if (HoldingItemInUse(company, order))
        return Refuse(company,
                      "The system holding product has been used in this order. This transaction cannot be "
                      "finalised.\r\n\r\nPlease see your manager for more information.");

    if (!OrderWithinCreditLimit(company, debtorId, total))
        return false;

    const double owing = LeftOwing(company, order);
    if (owing > 0 && company.Lookup(Debtors.FullyPaidToFinalise, {debtorId}))
        return Refuse(company, "This customer requires full payment before finalisation.\r\nAmount Outstanding : " +
                                   FormatMoney(owing));
    return true;
}

bool OrderWithinCreditLimit(Company& company, int debtorId, double total) {
    const double limit = Round2(company.Lookup(Debtors.CreditLimit, {debtorId}));
    if (company.Setting(System.EnforceDebtorCreditLimit) && limit > 0 &&
        limit < Round2(static_cast<long double>(Outstanding(company, kCustomers, debtorId)) + total))
        return Refuse(company,
                      "Finalising this order, will put the customer over their credit limit. This transaction cannot "
                      "be finalised.\r\n\r\nPlease see your manager.");
    return true;
}

bool OrderHasChosenShades(Company& company, const TranKey& order) {
    if (!company.Setting(System.cbNoFinDefaultShade))
        return true;
    const QString shade = company.Setting(System.DefaultShade).toUpper();
    for (const Records& line : company.Range(TranDetail, order)) {
        if (line.Get(TranDetail.StockId) != kTextItem && line.Get(TranDetail.Shade) == shade)
            return Refuse(company, "One or more items are using the default shade (" + shade +
                                       "). Please choose a shade before finalising.");
    }
    return true;
}

}  // namespace kovra
