// Turning an order into an invoice.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/printing/print_kind.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/documents/order_checks.h"
#include "kovra/sales/order_editor.h"

namespace kovra {
namespace {

// Judges the order by its key and by the total now in the header, and gives no message of its own
// before the throw.
void CheckCustomer(Document& order) {
    if (!OrderMayBeInvoiced(order.company, order.Key(), order.tTran.Get(Tran.TranTotal)))
        throw Abort();
}

void CheckDefaultShade(Document& order) {
    if (!OrderHasChosenShades(order.company, order.Key()))
        throw Abort();
}

// Where the two checks above refuse outright, this one hands over a question, so the user may go
// on despite a short location.
void CheckOrderLocations(Document& order) {
    CheckLocations(order, "Warehouse locations marked red do not have enough quantity. Continue with finalise ?");
}

}  // namespace

// Rights, print settings and the open setting are given by address, so building the policy reads
// none of them; their values count when the policy is used.
FinalisePolicy OrderFinalising() {
    return {
        .right = &Rights.FinaliseOrder,
        .beforeSave = {HeaderRules::RequireFinalisingStaff},
        .checks = {CheckCustomer, CheckDefaultShade, CheckOrderLocations},
        .postingDate = true,
        .question = "Finalise this order to an invoice ?",
        .post =
            [](Company& company, const TranKey& order, const PostingDate& when) {
                // FinaliseOrder is an argument here and so runs first; UnderItsNumber then
                // receives its result together with the order's key.
                return UnderItsNumber(company, order, FinaliseOrder(company, order.no, when));
            },
        .mail = {&Prints::Invoice, "Invoice"},
        .prints = {{&Prints::PickSlip, &PrintControl.OrdPS},
                   {&Prints::InstSlip, &PrintControl.OrdIS},
                   {&Prints::Invoice, &PrintControl.OrdINV}},
        .open = {&Windows::Invoice, &System.AutoOpenInvoice, "View new invoice now ?"},
    };
}

}  // namespace kovra
