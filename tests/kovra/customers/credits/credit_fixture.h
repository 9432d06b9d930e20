/*
 * Sets up a company with the picker, money and credit windows registered, so that credit tests can
 * work them through the robot and then read the tables. Members are built before the constructor
 * body runs, so Acme exists before the settings change and Slate is added last. TearDown fails a
 * test that leaves a message undismissed or the books out of order.
 */
#pragma once

#include "kovra/common/pickers/pickers.h"
#include "kovra/customers/credits/credits.h"
#include "kovra/customers/money/money.h"
#include "kovra/procs/accounts/allocations.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// One customer, and 100 square metres of Slate at $50. Every test ends with the books checker.
class CreditTest : public OfficeTest {
protected:
    explicit CreditTest(const Changes& settings = {}) {
        RegisterPickers(registry);
        RegisterMoneyWindows(registry);
        RegisterCreditWindows(registry);
        company.ChangeSettings(PrintControl, {{PrintControl.DCred, false}});
        Set(Changes{{System.BranchDefaultsFrom, "D"}} + settings);
        slate = AddItem(company, {.description = "Slate"});
    }

    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    void Set(const Changes& settings) { company.ChangeSettings(System, settings); }

    Robot& NewCredit() { return Run("fDCredit").Fill("Customer", "Acme"); }
    // The question names credit 1, so this fits a test that finalises the first credit of its
    // company.
    Robot& FinaliseFirst() { return user.Click("Finalise").Answer("Finalise credit number 1 ?", Yes); }
    // "sub total - handling charge + tax = total", as they are shown.
    QString Totals() const {
        return QString("%1 - %2 + %3 = %4")
            .arg(user.Text("eSubTotal"), user.Text("Handling Charge"), user.Text("GST"), user.Text("Credit Total"));
    }
    double InStock() { return company.Lookup(Shades.InStock, {slate, "A1"}); }
    double Balance() { return company.Lookup(DebtorFin.Out00, {acme}); }

    // Both keys carry number 1, and the kind alone tells them apart.
    const TranKey live{1, TranKind::CustomerCredit};
    const TranKey finalised{1, TranKind::FinalCustomerCredit};
    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme");
    int slate = 0;
};

}  // namespace testing_support
