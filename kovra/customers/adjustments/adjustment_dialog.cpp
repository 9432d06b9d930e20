// A customer adjustment is entered, saved and finalised here in one go. One that was saved but not finalised can be
// opened again and finalised later.

#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/prints.h"
#include "kovra/customers/adjustments/adjustments.h"
#include "kovra/posting/accounts/receipts.h"
#include "kovra/posting/finalise_receipts.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/lookups.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Edits one record of tTran, to whose fields the controls are bound. OK runs Finalise through
// BeforeAccept, which saves, asks, posts and reloads the record under its final kind. Both OK and
// Print save through Save, and its Post runs CheckAdjustment first. Cancel drops the edit that is
// still in progress.
class AdjustmentDialog : public KovraWindow {
public:
    AdjustmentDialog(Office& office, const std::optional<TranKey>& adjustment)
        : KovraWindow(office, "fDAdjustMnt", "Customer Adjustment Maintenance") {
        eDebtorId.OfferToAdd();
        eBranch.OfferToAdd();
        eStaffId.OfferToAdd({"adjustment", &Rights.AdjustmentCodes});
        Arrange();
        HandleExits();
        // The balances belong to the customer, so they are shown again when the customer changes,
        // and also when no single field is named.
        tTran.OnDataChange += [this](const Field* field) {
            if (!field || field == &tTran.FieldOf(Tran.DebCredId))
                gFinancials.Show(tTran.Get(Tran.DebCredId));
        };
        tTran.BeforePost += [this] { CheckAdjustment(); };
        BeforeAccept += [this] { Finalise(); };
        BeforeReject += [this] { tTran.Cancel(); };
        IgnoreCloseBox();

        // The key is looked up only if it is of one of the two adjustment kinds. With no key,
        // another kind or no such record, the dialog starts a new adjustment instead of refusing
        // to open.
        if (!adjustment ||
            !IsOneOf(adjustment->type, {TranKind::CustomerAdjustment, TranKind::FinalCustomerAdjustment}) ||
            !tTran.FindKey(adjustment->no, adjustment->type))
            Begin();
        gFinancials.Show(tTran.Get(Tran.DebCredId));
        ShowState();
    }

    // The number is given by CheckAdjustment during the first save, so it means something only
    // after that; until then a new adjustment has none.
    int Result() const { return tTran.Get(Tran.TranNo); }

private:
    bool IsOpen() const { return tTran.Get(Tran.TranType) == TranKind::CustomerAdjustment; }

    void Arrange() {
        eExtraInfo.setMaxLength(100);
        Stack{
            Across{
                Group{"Adjustment",
                      Form{
                          {"Adjustment No", Shown(tTran[Tran.TranNo]), "Adjustment Date", eTranDate},
                          {"Customer", eDebtorId},
                          {"Amount (Inc GST)", eTranTotal, "GST", eTaxTotal},
                          {"", cbTaxExempt},
                          {"Adjustment Code", eStaffId},
                          {"Comments", eExtraInfo},
                          {"Branch", eBranch},
                      }},
                gFinancials,
            },
            Buttons{bPrint, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        eTaxTotal.SetReadOnly();
        eTaxTotal.setFocusPolicy(Qt::NoFocus);
    }

    void HandleExits() {
        eTranTotal.Exit += [this] { WorkOutTax(); };
        cbTaxExempt.Exit += [this] { WorkOutTax(); };
        // Fills in a branch for the chosen customer only while none is set (zero or less), so a
        // branch that the user picked is kept.
        eDebtorId.Exit += [this] {
            if (tTran.Editing() && tTran.Get(Tran.BranchId) <= 0)
                tTran.Set(Tran.BranchId, GetBranch(company_, tTran.Get(Tran.DebCredId), -1));
        };
        eTranDate.Exit += [this] {
            // An empty date passes here, so that the user can leave the box; CheckAdjustment
            // refuses it when the record is saved.
            if (!tTran.Editing() || tTran.IsNull(Tran.TranDate) ||
                ReceiptDateAllowed(company_, tTran.Get(Tran.TranDate)))
                return;
            eTranDate.Clear();
            eTranDate.Refuse("Please choose a date within the current system month.");
        };
    }

    // The kind has to be set at once, since IsOpen goes by it and ShowState would otherwise lock
    // the controls of a new adjustment. The number waits until CheckAdjustment.
    void Begin() {
        tTran.Append();
        tTran.Set(Tran.TranType, TranKind::CustomerAdjustment);
        tTran.Set(Tran.TranDate, DebtorSystemDate(company_, false).date);
    }

    void ShowState() {
        const bool open = IsOpen();
        for (QWidget* control :
             std::initializer_list<QWidget*>{&eDebtorId, &eTranTotal, &eExtraInfo, &eStaffId, &eBranch, &cbTaxExempt})
            control->setEnabled(open);
        // The date needs the setting as well as an open adjustment; without it, a new adjustment
        // keeps the date that Begin gave it.
        eTranDate.setEnabled(open && company_.Setting(System.AlterDAdjDate));
        SetFirstFocus(open ? static_cast<QWidget&>(eDebtorId) : OkButton());
    }

    // The tax that the amount holds.
    void WorkOutTax() {
        if (!tTran.Editing())
            return;
        const double total = tTran.Get(Tran.TranTotal);
        const double rate = company_.Setting(System.GSTAdjust);
        // The total includes the tax, so the tax is what remains after dividing it out: at a rate
        // of 10, a total of 110 gives 110 - 110 / 1.1 = 10. A negative total gives negative tax,
        // and an exempt adjustment gives 0.
        tTran.Set(Tran.TaxTotal, tTran.Get(Tran.TaxExempt) ? 0.0 : Round2(total - total / (rate / 100 + 1)));
    }

    void CheckAdjustment() {
        RequireField(tTran[Tran.DebCredId], "A customer must be chosen.");
        if (tTran.IsNull(Tran.TranDate))
            RefuseField(tTran[Tran.TranDate], "An adjustment date must be entered.");
        if (!ReceiptDateAllowed(company_, tTran.Get(Tran.TranDate))) {
            // A date that the user cannot edit is left in place, as clearing it would leave an
            // empty box that cannot be filled.
            if (eTranDate.isEnabled())
                eTranDate.Clear();
            RefuseField(tTran[Tran.TranDate],
                        "Please choose a date within the current system month and not after today.");
        }
        if (tTran.Get(Tran.ExtraInfo).trimmed().isEmpty())
            RefuseField(tTran[Tran.ExtraInfo], "A comment must be entered.");
        RequireField(tTran[Tran.StaffId], "An adjustment must be chosen.");
        if (tTran.Get(Tran.TranTotal) == 0)
            RefuseField(tTran[Tran.TranTotal], "An amount must be entered.");

        tTran.Set(Tran.FullyPaid, LeftOwing(company_, TranKeyOf(tTran), tTran.Get(Tran.TranTotal)) == 0);
        // Comes after the checks, so that a refused adjustment takes no number, and only when
        // there is none yet, so that a later save keeps the first one.
        if (tTran.Get(Tran.TranNo) == 0)
            tTran.Set(Tran.TranNo, GetNextTranNo(company_, SysNexts.NextDAdjustNo));
    }

    void Save() {
        if (!tTran.Editing())
            return;
        // Worked out once more, because the amount or the exemption may have changed without its
        // exit handler having run.
        WorkOutTax();
        tTran.Post();
    }

    // Nothing stops a finalised adjustment from closing; an open one closes once it is finalised.
    void Finalise() {
        if (!IsOpen())
            return;
        // Must come before the key is read, as a new adjustment gets its number while it is being
        // saved.
        Save();
        const TranKey adjustment = TranKeyOf(tTran);
        const Date date = tTran.Get(Tran.TranDate);
        // Answering No skips the posting, and either a No or a failed posting ends in Abort. The
        // adjustment is saved by then, so it stays stored as open. The flag after the date is true
        // when the date is not in the debtors' current month.
        if (!Question(QString("Finalise adjustment number %1 ?").arg(adjustment.no)) ||
            !FinaliseDebtorAdjustment(company_, adjustment.no,
                                      {date, !TransactionInDebtorCurrentMonth(company_, date)}))
            throw Abort();
        // Posting stores the adjustment under another kind, so the record is found again by that
        // kind; ShowState and Print below both read it from tTran.
        tTran.FindKey(adjustment.no, TranKind::FinalCustomerAdjustment);
        ShowState();
        if (company_.Setting(PrintControl.DAdj))
            Guard([this] { Print(); });
    }

    // Saving first gives a new adjustment the number that its key needs, so printing can be
    // refused by the same checks as OK. When nothing is being edited, Save does nothing.
    void Print() {
        Save();
        PrintDocument(company_, Prints::Adjustment, TranKeyOf(tTran));
    }

    // Stands before the controls because members are initialised in the order of declaration, and
    // the controls below bind to its fields.
    CompanyTable& tTran = Table(Tran);

    DateEdit eTranDate{"eTranDate", tTran[Tran.TranDate]};
    ListLookup eDebtorId{"eDebtorId", office_, Lists::Customers, tTran[Tran.DebCredId]};
    MoneyEdit eTranTotal{"eTranTotal", tTran[Tran.TranTotal]};
    MoneyEdit eTaxTotal{"eTaxTotal", tTran[Tran.TaxTotal]};
    CheckBox cbTaxExempt{"cbTaxExempt", "Adjustment Is Tax Exempt", tTran[Tran.TaxExempt]};
    ListLookup eStaffId{"eStaffId", office_, Lists::AdjustmentCodes, tTran[Tran.StaffId]};
    TextEdit eExtraInfo{"eExtraInfo", tTran[Tran.ExtraInfo]};
    ListLookup eBranch{"eBranch", office_, Lists::Branches, tTran[Tran.BranchId]};
    AgedBalances gFinancials{company_, kCustomers, "Customer Financials"};
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
};

}  // namespace

void RegisterCustomerAdjustmentDialog(WindowRegistry& registry) {
    registry.Add<AdjustmentDialog>(Windows::AdjustmentRecord);
}

}  // namespace kovra
