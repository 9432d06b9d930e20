/*
 * Checks that the window rebuilds a customer's monthly sales from the invoices, and does so only
 * after the user agrees. The test notes the right figure, spoils it and looks for it again after
 * each answer.
 */
#include "kovra/shell/upkeep/upkeep.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

class ReCalcSales : public OfficeTest {
protected:
    ReCalcSales() { RegisterReCalcSales(registry); }
};

TEST_F(ReCalcSales, StartRebuildsTheMonthsAfterAQuestion) {
    const int slate = AddItem(company, {"Slate"});
    const int acme = AddCustomer(company, "Acme");
    AddInvoice(company, acme, {{slate, 3}});
    const double sales = company.Lookup(DebtorSales.Sales, {acme, 2024, 3});
    // Zeroing the stored month makes the rebuild visible: No must leave the 0, and Yes must bring
    // back the figure noted above for March 2024.
    company.Find(DebtorSales, {acme, 2024, 3}).Update({{DebtorSales.Sales, 0.0}});

    Run("fReCalcSales");
    EXPECT_EQ(user.Text("lStatus"), "Enter months to calculate and click Start...");
    EXPECT_EQ(user.Focused(), "eMonths");
    user.Type("eMonths", "2").Click("bStart").Answer("ReCalculate the previous 2 months sales ?", No);
    EXPECT_EQ(company.Lookup(DebtorSales.Sales, {acme, 2024, 3}), 0);
    user.Click("bStart").Answer("ReCalculate the previous 2 months sales ?", Yes);
    EXPECT_EQ(user.Text("lStatus"), "Finished.");
    EXPECT_EQ(company.Lookup(DebtorSales.Sales, {acme, 2024, 3}), sales);
    user.Screenshot("recalc-sales");
}

}  // namespace
}  // namespace testing_support
