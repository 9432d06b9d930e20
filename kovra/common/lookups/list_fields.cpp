/*
 * Attaches computed fields to datasets, so that lists can show names, statuses and pallet figures
 * that are worked out from the current row. The calculations refer to the dataset, and some to the
 * company, instead of copying them, so both must outlive their use. The account types defined here
 * serve both the type's name in a list and the box that filters by it.
 */
#include "kovra/common/lookups/list_fields.h"

#include "kovra/procs/settings.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// A zero divisor gives 0, so items with missing figures show 0 instead of infinity.
double Ratio(double dividend, double divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

// Divides the quantity in a box by PConv / MConv. With 12 in a box, PConv 10 and MConv 2, that is
// 12 / 5 = 2.4. A zero in either conversion figure ends as 0 through Ratio.
double BoxMetres(const Dataset& item) {
    return Ratio(item.Get(Stock.QtyInBox), Ratio(item.Get(Stock.PConv), item.Get(Stock.MConv)));
}

QString CustomerTypeName(Company& company, const QString& type) {
    if (IsOneOf(type, {"P1", "P2", "P3", "P4"}))
        return PriceLabel(company, type.back().digitValue());
    if (type == "C")
        return "Cost Price";
    if (type == "R")
        return "Retail Price";
    // Any other letters, empty ones included, end up as the last text.
    return type == "W" ? "Wholesale Price" : "Customer In Question";
}

}  // namespace

void AddStockListFields(Company& company, Dataset& stock) {
    AddStockFields(company, stock);
    AddLookupField(company, stock, Derived::ManufacturerShortCode, Stock.ManCodeId, Codes.strCode);
    AddLookupField(company, stock, Derived::StockGroupShortCode, Stock.StockCodeId, Codes.strCode);
    stock.AddCalculated(Derived::Product, [&stock] {
        const int id = stock.Get(Stock.StockId);
        return id == kTextItem ? "Text Item" : QString::number(id);
    });
    stock.AddCalculated(Derived::UnitDesc,
                        [&stock] { return stock.Get(Stock.Unit) == QtyUnit::Metres ? "Sq. Meters" : "Pieces"; });
    stock.AddCalculated(Derived::MetresPerPallet, [&stock] { return MetresPerPallet(stock, 2); });
    // Weight of a box over its metres: 48 over 2.4 gives 20. A box without metres gives 0.
    stock.AddCalculated(Derived::MetreWeight,
                        [&stock] { return Round2(Ratio(stock.Get(Stock.BoxWeight), BoxMetres(stock))); });
    stock.AddCalculated(Derived::PalletWeight,
                        [&stock] { return Round2(stock.Get(Stock.BoxesPerPallet) * stock.Get(Stock.BoxWeight)); });
}

// Rounds only the product, not the metres of one box: 40 boxes of 2.346 give 93.84, where rounding
// first would give 94.
double MetresPerPallet(const Dataset& item, int decimals) {
    return fltRound(item.Get(Stock.BoxesPerPallet) * BoxMetres(item), decimals);
}

void AddStockTotal(Dataset& shades) {
    shades.AddCalculated(Derived::StockTotal,
                         [&shades] { return Round2(shades.Get(Shades.InStock) + shades.Get(Shades.OnHold)); });
}

void AddPurchaseOrderStatus(Dataset& tran) {
    tran.AddCalculated(Derived::POstatus, [&tran] {
        // Rows of any other kind get this text, so the field is meant for purchase orders only.
        // Among live ones, a stage that is neither 0 nor kStockPosted shows as blank.
        if (tran.Get(Tran.TranType) != TranKind::PurchaseOrder)
            return "Finalised Purchase Order";
        const int stage = tran.Get(Tran.AllocNo);
        return stage == 0 ? "Open Purchase Order" : stage == kStockPosted ? "Stock Finalised" : "";
    });
}

void AddAccountTypeName(Dataset& debtors) {
    debtors.AddCalculated(Derived::AcctTypeDesc,
                          [&debtors] { return LookupList(AccountTypes()).TextOf(debtors.Get(Debtors.AccountType)); });
}

void AddCustomerListFields(Company& company, Dataset& debtors) {
    AddAccountTypeName(debtors);
    AddLookupField(company, debtors, Derived::Branch, Debtors.BranchId, Branch.Name);
    AddLookupField(company, debtors, Derived::DebtorGroup, Debtors.DebtorCodeId, Codes.Description);
    debtors.AddCalculated(Derived::DebtorTypeDesc,
                          [&company, &debtors] { return CustomerTypeName(company, debtors.Get(Debtors.DebtorType)); });
}

void AddLocationNames(Company& company, Dataset& locations) {
    AddLookupField(company, locations, Derived::Warehouse, ShadesLoc.WarehouseId, Codes.Description);
    AddLookupField(company, locations, Derived::Bay, ShadesLoc.BayId, Codes.Description);
    AddLookupField(company, locations, Derived::Location, ShadesLoc.LocationId, Codes.Description);
}

Choices AccountTypes() {
    return {{"Account", "A"}, {"Layby", "L"}, {"Cash", "C"}};
}

AccountTypeFilter::AccountTypeFilter() : ComboBox("eAcctType") {
    Choices choices = AccountTypes();
    // Goes in front of the account types, so that index 0 means no narrowing; Condition relies on
    // this.
    choices.insert(choices.begin(), {"All Customers", "1"});
    SetChoices(choices);
    SetIndex(0);
}

kovra::Condition AccountTypeFilter::Condition() const {
    // Neither the first entry nor an empty choice, index -1, sets a condition. The type is written
    // with its namespace because the method of the same name hides it inside the class.
    return Index() > 0 ? Equals("AccountType", AsString()) : kovra::Condition();
}

}  // namespace kovra
