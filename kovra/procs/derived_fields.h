#pragma once

// Fields that windows and prints add to a dataset: names looked up for its ids, and values worked out from its row.
// Each is computed only when it is read. The company must outlive the dataset.

#include "kovra/procs/company.h"

namespace kovra {

namespace Derived {
using Text = Column<QString>;

// AddDebtorFields
inline constexpr Text AccountTypeDesc{"AccountTypeDesc"};

// AddStockFields
inline constexpr Text Size{"Size"};
inline constexpr Text Manufacturer{"Manufacturer"};
inline constexpr Text ItemType{"ItemType"};
inline constexpr Text StockGroup{"StockGroup"};
inline constexpr Text PeiCode{"PeiCode"};
inline constexpr Text Tax{"Tax"};
inline constexpr Text Variance{"Variance"};
inline constexpr Text RRating{"RRating"};
inline constexpr Column<double> TaxAmount{"TaxAmount"};
inline constexpr Column<double> MetresPerBox{"MetresPerBox"};

// AddTranFields
inline constexpr Text Company{"Company"};
inline constexpr Text ClientCompany{"ClientCompany"};
inline constexpr Text Staff{"Staff"};
inline constexpr Text StaffDisplayName{"StaffDisplayName"};
inline constexpr Text Branch{"Branch"};
inline constexpr Text FinalisedStaff{"FinalisedStaff"};
inline constexpr Text Loyalty{"Loyalty"};
inline constexpr Text Supervisor{"Supervisor"};
inline constexpr Text SupervisorContact{"SupervisorContact"};
inline constexpr Text ReceiptType{"ReceiptType"};

// AddDetailFields; also Size and Manufacturer, and the item's SuppPartNo, Faces, RRatingId, PeiCodeId and VarianceId.
inline constexpr Text Product{"Product"};
inline constexpr Text ManufacturerShortCode{"ManufacturerShortCode"};
inline constexpr Text ItemTypeShortCode{"ItemTypeShortCode"};
inline constexpr Text StockGroupShortCode{"StockGroupShortCode"};
inline constexpr Text PeiShortCode{"PeiShortCode"};
inline constexpr Text RRatingShortCode{"RRatingShortCode"};
inline constexpr Text Location{"Location"};
inline constexpr Text Warehouse{"Warehouse"};
inline constexpr Text WHLocation{"WHLocation"};
inline constexpr Text WHLocationTo{"WHLocationTo"};
inline constexpr Text UnitDescription{"UnitDescription"};
inline constexpr Text DefUnit{"DefUnit"};
inline constexpr Text DefUnitDescription{"DefUnitDescription"};
inline constexpr Column<double> DiscountValueEx{"DiscountValueEx", FieldType::Currency};
inline constexpr Column<double> DiscountValueInc{"DiscountValueInc", FieldType::Currency};
inline constexpr Column<double> LineGrossEx{"LineGrossEx", FieldType::Currency};
inline constexpr Column<double> LineGrossInc{"LineGrossInc", FieldType::Currency};
}  // namespace Derived

// Adds `field`, which shows `result` of the row whose primary key is this row's `id`.
//     AddLookupField(company, tTran, Derived::Staff, Tran.StaffId, Codes.Description);
template <typename T>
Field& AddLookupField(Database& database, Dataset& dataset, const Column<T>& field, const Column<int>& id,
                      const TableColumn<T>& result) {
    return dataset.AddCalculated(field, [&database, &dataset, id, &result] {
        const Records row = database.Find(result.Table(), {dataset.Get(id)});
        return row ? row.Data()[result]->AsValue() : Value();
    });
}

void AddDebtorFields(Dataset& debtors);
void AddStockFields(Company& company, Dataset& stock);
// Derived::Company shows `accountName`: Debtors.Company or Creditors.Company.
void AddTranFields(Company& company, Dataset& tran, const TableColumn<QString>& accountName);
void AddDetailFields(Company& company, Dataset& lines);

}  // namespace kovra
