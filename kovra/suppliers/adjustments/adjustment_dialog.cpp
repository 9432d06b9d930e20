// A supplier adjustment is entered here and posted as it is saved; after that it can only be looked at and printed.

#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/accounts/supplier_adjustments.h"
#include "kovra/suppliers/adjustments/adjustments.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Edits one adjustment through boxes bound to the current row of tTran. That row's type is the
// state of the dialog: while it is SupplierAdjustment the boxes are enabled and Save posts; once
// it is FinalSupplierAdjustment they are disabled and Save returns at once.
class AdjustmentDialog : public KovraWindow {
public:
    AdjustmentDialog(Office& office, const std::optional<TranKey>& adjustment)
        : KovraWindow(office, "fCAdjustMnt", "Supplier Adjustment Maintenance") {
        eCreditorId.OfferToAdd().SearchWith(Windows::SupplierSearch);
        eStaffId.OfferToAdd({"adjustment", &Rights.AdjustmentCodes});
        Arrange();
        eTranTotal.Exit += [this] { WorkOutTax(); };
        cbTaxExempt.Exit += [this] { WorkOutTax(); };
        // A null field is treated like a change of supplier, so the balances are shown afresh for
        // it as well; changes to other fields leave them alone.
        tTran.OnDataChange += [this](const Field* field) {
            if (!field || field == &tTran.FieldOf(Tran.DebCredId))
                gFinancials.Show(tTran.Get(Tran.DebCredId));
        };
        BeforeAccept += [this] { Save(true); };
        BeforeReject += [this] { tTran.Cancel(); };
        IgnoreCloseBox();

        // The tests short-circuit, so an absent key is not dereferenced. No key, a key of another
        // kind and a key that is not found all end in a new adjustment dated today.
        if (!adjustment ||
            !IsOneOf(adjustment->type, {TranKind::SupplierAdjustment, TranKind::FinalSupplierAdjustment}) ||
            !tTran.FindKey(adjustment->no, adjustment->type)) {
            tTran.Append();
            tTran.Set(Tran.TranType, TranKind::SupplierAdjustment);
            tTran.Set(Tran.TranDate, Today());
        }
        gFinancials.Show(tTran.Get(Tran.DebCredId));
        ShowState();
    }

    // Read from the current row, so after a save it is the number under which the adjustment was
    // posted, because Save moves the table there.
    int Result() const { return tTran.Get(Tran.TranNo); }

private:
    bool IsOpen() const { return tTran.Get(Tran.TranType) == TranKind::SupplierAdjustment; }

    void Arrange() {
        eExtraInfo.setMaxLength(100);
        Stack{
            Across{
                Group{"Adjustment",
                      Form{
                          {"Adjustment No", Shown(tTran[Tran.TranNo]), "Adjustment Date", Shown(tTran[Tran.TranDate])},
                          {"Supplier Id", eCreditorId},
                          {"Amount (inc GST)", eTranTotal, "GST", eTaxTotal},
                          {"", cbTaxExempt},
                          {"Adjustment", eStaffId},
                          {"Comments", eExtraInfo},
                      }},
                gFinancials,
            },
            Buttons{bPrint, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        eTaxTotal.SetReadOnly();
        eTaxTotal.setFocusPolicy(Qt::NoFocus);
    }

    // Runs when the dialog opens and again after posting. The first focus has to move to OK for a
    // posted adjustment, since the supplier box is disabled by then.
    void ShowState() {
        const bool open = IsOpen();
        for (QWidget* control :
             std::initializer_list<QWidget*>{&eCreditorId, &eTranTotal, &eExtraInfo, &eStaffId, &cbTaxExempt})
            control->setEnabled(open);
        SetFirstFocus(open ? static_cast<QWidget&>(eCreditorId) : OkButton());
    }

    // The tax that the amount holds.
    void WorkOutTax() {
        // The boxes call this as they are left, also when no edit is under way; nothing may be
        // written then.
        if (!tTran.Editing())
            return;
        const double total = tTran.Get(Tran.TranTotal);
        const double rate = company_.Setting(System.GSTAdjust);
        // The amount includes the tax: 110.00 at a rate of 10 gives 110 - 110 / 1.1 = 10.00, and
        // -110.00 gives -10.00. An exempt adjustment gets 0.
        tTran.Set(Tran.TaxTotal, tTran.Get(Tran.TaxExempt) ? 0.0 : Round2(total - total / (rate / 100 + 1)));
    }

    // A comment made of blanks counts as missing. An amount may be negative; zero alone is
    // refused.
    void CheckAdjustment() {
        RequireField(tTran[Tran.DebCredId], "A creditor must be chosen.");
        if (tTran.Get(Tran.ExtraInfo).trimmed().isEmpty())
            RefuseField(tTran[Tran.ExtraInfo], "A comment must be entered.");
        RequireField(tTran[Tran.StaffId], "An adjustment must be chosen.");
        if (tTran.Get(Tran.TranTotal) == 0)
            RefuseField(tTran[Tran.TranTotal], "An amount must be entered.");
    }

    // Posts a new adjustment, which stores it. An adjustment that was posted already is left as it is.
    void Save(bool printIfWanted) {
        // Lets Print call this for a posted adjustment without posting it twice.
        if (!IsOpen())
            return;
        WorkOutTax();
        tTran.UpdateRecord();
        CheckAdjustment();
        const std::optional<int> number = PostSupplierAdjustment(company_, tTran);
        // Without a number there is no posted record to move to, so the save ends here, before the
        // entered row is cancelled.
        if (!number)
            throw Abort();
        // Posting has stored the record itself, so the row being edited is dropped instead of
        // saved. The table then moves to the final record, which makes IsOpen false.
        tTran.Cancel();
        tTran.FindKey(*number, TranKind::FinalSupplierAdjustment);
        ShowState();
        // Comes last, when the adjustment is posted. Print calls Save again, but that call returns
        // at once as the record is no longer open.
        if (printIfWanted && company_.Setting(PrintControl.CAdj))
            Guard([this] { Print(); });
    }

    // An open adjustment is posted first, so that the key printed is that of the final record.
    // Passing false keeps Save from printing as well, which would give two copies.
    void Print() {
        Save(false);
        PrintDocument(company_, Prints::SupplierAdjustment, TranKeyOf(tTran));
    }

    // Members are initialised in the order of declaration, and the boxes below bind to fields of
    // this table, so it has to come before them.
    CompanyTable& tTran = Table(Tran);

    ListLookup eCreditorId{"eCreditorId", office_, Lists::Suppliers, tTran[Tran.DebCredId]};
    MoneyEdit eTranTotal{"eTranTotal", tTran[Tran.TranTotal]};
    MoneyEdit eTaxTotal{"eTaxTotal", tTran[Tran.TaxTotal]};
    CheckBox cbTaxExempt{"cbTaxExempt", "Adjustment Is Tax Exempt", tTran[Tran.TaxExempt]};
    ListLookup eStaffId{"eStaffId", office_, Lists::AdjustmentCodes, tTran[Tran.StaffId]};
    TextEdit eExtraInfo{"eExtraInfo", tTran[Tran.ExtraInfo]};
    AgedBalances gFinancials{company_, kSuppliers, "Supplier Financials"};
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
};

}  // namespace

void RegisterSupplierAdjustmentDialog(WindowRegistry& registry) {
    registry.Add<AdjustmentDialog>(Windows::SupplierAdjustmentRecord);
}

}  // namespace kovra
