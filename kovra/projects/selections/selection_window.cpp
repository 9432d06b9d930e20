// The window itself: its tables, the header and its checks, the rooms as tabs, and finding, saving and closing.
// SelectionWindow (selection_window.h) is spread over files by topic: its lines, commands and dialogs are beside it,
// and what changes its tables in one transaction is selection_changes.h.

#include "kovra/projects/selections/selection_window.h"

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/options.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/documents/deliveries.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/header_checks.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/units.h"
#include "kovra/projects/selections/selection_changes.h"
#include "platform/core/clock.h"
#include "platform/forms/window/guard.h"

namespace kovra {
namespace {

// Shows live, finalised or deleted colour selections in one window class, where a SelectionMode
// decides the rows in range, the buttons and whether the header can be changed. The constructor
// builds the pages and hooks the table events, which then drive the window: moving to, posting,
// cancelling or refreshing a header rebuilds the room tabs, and choosing a tab moves the room
// table to that room. The current header is the state that the pages, tabs and dialogs share.
// Saving and closing settle the lines first, then the room, then the header.
constexpr Derived::Text LocDescription{"LocDescription"};
constexpr Derived::Text GroutProduct{"GroutProduct"};

}  // namespace

// There is no restoreQuestion here, which keeps the Restore button off the live window; live
// itself turns on saving, undoing, deleting and finalising.
const SelectionMode kLiveSelections{.window = Windows::ColourSelection,
                                    .caption = "Colour Selections",
                                    .kind = Kinds::ColourSelection.live.letters,
                                    .live = true,
                                    .prints = true,
                                    .images = true};
const SelectionMode kFinalSelections{
    .window = Windows::FinalColourSelection,
    .caption = "Colour Selections - Finalised",
    .kind = Kinds::ColourSelection.final.letters,
    .prints = true,
    .images = true,
    .restoreQuestion = "Are you sure you want to restore finalised colour selection # %1 ?"};
// With prints and images left out, this window gets neither a print menu nor the Print and Images
// buttons.
const SelectionMode kDeletedSelections{
    .window = Windows::DeletedColourSelection,
    .caption = "Colour Selections - Deleted",
    .kind = Kinds::ColourSelection.deleted.letters,
    .restoreQuestion = "Are you sure you want to restore deleted colour selection # %1 ?"};

SelectionWindow::SelectionWindow(Office& office, const SelectionMode& mode, const std::optional<TranKey>& wanted)
    : KovraWindow(office, mode.window.name, mode.caption), mode_(mode) {
    SetPreferredSize(1180, 640);
    tCSel.SetRange({mode.kind});
    AddFields();
    SetUpHeader();
    SetUpLines();
    if (mode.prints)
        AddPrintMenu();

    tcLocations = new QTabBar;
    tcLocations->setObjectName("tcLocations");
    tcLocations->setFocusPolicy(Qt::StrongFocus);
    tcLocations->setExpanding(false);
    tcLocations->addTab("Job Information");
    // Connected after the first tab is added: a QTabBar makes its first tab current and signals
    // it, and TabChosen would then use pages_ before it exists.
    QObject::connect(tcLocations, &QTabBar::currentChanged, this,
                     Guarded([this] { TabChosen(tcLocations->currentIndex()); }));
    pages_ = new QStackedWidget;
    // TabChosen relies on this order: page 0 for the job and page 1 for a room, one page shared by
    // the room tabs.
    pages_->addWidget(JobPage().ToWidget());
    pages_->addWidget(RoomPage().ToWidget());

    Across top;
    if (mode.live) {
        top.Add(bSave);
        top.Add(bUndo);
        top.Add(bDelete);
    }
    top.Add(bFind);
    if (!mode.restoreQuestion.isEmpty())
        top.Add(bRestore);
    top.Add(new Navigator("DBNavigator", tCSel));
    top.Add(Stretch);
    top.Add(CloseButton());

    Stack all{top, HeaderBoxes(), Across{tcLocations, Stretch}};
    all.Add(pages_, 1);
    all.Add(LowerButtons());
    all.AttachTo(this);
    RememberLayout(gColSelTV);

    OnKey(Qt::Key_F2, [this] { Find(); });
    tCSel.AfterScroll += [this] {
        ClearOverride();
        CreateTabs();
    };
    for (Event<>* event : {&tCSel.AfterPost, &tCSel.AfterCancel, &tCSel.AfterRefresh})
        *event += [this] { CreateTabs(); };
    // The wanted key is copied into the handler because the constructor's argument may be gone
    // when the window is shown. If it is absent or not found, the live window starts a new header
    // and the others go to their first row.
    BeforeShow += [this, wanted] {
        calcGST_ = true;
        ClearOverride();
        if (!wanted || !tCSel.FindKey(wanted->type, wanted->no)) {
            if (mode_.live)
                tCSel.Insert();
            else
                tCSel.First();
        }
        DeleteOrphans();
        CreateTabs();
        if (!mode_.live)
            SetFirstFocus(bFind);
        else
            SetFirstFocus(ManualNumber() ? static_cast<QWidget&>(eTranNo) : eDebtorId);
    };
    BeforeClose += [this] { Settle(); };
}

void SelectionWindow::Reopen(const std::optional<TranKey>& wanted) {
    if (wanted)
        GoTo(*wanted);
}

void SelectionWindow::AddFields() {
    AddLookupField(company_, tCSel, Derived::Company, CSel.DebCredId, Debtors.Company);
    AddLookupField(company_, tCSelLoc, LocDescription, CSelLoc.CSLocId, Codes.Description);
    // A live line of stock 1204 whose code is AB reads "1204  (AB)"; without a code, or in the
    // other windows, it is just "1204".
    tDetail.AddCalculated(Derived::Product, [this] {
        const int stockId = tDetail.Get(CSelLocDetail.StockId);
        if (!mode_.live)
            return stockId == kTextItem ? QString("Text Item") : QString::number(stockId);
        // On a text item this column marks the sort of line instead of a code, so the text items
        // are dealt with before the lookup.
        const int manCodeId = tDetail.Get(CSelLocDetail.ManCodeId);
        if (stockId == kTextItem)
            return QString(manCodeId == kSubItemLine ? "Sub Item"
                           : manCodeId == kTotalLine ? "Total Item"
                                                     : "Text Item");
        if (stockId == 0)
            return QString();
        const QString code = company_.Lookup(Codes.strCode, {manCodeId});
        return code.isEmpty() ? QString::number(stockId) : QString::number(stockId) + "  (" + code + ')';
    });
    tDetail.AddCalculated(GroutProduct, [this] {
        const int stockId = tDetail.Get(CSelLocDetail.GroutStockId);
        if (stockId == kTextItem)
            return QString("Text Item");
        if (stockId == 0 || !mode_.live)
            return stockId == 0 ? QString() : QString::number(stockId);
        const QString code = company_.Lookup(Codes.strCode, {tDetail.Get(CSelLocDetail.GroutManCodeId)});
        return code.isEmpty() ? QString::number(stockId) : QString::number(stockId) + "  (" + code + ')';
    });
    tDetail.AddCalculated(Derived::Size,
                          [this] { return ProductSizeFromStock(company_, tDetail.Get(CSelLocDetail.StockId)); });
}

// The header --------------------------------------------------------------------------------------------------------

LayoutItem SelectionWindow::HeaderBoxes() {
    // Read-only boxes also lose their focus policy, so Tab and clicks pass them by when the header
    // cannot be changed.
    for (Editor* box :
         {static_cast<Editor*>(&eTranNo), static_cast<Editor*>(&eDebtorId), static_cast<Editor*>(&eClientId),
          static_cast<Editor*>(&eTranDate), static_cast<Editor*>(&eRequiredDate), static_cast<Editor*>(&eStaff),
          static_cast<Editor*>(&eBranch), static_cast<Editor*>(&eLoyalty), static_cast<Editor*>(&eSupervisor)}) {
        box->SetReadOnly(!mode_.live);
        if (!mode_.live)
            box->Widget().setFocusPolicy(Qt::NoFocus);
    }
    eTranNo.SetWidth(10);
    // Loyalty and Supervisor are left off this form; the empty pairs hold Branch in the third
    // column.
    if (!mode_.live) {
        return Form{{"Colour Selection #", eTranNo, "Customer", eDebtorId, "Client Id", eClientId},
                    {"Selection Date", eTranDate, "Required", eRequiredDate, "Salesperson", eStaff},
                    {"", "", "", "", "Branch", eBranch}};
    }
    return Form{{"Colour Selection #", eTranNo, "Customer", eDebtorId, "Client Id", eClientId},
                {"Selection Date", eTranDate, "Required", eRequiredDate, "Salesperson", eStaff},
                {"Loyalty Account", eLoyalty, "Supervisor", eSupervisor, "Branch", eBranch}};
}

LayoutItem SelectionWindow::JobPage() {
    QString moreInfo = company_.Setting(System.ColSelMoreInfoLabel);
    if (moreInfo.isEmpty())
        moreInfo = "More Info";
    eNotes.SetLines(4);
    if (!mode_.live)
        return Group{"Extra Job Information",
                     Form{{"Lot Address", eLotAddress}, {"Extra Information", eExtraInfo}, {"Notes", eNotes}}};
    return Group{"Extra Job Information", Form{{"Lot Address", eLotAddress},
                                               {"Extra Information", eExtraInfo},
                                               {"Notes", eNotes},
                                               {"Reference", eReference},
                                               {moreInfo, eMoreInfo}}};
}

LayoutItem SelectionWindow::RoomPage() {
    eLayDirection.SetReadOnly(!mode_.live);
    sbUp.SetIcon("go-up").SetHint("Move the line up");
    sbDown.SetIcon("go-down").SetHint("Move the line down");
    std::vector<LayoutItem> lineButtons{bNotes};
    if (mode_.live) {
        lineButtons.push_back(sbUp);
        lineButtons.push_back(sbDown);
    }
    lineButtons.push_back(Stretch);
    Stack page{Across{"Laying Direction", eLayDirection, Stretch}};
    page.Add(gColSelTV, 1);
    page.Add(Buttons(lineButtons));
    return page;
}

LayoutItem SelectionWindow::LowerButtons() {
    std::vector<LayoutItem> buttons;
    if (mode_.live)
        buttons.push_back(bLocations);
    if (mode_.images)
        buttons.push_back(bImages);
    buttons.push_back(Stretch);
    if (mode_.live)
        buttons.push_back(bFinalise);
    if (mode_.prints)
        buttons.push_back(bPrint);
    return Buttons(buttons);
}

bool SelectionWindow::ManualNumber() {
    return !company_.Setting(System.cbAutoIncOrders);
}

// The handlers below change or check the header, so the windows that cannot edit it return before
// them.
void SelectionWindow::SetUpHeader() {
    if (!mode_.live) {
        bRestore.setEnabled(true);
        return;
    }
    for (ListLookup* box : {&eDebtorId, &eClientId, &eStaff, &eBranch, &eLoyalty, &eSupervisor})
        box->OfferToAdd();
    bDelete.setEnabled(May(Rights.DeleteColourSelection));
    bUndo.SetCancels();
    bUndo.Clicked += [this] {
        tCSel.Cancel();
        (ManualNumber() ? static_cast<Control&>(eTranNo) : eDebtorId).Focus();
    };
    // An address is stored against a customer, so nothing happens without a customer and some
    // text; the question comes only after both tests pass.
    eLotAddress.AddButton("list-add", "Save this address", Qt::Key_F4, [this] {
        const int debtorId = tCSel.Get(CSel.DebCredId);
        const QString address = eLotAddress.Text();
        if (debtorId != 0 && !address.isEmpty() && Question("Add this delivery address?"))
            SaveDeliveryAddress(company_, kCustomerAddress, debtorId, address);
    });
    eLotAddress.AddButton("edit-find", "Choose a saved address", Qt::Key_F3, [this] {
        // A search closed without a choice gives nothing, and the header is then not put in edit.
        if (const auto address = office_.Ask(Windows::AddressSearch, {kCustomerAddress, tCSel.Get(CSel.DebCredId)})) {
            tCSel.Edit();
            tCSel.Set(CSel.LotAddress, *address);
        }
    });
    // Reaching the button posts the header, since rooms are keyed by its number, which a new
    // header may get only in BeforePost.
    bLocations.Enter += [this] {
        if (tCSel.Editing())
            tCSel.Post();
    };

    // Built anew at each call, so the credit limit option is read when a box is left rather than
    // when the window opens.
    const auto entry = [this] {
        return DocumentEntry{.company = company_,
                             .header = tCSel,
                             .line = tDetail,
                             .kind = mode_.kind,
                             .options = {.creditLimitWarn = Options::CreditLimit.Get()}};
    };
    eDebtorId.Exit += [this, entry] {
        if (!tCSel.Editing())
            return;
        // Dropping comes first, so the credit and branch steps work with the customer that is left
        // in the header.
        HeaderChecks::DropCustomerInQuery(entry());
        HeaderChecks::WarnOfCreditLimit(entry());
        HeaderChecks::OfferCustomersBranch(entry());
    };
    eStaff.Exit += [this, entry] {
        if (tCSel.Editing())
            HeaderChecks::DefaultBranchFrom(entry(), "S");
    };

    // The kind must match the range set in the constructor, or a new header would fall outside the
    // rows this window shows.
    tCSel.OnNewRecord += [this] {
        Apply({{CSel.TranType, mode_.kind}, {CSel.TranDate, Today()}, {CSel.RequiredDate, Today()}}, tCSel);
    };
    tCSel.BeforePost += [this] {
        // Checked before a number is drawn, so a refused header uses none up. The counter is asked
        // only while the number is 0: selection 17, changed and posted again, stays 17.
        if (const auto problem = SelectionHeaderProblem(company_, tCSel, ManualNumber()))
            RefuseField(tCSel.FieldOf(*problem->column), problem->message);
        if (tCSel.Get(CSel.TranNo) == 0)
            tCSel.Set(CSel.TranNo, GetNextTranNo(company_, *Kinds::ColourSelection.counter));
    };
    // The number is typed only into a new header, and a locked date only while the header is new.
    const auto settleBoxes = [this] {
        const bool locked = company_.Setting(System.LockOrderDate);
        eTranDate.setEnabled(!locked || tCSel.Inserting());
        eTranNo.setEnabled(ManualNumber() && tCSel.Inserting());
    };
    for (Event<>* event : {&tCSel.AfterScroll, &tCSel.AfterInsert, &tCSel.AfterPost, &tCSel.AfterCancel})
        *event += settleBoxes;
}

void SelectionWindow::GoTo(const TranKey& key) {
    // Header changes not yet posted are dropped, then the rows are read again so that one stored
    // elsewhere since can be found. A key that is not found raises no message here.
    tCSel.Cancel();
    tCSel.Refresh();
    tCSel.FindKey(key.type, key.no);
}

void SelectionWindow::Find() {
    const std::optional<TranKey> found = office_.Ask(Windows::ColourSelectionSearch, {mode_.kind});
    if (found)
        GoTo({found->no, mode_.kind});
}

// Saves what is in edit, and starts a new header.
void SelectionWindow::SaveAll() {
    // Lines and room go before the header, whose posting rebuilds the tabs. If a post is refused,
    // the exception ends the method before Insert, so no new header is started over the refused
    // entry.
    tDetail.CheckBrowseMode();
    tCSelLoc.CheckBrowseMode();
    if (tCSel.Editing())
        tCSel.Post();
    tCSel.Insert();
    (ManualNumber() ? static_cast<Control&>(eTranNo) : eDebtorId).Focus();
}

// Only a stored header with a customer and a number keeps what is in edit; a new one that was never saved is dropped.
void SelectionWindow::Settle() {
    if (tCSel.Inserting() || !HasNumber() || tCSel.Get(CSel.DebCredId) == 0) {
        // All three are cancelled, as a line or room under a dropped header would have nothing to
        // belong to.
        tDetail.Cancel();
        tCSelLoc.Cancel();
        tCSel.Cancel();
        return;
    }
    tDetail.CheckBrowseMode();
    tCSelLoc.CheckBrowseMode();
    tCSel.CheckBrowseMode();
}

// Lines that a room of a header that was never saved left behind.
void SelectionWindow::DeleteOrphans() {
    // A missing number can be stored as null or as 0, and a range on one does not cover the other.
    // Only this window's kind is cleared.
    for (const Value& noNumber : {Value(), Value(0)})
        company_.Range(CSelLocDetail, {noNumber, mode_.kind}).DeleteAll();
}

// The rooms as tabs -------------------------------------------------------------------------------------------------

void SelectionWindow::CreateTabs() {
    if (!tcLocations)
        return;
    // Removing and adding tabs changes the current one, and each change would run TabChosen on a
    // half-built bar. With signals blocked it runs once, at the end, called directly.
    const QSignalBlocker quiet(tcLocations);
    while (tcLocations->count() > 0)
        tcLocations->removeTab(0);
    tcLocations->addTab("Job Information");
    // Tab data carries the room id, and 0 marks the job page: for rooms 4 and 9 the tabs hold 0, 4
    // and 9.
    tcLocations->setTabData(0, 0);
    if (!tCSel.IsEmpty() && !tCSel.Inserting()) {
        for (const Records& room : company_.Range(CSelLoc, Key())) {
            const int roomId = room.Get(CSelLoc.CSLocId);
            const int index = tcLocations->addTab(company_.Lookup(Codes.Description, {roomId}));
            tcLocations->setTabData(index, roomId);
        }
    }
    tcLocations->setCurrentIndex(0);
    tcLocations->updateGeometry();
    TabChosen(0);
}

void SelectionWindow::TabChosen(int index) {
    // A line typed into is saved before the room changes, a new one too; an untouched new line is dropped.
    try {
        tDetail.CheckBrowseMode();
    } catch (...) {
        // The bar has already moved, so it is put back to the tab whose line was refused, with
        // signals blocked, or the change would re-enter this method. Rethrowing passes the reason
        // on to the caller.
        const QSignalBlocker quiet(tcLocations);
        tcLocations->setCurrentIndex(shownTab_);
        throw;
    }
    shownTab_ = index;
    if (index <= 0) {
        pages_->setCurrentIndex(0);
        return;
    }
    pages_->setCurrentIndex(1);
    // By the room's id: two location codes may share a description.
    const int roomId = tcLocations->tabData(index).toInt();
    tCSelLoc.Refresh();
    if (tCSelLoc.FindKey(Key().no, Key().type, roomId))
        ShowRoomNotes();
}

void SelectionWindow::ShowRoomNotes() {
    bNotes.SetAlert(!tCSelLoc.Get(CSelLoc.Notes).isEmpty());
}

void SelectionWindow::EditRoomNotes() {
    if (tCSelLoc.IsEmpty())
        return;
    // Opens read-only outside the live window; the button is refreshed afterwards because the
    // notes may have gone from empty to filled or back.
    EditMemo("Colour Selection Notes", tCSelLoc[CSelLoc.Notes], !mode_.live);
    ShowRoomNotes();
}

void SelectionWindow::ChooseRooms() {
    // The dialog is given the header's key, so the header is posted first; a refused post ends the
    // method before the dialog opens.
    if (tCSel.Editing())
        tCSel.Post();
    if (!HasNumber())
        Stop("Please choose a colour selection first.");
    office_.Ask(Windows::ColourSelectionRooms, Key());
    CreateTabs();
}

void SelectionWindow::ShowImages() {
    // The customer is tested before posting, so a header without one gets this message instead of
    // the posting check's.
    if (tCSel.IsEmpty() || tCSel.Get(CSel.DebCredId) == 0)
        Stop("Please choose a colour selection first.");
    if (tCSel.Editing())
        tCSel.Post();
    office_.Ask(Windows::DocumentImages, {.document = Key(), .accountName = tCSel.Get(Derived::Company)});
}

}  // namespace kovra
