#include "kovra/stock/enquiries/enquiries.h"

namespace kovra {

void OpenDocument(Office& office, const TranKey& document) {
    static const std::map<QString, const char*> kViewers{
        {TranKind::Order, Windows::Order.name},
        {TranKind::Estimate, Windows::Estimate.name},
        {TranKind::Invoice, Windows::Invoice.name},
        {TranKind::PurchaseOrder, Windows::PurchaseOrder.name},
        {TranKind::FinalPurchaseOrder, Windows::FinalPurchaseOrder.name},
        {TranKind::FinalCustomerCredit, Windows::FinalCustomerCredit.name},
        {TranKind::FinalSupplierCredit, "fCCreditFin"},
        {TranKind::ColourSelection, "fColourSel"},
        {TranKind::FinalColourSelection, "fColourSelFin"},
    };
    const auto viewer = kViewers.find(document.type);
    if (document.no <= 0 || viewer == kViewers.end() || !office.Has(viewer->second))
        return;
    office.Open(DocumentKey{viewer->second}, document);
}

}  // namespace kovra
