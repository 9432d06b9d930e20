/*
 * Carries the behaviour shared by the receipt, deposit and refund dialogs. The constructor binds
 * the editors to the current row of tTran and keeps the balances in step with its customer; the
 * derived dialog then calls BeginReceipt for a new row, and CheckDate and DefaultBranchFrom as it
 * needs them.
 */
#include "kovra/customers/money/receipt_form.h"

#include "kovra/common/printing/prints.h"
#include "kovra/posting/accounts/receipts.h"

namespace kovra {

ReceiptForm::ReceiptForm(Office& office, const QString& name, const QString& caption, const QString& typeNoun,
                         const TableColumn<QString>& bank)
    : KovraWindow(office, name, caption) {
    eBank.Bind(tTran[bank]);
    eTranDate.setEnabled(dateCanChange_);
    eReceiptType.OfferToAdd({typeNoun, &Rights.PaymentTypes});
    eBranch.OfferToAdd();
    eStaff.OfferToAdd();
    // A null field means that more than one field may have changed, as on a move to another row,
    // so the balances are reloaded then too.
    tTran.OnDataChange += [this](const Field* field) {
        if (!field || field == &tTran.FieldOf(Tran.DebCredId))
            gFinancials.Show(tTran.Get(Tran.DebCredId));
    };
    // The row may still be in the middle of an edit, which cancelling must throw away.
    BeforeReject += [this] { tTran.Cancel(); };
    IgnoreCloseBox();
}

void ReceiptForm::BeginReceipt(const char* kind) {
    tTran.Append();
    tTran.Set(Tran.TranType, kind);
    tTran.Set(Tran.TranDate, DebtorSystemDate(company_, false).date);
}

void ReceiptForm::CheckDate() {
    RequireField(tTran[Tran.TranDate], "A receipt date must be entered.");
    if (ReceiptDateAllowed(company_, tTran.Get(Tran.TranDate)))
        return;
    // A date that the user cannot type stays, or there would be no way to go on.
    if (dateCanChange_)
        eTranDate.Clear();
    RefuseField(tTran[Tran.TranDate], "Please choose a date within the current system month and not after today.");
}

// A branch already chosen is never replaced. If the setting is "S", a call with "D" does nothing,
// so callers can try each source at its own moment.
void ReceiptForm::DefaultBranchFrom(const char* source) {
    if (tTran.Editing() && tTran.Get(Tran.BranchId) == 0 && company_.Setting(System.BranchDefaultsFrom) == source)
        tTran.Set(Tran.BranchId, GetBranch(company_, tTran.Get(Tran.DebCredId), tTran.Get(Tran.StaffId)));
}

bool EMailReceipt(Company& company, const Dataset& receipt) {
    const QString address = GetDebtorEmail(company, receipt.Get(Tran.DebCredId), "Receipt");
    if (address.isEmpty()) {
        Information("The customer in this receipt does not have an email address entered.");
        return false;
    }
    EMailDocument(company, Prints::Receipt, TranKeyOf(receipt), address);
    return true;
}

}  // namespace kovra
