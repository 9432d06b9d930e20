// Turning an order into an invoice.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/printing/print_kind.h"
#include "kovra/posting/finalise_sales.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/document_facts.h"
#include "kovra/sales/order_editor.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

void RequireFinalisingStaff(Document& order) {
    if (order.company.Setting(System.StaffCompulsory) && order.tTran.Get(Tran.FinalisedStaffId) == 0)
        Stop(order.tTran[Tran.FinalisedStaffId], "A staff member must be chosen to finalise.");
}

void CheckCustomer(Document& order) {
    Company& company = order.company;
    const int debtorId = order.AccountId();
    if (CustomerInQuery(company, debtorId))
        Stop("This customer is in query. This transaction cannot be finalised.\r\n\r\nPlease see your manager.");
    RefuseHoldingItem(order);

    const double limit = Round2(company.Lookup(Debtors.CreditLimit, {debtorId}));
    if (company.Setting(System.EnforceDebtorCreditLimit) && limit > 0 &&
        limit < Round2(kovra::Outstanding(company, kCustomers, debtorId) + order.tTran.Get(Tran.TranTotal)))
        Stop(
            "Finalising this order, will put the customer over their credit limit. This transaction cannot be "
            "finalised.\r\n\r\nPlease see your manager.");

    const double owing = LeftOwing(company, order.Key());
    if (owing > 0 && company.Lookup(Debtors.FullyPaidToFinalise, {debtorId}))
        Stop("This customer requires full payment before finalisation.\r\nAmount Outstanding : " + FormatMoney(owing));
}

void CheckDefaultShade(Document& order) {
    if (!order.company.Setting(System.cbNoFinDefaultShade))
        return;
    const QString shade = order.company.Setting(System.DefaultShade).toUpper();
    for (const Records& line : order.company.Range(TranDetail, order.Key())) {
        if (line.Get(TranDetail.StockId) != kTextItem && line.Get(TranDetail.Shade) == shade)
            Stop("One or more items are using the default shade (" + shade +
                 "). Please choose a shade before finalising.");
    }
}

void CheckOrderLocations(Document& order) {
    CheckLocations(order, "Warehouse locations marked red do not have enough quantity. Continue with finalise ?");
}

}  // namespace

FinalisePolicy OrderFinalising() {
    return {
        .right = &Rights.FinaliseOrder,
        .beforeSave = {RequireFinalisingStaff},
        .checks = {CheckCustomer, CheckDefaultShade, CheckOrderLocations},
        .postingDate = true,
        .question = "Finalise this order to an invoice ?",
        .post = [](Company& company, const TranKey& order,
                   const PostingDate& when) { return FinaliseOrder(company, order.no, when); },
        .mail = {&Prints::Invoice, "Invoice"},
        .prints = {{&Prints::PickSlip, &PrintControl.OrdPS},
                   {&Prints::InstSlip, &PrintControl.OrdIS},
                   {&Prints::Invoice, &PrintControl.OrdINV}},
        .open = {&Windows::Invoice, &System.AutoOpenInvoice, "View new invoice now ?"},
    };
}

}  // namespace kovra
