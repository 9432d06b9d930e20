#pragma once

#include "kovra/common/pickers/pickers.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/suppliers/suppliers.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// One supplier, and nothing printed by itself.
class SupplierAccountsTest : public OfficeTest {
protected:
    SupplierAccountsTest() {
        RegisterPickers(registry);
        RegisterSupplierWindows(registry);
        company.ChangeSettings(PrintControl, {{PrintControl.CPay, false},
                                              {PrintControl.CCred, false},
                                              {PrintControl.CAdj, false},
                                              {PrintControl.PO, false}});
        company.ChangeSettings(System, {{System.AlterDPayDate, true}, {System.TranPrintSetting, 0}});
    }

    // A purchase order without tax, received and posted, so that its total is what the supplier is owed.
    TranKey Bought(double total) {
        return Finalise(company, AddPurchaseOrder(company, terra, {TextLine("Freight", total)}, untaxed_));
    }

    // Current, 30, 60 and 90 days, and forward.
    std::vector<double> Balances() {
        const Records row = company.Find(CreditorFin, {terra});
        return {row.Get(CreditorFin.Out00), row.Get(CreditorFin.Out30), row.Get(CreditorFin.Out60),
                row.Get(CreditorFin.Out90), row.Get(CreditorFin.Forward)};
    }
    // Each ledger row as "comment amount balance".
    QStringList Ledger() {
        QStringList rows;
        for (const Records& row : company.Range(CreditorLedger.iCreditor, {terra})) {
            rows << QString("%1 %2 %3")
                        .arg(row.Get(CreditorLedger.Comments))
                        .arg(row.Get(CreditorLedger.Amount))
                        .arg(row.Get(CreditorLedger.Balance));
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

    const int terra = AddSupplier(company, "Terra Imports");

private:
    const Changes untaxed_{{Tran.TaxExempt, true}};
};

}  // namespace testing_support
