/*
 * Gives the customer money tests their shared ground: a customer account with its windows
 * registered, and short helpers that create untaxed documents for it and read its balances.
 * AccountTest does the common work from the description in kCustomerAccount.
 */
#pragma once

#include "kovra/customers/money/money.h"
#include "tests/support/office/account_test.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::IsEmpty;

inline const AccountKind kCustomerAccount{.side = kCustomers,
                                          .add = AddCustomer,
                                          .payment = Windows::ReceiptRecord,
                                          .accountBox = "eDebtorId",
                                          .staff = "Pat",
                                          .openingBalances = "fDebOpen",
                                          .ledgerText = DebtorLedger.Type};

// One customer, and nothing printed by itself.
class MoneyTest : public AccountTest {
protected:
    MoneyTest() : AccountTest(kCustomerAccount, "Acme Tiling", "Acme") {
        RegisterMoneyWindows(registry);
        company.ChangeSettings(PrintControl, {{PrintControl.DPay, false}});
        // Receipt dates may be typed over, and the branch is filled in by default. The receipts
        // test that wants to be asked for a branch overrides the second setting.
        company.ChangeSettings(System, {{System.AlterDPayDate, true}, {System.BranchDefaultsFrom, "D"}});
    }

    // Documents without tax, so that their totals are the amounts given.
    TranKey Invoice(double total) { return AddInvoice(company, acme, {TextLine("Laying", total)}, untaxed_); }
    TranKey Order(double total) { return AddOrder(company, acme, {TextLine("Laying", total)}, untaxed_); }
    TranKey Credit(double total) {
        // AddCredit alone leaves the credit open; callers get the key of the finalised document.
        return Finalise(company, AddCredit(company, acme, {TextLine("Goodwill", total)}, untaxed_));
    }

    // Forward, current, 30, 60 and 90 days.
    std::vector<double> Balances() {
        // The result has one place for each age in kAges, so {0, 40, 0, 0, 0} means 40 in the
        // current month and nothing elsewhere.
        std::vector<double> balances;
        for (const Age age : kAges)
            balances.push_back(company.Find(DebtorFin, {acme}).Get(BalanceColumn(age)));
        return balances;
    }
    const int acme = account_;

private:
    const Changes untaxed_{{Tran.TaxExempt, true}};
};

}  // namespace testing_support
