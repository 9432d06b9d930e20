// Receipts that are finalised as they are entered, against one document: a deposit on an order or invoice, and the
// refund of a credit.

#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/prints.h"
#include "kovra/customers/money/money.h"
#include "kovra/customers/money/receipt_form.h"
#include "kovra/posting/accounts/receipts.h"
#include "kovra/procs/accounts/allocations.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The row of the form is only a draft: the posting stores the receipt.
class SettlementDialog : public ReceiptForm {
protected:
    // BeginReceipt has to come before the two Set calls, because they write into the row that it
    // appends. Customer and branch are copied from the document being settled, and the customer is
    // shown read-only, so the receipt stays on that document's account.
    SettlementDialog(Office& office, const QString& name, const QString& caption, const QString& typeNoun,
                     const TranKey& document)
        : ReceiptForm(office, name, caption, typeNoun, Tran.JobNo), document_(document) {
        const Records header = company_.Find(Tran, document);
        BeginReceipt(TranKind::FinalReceipt);
        tTran.Set(Tran.DebCredId, header.Get(Tran.DebCredId));
        tTran.Set(Tran.BranchId, header.Get(Tran.BranchId));
        eCustomer.SetValue(company_.Lookup(Debtors.Company, {header.Get(Tran.DebCredId)}));
        eCustomer.SetReadOnly();
        eCustomer.setFocusPolicy(Qt::NoFocus);
        eLeftOwing->SetValue(LeftOwing(company_, document));
        Remember(cbRecNo);

        BeforeAccept += [this] { PostOnce(); };
        // A dialog cancelled before posting has no number, so it closes without the message.
        AfterClose += [this] {
            if (receiptNo_ && cbRecNo.Checked())
                Information(QString("Receipt Number : %1").arg(*receiptNo_));
        };
    }

    // Checks the draft and posts it.
    virtual std::optional<int> Post() = 0;
    virtual int Copies() = 0;

    // Called from the derived constructors, not from the base one: the labels differ, and what
    // `more` holds are members of the derived dialog, which do not exist yet while the base is
    // being built.
    void Arrange(const QString& dateLabel, const QString& typeLabel, const std::vector<LayoutItem>& more = {}) {
        Stack left{Form{
            {"Customer", eCustomer},
            {dateLabel, eTranDate},
            {"Amount", ePayment, "Left Owing", eLeftOwing},
            {typeLabel, eReceiptType, "Cheque No", eChequeNo},
            {"Bank", eBank},
            {"Salesperson", eStaff, "Branch", eBranch},
        }};
        for (const LayoutItem& item : more)
            left.Add(item);
        Stack{Across{left, gFinancials}, Buttons{cbRecNo, Stretch, bPrint, OkButton(), CancelButton()}}.AttachTo(this);
    }

    const TranKey document_;
    MoneyEdit* eLeftOwing = ShownAmount("eLeftOwing");

private:
    // Both OK and Print come through here, and only the first one posts. If Print has posted
    // receipt 512, the Accept that follows runs this again, finds 512 in receiptNo_ and leaves it
    // at that. When Post gives no number, Abort stops the caller, so nothing is printed or
    // accepted.
    void PostOnce() {
        if (!receiptNo_)
            receiptNo_ = Post();
        if (!receiptNo_)
            throw Abort();
    }

    void PostAndPrint() {
        PostOnce();
        // The money is taken whether or not the printer works.
        Guard([this] { PrintDocument(company_, Prints::Receipt, {*receiptNo_, TranKind::FinalReceipt}, Copies()); });
        Accept();
    }

    // Empty until the posting succeeds. From then on it is both the number to print and the sign
    // that nothing more may be posted.
    std::optional<int> receiptNo_;
    TextEdit eCustomer{"eCustomer"};
    CheckBox cbRecNo{"cbRecNo", "Show Receipt Number On Close", true};
    Button bPrint{"bPrint", "&Print", [this] { PostAndPrint(); }};
};

class DepositDialog : public SettlementDialog {
public:
    DepositDialog(Office& office, const TranKey& paid)
        : SettlementDialog(office, "fDPaymentsOrd", "Customer Receipts", "receipt type", paid) {
        ePayment.setToolTip("Press (F3) to enter the total amount left owing.");
        ePayment.OnKey(Qt::Key_F3, [this] {
            ePayment.SetValue(eLeftOwing->GetValue());
            eReceiptType.Focus();
        });
        // Either amount recalculates the change: 100.00 tendered for a payment of 87.35 shows
        // 12.65. It goes negative while less is tendered than paid. These figures are for the
        // screen only; Post does not read them.
        for (MoneyEdit* amount : {&ePayment, &eTendered})
            amount->Changed += [this] { eChange->SetValue(Round2(eTendered.AsFloat() - ePayment.AsFloat())); };
        Arrange("Receipt Date", "Receipt Type",
                {Group{"Cash Tendering", Across{"Tendered Amount", eTendered, "Change", eChange, Stretch}}});
    }

private:
    std::optional<int> Post() override {
        CheckDate();
        RequireField(tTran[Tran.Payment], "An amount must be entered.");
        RequireField(tTran[Tran.ReceiptTypeId], "A receipt type must be chosen.");
        ePayment.Focus();  // which is what the posting may refuse
        return TakeDeposit(company_, tTran, document_);
    }

    int Copies() override { return GetCopies(company_, System.CopiesDPay); }

    MoneyEdit eTendered{"eTendered"};
    MoneyEdit* eChange = ShownAmount("eChange");
};

// Refunds up to what is left of a credit. The amount starts at the full sum left owing, which the
// base constructor has already filled in, and Post lets the user lower it but not raise it.
class RefundDialog : public SettlementDialog {
public:
    RefundDialog(Office& office, const TranKey& credit)
        : SettlementDialog(office, "fRefundCheq", "Issue Refund Cheque", "payment type", credit) {
        tTran.Set(Tran.IsRefund, true);
        tTran.Set(Tran.Payment, eLeftOwing->AsFloat());
        // The date stays the one that BeginReceipt set, whatever the setting behind dateCanChange_
        // says.
        eTranDate.setEnabled(false);
        // The base constructor has copied the document's branch, so this has an effect only when
        // the row is still without one.
        eStaff.Exit += [this] { DefaultBranchFrom("S"); };
        Arrange("Payment Date", "Payment Type");
    }

private:
    std::optional<int> Post() override {
        RequireField(tTran[Tran.Payment], "An amount must be entered.");
        // With 150.00 left owing, 150.00 passes and 150.01 is refused. The amount is rounded to
        // cents first, so a stray fraction does not count as too much.
        if (Round2(ePayment.AsFloat()) > eLeftOwing->AsFloat())
            ePayment.Refuse(kRefundTooLarge);
        RequireField(tTran[Tran.ReceiptTypeId], "A payment type must be chosen.");
        // Repeated here for a row whose branch is still empty, since the user may never have
        // entered and left the sales person's box.
        DefaultBranchFrom("S");
        ePayment.Focus();
        return IssueRefund(company_, tTran, document_);
    }

    int Copies() override { return 1; }
};

}  // namespace

void RegisterDepositAndRefund(WindowRegistry& registry) {
    registry.Add<DepositDialog>(Windows::OrderReceipt);
    registry.Add<RefundDialog>(Windows::Refund);
}

}  // namespace kovra
