/*
 * Gives the supplier account tests a common start: one supplier, the windows they open, and
 * settings under which finalising prints nothing unasked. The general account fixture does the
 * work for any ledger, and the description passed to it names the supplier's side, windows and
 * fields. Tests build on this by posting orders with Bought and reading the aged columns with
 * Balances; one that needs automatic printing switches it on itself.
 */
#pragma once

#include "kovra/common/pickers/pickers.h"
#include "kovra/suppliers/suppliers.h"
#include "tests/support/office/account_test.h"
#include "tests/support/paper/printout.h"

namespace testing_support {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

inline const AccountKind kSupplierAccount{.side = kSuppliers,
                                          .add = AddSupplier,
                                          .payment = Windows::SupplierPayment,
                                          .accountBox = "eCreditorId",
                                          .staff = nullptr,
                                          .openingBalances = "fCredOpen",
                                          .ledgerText = CreditorLedger.Comments};

// One supplier, and nothing printed by itself.
class SupplierAccountsTest : public AccountTest {
protected:
    // The base class is built first, so the company and the registry are ready to be changed here.
    SupplierAccountsTest() : AccountTest(kSupplierAccount, "Terra Imports", "Terra") {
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
        // A single text line keeps stock out of it, and without tax Bought(150) adds exactly 150
        // to the balance.
        return Finalise(company, AddPurchaseOrder(company, terra, {TextLine("Freight", total)}, untaxed_));
    }

    // Current, 30, 60 and 90 days, and forward.
    std::vector<double> Balances() {
        // Read afresh at each call, so a test can compare the columns before and after a posting.
        const Records row = company.Find(CreditorFin, {terra});
        return {row.Get(CreditorFin.Out00), row.Get(CreditorFin.Out30), row.Get(CreditorFin.Out60),
                row.Get(CreditorFin.Out90), row.Get(CreditorFin.Forward)};
    }
    const int terra = account_;

private:
    const Changes untaxed_{{Tran.TaxExempt, true}};
};

}  // namespace testing_support
