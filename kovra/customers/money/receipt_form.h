#pragma once

#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/kovra_window.h"

namespace kovra {

// What the dialogs for a receipt, a deposit and a refund share: a row of Tran, its editors and the customer's balances.
class ReceiptForm : public KovraWindow {
protected:
    // `typeNoun` is what the dialog calls a payment type; `bank` is the column that it keeps the bank in.
    ReceiptForm(Office& office, const QString& name, const QString& caption, const QString& typeNoun,
                const TableColumn<QString>& bank);

    // A new row of this kind, on today's date in the customer ledger's month.
    void BeginReceipt(const char* kind);
    void CheckDate();
    // Gives a row without a branch the usual one, when the company takes that from `source`: "D" for the customer, "S"
    // for the sales person.
    void DefaultBranchFrom(const char* source);

    CompanyTable& tTran = Table(Tran);
    const bool dateCanChange_ = company_.Setting(System.AlterDPayDate);

    DateEdit eTranDate{"eTranDate", tTran[Tran.TranDate]};
    MoneyEdit ePayment{"ePayment", tTran[Tran.Payment]};
    ListLookup eReceiptType{"eReceiptType", office_, Lists::PaymentTypes, tTran[Tran.ReceiptTypeId]};
    TextEdit eChequeNo{"eChequeNo", tTran[Tran.OrderNo]};
    TextEdit eBank{"eBank"};
    ListLookup eBranch{"eBranch", office_, Lists::Branches, tTran[Tran.BranchId]};
    ListLookup eStaff{"eStaff", office_, Lists::Staff, tTran[Tran.StaffId]};
    AgedBalances gFinancials{company_, kCustomers, "Customer Financials"};
};

// False when the customer has no address, which has been said.
bool EMailReceipt(Company& company, const Dataset& receipt);

}  // namespace kovra
