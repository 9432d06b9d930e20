/*
 * Gives the sales tests a freshly stocked company, a robot user to drive its windows and short
 * helpers to read the outcome. Tests act through the windows and then look into the company's
 * tables directly, often while a window is still open. Settings go in before the items, and
 * derived fixtures add theirs through the constructor.
 */
#pragma once

#include "kovra/common/options.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/common/printing/prints.h"
#include "kovra/sales/sales.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

inline constexpr char kFinaliseQuestion[] = "Finalise this order to an invoice ?";

// A counter with one customer, Slate in one shade at $50 and Onyx in two at $80. Every test ends with the books
// checker.
class SalesTest : public OfficeTest {
protected:
    explicit SalesTest(const Changes& settings = {}) {
        RegisterPickers(registry);
        RegisterSalesWindows(registry);
        Set(Changes{{System.AutoOpenInvoice, 0}, {System.AutoOpenOrder, 0}} + settings);
        slate = AddItem(company, {.description = "Slate", .more = {{Stock.BarCode, "9300001"}}});
        onyx = AddItem(company, {.description = "Onyx",
                                 .retail = 80,
                                 .shades = {{"A1", 10}, {"B2", 30}},
                                 .more = {{Stock.BarCode, "9300002"}}});
    }

    // A message still open fails the test, so a test has to dismiss whatever it provokes.
    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    void Set(const Changes& settings) { company.ChangeSettings(System, settings); }
    void ChangeAcme(const Changes& changes) { company.Find(Debtors, {acme}).Update(changes); }

    Robot& NewOrder() { return Run("fOrder").Fill("eDebtorId", "Acme"); }
    Robot& NewEstimate() { return Run("fEstimate").Fill("eDebtorId", "Acme"); }
    // An empty number box gives 0, as toInt does.
    TranKey OrderShown() const { return {user.Text("eTranNo").toInt(), TranKind::Order}; }

    // "87.5 free, 12.5 held"
    std::string Holding(int stockId, const QString& shade = "A1") {
        // Stock on an order moves from free to held within this one row, so 2 of 100 read as 98
        // and 2.
        const Records row = company.Find(Shades, {stockId, shade});
        return QString("%1 free, %2 held").arg(row.Get(Shades.InStock)).arg(row.Get(Shades.OnHold)).toStdString();
    }

    int Count(const QString& kind) { return company.Range(Tran.iTranType, {kind}).Count(); }

    FakePrinters printers;
    // Added by its initialiser, before the constructor's body applies the settings.
    const int acme = AddCustomer(company, "Acme");
    int slate = 0;
    int onyx = 0;
};

// The same with warehouses: everything lies in the location A1.
class WarehouseTest : public SalesTest {
protected:
    WarehouseTest() : SalesTest({{System.UseWarehouse, true}}) {}
};

}  // namespace kovra
