/*
 * Holds an order back from invoicing until its customer, lines and stock allow it. The checks that
 * return a bool can tell the user why and give false, so a caller must act on the result; those
 * that take a DocumentEntry stop the action instead. OrderMayBeInvoiced runs the customer's checks
 * on a stored order, and InvoicingChecks lets a caller leave some of them out, such as payment
 * when only part of the order is finalised.
 */
#include "kovra/procs/documents/order_checks.h"

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/header_checks.h"
#include "kovra/procs/refusals.h"
#include "kovra/procs/stock/locations.h"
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

// A holding product of 0 means that none is set, so no line can count as using it.
bool HoldingItemInUse(Company& company, const TranKey& document) {
    const int holdingItem = company.Setting(System.HoldStockId);
    return holdingItem != 0 && company.Exists(TranDetail.iTranStock, {document.no, document.type, holdingItem});
}

// The first check that fails ends the run, so the user gets one reason at a time. The credit limit
// is judged on the `total` passed in, while payment is judged on what the stored order still owes.
bool OrderMayBeInvoiced(Company& company, const TranKey& order, double total, InvoicingChecks checks) {
    const int debtorId = company.Lookup(Tran.DebCredId, order);
    if (CustomerInQuery(company, debtorId))
        return Refuse(
            company,
            "This customer is in query. This transaction cannot be finalised.\r\n\r\nPlease see your manager.");
    if (checks.holdingItem && HoldingItemInUse(company, order))
        return Refuse(company,
                      "The system holding product has been used in this order. This transaction cannot be "
                      "finalised.\r\n\r\nPlease see your manager for more information.");

    return OrderWithinCreditLimit(company, debtorId, total) &&
           (!checks.paidInFull || OrderPaidAsRequired(company, order));
}

bool OrderPaidAsRequired(Company& company, const TranKey& order) {
    const double owing = LeftOwing(company, order);
    // A negative amount passes like 0, whatever the customer's setting says.
    if (owing > 0 && company.Lookup(Debtors.FullyPaidToFinalise, {company.Lookup(Tran.DebCredId, order)}))
        return Refuse(company, "This customer requires full payment before finalisation.\r\nAmount Outstanding : " +
                                   FormatMoney(owing));
    return true;
}

bool OrderWithinCreditLimit(Company& company, int debtorId, double total) {
    const double limit = Round2(company.Lookup(Debtors.CreditLimit, {debtorId}));
    // A limit of 0 or less means no limit. With a limit of 1000 and 900 outstanding, a total of
    // 100 passes and 100.01 is refused.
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
        // Text lines are passed over, so a shade on one never holds the order back.
        if (line.Get(TranDetail.StockId) != kTextItem && line.Get(TranDetail.Shade) == shade)
            return Refuse(company, "One or more items are using the default shade (" + shade +
                                       "). Please choose a shade before finalising.");
    }
    return true;
}

void RequireBranchToFinaliseInPart(const DocumentEntry& entry) {
    if (entry.header.Get(Tran.BranchId) <= 0)
        Stop("A branch must be entered. Please set a branch in the order screen before finalising here.");
}

void RequireSomethingPicked(const DocumentEntry& entry) {
    const int current = entry.line.Get(TranDetail.LineNo);
    for (const Records& line : entry.company.Range(TranDetail, entry.Key())) {
        // The line in edit may differ from its stored row, so its quantity comes from the entry.
        // An order without lines falls through to the stop below.
        const double picked =
            line.Get(TranDetail.LineNo) == current ? entry.line.Get(TranDetail.QtySupp) : line.Get(TranDetail.QtySupp);
        if (Round2(picked) != 0)
            return;
    }
    Stop(
        "You must enter at least one quantity to supply before finalising.\r\nThis screen is for back order "
        "finalising.");
}

bool PickedFromLocations(Company& company, const TranKey& order) {
    if (!company.Setting(System.UseWarehouse))
        return true;
    // A shortage is only noted in the loop, so the user answers one question for the whole order,
    // and a missing location on a later line still stops it first.
    bool short_ = false;
    for (const Records& line : company.Range(TranDetail, order)) {
        const double picked = Round2(line.Get(TranDetail.DefQtySupp));
        const int location = line.Get(TranDetail.WHLocationId);
        if (line.Get(TranDetail.StockId) != kTextItem && picked > 0 && location == 0)
            Stop("Item " + line.Get(TranDetail.Description) +
                 " does not have a location entered. Please correct this in the order screen.");
        if (Round2(GetShadeLocationQty(company, ShadeKeyOf(line), location)) < picked)
            short_ = true;
    }
    return !short_ ||
           company.Question("There are items that do not have enough quantity. Check order screen. Continue ?");
}

}  // namespace kovra
