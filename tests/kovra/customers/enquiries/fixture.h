#pragma once

#include "kovra/customers/account_windows.h"
#include "kovra/posting/accounts/account_updates.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Two customers, nothing printed by itself. Every test ends with no message waiting and the books in order.
class EnquiryTest : public OfficeTest {
protected:
    EnquiryTest() {
        RegisterAccountWindows(registry);
        company.ChangeSettings(System, {{System.TranPrintSetting, 0}});
    }

    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    // A ledger row that changes no balance.
    void AddMonthOpening(int debtorId, Date date) {
        UpdateDebtorLedger(company, {-(date.Month() * 10000 + date.Year()), debtorId, "Month Opening", "", 0, date});
    }

    // Documents without tax, so that their totals are the amounts given.
    TranKey Invoice(int debtorId, double total) {
        return AddInvoice(company, debtorId, {TextLine("Laying", total)}, untaxed);
    }

    FakePrinters printers;
    const Changes untaxed{{Tran.TaxExempt, true}};
    const int zenith = AddCustomer(company, "Zenith Floors");
    const int acme = AddCustomer(company, "Acme Tiling", {{Debtors.Town, "Geelong"}, {Debtors.Phone, "03 5550 1234"}});
};

}  // namespace testing_support
