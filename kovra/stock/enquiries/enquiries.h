#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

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

// The hidden columns of an enquiry's list, field and caption each, in the order that "Customise Columns" offers them;
// lists that share a run of them are joined from their parts.
using HiddenColumns = std::vector<std::pair<const char*, const char*>>;
inline HiddenColumns Joined(std::initializer_list<HiddenColumns> parts) {
    HiddenColumns joined;
    for (const HiddenColumns& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Opens the window of a document by its kind, on that document; nothing for a kind that has none.
void OpenDocument(Office& office, const TranKey& document);

}  // namespace kovra
