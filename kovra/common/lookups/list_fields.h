#pragma once

// Computed fields that lists and information panels show, beyond those of kovra/procs/derived_fields.h.

#include "kovra/procs/conditions.h"
#include "kovra/procs/derived_fields.h"
#include "platform/forms/editors/lookup_box.h"

namespace kovra {

namespace Derived {
inline constexpr Text UnitDesc{"UnitDesc"};
inline constexpr Column<double> MetresPerPallet{"MetresPerPallet"};
inline constexpr Column<double> MetreWeight{"MetreWeight"};
inline constexpr Column<double> PalletWeight{"PalletWeight"};
inline constexpr Column<double> StockTotal{"StockTotal"};
inline constexpr Text POstatus{"POstatus"};
inline constexpr Text AcctTypeDesc{"AcctTypeDesc"};
inline constexpr Text DebtorGroup{"DebtorGroup"};
inline constexpr Text DebtorTypeDesc{"DebtorTypeDesc"};
inline constexpr Text Bay{"Bay"};
}  // namespace Derived

// AddStockFields, and Product, UnitDesc, the short codes of manufacturer and stock group, and the pallet figures.
void AddStockListFields(Company& company, Dataset& stock);
double MetresPerPallet(const Dataset& item, int decimals);
void AddStockTotal(Dataset& shades);
void AddPurchaseOrderStatus(Dataset& tran);
void AddAccountTypeName(Dataset& debtors);  // AcctTypeDesc
// That, and Branch, DebtorGroup and DebtorTypeDesc.
void AddCustomerListFields(Company& company, Dataset& debtors);
// Warehouse, Bay and Location, to rows of ShadesLoc.
void AddLocationNames(Company& company, Dataset& locations);

// "Account", "Layby" and "Cash", by their letters.
Choices AccountTypes();

// The box that narrows a list of customers to one of those.
class AccountTypeFilter : public ComboBox {
public:
    AccountTypeFilter();

    kovra::Condition Condition() const;  // empty for all customers
};

}  // namespace kovra
