/*
 * Opens a document in the window of its kind if there is one, otherwise tries the receipt dialog
 * for open and finalised receipts.
 */
#include "kovra/customers/enquiries/documents_of.h"

#include "kovra/common/kind_windows.h"

namespace kovra {

bool OpenCustomerDocument(Office& office, const TranKey& document) {
    if (OpenInWindowOfKind(office, document))
        return true;
    if (IsOneOf(document.type, {TranKind::Receipt, TranKind::FinalReceipt}) &&
        office.Has(Windows::ReceiptRecord.name)) {
        office.Ask(Windows::ReceiptRecord, document);
        return true;
    }
    return false;
}

}  // namespace kovra
