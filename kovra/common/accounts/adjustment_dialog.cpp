// The dialog in which an adjustment to an account is entered and made final. An adjustment is one row, final on OK,
// so it is finalised here rather than through FinaliseDocument, which takes a document of lines.

#include "kovra/common/accounts/adjustment_windows.h"
#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/tax.h"

namespace kovra {
namespace {

// Edits one row of Tran. Which way it is made final hangs on def_.finalise: where that is set, the
// row is stored open by Post and then finalised; where it is null, the row stays an unsaved draft
// that def_.post turns into a final adjustment. Both ways end in Show, which loads the final row.
class AdjustmentDialog : public KovraWindow {
public:
    AdjustmentDialog(Office& office, const AdjustmentDef& def, const std::optional<TranKey>& adjustment)
        : KovraWindow(office, def.record.name, def.caption),
          def_(def),
          eAccount(def.accountBox, office_, def.accounts, tTran[Tran.DebCredId]),
          gFinancials(company_, def.side, def.financials) {
        if (def.typedDate)
            eTranDate.emplace("eTranDate", tTran[Tran.TranDate]);
        if (def.byBranch)
            eBranch.emplace("eBranch", office_, Lists::Branches, tTran[Tran.BranchId]);
        eAccount.OfferToAdd();
        if (def.search)
            eAccount.SearchWith(*def.search);
        if (eBranch)
            eBranch->OfferToAdd();
        eStaffId.OfferToAdd({"adjustment", &Rights.AdjustmentCodes});
        Arrange();
        HandleExits();
        // A null field names no single field, so the account may have changed too and the balances
        // are read again.
        tTran.OnDataChange += [this](const Field* field) {
            if (!field || field == &tTran.FieldOf(Tran.DebCredId))
                gFinancials.Show(tTran.Get(Tran.DebCredId));
        };
        // Covers the side that stores its row. The other side does not post tTran, so Save calls
        // the check itself.
        tTran.BeforePost += [this] { CheckAdjustment(); };
        BeforeAccept += [this] { Accept(); };
        BeforeReject += [this] { tTran.Cancel(); };
        IgnoreCloseBox();

        // A new adjustment is begun when no key is given, when the key is of neither kind, or when
        // its row cannot be found.
        if (!adjustment || !IsOneOf(adjustment->type, {def.openKind, def.finalKind}) ||
            !tTran.FindKey(adjustment->no, adjustment->type)) {
            tTran.Append();
            tTran.Set(Tran.TranType, def.openKind);
            tTran.Set(Tran.TranDate, def.newDate(company_));
        }
        gFinancials.Show(tTran.Get(Tran.DebCredId));
        ShowState();
    }

    // By the time the dialog is accepted Show has moved tTran to the final row, so this is the
    // final number even where the draft had none.
    int Result() const { return tTran.Get(Tran.TranNo); }

private:
    // Read from the current row, so the answer changes within Accept once Show has loaded the
    // final one.
    bool IsOpen() const { return tTran.Get(Tran.TranType) == def_.openKind; }

    void Arrange() {
        eExtraInfo.setMaxLength(100);
        QWidget* date = eTranDate ? static_cast<QWidget*>(&*eTranDate) : Shown(tTran[Tran.TranDate]);
        Form details{
            {"Adjustment No", Shown(tTran[Tran.TranNo]), "Adjustment Date", date},
            {def_.accountLabel, eAccount},
            {def_.amountLabel, eTranTotal, "GST", eTaxTotal},
            {"", cbTaxExempt},
            {def_.codeLabel, eStaffId},
            {"Comments", eExtraInfo},
        };
        if (eBranch)
            details.Add({"Branch", *eBranch});
        Stack{
            Across{Group{"Adjustment", details}, gFinancials},
            Buttons{bPrint, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        eTaxTotal.SetReadOnly();
        eTaxTotal.setFocusPolicy(Qt::NoFocus);
    }

    void HandleExits() {
        eTranTotal.Exit += [this] { WorkOutTax(); };
        cbTaxExempt.Exit += [this] { WorkOutTax(); };
        if (eBranch) {
            // Fills in the account's branch only while none is set, so a branch already chosen is
            // kept when the account changes.
            eAccount.Exit += [this] {
                if (tTran.Editing() && tTran.Get(Tran.BranchId) <= 0)
                    tTran.Set(Tran.BranchId, GetBranch(company_, tTran.Get(Tran.DebCredId), -1));
            };
        }
        if (!eTranDate)
            return;
        eTranDate->Exit += [this] {
            // An empty date is let past here, so that the user can leave the box; CheckAdjustment
            // refuses it on saving.
            if (!tTran.Editing() || tTran.IsNull(Tran.TranDate) || DateAllowed())
                return;
            eTranDate->Clear();
            eTranDate->Refuse("Please choose a date within the current system month.");
        };
    }

    bool DateAllowed() { return def_.dateAllowed(company_, tTran.Get(Tran.TranDate)); }

    // Run again by Show, since a final adjustment may only be looked at. The date needs the
    // setting as well as an open row, and the focus falls on OK when there is nothing to edit.
    void ShowState() {
        const bool open = IsOpen();
        for (QWidget* control :
             std::initializer_list<QWidget*>{&eAccount, &eTranTotal, &eExtraInfo, &eStaffId, &cbTaxExempt})
            control->setEnabled(open);
        if (eBranch)
            eBranch->setEnabled(open);
        if (eTranDate)
            eTranDate->setEnabled(open && company_.Setting(*def_.typedDate));
        SetFirstFocus(open ? static_cast<QWidget&>(eAccount) : OkButton());
    }

    // The tax that the amount holds.
    void WorkOutTax() {
        // A row that is not being edited keeps its stored tax.
        if (!tTran.Editing())
            return;
        const double total = tTran.Get(Tran.TranTotal);
        const double rate = company_.Setting(System.GSTAdjust);
        tTran.Set(Tran.TaxTotal, tTran.Get(Tran.TaxExempt) ? 0.0 : TaxWithin(total, rate));
    }

    // Also completes the row where it is stored before being finalised: it sets the paid mark and
    // gives the number.
    void CheckAdjustment() {
        RequireField(tTran[Tran.DebCredId], def_.noAccount);
        if (eTranDate) {
            if (tTran.IsNull(Tran.TranDate))
                RefuseField(tTran[Tran.TranDate], "An adjustment date must be entered.");
            if (!DateAllowed()) {
                // A box that is disabled keeps its date, as the user could not type another into
                // it.
                if (eTranDate->isEnabled())
                    eTranDate->Clear();
                RefuseField(tTran[Tran.TranDate],
                            "Please choose a date within the current system month and not after today.");
            }
        }
        // A comment of nothing but spaces counts as none.
        if (tTran.Get(Tran.ExtraInfo).trimmed().isEmpty())
            RefuseField(tTran[Tran.ExtraInfo], "A comment must be entered.");
        RequireField(tTran[Tran.StaffId], "An adjustment must be chosen.");
        // Only zero is refused; an amount below zero passes.
        if (tTran.Get(Tran.TranTotal) == 0)
            RefuseField(tTran[Tran.TranTotal], "An amount must be entered.");

        if (def_.finalise) {
            tTran.Set(Tran.FullyPaid, LeftOwing(company_, TranKeyOf(tTran), tTran.Get(Tran.TranTotal)) == 0);
            // Comes after the checks, and only for a row still numbered 0, so an adjustment that
            // is saved again keeps its number.
            if (tTran.Get(Tran.TranNo) == 0)
                tTran.Set(Tran.TranNo, GetNextTranNo(company_, def_.side.nextAdjustment));
        }
    }

    // An open adjustment is stored as it is, or posted where its side posts on saving.
    void Save() {
        if (!IsOpen())
            return;
        // Worked out again so that the tax saved belongs to the amount as it stands, whether or
        // not an Exit has run since it was set.
        WorkOutTax();
        if (def_.finalise) {
            if (tTran.Editing())
                tTran.Post();
            return;
        }
        // Brings what is still in the editors into the draft before it is checked and handed to
        // post.
        tTran.UpdateRecord();
        CheckAdjustment();
        const std::optional<int> number = def_.post(company_, tTran);
        // Not posted: the abort comes before the Cancel below, so the draft and what was typed
        // into it are kept.
        if (!number)
            throw Abort();
        // The draft itself is not stored. It is dropped once post has given a number, and the
        // final row is loaded in its place.
        tTran.Cancel();
        Show(*number);
    }

    // Nothing stops a final adjustment from closing; an open one closes once it is final.
    void Accept() {
        if (!IsOpen())
            return;
        Save();
        // Still open only where the side finalises separately; elsewhere Save has already loaded
        // the final row and no question is asked.
        if (IsOpen()) {
            const TranKey adjustment = TranKeyOf(tTran);
            // A refusal or a failure leaves the adjustment stored and open under its number, since
            // Save has already posted it.
            if (!Question(QString("Finalise adjustment number %1 ?").arg(adjustment.no)) ||
                !def_.finalise(company_, adjustment.no, tTran.Get(Tran.TranDate)))
                throw Abort();
            Show(adjustment.no);
        }
        // Reached only when this OK has made the adjustment final; one that was final already
        // returned above. The Save within Print then finds nothing to do.
        if (company_.Setting(def_.printOnSave))
            Guard([this] { Print(); });
    }

    // The kind is part of the key, so a row that has become final must be looked up again under
    // finalKind.
    void Show(int finalNumber) {
        tTran.FindKey(finalNumber, def_.finalKind);
        ShowState();
    }

    // Saves first, so that what is printed is what is stored. Where the side posts on saving,
    // printing therefore makes the adjustment final without OK.
    void Print() {
        Save();
        PrintDocument(company_, def_.print, TranKeyOf(tTran));
    }

    const AdjustmentDef& def_;
    // Declared above the editors, which are bound to its fields while they are being made.
    CompanyTable& tTran = Table(Tran);

    // Made in the constructor only where the definition has a typedDate, so its presence is tested
    // before each use; eBranch works likewise with byBranch.
    std::optional<DateEdit> eTranDate;  // only where it can be typed
    ListLookup eAccount;
    MoneyEdit eTranTotal{"eTranTotal", tTran[Tran.TranTotal]};
    MoneyEdit eTaxTotal{"eTaxTotal", tTran[Tran.TaxTotal]};
    CheckBox cbTaxExempt{"cbTaxExempt", "Adjustment Is Tax Exempt", tTran[Tran.TaxExempt]};
    ListLookup eStaffId{"eStaffId", office_, Lists::AdjustmentCodes, tTran[Tran.StaffId]};
    TextEdit eExtraInfo{"eExtraInfo", tTran[Tran.ExtraInfo]};
    std::optional<ListLookup> eBranch;
    AgedBalances gFinancials;
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
};

}  // namespace

void RegisterAdjustmentDialog(WindowRegistry& registry, const AdjustmentDef& def) {
    registry.Add(def.record, [&def](Office& office, const std::optional<TranKey>& adjustment) -> std::optional<int> {
        AdjustmentDialog dialog(office, def, adjustment);
        if (!dialog.ShowModal())
            return std::nullopt;
        return dialog.Result();
    });
}

}  // namespace kovra
