/*
 * Opens a document in the window for its kind; numbers below one do nothing.
 */
#include "kovra/common/kind_windows.h"
#include "kovra/stock/enquiries/enquiries.h"

namespace kovra {

void OpenDocument(Office& office, const TranKey& document) {
    if (document.no > 0)
        OpenInWindowOfKind(office, document);
}

}  // namespace kovra
