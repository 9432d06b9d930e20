#include "kovra/customers/enquiries/documents_of.h"

#include "kovra/common/window_keys.h"

namespace kovra {

bool OpenCustomerDocument(Office& office, const TranKey& document) {
    const std::pair<const char*, const DocumentKey*> editors[] = {
        {TranKind::Estimate, &Windows::Estimate},
        {TranKind::Order, &Windows::Order},
        {TranKind::Invoice, &Windows::Invoice},
        {TranKind::CustomerCredit, &Windows::CustomerCredit},
        {TranKind::FinalCustomerCredit, &Windows::FinalCustomerCredit},
    };
    for (const auto& [kind, window] : editors) {
        if (document.type == kind && office.Has(window->name)) {
            office.Open(*window, document);
            return true;
        }
    }
    if (IsOneOf(document.type, {TranKind::Receipt, TranKind::FinalReceipt}) &&
        office.Has(Windows::ReceiptRecord.name)) {
        office.Ask(Windows::ReceiptRecord, document);
        return true;
    }
    return false;
}

}  // namespace kovra
