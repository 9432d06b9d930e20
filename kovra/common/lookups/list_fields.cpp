#include "kovra/common/lookups/list_fields.h"

#include "kovra/procs/xprocs.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

double Ratio(double dividend, double divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

double BoxMetres(const Dataset& item) {
    return Ratio(item.Get(Stock.QtyInBox), Ratio(item.Get(Stock.PConv), item.Get(Stock.MConv)));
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
    stock.AddCalculated(Derived::MetresPerPallet,
                        [&stock] { return Round2(stock.Get(Stock.BoxesPerPallet) * BoxMetres(stock)); });
    stock.AddCalculated(Derived::MetreWeight,
                        [&stock] { return Round2(Ratio(stock.Get(Stock.BoxWeight), BoxMetres(stock))); });
    stock.AddCalculated(Derived::PalletWeight,
                        [&stock] { return Round2(stock.Get(Stock.BoxesPerPallet) * stock.Get(Stock.BoxWeight)); });
}

void AddStockTotal(Dataset& shades) {
    shades.AddCalculated(Derived::StockTotal,
                         [&shades] { return Round2(shades.Get(Shades.InStock) + shades.Get(Shades.OnHold)); });
}

void AddPurchaseOrderStatus(Dataset& tran) {
    tran.AddCalculated(Derived::POstatus, [&tran] {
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

Choices AccountTypes() {
    return {{"Account", "A"}, {"Layby", "L"}, {"Cash", "C"}};
}

}  // namespace kovra
