// The project editor: the header and two pages that Ctrl+Tab turns, the summary (project_summary.h) and the parts. It
// is a record dialog over pmsProjects with its parts as a detail table; the rules of the header's customer, of the
// first variation and of a part and its main mark are in kovra/procs/projects/project_entry.h, and the sections of a
// part open in the section editor (section_editor.cpp).

#include <QApplication>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>

#include "kovra/common/frames/record_dialog.h"
#include "kovra/common/options.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/projects/project_entry.h"
#include "kovra/procs/projects/projects.h"
#include "kovra/projects/project_rules.h"
#include "kovra/projects/project_summary.h"
#include "kovra/projects/project_texts.h"
#include "kovra/projects/projects.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Not a stored column: its text is worked out from Status, and eStatus shows it.
constexpr Column<QString> StatusDesc{"StatusDesc"};
const auto& Part = pmsProjectParts;

// The header is edited through tRecord and the parts through tParts, each with its own edit state.
// Work on parts follows one order: LeavePartPanel settles a part being typed, PostHeader stores
// the project, and only then is a part added, changed, deleted or opened. Whatever can change the
// amounts ends with GetTotal, which writes the totals back to the project.
class ProjectEditor : public RecordDialog {
public:
    // An empty id is handed to the record dialog as a null Value, not as an empty string.
    ProjectEditor(Office& office, const QString& projectId)
        : RecordDialog(office, Windows::ProjectRecord.name, "Project Maintenance", pmsProjects.Description,
                       {.id = projectId.isEmpty() ? Value() : Value(projectId)}),
          tParts(DetailTable(Part.primary, tRecord, {pmsProjects.ProjectID})) {
        SetUpHeader(projectId);
        SetUpPages();
        SetUpParts();
        SetUpButtons();
        Arrange(Stack{HeaderForm(), pcProjects, Across{&rgDefault, Stretch}},
                {&bVariation, &bPrint, &bDetails, &bConvert, &bStatus});
        Remember(rgDefault, summary_.Page());
        KeyDown += [this](KeyPress& press) { TurnPageByKey(press); };
        BeforeShow += [this] { Open(); };
        // A part still being typed is saved or dropped before the dialog accepts, as the header's
        // own post does not cover it.
        BeforeAccept += [this] { LeavePartPanel(); };
        SetPreferredSize(980, 660);
    }

    QString Result() const { return tRecord.Get(pmsProjects.ProjectID); }

private:
    // Header ----------------------------------------------------------------------------------------------------------

    void SetUpHeader(const QString& projectId) {
        tRecord.OnNewRecord += [this, projectId] {
            tRecord.Set(pmsProjects.ProjectID, projectId);
            tRecord.Set(pmsProjects.Status, QString("C"));
        };
        tRecord.AfterInsert += [this] { origDebtor_ = 0; };
        // The stored customer, taken as the edit begins, is what CheckCustomer compares with and
        // puts back. A new project has none, hence the 0 above.
        tRecord.AfterEdit += [this] { origDebtor_ = tRecord[pmsProjects.DebtorId].Old(); };
        Require(pmsProjects.ProjectID, "A project id must be entered.");
        Require(pmsProjects.Description, "A project description must be entered.");
        // Runs after every post of the header, not just the first, and PostHeader posts often.
        // AddFirstVariation must therefore cope with a project that it has seen before.
        tRecord.AfterPost +=
            [this] { ProjectEntry::AddFirstVariation(company_, ProjectId(), tRecord.Get(pmsProjects.StartDate)); };

        eProjectID.SetUpperCase();
        eDebtorId.SearchWith(Windows::CustomerSearch).OfferToAdd();
        eClientId.SearchWith(Windows::ClientSearch).OfferToAdd({"client", &Rights.NewClient});
        eStaff.OfferToAdd();
        eStatus.SetReadOnly();
        eStatus.setEnabled(false);
        eDebtorId.Exit += [this] { CheckCustomer(); };
        eStaff.Exit += [this] {
            // The box can also be left while the record is only being viewed, when nothing may be
            // written to it.
            if (tRecord.Editing())
                ProjectEntry::SalespersonChosen(Entry());
        };
    }

    LayoutItem HeaderForm() {
        return SideBySide{
            Form{{"Project ID", &eProjectID},
                 {"Description", &eDescription},
                 {"Status", &eStatus},
                 {"Customer", &eDebtorId},
                 {"Client Id", &eClientId}},
            Form{{"Start Date", &eStart},
                 {"Completed Date", &eCompleted},
                 {"Salesperson", &eStaff},
                 {"Branch", &eBranch}},
        };
    }

    void Open() {
        // A project that is not being edited as the window opens has its id locked, since its
        // parts and sections are found by that id. Otherwise the focus goes to the first box still
        // to be filled: the id, or the description when the id is given.
        if (!tRecord.Editing())
            eProjectID.SetReadOnly();
        else
            FocusWidget(ProjectId().isEmpty() ? static_cast<QWidget&>(eProjectID) : eDescription);
        summary_.FillParts();
        summary_.FillSummary();
        summary_.ViewAllItems();
        // Only index 1 opens the parts page; any other value, no choice included, opens the
        // summary.
        pcProjects.setCurrentIndex(rgDefault.Index() == 1 ? kPartsPage : kSummaryPage);
        GetTotal();
    }

    void PostHeader() {
        // Text in the focused box may not have reached the record yet, so it is committed first;
        // otherwise the post would miss the last thing typed.
        CommitFocusedEditor();
        if (tRecord.Editing())
            tRecord.Post();
    }

    int DebtorId() const { return tRecord.Get(pmsProjects.DebtorId); }

    // Built anew at each call, so the credit limit option is read as it stands at that moment.
    DocumentEntry Entry() {
        return ProjectEntry::Of(company_, tRecord, tSDetails, {.creditLimitWarn = Options::CreditLimit.Get()});
    }

    // The checks of the customer are every document's; the right to change it on a stored project is the window's.
    void CheckCustomer() {
        if (!tRecord.Editing())
            return;
        ProjectEntry::CustomerChosen(Entry());
        // Applies to stored projects only. If the customer was 12 and 15 is chosen without the
        // right, 12 is set again; with 12 chosen again nothing is said.
        if (!tRecord.Inserting() && DebtorId() != origDebtor_ && !May(Rights.ChangeOrderCustomer)) {
            company_.Information("You do not have permission to alter the customer on projects.");
            tRecord.Set(pmsProjects.DebtorId, origDebtor_);
        }
    }

    void SetUpPages() {
        pcProjects.Add("Summary", summary_.Page());
        // The page that is not in front is shaded.
        pcProjects.tabBar()->setStyleSheet(
            "QTabBar::tab { padding: 4px 14px; border: 1px solid palette(mid); border-bottom: none; "
            "background: palette(window); } QTabBar::tab:!selected { background: rgb(243, 243, 243); }");
        // Qt raises this signal for setCurrentIndex in code as well as for a click on a tab, so
        // PageChanged guards against being called from within itself.
        QObject::connect(&pcProjects, &QTabWidget::currentChanged, [this](int page) { PageChanged(page); });
    }

    // Ctrl+Tab and Ctrl+Shift+Tab turn the page from anywhere in the window, the header too.
    void TurnPageByKey(KeyPress& press) {
        // Qt reports Tab with Shift as Key_Backtab on some paths and as Key_Tab on others, so both
        // forms count as turning back.
        const bool forward = press.Is(Qt::CTRL | Qt::Key_Tab);
        if (!forward && !press.Is(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) &&
            !press.Is(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab))
            return;
        // Marked as handled before the question, so the tab widget does not turn the page on its
        // own when the user has to stay.
        press.handled = true;
        // Noted before the part is settled and the page turned, as both can move the focus.
        const bool fromPage = pcProjects.currentWidget()->isAncestorOf(QApplication::focusWidget());
        // Asked on the page of the part; a mouse on the tabs is asked once the page has turned.
        if (shownPage_ == kPartsPage && !Guard([this] { LeavePartPanel(false); }))
            return;
        // Going back adds count - 1 rather than taking 1 away, because % in C++ gives a negative
        // result for a negative operand. With two pages, 0 becomes (0 + 1) % 2 = 1.
        pcProjects.setCurrentIndex((pcProjects.currentIndex() + (forward ? 1 : pcProjects.count() - 1)) %
                                   pcProjects.count());
        // From the header the focus stays; from a page it goes to the first box of the other.
        if (fromPage)
            FocusWidget(shownPage_ == kSummaryPage ? summary_.FirstBox() : gParts);
    }

    // A part being typed is not left behind: the part panel asks to save it, and a save that is refused keeps the page
    // and the focus where the reason is.
    void PageChanged(int page) {
        // Putting the old page back raises the signal again, and this flag makes that inner call
        // do nothing. The scoped rollback clears it on every way out.
        if (turning_)
            return;
        const QScopedValueRollback turning(turning_, true);
        // The tab has turned already, but shownPage_ still holds the page being left, which is
        // what decides whether to ask.
        if (shownPage_ == kPartsPage && !Guard([this] { LeavePartPanel(false); })) {
            pcProjects.setCurrentIndex(kPartsPage);
            return;
        }
        pcProjects.setCurrentIndex(page);
        shownPage_ = page;
        // Runs once the turn is settled, so a header that cannot be posted is reported without
        // turning the page back. The parts are listed again after the post, so the summary offers
        // them as they are now.
        Guard([this, page] {
            PostHeader();
            if (page == kSummaryPage)
                summary_.FillParts();
        });
    }

    QString ProjectId() const { return tRecord.Get(pmsProjects.ProjectID); }

    // Adds the project up afresh and stores the result. During an edit the totals go into the open
    // record and are saved with it; otherwise the stored row is updated directly and read again,
    // so the window does not enter an edit that the user did not start. When no such row exists,
    // only the figure on the summary changes.
    void GetTotal() {
        const ProjectTotal total = GetProjectTotal(company_, ProjectId());
        summary_.ShowTotal(Round2(total.totalEx + total.tax));
        // TranTotal takes the amount without tax and TaxTotal the tax: 1000 and 150 are stored
        // apart, while the summary shows 1150.
        const Changes totals{{pmsProjects.TaxTotal, total.tax}, {pmsProjects.TranTotal, total.totalEx}};
        if (tRecord.Editing()) {
            tRecord.Set(pmsProjects.TaxTotal, total.tax);
            tRecord.Set(pmsProjects.TranTotal, total.totalEx);
        } else if (Records stored = company_.Find(pmsProjects, {ProjectId()})) {
            stored.Update(totals);
            tRecord.Refresh();
        }
    }

    // Parts -----------------------------------------------------------------------------------------------------------

    void SetUpParts() {
        // Gives a new part a definite mark from the start, so one saved without touching the tick
        // box is stored as "N".
        tParts.OnNewRecord += [this] { tParts.Set(Part.MainPart, QString("N")); };
        tParts.BeforePost += [this] { ProjectEntry::CheckPart(company_, ProjectId(), tParts); };
        tParts.AfterPost += [this] { EnablePartPanel(false); };
        tParts.AfterCancel += [this] { EnablePartPanel(false); };
        tParts.AfterScroll += [this] {
            EnablePartButtons();
            ShowMainPart();
        };
        // The tick box is not bound to the field, so it has to be set by hand whenever the current
        // part changes: on a scroll, an insert or a cancel.
        tParts.AfterInsert += [this] { ShowMainPart(); };
        tParts.AfterCancel += [this] { ShowMainPart(); };
        // The same lack of a binding means that the tick must start the edit itself and write the
        // letter.
        cbMain.UserChanged += [this] {
            if (!tParts.Editing())
                tParts.Edit();
            tParts.Set(Part.MainPart, QString(cbMain.Checked() ? "Y" : "N"));
        };

        gParts.Add(Part.PartNo, "Part #").SetWidth(7);
        gParts.Add(Part.Description, "Description").SetGrows();
        gParts.Add(Part.MainPart, "Main Part").SetWidth(9);
        gParts.SetRowsShown(6);
        gParts.SetTools({.sorting = false, .customising = false});
        // Goes through the button, so activating a row does nothing while the button is disabled.
        gParts.Activated += [this] { bSections.click(); };
        ePartNo.SetUpperCase();

        // Stepping into the grid could move to another row, so a part being typed is settled
        // first.
        gParts.Enter += [this] { LeavePartPanel(); };
        pParts.With(
            Stack{Heading("Part Detail"),
                  Form{{"Part #", &ePartNo}, {"Description", &ePartDesc}, {"Notes", &ePartNotes}, {"", &cbMain}},
                  Buttons{&bUndoPart, &bSavePart}});
        pcProjects.Add("Project Parts", Across{Stack{Heading("Project Parts"), &gParts,
                                                     Buttons{&bNewPart, &bEditPart, &bDeletePart, &bSections, Stretch}},
                                               &pParts});
        EnablePartPanel(false);
    }

    // The part stores its tick as "Y" or "N".
    void ShowMainPart() { cbMain.SetChecked(tParts.Get(Part.MainPart) == "Y"); }

    // `withNumber` is false for a part that exists: its sections are reached by project and part
    // number, so the number is open only while the part is new.
    void EnablePartPanel(bool enabled, bool withNumber = true) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{&ePartDesc, &ePartNotes, &cbMain, &bUndoPart, &bSavePart})
            control->setEnabled(enabled);
        ePartNo.setEnabled(enabled && withNumber);
    }

    void EnablePartButtons() {
        const bool any = !tParts.IsEmpty();
        for (Button* button : {&bEditPart, &bDeletePart, &bSections})
            button->setEnabled(any);
    }

    // The header is posted before the row is appended, so the part belongs to a stored project
    // under its final id. The panel is enabled after LeavePartPanel, which disables it, and before
    // the focus moves, as a disabled box cannot take it.
    void NewPart() {
        LeavePartPanel();
        PostHeader();
        EnablePartPanel(true);
        tParts.Append();
        FocusWidget(ePartNo);
    }

    void EditPart() {
        LeavePartPanel();
        PostHeader();
        if (tParts.IsEmpty())
            return;
        EnablePartPanel(true, false);
        tParts.Edit();
        FocusWidget(ePartDesc);
    }

    // `focusNew` is false where the focus is going elsewhere, to another page.
    void SavePart(bool focusNew = true) {
        // The box being typed in is committed before the post. If the post throws, the lines below
        // are skipped, and the panel stays open for the part to be corrected.
        CommitFocusedEditor();
        if (tParts.Editing())
            tParts.Post();
        EnablePartPanel(false);
        if (focusNew)
            FocusWidget(bNewPart);
    }

    void UndoPart(bool focusNew = true) {
        // Cancelling drops a new part altogether and returns an existing one to its stored values.
        tParts.Cancel();
        EnablePartPanel(false);
        if (focusNew)
            FocusWidget(bNewPart);
    }

    // Does nothing but refresh the controls when no part is being typed. Answering no discards the
    // typing; there is no third answer, so only a save that throws keeps the user on the part, and
    // callers must not carry on past that.
    void LeavePartPanel(bool focusNew = true) {
        if (tParts.Editing()) {
            if (Question("You are currently editing a part. Save now ?"))
                SavePart(focusNew);
            else
                UndoPart(focusNew);
        }
        EnablePartPanel(false);
        EnablePartButtons();
    }

    void DeletePart() {
        LeavePartPanel();
        PostHeader();
        // Read after LeavePartPanel, because undoing a new part leaves another row current. 0 is
        // taken to mean that no part is chosen.
        const int partNo = tParts.Get(Part.PartNo);
        if (partNo == 0)
            return ErrorInfo("Please choose a part to delete.");
        if (!Question("Are you sure you want to delete this part ?\r\nThis will delete all sections and items within "
                      "the part."))
            return;
        try {
            DeleteProjectPart(company_, ProjectId(), partNo);
        } catch (const std::exception& error) {
            ErrorInfo(QString("The part could not be deleted: %1").arg(error.what()));
        }
        // Done after a failure too, so the grid, the summary and the totals show what is really
        // stored.
        Reload(tParts);
        EnablePartButtons();
        summary_.FillParts();
        GetTotal();
    }

    void OpenSections() {
        LeavePartPanel();
        PostHeader();
        if (tParts.IsEmpty())
            return;
        // The answer is ignored: lines may have been changed however the section editor was
        // closed, so the details are reloaded each time before the summary and the total are
        // worked out.
        office_.Ask(Windows::ProjectSections, {ProjectId(), tParts.Get(Part.PartNo)});
        Reload(tSDetails);
        summary_.FillSummary();
        GetTotal();
    }

    // Buttons ---------------------------------------------------------------------------------------------------------

    // Posts the header, and refuses while the project has no id.
    bool ProjectChosen() {
        if (ProjectId().isEmpty()) {
            Information("Please choose or create a project first.");
            FocusWidget(eProjectID);
            return false;
        }
        // A post that throws leaves here without returning true, so no window opens on a project
        // that could not be stored.
        PostHeader();
        return true;
    }

    void SetUpButtons() {
        bVariation.SetHint("Maintain variations for this project");
        bPrint.SetHint("Print all or part of this project");
        bConvert.SetHint("Convert all or part of this project to an order");
        // A button whose window the office does not have is disabled rather than left to fail when
        // pressed.
        bStatus.setEnabled(office_.Has(Windows::ProjectStatus.name));
        for (auto [button, key] :
             {std::pair{&bVariation, Windows::ProjectVariations.name}, std::pair{&bPrint, Windows::ProjectPrint.name},
              std::pair{&bDetails, Windows::ProjectDetails.name}, std::pair{&bConvert, Windows::ProjectToOrder.name}})
            button->setEnabled(office_.Has(key));
        bSections.setEnabled(office_.Has(Windows::ProjectSections.name));
    }

    template <typename Key>
    void AskWithProject(const Key& key) {
        if (!ProjectChosen())
            return;
        const bool answered = office_.Ask(key, ProjectId()).has_value();
        // The conversion window offers Convert and Close but nothing to accept, so having no
        // answer does not mean that nothing was converted. The header is read again after it in
        // any case, and after the others only when they were answered.
        if (answered || key.name == Windows::ProjectToOrder.name)
            tRecord.Refresh();
    }

    CompanyTable& tParts;
    CompanyTable& tSDetails = Table(pmsProjectDetails);
    int origDebtor_ = 0;
    // Before the boxes that show it.
    Field& statusDesc_ =
        tRecord.AddCalculated(StatusDesc, [this] { return Value(ProjectStatusText(tRecord.Get(pmsProjects.Status))); });

    TextEdit eProjectID{"eProjectID", tRecord[pmsProjects.ProjectID]};
    TextEdit eDescription{"eDescription", tRecord[pmsProjects.Description]};
    TextEdit eStatus{"eStatus", tRecord[StatusDesc]};
    DateEdit eStart{"eStart", tRecord[pmsProjects.StartDate]};
    DateEdit eCompleted{"eCompleted", tRecord[pmsProjects.CompletedDate]};
    ListLookup eDebtorId{"eDebtorId", office_, Lists::Customers, tRecord[pmsProjects.DebtorId]};
    ListLookup eStaff{"eStaff", office_, Lists::Staff, tRecord[pmsProjects.StaffId]};
    ListLookup eBranch{"eBranch", office_, Lists::Branches, tRecord[pmsProjects.BranchId]};
    ListLookup eClientId{"eClientId", office_, Lists::Clients, tRecord[pmsProjects.ClientId]};

    static constexpr int kSummaryPage = 0;
    static constexpr int kPartsPage = 1;
    Tabs pcProjects{"pcProjects"};
    // The page last settled on. It differs from the index of the tabs while PageChanged decides
    // whether the turn may stand.
    int shownPage_ = kSummaryPage;
    bool turning_ = false;
    // Takes the id through a function rather than as a value, since a new project has no id yet
    // when the window is built.
    ProjectSummary summary_{company_, tSDetails, [this] { return ProjectId(); }};

    Grid gParts{"gParts", tParts};
    Panel pParts{"pParts"};
    TextEdit ePartNo{"ePartNo", tParts[Part.PartNo]};
    TextEdit ePartDesc{"ePartDesc", tParts[Part.Description]};
    MemoEdit ePartNotes{"ePartNotes", tParts[Part.Notes]};
    CheckBox cbMain{"cbMain", "Main Part"};
    Button bUndoPart{"bUndo", "&Undo", [this] { UndoPart(); }};
    Button bSavePart{"bSave", "S&ave", [this] { SavePart(); }};
    Button bNewPart{"bNew", "&New", [this] { NewPart(); }};
    Button bEditPart{"bEdit", "&Edit", [this] { EditPart(); }};
    Button bDeletePart{"bDelete", "De&lete", [this] { DeletePart(); }};
    Button bSections{"bSections", "&Sections", [this] { OpenSections(); }};

    RadioGroup rgDefault{"rgDefault", "Default To...", {Choice("Summary"), Choice("Parts")}, 2};
    Button bVariation{"bVariation", "&Variation", [this] { AskWithProject(Windows::ProjectVariations); }};
    Button bPrint{"bPrint", "&Print", [this] { AskWithProject(Windows::ProjectPrint); }};
    Button bDetails{"bDetails", "&Details", [this] { AskWithProject(Windows::ProjectDetails); }};
    Button bConvert{"bConvert", "Conve&rt", [this] { AskWithProject(Windows::ProjectToOrder); }};
    Button bStatus{"bStatus", "S&tatus", [this] { AskWithProject(Windows::ProjectStatus); }};
};

}  // namespace

void RegisterProjectEditor(WindowRegistry& registry) {
    registry.Add<ProjectEditor>(Windows::ProjectRecord);
}

}  // namespace kovra
