/*
 * Finds the window for a document by looking up its kind's letters in a fixed table, and opens the
 * document there if the office has that window.
 */
#include "kovra/common/kind_windows.h"

namespace kovra {

const DocumentKey* WindowOfKind(const QString& letters) {
    static const std::pair<const char*, const DocumentKey*> kWindows[] = {
        {TranKind::Estimate, &Windows::Estimate},
        {TranKind::Order, &Windows::Order},
        {TranKind::Invoice, &Windows::Invoice},
        {TranKind::CustomerCredit, &Windows::CustomerCredit},
        {TranKind::FinalCustomerCredit, &Windows::FinalCustomerCredit},
        {TranKind::PurchaseOrder, &Windows::PurchaseOrder},
        {TranKind::FinalPurchaseOrder, &Windows::FinalPurchaseOrder},
        {TranKind::FinalSupplierCredit, &Windows::FinalSupplierCredit},
        {TranKind::ColourSelection, &Windows::ColourSelection},
        {TranKind::FinalColourSelection, &Windows::FinalColourSelection},
    };
    // Compares the text of the letters, not pointers. Letters without an entry fall through to
    // null, so a new kind needs a line in the table.
    for (const auto& [kind, window] : kWindows) {
        if (letters == kind)
            return window;
    }
    return nullptr;
}

bool OpenInWindowOfKind(Office& office, const TranKey& document) {
    const DocumentKey* window = WindowOfKind(document.type);
    // The null test must come first, as the second one reads the window's name.
    if (!window || !office.Has(window->name))
        return false;
    office.Open(*window, document);
    return true;
}

}  // namespace kovra
