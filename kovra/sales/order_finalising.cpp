// Turning the order that the editor shows into an invoice.

#include "kovra/common/documents/document_commands.h"
#include "kovra/posting/finalise_sales.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/document_facts.h"
#include "kovra/procs/xprocs.h"
#include "kovra/sales/order_editor.h"
#include "platform/core/format.h"

namespace kovra {

void OrderEditor::Finalise() {
    RequireDocumentTo("finalise");
    if (company_.Setting(System.StaffCompulsory) && tTran.Get(Tran.FinalisedStaffId) == 0)
        Stop(tTran[Tran.FinalisedStaffId], "A staff member must be chosen to finalise.");
    // Saved first, so that a line still in edit does not slip past the checks.
    const TranKey order = SavedKey(document_);
    CheckCustomer();
    CheckDefaultShade();
    CheckLocations(document_, "Warehouse locations marked red do not have enough quantity. Continue with finalise ?");

    const PostingDate when = DebtorSystemDate(company_, true);
    if (!Question("Finalise this order to an invoice ?"))
        return;
    const bool finalised = FinaliseOrder(company_, order.no, when);
    document_.Refresh();
    if (!finalised)
        return;
    StartNew();

    const TranKey invoice{order.no, TranKind::Invoice};
    EmailOnFinalise(company_, Prints::Invoice, invoice, "Invoice");
    PrintOnFinalise(company_, Prints::PickSlip, invoice, PrintControl.OrdPS);
    PrintOnFinalise(company_, Prints::InstSlip, invoice, PrintControl.OrdIS);
    PrintOnFinalise(company_, Prints::Invoice, invoice, PrintControl.OrdINV);
    OpenOnFinalise(office_, Windows::Invoice, invoice, System.AutoOpenInvoice, "View new invoice now ?");
}

void OrderEditor::CheckCustomer() {
    const int debtorId = document_.AccountId();
    if (CustomerInQuery(company_, debtorId))
        Stop("This customer is in query. This transaction cannot be finalised.\r\n\r\nPlease see your manager.");
    RefuseHoldingItem(document_);

    const double limit = Round2(company_.Lookup(Debtors.CreditLimit, {debtorId}));
    if (company_.Setting(System.EnforceDebtorCreditLimit) && limit > 0 &&
        limit < Round2(kovra::Outstanding(company_, kCustomers, debtorId) + tTran.Get(Tran.TranTotal)))
        Stop(
            "Finalising this order, will put the customer over their credit limit. This transaction cannot be "
            "finalised.\r\n\r\nPlease see your manager.");

    const double owing = LeftOwing(company_, document_.Key());
    if (owing > 0 && company_.Lookup(Debtors.FullyPaidToFinalise, {debtorId}))
        Stop("This customer requires full payment before finalisation.\r\nAmount Outstanding : " + FormatMoney(owing));
}

void OrderEditor::CheckDefaultShade() {
    if (!company_.Setting(System.cbNoFinDefaultShade))
        return;
    const QString shade = company_.Setting(System.DefaultShade).toUpper();
    for (const Records& line : company_.Range(TranDetail, document_.Key())) {
        if (line.Get(TranDetail.StockId) != kTextItem && line.Get(TranDetail.Shade) == shade)
            Stop("One or more items are using the default shade (" + shade +
                 "). Please choose a shade before finalising.");
    }
}

}  // namespace kovra
