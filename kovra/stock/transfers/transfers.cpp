/*
 * Registers the windows of stock transfers: the editors and the enquiry go through their own
 * functions, and the print is a handler that works on the books of the office that asks.
 */
#include "kovra/stock/transfers/transfers.h"

#include "kovra/common/office.h"
#include "kovra/common/window_keys.h"

namespace kovra {

void RegisterTransferEditors(WindowRegistry& registry);
void RegisterTransferEnquiry(WindowRegistry& registry);

void RegisterTransferWindows(WindowRegistry& registry) {
    RegisterTransferEditors(registry);
    RegisterTransferEnquiry(registry);
    registry.Add(Windows::TransferPrint, [](Office& office, const TranKey& transfer) -> std::optional<Nothing> {
        PrintTransfer(office.Books(), transfer);
        return Nothing{};
    });
}

}  // namespace kovra
