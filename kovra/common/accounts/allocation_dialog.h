#pragma once

#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/lists.h"
#include "kovra/posting/accounts/allocating.h"
#include "kovra/procs/accounts/account_side.h"
#include "platform/forms/grid/row_drag.h"

namespace kovra {

// What differs between the uses of the allocation dialog.
struct AllocationMode {
    const char* window;
    const char* caption;
    const AccountSide& side;
    QStringList kinds;                 // of the open documents that are offered
    const char* orderKind = nullptr;   // also offered while "Display Orders" is ticked
    const char* creditKind = nullptr;  // and this while "Display Open Credits" is
    bool byClient = false;
    // The supplier's dialog: the open documents show their dates, branch and total too, and can show their client,
    // paid mark and supplier's invoice number; the grids are headed as its screen has them.
    bool detailed = false;
};

// Links one document to an account's open ones. Every change is stored at once, so closing it undoes nothing.
class AllocationDialog : public KovraWindow {
public:
    AllocationDialog(Office& office, const AllocationMode& mode, const AllocateArgs& args);

private:
    void AddColumns();
    void HandleLinkEdits();
    void Arrange();

    void FilterOpenDocuments();
    void CreateAllocation();
    void ShowChanges();
    void CheckOnClosing();

    const AllocationMode& mode_;
    const Allocator payer_;

    CompanyTable& tOpen = Table(Tran.iDebCredTranNo);
    CompanyTable& tAlloc = Table(Allocation, "Hide = False");

    ComboBox cbPeriod{"cbPeriod", Numbered({"All", "Current", "30 Days", "60 Days", "90 Days"})};
    ListLookup eClient{"eClient", office_, Lists::Clients};
    CheckBox cbDisplay{"cbDisplay", "Display Orders", true};
    CheckBox cbDispCredits{"cbDispCredits", "Display Open Credits", true};
    Grid gOpen{"gOpen", tOpen};
    Menu pmOpen;
    Grid gAlloc{"gAlloc", tAlloc};
    Splitter rzSplitter{"rzSplitter", Qt::Horizontal, 39};
    Label lTotal{"lTotal"};
    Label lUnallocated{"lUnallocated"};
    RowDrag drag_{gOpen, gAlloc, [this] { CreateAllocation(); }};
};

// The columns that name the document which a row of Allocation pays: its number and its kind.
void AddPaidDocumentColumns(Grid& allocations, const char* numberCaption = "Tran No");
// What is still owing on that document.
void AddLeftOwingColumn(Company& company, Grid& allocations, const char* caption = "Left Owing");

// What differs between the clean-ups of the two ledgers, which set an account's open documents against each other
// under the number 0 of `payerKind`, which stands for no document.
struct CleanupDef {
    const char* window;
    const char* caption;
    const AccountSide& side;
    const char* accountLabel;
    const char* accountBox;
    const ListDef& accounts;
    const DialogKey<AllocateArgs>& allocation;
    const char* payerKind;
    const SearchKey* search = nullptr;  // the list's own where null
};
void RegisterAllocationCleanup(WindowRegistry& registry, const CleanupDef& cleanup);

// "fTranAllocations": what has been allocated to a document.
void RegisterAllocationViewer(WindowRegistry& registry);

}  // namespace kovra
