/*
 * Links a paying document, or a clean-up's payer, to the open documents of one account. One grid
 * offers the open documents and the other holds the links; Enter or a drag goes through
 * CreateAllocation, while edits and deletions in the second grid go through ChangeAllocation.
 * ShowChanges follows each of these to bring the totals and open documents up to date. Closing is
 * held back while too much is allocated.
 */
#include "kovra/common/accounts/allocation_dialog.h"

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {

void AddPaidDocumentColumns(Grid& allocations, const char* numberCaption) {
    const Dataset& links = *allocations.Rows();
    allocations.Add(Allocation.ATranNo, numberCaption).SetReadOnly().SetFocusable(false);
    allocations
        .AddComputed("Type", "Type", FieldType::String,
                     [&links] { return ExpandedType(links.Get(Allocation.ATranType)); })
        .SetFocusable(false);
}

// The closure keeps references to the company and the grid's dataset, so both must outlive the
// grid. The figure is worked out for the row the dataset stands on.
void AddLeftOwingColumn(Company& company, Grid& allocations, const char* caption) {
    const Dataset& links = *allocations.Rows();
    allocations
        .AddComputed("LeftOwing", caption, FieldType::Currency,
                     [&] { return LeftOwing(company, PaidDocumentOf(links)); })
        .SetFocusable(false);
}

AllocationDialog::AllocationDialog(Office& office, const AllocationMode& mode, const AllocateArgs& args)
    : KovraWindow(office, mode.window, mode.caption), mode_(mode), payer_{args.document, args.value} {
    // Open documents are limited to the account, and the links to the paying document.
    tOpen.SetRange({args.accountId});
    tAlloc.SetRange(Key(args.document));
    cbPeriod.SetIndex(0);
    Remember(rzSplitter, cbDisplay, cbDispCredits);
    AddColumns();
    HandleLinkEdits();
    Arrange();

    // Connected after the period has been set, so that the first filtering is the single call
    // below.
    for (Editor* choice : std::initializer_list<Editor*>{&cbPeriod, &eClient, &cbDisplay, &cbDispCredits})
        choice->Changed += [this] { FilterOpenDocuments(); };
    gOpen.Activated += [this] { CreateAllocation(); };
    BeforeClose += [this] { CheckOnClosing(); };
    FilterOpenDocuments();
    ShowChanges();
}

void AllocationDialog::AddColumns() {
    const bool detailed = mode_.detailed;
    const auto type = [this] { return ExpandedType(tOpen.Get(Tran.TranType)); };
    const auto owing = [this] { return LeftOwing(company_, TranKeyOf(tOpen)); };
    if (detailed) {
        AddLookupField(company_, tOpen, Derived::Branch, Tran.BranchId, Branch.Name);
        gOpen.Add(Tran.TranNo, "Transaction No.");
        gOpen.Add(Tran.TranDate, "Tran Date");
        gOpen.Add(Tran.RequiredDate, "Req. Date");
        gOpen.Add(Derived::Branch, "Branch");
        gOpen.Add(Tran.FinalisedDate, "Final Date");
        gOpen.AddComputed("Type", "Type", FieldType::String, type);
        gOpen.Add(Tran.TranTotal, "Total ");
        gOpen.AddComputed("Owing", "Owing ", FieldType::Currency, owing);
        gOpen.Add(Tran.ClientId, "Client Id").Hide();
        gOpen.Add(Tran.FullyPaid, "FullyPaid").Hide();
        gOpen.Add(Tran.JobNo, "Supp Inv No").Hide();
        pmOpen.Add("pmCustomise", "Customise Columns", [this] { gOpen.ChooseColumns(); });
        pmOpen.PopUpOn(gOpen);
    } else {
        gOpen.Add(Tran.TranNo, "Tran No");
        gOpen.AddComputed("Type", "Type", FieldType::String, type);
        gOpen.Add(Tran.TranDate, "Date");
        gOpen.AddComputed("Owing", "Owing", FieldType::Currency, owing);
    }

    AddPaidDocumentColumns(gAlloc, detailed ? "Transaction No." : "Tran No");
    AddLeftOwingColumn(company_, gAlloc, detailed ? "Left Owing " : "Left Owing");
    gAlloc.Add(Allocation.Amount, detailed ? "Amount " : "Amount");
    // Rows come in through CreateAllocation alone; here an amount can be changed or a link
    // removed.
    gAlloc.SetEditable({.appending = false, .deleting = true});
}

void AllocationDialog::HandleLinkEdits() {
    // Rounds the amount to cents and passes on the difference from the stored one, with the write
    // itself. A link of 40.00 changed to 55.004 becomes 55.00, a change of 15.00.
    tAlloc.AroundPost = [this](const Action& write) {
        Field& amount = tAlloc[Allocation.Amount];
        const Value before = amount.OldValue();
        amount.SetValue(Round2(amount.AsFloat()));
        try {
            ChangeAllocation(company_, payer_, PaidDocumentOf(tAlloc), amount.AsFloat() - before.AsFloat(), write);
        } catch (const VQ_Error&) {
            // Puts the old amount back, so the row does not go on showing one that was not stored,
            // and lets the error go on to the caller.
            amount.SetValue(before);
            throw;
        }
    };
    tAlloc.AroundDelete = [this](const Action& write) {
        ChangeAllocation(company_, payer_, PaidDocumentOf(tAlloc), 0, write);
    };
    tAlloc.AfterPost += [this] { ShowChanges(); };
    tAlloc.AfterDelete += [this] { ShowChanges(); };
}

void AllocationDialog::Arrange() {
    // The supplier's wider rows of open documents go under its allocations.
    const bool detailed = mode_.detailed;
    if (detailed)
        rzSplitter.setOrientation(Qt::Vertical);
    const Group open{detailed ? "Available Transactions" : "Open Transactions", gOpen};
    const Group allocated{"Allocated", gAlloc};
    Stack{
        Across{detailed ? "&Period Filter" : "&Period", cbPeriod, "C&lient", eClient, cbDisplay, cbDispCredits,
               Stretch},
        detailed ? rzSplitter.With(allocated, open) : rzSplitter.With(open, allocated),
        Across{"Drag a transaction across, or press Enter on it. Ctrl+Delete removes an allocation.", Stretch,
               lTotal.SetBold(), lUnallocated.SetBold()},
        Buttons{OkButton()},
    }
        .AttachTo(this);
    eClient.setHidden(!mode_.byClient);
    // A hidden box can still be ticked, and both start that way, so FilterOpenDocuments tests the
    // mode's kind before the tick.
    cbDisplay.setHidden(!mode_.orderKind);
    cbDispCredits.setHidden(!mode_.creditKind);
    // A clean-up has no document behind its payer, so the two totals are not shown for it.
    lTotal.setHidden(payer_.IsCleanup());
    lUnallocated.setHidden(payer_.IsCleanup());
    if (detailed)
        setTabOrder(&gAlloc, &gOpen);
    // There is no Cancel, as links are stored when made; Escape closes by way of OK.
    SetEscapeButton(OkButton());
    SetFirstFocus(gOpen);
    SetPreferredSize(1040, 480);
}

void AllocationDialog::FilterOpenDocuments() {
    // A copy, so that the kinds added below do not pile up in the mode each time the filter runs.
    QStringList kinds = mode_.kinds;
    if (mode_.orderKind && cbDisplay.Checked())
        kinds << mode_.orderKind;
    if (mode_.creditKind && cbDispCredits.Checked())
        kinds << mode_.creditKind;

    Conditions conditions{"(FullyPaid = False)", Condition::In("TranType", {kinds.begin(), kinds.end()})};
    if (eClient.AsInteger() != 0)
        conditions << Equals("ClientId", eClient.AsInteger());
    if (cbPeriod.Index() > 0) {
        // The index is cast straight to AllocPeriod, so the choices in cbPeriod must keep the
        // order of that enum. Index 0 is "All" and sets no dates; both ends of the span are
        // included.
        const DateSpan span = GetPeriodDates(company_, mode_.side, static_cast<AllocPeriod>(cbPeriod.Index()));
        conditions << Compared("FinalisedDate", ">=", span.first) << Compared("FinalisedDate", "<=", span.last);
    }
    const WaitCursor busy;
    FilterRows(tOpen, conditions);
}

void AllocationDialog::CreateAllocation() {
    // Settles an edit still under way in the links before another is added and the table
    // refreshed.
    tAlloc.CheckBrowseMode();
    if (!gOpen.HasRow())
        return;
    const TranKey paid = TranKeyOf(tOpen);
    // A document already linked gives only the message; the steps below still run and move to its
    // existing row, where the amount can be changed.
    if (!Allocate(company_, payer_, paid))
        Information("This transaction has already been chosen.");
    tAlloc.Refresh();
    tAlloc.FindKey(payer_.document.no, payer_.document.type, paid.no, paid.type);
    ShowChanges();
}

void AllocationDialog::ShowChanges() {
    lTotal.SetText("Total  " + FormatMoney(AllocatedAmount(company_, payer_.document, false)) + ' ');
    lUnallocated.SetText("Unallocated  " + FormatMoney(Unallocated(company_, payer_)) + ' ');
    // The Owing column depends on the links just changed, so the open documents are read again
    // too.
    tOpen.Refresh();
}

// The order matters: a pending edit is settled first so that its amount counts, then empty links
// go, and only then is the sum tested. The abort keeps the window open, with the links left as
// stored.
void AllocationDialog::CheckOnClosing() {
    tAlloc.CheckBrowseMode();
    DeleteEmptyAllocations(company_, payer_);
    tAlloc.Refresh();
    if (OverAllocated(company_, payer_)) {
        Information("You have over allocated. Please deallocate before closing.");
        throw Abort();
    }
}

}  // namespace kovra
