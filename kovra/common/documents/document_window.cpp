/*
 * Lays out and runs the frame that viewers and editors of documents share: the lines, the
 * commands, the search and a read-only header. The constructor hooks up handlers but opens no
 * document; that waits for BeforeShow, by when the derived constructor has added its buttons and
 * called Arrange. From then on Document::Changed drives the window: it sets the alert of the memo
 * buttons and queues the figures, while scrolling to a line or rereading it queues a look at the
 * stored totals. Each queue has its own flag, so that a burst of events leads to one run.
 */
#include "kovra/common/documents/document_window.h"

#include <utility>

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/lines/stock_panel.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/printing/print_kind.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/forms/window/guard.h"

namespace kovra {
namespace {

// Pixels kept free to the right of a fact, so that the caption of the next one does not touch it.
constexpr int kGapAfterFact = 12;

}  // namespace

// The base takes its window key and caption from `policy` before document_ moves from it. Bases
// are initialised first, so this order holds; after the move, read the policy through
// document_.policy, as the body does.
DocumentWindow::DocumentWindow(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted)
    : KovraWindow(office, policy.window, policy.caption), document_(office, std::move(policy)) {
    SetPreferredSize(1260, 590);
    if (document_.policy.stateSection)
        KeepStateIn(UserSettings(), document_.policy.stateSection);
    // DocumentEditor turns this on again in its own constructor, which runs after this one.
    tTran.SetAutoEdit(false);
    bFunctions.SetDropDown(pmFunctions);
    sbItemInfo.setEnabled(office.Has(Windows::StockInfo.name));
    ShowMemoWith(bMessage, Tran.InstallationMemo, document_.policy.messageCaption);
    OnKey(Qt::Key_F2, [this] { Find(); });
    document_.Changed += [this] { ShowFiguresLater(); };
    // A line read again may have been changed by another workstation, and the document's totals with it.
    for (Event<>* event : {&tDetail.AfterScroll, &tDetail.AfterRefresh})
        *event += [this] { FollowStoredTotalsLater(); };

    // `wanted` is captured by copy because the handler runs after the constructor has returned.
    // OpenWithoutDocument and StartingPoint are virtual, and called from here they reach the
    // derived overrides, which a call from this constructor would not.
    BeforeShow += [this, wanted] {
        if (!wanted || !document_.GoTo(*wanted))
            OpenWithoutDocument();
        // Raised by hand so that the handlers have run before the focus is chosen. The editor's
        // StartingPoint asks whether the number box is enabled, and a Changed handler is what
        // settles that.
        document_.Changed();
        SetFirstFocus(StartingPoint().Widget());
    };
}

// With no key, or one that GoTo does not find, the focus stays where it is.
void DocumentWindow::Reopen(const std::optional<TranKey>& wanted) {
    if (wanted && document_.GoTo(*wanted))
        StartingPoint().Focus();
}

// Reads topButtons_ and lineButtons_ as they are now, so a button added to either after this call
// is not laid out.
void DocumentWindow::Arrange(const Parts& parts) {
    Across top(topButtons_);
    top.Add(new Navigator("DBNavigator", tTran));
    top.Add(Stretch);
    for (const LayoutItem& fact : parts.facts)
        top.Add(fact);
    top.Add(CloseButton());

    std::vector<LayoutItem> bottom = lineButtons_;
    bottom.push_back(Stretch);
    bottom.insert(bottom.end(), parts.buttons.begin(), parts.buttons.end());

    Across summary;
    // The stock panel has the stretch, so it takes the spare width, and the grid below takes the
    // spare height in the same way.
    summary.Add(StockPanel(document_), 1);
    if (parts.panel)
        summary.Add(*parts.panel);
    summary.Add(pTotals);

    Stack all{top, parts.header};
    all.Add(gOrder, 1);
    all.Add(summary);
    all.Add(Buttons(bottom));
    all.AttachTo(this);
    RememberLayout(gOrder, document_.policy.stateSection);
}

Command& DocumentWindow::AddFunction(const QString& name, const QString& caption, Action action, const char* needs) {
    Command& command = pmFunctions.Add(name, caption, std::move(action));
    command.setEnabled(!needs || office_.Has(needs));
    return command;
}

// The dialog's own name serves as `needs`, so the item is disabled where the program lacks that
// dialog.
Command& DocumentWindow::AddFunction(const QString& name, const QString& caption, const DialogKey<TranKey>& dialog) {
    return AddFunction(
        name, caption, [this, dialog] { AskAbout(document_, dialog); }, dialog.name);
}

// The handlers keep a reference to `print`, which must therefore outlive the window. Its name goes
// into the command names, so it must not be empty and should differ between the prints of one
// window: "Invoice" gives pmEMailInvoiceToDebtor, pmEMailInvoiceToClient and pmSaveInvoiceAsPDF.
void DocumentWindow::AddPrintCommands(const PrintKind& print) {
    const QString name = print.commands.name;
    assert(!name.isEmpty());
    AddFunction("pmEMail" + name + "ToDebtor", "&EMail " + name + " To Customer",
                [this, &print] { EmailToCustomer(document_, print, print.commands.usedFor); });
    AddFunction("pmEMail" + name + "ToClient", "E&Mail " + name + " To Client",
                [this, &print] { EmailToClient(document_, print); });
    AddFunction("pmSave" + name + "AsPDF",
                print.commands.pdfCaption ? print.commands.pdfCaption : "Save " + name + " As PDF",
                [this, &print] { SaveAsPDF(document_, print); });
}

Document& DocumentWindow::Chosen() {
    if (tTran.IsEmpty() || document_.Key().no == 0 || !document_.HasAccount()) {
        // The focus moves first, since Stop ends the command and nothing after it runs.
        bFind.Focus();
        Stop(document_.ANoun() + " must be chosen.");
    }
    return document_;
}

const DocumentSearchKey& DocumentWindow::Search() const {
    if (document_.policy.search)
        return *document_.policy.search;
    // Sides are told apart by address, so Side() has to return the shared kSuppliers object
    // itself; a copy of it would get the customers' search.
    return &document_.policy.Side() == &kSuppliers ? Windows::SupplierDocumentSearch : Windows::DocumentSearch;
}

void DocumentWindow::Find() {
    const QString& searchType = document_.policy.searchType;
    const std::optional<TranKey> found =
        office_.Ask(Search(), {searchType.isEmpty() ? document_.policy.kind : searchType});
    if (!found)
        return;
    // Drops a header still in edit before moving away from it. It comes after the search, so that
    // leaving the search without a choice keeps what was being typed.
    tTran.Cancel();
    document_.GoTo(*found);
}

// Memos ---------------------------------------------------------------------------------------------------------------

void DocumentWindow::ShowMemoWith(Button& button, const Column<QString>& memo, const QString& caption) {
    button.Clicked += [this, &memo, caption] { EditMemoOf(memo, caption); };
    // The column is held by reference, here and in the click handler, so it must be one of the
    // schema's lasting columns and not a temporary.
    document_.Changed += [this, &button, &memo] { button.SetAlert(!tTran.Get(memo).isEmpty()); };
}

// A new header keeps the text until it is saved itself.
void DocumentWindow::EditMemoOf(const Column<QString>& memo, const QString& caption) {
    // The dialog comes first in the condition, so it opens for an unsaved header too; only the
    // saving depends on IsStored.
    if (EditMemo(caption, tTran[memo], memosReadOnly_ || tTran.IsEmpty()) && document_.IsStored())
        document_.SaveHeader();
    // Lets the memo button's alert follow the new text, also where nothing was saved.
    document_.Changed();
}

// The current line ----------------------------------------------------------------------------------------------------

void DocumentWindow::ShowItemInfo() {
    if (document_.OnTextLine())
        Information("No stock info on text items.");
    else if (document_.OnStockLine())
        office_.Open(Windows::StockInfo, document_.StockId());
}

void DocumentWindow::OfferItemUsage() {
    gOrder.OnKey(Qt::Key_F10, [this] { ShowItemUsage(); });
}

void DocumentWindow::ShowItemUsage() {
    if (!document_.OnStockLine() || !office_.Has(Windows::ItemUsage.name))
        return;
    ItemUsageArgs usage{document_.StockId(), document_.AccountId()};
    // With 30 days on 31 March the usage starts at 1 March. Zero or less leaves `from` at its
    // default.
    if (const int days = Options::ItemUsage.Get(); days > 0)
        usage.from = Today() - days;
    office_.Open(Windows::ItemUsage, usage);
}

// For the layout ------------------------------------------------------------------------------------------------------

QWidget* DocumentWindow::Shown(const AnyColumn& column) {
    return platform::Shown(tTran.FieldOf(column));
}

LayoutItem DocumentWindow::Header(const HeaderLayout& layout) {
    std::size_t tallest = 0;
    for (const HeaderColumn& column : layout)
        tallest = std::max(tallest, column.size());
    SideBySide columns;
    for (const HeaderColumn& column : layout) {
        Form form;
        for (const HeaderLine& line : column) {
            // Only a line that holds JobNo alone and has no caption takes the company's own name
            // for it. The blank line of Sample and TaxExempt in References has two columns and
            // stays blank.
            const bool job = line.caption.isEmpty() && line.columns.size() == 1 && line.columns.front() == &Tran.JobNo;
            if (line.columns.size() == 1) {
                form.Add({job ? JobCaption() : line.caption, Place(*line.columns.front())});
                continue;
            }
            Across across;
            for (const AnyColumn* shown : line.columns)
                across.Add(Place(*shown));
            form.Add({line.caption, across});
        }
        // With columns of five and three lines, the second gets a stretch beneath it, which keeps
        // its lines at the top rather than spread over the height of the first.
        if (column.size() < tallest)
            columns.Add(Stack{form, Stretch});
        else
            columns.Add(form);
    }
    return columns;
}

QWidget* DocumentWindow::Place(const AnyColumn& column) {
    // Pairs an id column with the derived column that holds its name, so that the reader sees a
    // name and not a number. The match is by address, so `column` must be the schema's own object.
    // A column that is not listed is shown as it is.
    static const std::pair<const AnyColumn*, const AnyColumn*> kNames[] = {
        {&Tran.DebCredId, &Derived::Company},       {&Tran.ClientId, &Derived::ClientCompany},
        {&Tran.StaffId, &Derived::Staff},           {&Tran.BranchId, &Derived::Branch},
        {&Tran.SupervisorId, &Derived::Supervisor}, {&Tran.FinalisedStaffId, &Derived::FinalisedStaff},
    };
    if (&column == &Tran.Sample)
        return ShownCheck("Sample Order", Tran.Sample);
    if (&column == &Tran.TaxExempt)
        return ShownCheck("Tax Exempt", Tran.TaxExempt);
    for (const auto& [id, name] : kNames) {
        if (&column == id)
            return Shown(*name);
    }
    return Shown(column);
}

QWidget* DocumentWindow::ShownCheck(const QString& caption, const Column<bool>& column) {
    CheckBox* check = BoundCheck(caption, tTran[column]);
    check->SetReadOnly();
    // Keeps the Tab key from stopping at a box that cannot be changed.
    check->setFocusPolicy(Qt::NoFocus);
    return check;
}

QString DocumentWindow::JobCaption() const {
    const QString caption = company_.Setting(System.JobFieldName);
    return caption.isEmpty() ? "Job No" : caption;
}

HeaderColumn DocumentWindow::References(const QString& addressCaption, const QString& orderNoCaption) {
    return {
        {orderNoCaption, {&Tran.OrderNo}},         {"", {&Tran.JobNo}},
        {addressCaption, {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}},
        {"", {&Tran.Sample, &Tran.TaxExempt}},
    };
}

LayoutItem DocumentWindow::AccountType() {
    // Bound to its field, so unlike the labels made by Figure it needs no entry in figures_.
    auto* label = new Label("lAcctType", tTran[Derived::AcctTypeDesc]);
    label->setContentsMargins(0, 0, kGapAfterFact, 0);
    return &label->SetBold().SetAlert();
}

LayoutItem DocumentWindow::BackOrderLinks() {
    const auto link = [this](const QString& caption, const Column<int>& column) {
        return Figure('l' + column.Name(), caption, [this, &column] { return tTran[column]->DisplayText(); });
    };
    return Across{link("Parent Order", Tran.ParentTran), link("Child Order", Tran.ChildTran)};
}

LayoutItem DocumentWindow::Outstanding() {
    return Figure("lOut", "Outstanding", [this] {
        // A document that is not stored yet counts as 0, without asking for what is left owing.
        return FormatMoney(document_.IsStored() ? LeftOwing(company_, document_.Key(), tTran.Get(Tran.TranTotal)) : 0);
    });
}

LayoutItem DocumentWindow::Weight() {
    return Figure("lWeight", "Order Weight",
                  [this] { return GetOrderTotals(company_, document_.Key()).weight + " kg"; });
}

// Hidden, with its caption, while there is nothing to say.
LayoutItem DocumentWindow::Figure(const QString& name, const QString& caption, std::function<QString()> text) {
    auto* label = new Label(name);
    label->SetBold().SetAlert();
    // The closure keeps a bare pointer, so the label must last as long as the window. The text is
    // first worked out when the figures next run, not here.
    figures_.push_back([label, text = std::move(text)] {
        label->SetText(text());
        label->setVisible(!label->Text().isEmpty());
    });
    label->setContentsMargins(0, 0, kGapAfterFact, 0);
    return Across{caption, label};
}

// Worked out once the event at hand is over, for the document shown then: a finalisation passes by documents that are
// never shown, and a figure may read every line.
void DocumentWindow::ShowFiguresLater() {
    // Three changes in one event queue one run: the first finds the flag false and sets it, the
    // other two return here.
    if (std::exchange(figuresDue_, true))
        return;
    RunLater(*this, [this] {
        // Cleared before the figures run, so that a change raised by one of them queues a new run
        // instead of being lost.
        figuresDue_ = false;
        for (const Action& show : figures_)
            show();
    });
}

// Once the event at hand is over, as the figures are: a rule may move through the lines.
void DocumentWindow::FollowStoredTotalsLater() {
    if (std::exchange(totalsDue_, true))
        return;
    RunLater(*this, [this] {
        // Cleared first for the same reason: following the totals may itself scroll or reread
        // lines.
        totalsDue_ = false;
        document_.FollowStoredTotals();
    });
}

}  // namespace kovra
