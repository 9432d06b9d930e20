#pragma once

#include "kovra/common/pickers/pickers.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/suppliers/suppliers.h"
#include "platform/forms/editors/editor.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

inline constexpr char kStockIsFinalised[] = "The stock for this purchase order has already been finalised.";

// One supplier, and two items that cost $20 and $30 with 100 square metres of shade A1 each. Nothing is printed by
// itself. Every test ends with no message waiting and the books in order.
class PurchasesTest : public OfficeTest {
protected:
    PurchasesTest() {
        RegisterPickers(registry);
        RegisterSupplierWindows(registry);
        Set({{System.TranPrintSetting, 0}});
        company.ChangeSettings(PrintControl, {{PrintControl.PO, false}});
    }

    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    void Set(const Changes& settings) { company.ChangeSettings(System, settings); }
    // With the opening stock at the first location.
    void UseWarehouses() {
        Set({{System.UseWarehouse, true}});
        for (const int item : {slate, onyx})
            UpdateShadeLocationQty(company, {item, "A1"}, basics.location, 100);
    }

    TranKey Order(const NewLines& lines, const Changes& more = {}) {
        return AddPurchaseOrder(company, terra, lines, more);
    }
    // One that has its supplier's invoice entered.
    TranKey InvoicedOrder(const NewLines& lines, const Changes& more = {}) {
        return Order(lines, more + Changes{{Tran.JobNo, "T-77"}, {Tran.FinalisedDate, Today()}});
    }
    static TranKey Finalised(const TranKey& order) { return {order.no, TranKind::FinalPurchaseOrder}; }

    Robot& NewOrder() { return Run("fPurchOrder").Fill("eCreditorId", "Terra"); }
    Robot& Edit(const TranKey& order) { return Open(Windows::PurchaseOrder, order); }

    QString Holding(int item, const QString& shade = "A1") {
        const Records row = company.Find(Shades, {item, shade});
        return row ? QString("%1 free, %2 on order").arg(row.Get(Shades.InStock)).arg(row.Get(Shades.OnOrder)) : "none";
    }
    double Cost(int item) { return company.Lookup(Stock.CostPrice, {item}); }
    // Each of the supplier's ledger rows but the opening one, as "comment: amount".
    QStringList Ledger() {
        QStringList rows;
        for (const Records& row : company.Range(CreditorLedger.iCreditor, {terra})) {
            if (row.Get(CreditorLedger.Type) != "Opening Balance")
                rows << QString("%1: %2").arg(row.Get(CreditorLedger.Comments)).arg(row.Get(CreditorLedger.Amount));
        }
        return rows;
    }
    static QString Invoiced(const TranKey& order, double amount) {
        return QString("PO # %1, Inv # T-77: %2").arg(order.no).arg(amount);
    }

    FakePrinters printers;
    const int terra = AddSupplier(company, "Terra Imports", {{Creditors.Phone, "03 5550 7000"}});
    const int slate = AddItem(company, {.description = "Slate", .more = {{Stock.SuppPartNo, "TC-500"}}});
    const int onyx = AddItem(company, {.description = "Onyx", .cost = 30});
};

}  // namespace testing_support
