#pragma once

#include "kovra/common/kovra_window.h"

namespace kovra {

namespace Windows {
// These take the stock id.
inline constexpr ChildKey<int> StockDetail{"fStockDetail"};
inline constexpr ChildKey<int> OnHoldDetails{"fOnHold"};
inline constexpr ChildKey<int> OnOrderDetails{"fOnOrder"};
inline constexpr DialogKey<int> ShadeDetails{"fShadeInfo"};
inline constexpr ChildKey<int> StockSalesInfo{"fStockSalesInfo"};
inline constexpr ChildKey<ItemUsageArgs> ColourSelectionItemUsage{"feCSItemUsage"};
}  // namespace Windows

void RegisterStockInfo(WindowRegistry& registry);
void RegisterItemOrders(WindowRegistry& registry);
void RegisterShadeWindows(WindowRegistry& registry);
void RegisterStockSalesInfo(WindowRegistry& registry);
void RegisterStockEnquiry(WindowRegistry& registry);
void RegisterStockLedger(WindowRegistry& registry);
void RegisterItemUsage(WindowRegistry& registry);

// Opens the window of a document by its kind, on that document; nothing for a kind that has none.
void OpenDocument(Office& office, const TranKey& document);

}  // namespace kovra
