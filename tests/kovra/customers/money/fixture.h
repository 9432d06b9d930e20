#pragma once

#include "kovra/customers/money/money.h"
#include "kovra/procs/accounts/allocations.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::IsEmpty;

// One customer, and nothing printed by itself.
class MoneyTest : public OfficeTest {
protected:
    MoneyTest() {
        RegisterMoneyWindows(registry);
        company.ChangeSettings(PrintControl, {{PrintControl.DPay, false}});
        company.ChangeSettings(System, {{System.AlterDPayDate, true}, {System.BranchDefaultsFrom, "D"}});
    }

    // Documents without tax, so that their totals are the amounts given.
    TranKey Invoice(double total) { return AddInvoice(company, acme, {TextLine("Laying", total)}, untaxed_); }
    TranKey Order(double total) { return AddOrder(company, acme, {TextLine("Laying", total)}, untaxed_); }
    TranKey Credit(double total) {
        return Finalise(company, AddCredit(company, acme, {TextLine("Goodwill", total)}, untaxed_));
    }

    // Forward, current, 30, 60 and 90 days.
    std::vector<double> Balances() {
        std::vector<double> balances;
        for (const Age age : kAges)
            balances.push_back(company.Find(DebtorFin, {acme}).Get(BalanceColumn(age)));
        return balances;
    }
    // Each row as "type amount balance".
    QStringList Ledger() {
        QStringList rows;
        for (const Records& row : company.Range(DebtorLedger.iDebtor, {acme})) {
            rows << QString("%1 %2 %3")
                        .arg(row.Get(DebtorLedger.Type))
                        .arg(row.Get(DebtorLedger.Amount))
                        .arg(row.Get(DebtorLedger.Balance));
        }
        return rows;
    }
    double Owing(const TranKey& document) { return LeftOwing(company, document); }
    bool FullyPaid(const TranKey& document) { return company.Lookup(Tran.FullyPaid, document); }
    int Count(const char* kind) {
        int count = 0;
        for (const Records& row : company.All(Tran))
            count += row.Get(Tran.TranType) == kind;
        return count;
    }

    const int acme = AddCustomer(company, "Acme Tiling");

private:
    const Changes untaxed_{{Tran.TaxExempt, true}};
};

}  // namespace testing_support
