#pragma once

#include "kovra/common/documents/document_policy.h"
#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr DocumentKey MultipleTransfer{"fStockTransferML"};
inline constexpr DocumentKey CompleteTransfer{"fStockTransferCL"};
inline constexpr DocumentKey TransferEnquiry{"feStockTransfer"};
}  // namespace Windows

// The units that new lines of a multiple transfer take, in the order of its box.
enum class NewLineUnit { StockDefault, Pieces, Boxes };

// The two live kinds. `unit` is read each time an item is chosen, `from` (0 for none) each time a line is begun.
DocumentPolicy MultipleTransferPolicy(std::function<NewLineUnit()> unit, std::function<int()> from);
DocumentPolicy CompleteTransferPolicy();

// Prints the transfer, and shows rather than throws a failure: what it follows has been done either way.
void PrintTransfer(Company& company, const TranKey& transfer);

// The editors and the enquiry, with the print that the order's location transfer asks for.
void RegisterTransferWindows(WindowRegistry& registry);

}  // namespace kovra
