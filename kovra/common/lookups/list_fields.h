#pragma once

// Computed fields that lists and information panels show, beyond those of kovra/procs/derived_fields.h.

#include "kovra/procs/derived_fields.h"
#include "platform/forms/editors/lookup_list.h"

namespace kovra {

namespace Derived {
inline constexpr Text UnitDesc{"UnitDesc"};
inline constexpr Column<double> MetresPerPallet{"MetresPerPallet"};
inline constexpr Column<double> MetreWeight{"MetreWeight"};
inline constexpr Column<double> PalletWeight{"PalletWeight"};
inline constexpr Column<double> StockTotal{"StockTotal"};
inline constexpr Text POstatus{"POstatus"};
inline constexpr Text AcctTypeDesc{"AcctTypeDesc"};
}  // namespace Derived

// AddStockFields, and Product, UnitDesc, the short codes of manufacturer and stock group, and the pallet figures.
void AddStockListFields(Company& company, Dataset& stock);
void AddStockTotal(Dataset& shades);
void AddPurchaseOrderStatus(Dataset& tran);
void AddAccountTypeName(Dataset& debtors);  // AcctTypeDesc

// "Account", "Layby" and "Cash", by their letters.
Choices AccountTypes();

}  // namespace kovra
