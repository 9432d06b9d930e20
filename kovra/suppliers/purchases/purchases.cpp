/*
 * Holds what the purchase order windows have in common: the wording and display choices of the
 * document policy, the header layout, two checks and the hiding of costs. The checks take only the
 * document and give no answer, so a window can list them in its finalising policy, and one that is
 * satisfied simply returns.
 */
#include "kovra/suppliers/purchases/purchases.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/lines/line_grid.h"

namespace kovra {

DocumentPolicy PurchasePolicy(const char* window, const QString& caption, const char* kind) {
    return {
        .window = window,
        .caption = caption,
        .kind = kind,
        .noun = "purchase order",
        .messageCaption = "Purchase Order Message",
        .productDisplay = kShowSupplierPartNo,
    };
}

const HeaderLayout& PurchaseOrderHeader() {
    // Built on the first call and then kept, so the reference stays good after the call. It holds
    // addresses of fields, not values of an order.
    static const HeaderLayout kHeader{
        {{"Purchase Ord No", {&Tran.TranNo}},
         {"Supplier", {&Tran.DebCredId}},
         {"Order Date", {&Tran.TranDate}},
         {"Expected", {&Tran.RequiredDate}}},
        {{"Salesperson", {&Tran.StaffId}},
         {"Supplier's Ord No", {&Tran.OrderNo}},
         {"Container No", {&Tran.ContainerNo}},
         {"", {&Tran.TaxExempt}}},
        {{"Delivery Address", {&Tran.DeliveryAddress}},
         {"Extra Info", {&Tran.ExtraInfo}},
         {"Reference", {&Tran.Reference}}},
    };
    return kHeader;
}

void RequireSupplierInvoice(Document& order) {
    // The number is tested first, so it is what the user is asked for when both are missing.
    if (order.tTran.Get(Tran.JobNo).isEmpty())
        Stop(order.tTran[Tran.JobNo], "A supplier invoice number must be entered.");
    if (order.tTran.IsNull(Tran.FinalisedDate))
        Stop(order.tTran[Tran.FinalisedDate], "A supplier invoice date must be entered.");
}

void RequireReceivedLocations(Document& order) {
    const TranKey key = order.Key();
    // The line number completes the key: number, kind and line together pick out the one line
    // whose description is shown.
    if (const std::optional<int> lineNo = FirstLineWithoutLocation(order.company, key, Located::Items)) {
        Stop("Item " + order.company.Lookup(TranDetail.Description, {key.no, key.type, *lineNo}) +
             " does not have a location entered. Please correct this in the purchase order screen.");
    }
}

void GuardCosts(Company& company, LineGrid& grid, QWidget& totals) {
    if (company.TestAccess(Rights.SeeCostPrice))
        return;
    using enum LineColumn;
    for (const LineColumn column : {Price, PriceInc, Tax, Nett, NettInc})
        grid[column].SetAllowed(false);
    // The totals lie outside the grid, so closing its columns does not cover them.
    totals.hide();
}

}  // namespace kovra
