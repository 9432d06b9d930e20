// The sections of one part of a project, as tabs, and the item lines of each. The window keeps the part's header, the
// tabs that add, delete and order the sections; the section's summary boxes and notes are section_summary.h, the grid
// of lines and their entry section_lines.h, and the rules of a section and its lines
// kovra/procs/projects/project_entry.h.

#include <QScopedValueRollback>
#include <QTabBar>

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/projects/project_entry.h"
#include "kovra/procs/projects/projects.h"
#include "kovra/projects/project_rules.h"
#include "kovra/projects/projects.h"
#include "kovra/projects/section_lines.h"
#include "kovra/projects/section_summary.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

const auto& Line = pmsProjectDetails;
const auto& Section = pmsProjectSections;

// The name of a new section; nothing when the user cancels.
std::optional<QString> AskNewSectionName() {
    Window dialog("fpmsProjectsLoc", "Project Sections");
    Label lNew("lNew", "New Section Name");
    TextEdit eNew("eNew");
    // The limit stops a longer name while it is typed, before it reaches ProjectEntry::AddSection.
    eNew.setMaxLength(30);  // as long as a section's name may be
    Stack{lNew, eNew, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(&dialog);
    dialog.SetPreferredSize(320, 0);
    return dialog.ShowModal() ? std::optional(eNew.AsString()) : std::nullopt;
}

// Edits one part of a project with a tab for each section. The tab's data holds the section
// number, and currentTab_ the tab whose section is loaded; tSections stands on that section's row
// and tLines is limited to its lines. Work in progress is saved before the user moves to another
// tab, adds a section or closes. The tabs are rebuilt from the database after a section is added
// or deleted.
class SectionEditor : public KovraWindow {
public:
    SectionEditor(Office& office, const ProjectPartArgs& args)
        : KovraWindow(office, Windows::ProjectSections.name, "Project Sections"),
          args_(args),
          tSections(Table(Section.primary, Equals("ProjectID", args.projectId))),
          tLines(Table(Line.primary)) {
        // The window is left through bClose, which Escape also presses, so that SaveWork runs
        // before it goes.
        IgnoreCloseBox();
        SetEscapeButton(bClose);
        SetUpTop();
        SetUpTabs();
        // The default variation is set before the tabs are made, because CreateTabs already shows
        // the first section and its lines.
        BeforeShow += [this] {
            lines_.SetDefaultVariation(GetProjVariationDefault(company_, args_.projectId));
            CreateTabs();
        };
        Stack layout{
            Across{Form{{"Project ID", &lProjectID, "Customer", &lCustomer},
                        {"Description", &lDescription, "Part #", &lPartNo},
                        {"Part Description", &lPartDesc, "", &cbMainPart}},
                   Stack{&bAddSection, Stretch}, Stack{&bClose, Stretch}},
            &tcLocations,
        };
        layout.Add(pEdits.With(Stack{summary_.Boxes(), &lines_.View(),
                                     Across{"F3 = Item Search", "F4 = Labour Search", Stretch}}),
                   1);
        layout.AttachTo(this);
        SetPreferredSize(1180, 620);
    }

private:
    // Top
    // --------------------------------------------------------------------------------------------------------------

    void SetUpTop() {
        const Records project = company_.Find(pmsProjects, {args_.projectId});
        const Records part = company_.Find(pmsProjectParts, {args_.projectId, args_.partNo});
        lProjectID.setText(args_.projectId);
        lCustomer.setText(company_.Lookup(Debtors.Company, {project.Get(pmsProjects.DebtorId)}).toUpper());
        lDescription.setText(project.Get(pmsProjects.Description));
        lPartDesc.setText(part.Get(pmsProjectParts.Description));
        lPartNo.setText(QString::number(args_.partNo));
        cbMainPart.SetChecked(part.Get(pmsProjectParts.MainPart) == "Y");
        // The box only shows whether this is the main part; it cannot be changed here.
        cbMainPart.setEnabled(false);
        // The lines get the project's customer here, before a section is shown.
        lines_.SetCustomer(project.Get(pmsProjects.DebtorId));
    }

    // Tabs
    // -------------------------------------------------------------------------------------------------------------

    void SetUpTabs() {
        tcLocations.setObjectName("tcLocations");
        tcLocations.setMovable(true);
        tcLocations.setTabsClosable(true);
        tcLocations.setExpanding(false);
        // The handlers run inside Guard because SaveWork and the database calls may throw, and an
        // exception must not pass through Qt's signal code.
        QObject::connect(&tcLocations, &QTabBar::currentChanged,
                         [this](int index) { Guard([this, index] { TabChanged(index); }); });
        QObject::connect(&tcLocations, &QTabBar::tabCloseRequested,
                         [this](int index) { Guard([this, index] { DeleteSection(index); }); });
        QObject::connect(&tcLocations, &QTabBar::tabMoved, [this](int, int) { Guard([this] { StoreOrder(); }); });
    }

    // Rebuilds the tabs in the stored order and shows the first section. A part without sections
    // hides the editing panel and leaves the table of lines on an empty range.
    void CreateTabs() {
        // Adding and removing tabs makes Qt report a change of the current tab. The flag makes
        // TabChanged ignore those reports, which would otherwise save and show sections halfway
        // through the rebuild, and it is reset on the way out even after an exception.
        const QScopedValueRollback loading(building_, true);
        while (tcLocations.count() > 0)
            tcLocations.removeTab(0);
        for (const Records& section : company_.Range(Section.iSectionOrder, {args_.projectId, args_.partNo})) {
            const int tab = tcLocations.addTab(section.Get(Section.SectionName));
            tcLocations.setTabData(tab, section.Get(Section.SectionNo));
        }
        pEdits.setVisible(tcLocations.count() > 0);
        // The old index means nothing once the tabs are rebuilt.
        currentTab_ = -1;
        tLines.SetRange(Values{args_.projectId, args_.partNo, 0});  // none, until a section is shown
        if (tcLocations.count() > 0) {
            tcLocations.setCurrentIndex(0);
            // Called directly, because TabChanged does nothing while the flag is set.
            ShowSection(0);
        }
    }

    int SectionNoAt(int tab) const { return tcLocations.tabData(tab).toInt(); }

    bool FindSection(int sectionNo) { return tSections.FindKey(Values{args_.projectId, args_.partNo, sectionNo}); }

    // Leaving a tab saves its line; a line that cannot be saved keeps the tab.
    void TabChanged(int index) {
        // The second test also ends the call when the bar reports the tab whose section is already
        // loaded.
        if (building_ || index == currentTab_)
            return;
        try {
            SaveWork();
        } catch (...) {
            // Qt has already moved to the new tab when this runs, so the bar is set back. The flag
            // keeps that step from starting another save, and the exception goes on to Guard.
            const QScopedValueRollback loading(building_, true);
            tcLocations.setCurrentIndex(currentTab_);
            throw;
        }
        ShowSection(index);
    }

    void ShowSection(int index) {
        // Set before the checks, so it follows the bar even when there is no tab or the section's
        // row is not found.
        currentTab_ = index;
        if (index < 0 || !FindSection(SectionNoAt(index)))
            return;
        // The row of tSections was found just above, so the boxes and the Converted flag read
        // below belong to the same section as these lines.
        tLines.SetRange(Values{args_.projectId, args_.partNo, SectionNoAt(index)});
        summary_.Show();
        const bool converted = tSections.Get(Section.Converted);
        for (int tab = 0; tab < tcLocations.count(); ++tab) {
            // Qt returns null when the tab has no button on this side, as in styles that put the
            // close button on the left.
            if (QWidget* close = tcLocations.tabButton(tab, QTabBar::RightSide)) {
                close->setObjectName(tab == index ? "bDeleteSection" : "");
                close->setToolTip("Delete this section");
                // Just the current tab offers deletion, and not once its section is converted. The
                // loop covers the other tabs to hide the button of the one just left.
                close->setVisible(tab == index && !converted);
            }
        }
        lines_.ShowConverted(converted);
    }

    // Speaks for the row on which tSections stands, so it is valid for the shown section only
    // while the table is kept on that row.
    bool Converted() const { return tSections.Get(Section.Converted); }

    void AddSection() {
        // Saving comes first, because the tabs and both tables are reloaded below. If it fails,
        // the name is not asked for.
        SaveWork();
        const std::optional<QString> name = AskNewSectionName();
        if (!name || name->trimmed().isEmpty())
            return;
        // The number of tabs is passed as the new section's place: with three sections at 0 to 2,
        // it is 3.
        ProjectEntry::AddSection(company_, args_.projectId, args_.partNo, *name, tcLocations.count());
        Reload(tSections);
        CreateTabs();
        // CreateTabs has reset its flag by now, so this change goes through TabChanged and shows
        // the new section. When it is the only tab, it is already current and shown.
        tcLocations.setCurrentIndex(tcLocations.count() - 1);
    }

    void DeleteSection(int index) {
        // Converted() reads the shown section's row, so the test would speak for the wrong section
        // if another tab's request were let through.
        if (index != tcLocations.currentIndex() || Converted())
            return;
        if (!Question("Are you sure you want to delete this section ?\r\nThis will delete all items within the "
                      "section."))
            return;
        // Unsaved edits are dropped and not posted, since they belong to rows that are about to
        // go. They stay dropped when the deletion fails.
        tLines.Cancel();
        tSections.Cancel();
        try {
            DeleteProjectSection(company_, args_.projectId, {args_.partNo, SectionNoAt(index)});
        } catch (const std::exception& error) {
            return ErrorInfo(QString("The section could not be deleted: %1").arg(error.what()));
        }
        // The rows were deleted through the company and not through these tables, so both are read
        // again before the tabs are rebuilt.
        Reload(tSections);
        Reload(tLines);
        CreateTabs();
    }

    // Qt carries a tab's data along when the tab is dragged, so reading the numbers from left to
    // right gives the new order.
    void StoreOrder() {
        std::vector<int> sections;
        for (int tab = 0; tab < tcLocations.count(); ++tab)
            sections.push_back(SectionNoAt(tab));
        ProjectEntry::StoreSectionOrder(company_, args_.projectId, args_.partNo, sections);
        Reload(tSections);
        // Dragging can change the index of the shown section without changing the section. The old
        // index would make TabChanged compare with, or go back to, the wrong tab.
        currentTab_ = tcLocations.currentIndex();
        // Puts the table back on the shown section's row after the reload, as Converted() and the
        // summary boxes read from it.
        FindSection(SectionNoAt(currentTab_));
    }

    // A line that has been typed into is saved, new or not, and so are notes that wait on the section; an untouched
    // new line is dropped.
    void SaveWork() {
        // Text still in the focused box has to reach its record first, or a new line that was just
        // typed into would look untouched and be dropped.
        CommitFocusedEditor();
        if (tLines.Inserting() && !tLines.Modified())
            tLines.Cancel();
        // A line cancelled above is no longer being edited and is not posted here. An exception
        // from either post reaches the caller, which then stays where it is.
        if (tLines.Editing())
            tLines.Post();
        if (tSections.Editing())
            tSections.Post();
    }

    void Close() {
        // If saving fails, the exception skips Accept and the window stays open with the user's
        // input.
        SaveWork();
        Accept();
    }

    const ProjectPartArgs args_;
    CompanyTable& tSections;
    CompanyTable& tLines;
    // Stays at -1 until a section is shown, and differs from the bar's own index while TabChanged
    // is saving the tab being left.
    int currentTab_ = -1;
    bool building_ = false;

    QLabel lProjectID, lCustomer, lDescription, lPartDesc, lPartNo;
    CheckBox cbMainPart{"cbMainPart", "Main Part"};
    Button bAddSection{"bAddSection", "Add Section", [this] { AddSection(); }};
    Button bClose{"bClose", "Close", [this] { Close(); }};
    QTabBar tcLocations;
    Panel pEdits{"pEdits"};
    SectionSummary summary_{tSections, [this] { return tcLocations.count() > 0; }};
    // The functions are called when the lines need an answer, so they give the section shown at
    // that moment and not the one at construction.
    SectionLines lines_{office_,
                        company_,
                        tLines,
                        args_,
                        {.number = [this] { return SectionNoAt(currentTab_); },
                         .converted = [this] { return Converted(); },
                         .any = [this] { return tcLocations.count() > 0; }}};
};

}  // namespace

void RegisterSectionEditor(WindowRegistry& registry) {
    registry.Add<SectionEditor>(Windows::ProjectSections);
}

}  // namespace kovra
