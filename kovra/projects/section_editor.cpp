// The sections of one part of a project, as tabs, and the item lines of each. The window keeps the tabs, the section's
// summary boxes and the grid of lines; what a line takes from an item or a labour rate, how its prices follow each
// other and what is worked out before it is saved are the rules of kovra/procs/projects/project_entry.h, which take
// the item's values and the tax of every document's lines.

#include <QApplication>
#include <QScopedValueRollback>
#include <QTabBar>

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/projects/project_entry.h"
#include "kovra/procs/projects/projects.h"
#include "kovra/procs/settings.h"
#include "kovra/projects/project_rules.h"
#include "kovra/projects/projects.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

const auto& Line = pmsProjectDetails;
const auto& Section = pmsProjectSections;
constexpr Column<QString> Product{"Product"};
constexpr char kMoney[] = "$,0.00;-$,0.00";
constexpr char kQty[] = ",0.00;-,0.00";
constexpr char kLabour[] = "L";

const ListDef kSummaryTypes{pmsSummaryTypes.iDescription, pmsSummaryTypes.SummaryType, "Description"};

// The name of a new section; nothing when the user cancels.
std::optional<QString> AskNewSectionName() {
    Window dialog("fpmsProjectsLoc", "Project Sections");
    Label lNew("lNew", "New Section Name");
    TextEdit eNew("eNew");
    eNew.setMaxLength(30);  // as long as a section's name may be
    Stack{lNew, eNew, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(&dialog);
    dialog.SetPreferredSize(320, 0);
    return dialog.ShowModal() ? std::optional(eNew.AsString()) : std::nullopt;
}

class SectionEditor : public KovraWindow {
public:
    SectionEditor(Office& office, const ProjectPartArgs& args)
        : KovraWindow(office, Windows::ProjectSections.name, "Project Sections"),
          args_(args),
          tSections(Table(Section.primary, Equals("ProjectID", args.projectId))),
          tLines(Table(Line.primary)) {
        IgnoreCloseBox();
        SetEscapeButton(bClose);
        SetUpTop();
        SetUpSummary();
        SetUpLines();
        SetUpTabs();
        BeforeShow += [this] {
            defaultVar_ = GetProjVariationDefault(company_, args_.projectId);
            CreateTabs();
        };
        Stack layout{
            Across{Form{{"Project ID", &lProjectID, "Customer", &lCustomer},
                        {"Description", &lDescription, "Part #", &lPartNo},
                        {"Part Description", &lPartDesc, "", &cbMainPart}},
                   Stack{&bAddSection, Stretch}, Stack{&bClose, Stretch}},
            &tcLocations,
        };
        layout.Add(pEdits.With(Stack{Across{"Summary Type", &eSummaryType, "Description", &eSSDescription, "Group #",
                                            &eSummaryGroup, &bNotes, Stretch},
                                     &gDetailView, Across{"F3 = Item Search", "F4 = Labour Search", Stretch}}),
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
        cbMainPart.setEnabled(false);
        debtorId_ = project.Get(pmsProjects.DebtorId);
    }

    // Tabs
    // -------------------------------------------------------------------------------------------------------------

    void SetUpTabs() {
        tcLocations.setObjectName("tcLocations");
        tcLocations.setMovable(true);
        tcLocations.setTabsClosable(true);
        tcLocations.setExpanding(false);
        QObject::connect(&tcLocations, &QTabBar::currentChanged,
                         [this](int index) { Guard([this, index] { TabChanged(index); }); });
        QObject::connect(&tcLocations, &QTabBar::tabCloseRequested,
                         [this](int index) { Guard([this, index] { DeleteSection(index); }); });
        QObject::connect(&tcLocations, &QTabBar::tabMoved, [this](int, int) { Guard([this] { StoreOrder(); }); });
    }

    void CreateTabs() {
        const QScopedValueRollback loading(building_, true);
        while (tcLocations.count() > 0)
            tcLocations.removeTab(0);
        for (const Records& section : company_.Range(Section.iSectionOrder, {args_.projectId, args_.partNo})) {
            const int tab = tcLocations.addTab(section.Get(Section.SectionName));
            tcLocations.setTabData(tab, section.Get(Section.SectionNo));
        }
        pEdits.setVisible(tcLocations.count() > 0);
        currentTab_ = -1;
        tLines.SetRange(Values{args_.projectId, args_.partNo, 0});  // none, until a section is shown
        if (tcLocations.count() > 0) {
            tcLocations.setCurrentIndex(0);
            ShowSection(0);
        }
    }

    int SectionNoAt(int tab) const { return tcLocations.tabData(tab).toInt(); }

    bool FindSection(int sectionNo) { return tSections.FindKey(Values{args_.projectId, args_.partNo, sectionNo}); }

    // Leaving a tab saves its line; a line that cannot be saved keeps the tab.
    void TabChanged(int index) {
        if (building_ || index == currentTab_)
            return;
        try {
            SaveWork();
        } catch (...) {
            const QScopedValueRollback loading(building_, true);
            tcLocations.setCurrentIndex(currentTab_);
            throw;
        }
        ShowSection(index);
    }

    void ShowSection(int index) {
        currentTab_ = index;
        const QScopedValueRollback loading(loadingSection_, true);
        if (index < 0 || !FindSection(SectionNoAt(index)))
            return;
        tLines.SetRange(Values{args_.projectId, args_.partNo, SectionNoAt(index)});
        eSummaryType.SetValue(tSections.Get(Section.SummaryType));
        eSSDescription.SetValue(tSections.Get(Section.SummaryDescription));
        eSummaryGroup.SetValue(tSections.Get(Section.SummaryGroup));
        EnableSummary();
        ColourNotes();
        const bool converted = tSections.Get(Section.Converted);
        for (int tab = 0; tab < tcLocations.count(); ++tab) {
            if (QWidget* close = tcLocations.tabButton(tab, QTabBar::RightSide)) {
                close->setObjectName(tab == index ? "bDeleteSection" : "");
                close->setToolTip("Delete this section");
                close->setVisible(tab == index && !converted);
            }
        }
        eSummaryType.setEnabled(!converted);
        bNotes.setEnabled(!converted);
        gDetailView.SetEditable(converted ? Grid::Editing{.appending = false}
                                          : Grid::Editing{.appending = true, .deleting = true});
        if (converted) {
            gDetailView.SetEditable(false);
            eSSDescription.setEnabled(false);
            eSummaryGroup.setEnabled(false);
        }
    }

    bool Converted() const { return tSections.Get(Section.Converted); }

    void AddSection() {
        SaveWork();
        const std::optional<QString> name = AskNewSectionName();
        if (!name || name->trimmed().isEmpty())
            return;
        ProjectEntry::AddSection(company_, args_.projectId, args_.partNo, *name, tcLocations.count());
        Reload(tSections);
        CreateTabs();
        tcLocations.setCurrentIndex(tcLocations.count() - 1);
    }

    void DeleteSection(int index) {
        if (index != tcLocations.currentIndex() || Converted())
            return;
        if (!Question("Are you sure you want to delete this section ?\r\nThis will delete all items within the "
                      "section."))
            return;
        tLines.Cancel();
        tSections.Cancel();
        try {
            DeleteProjectSection(company_, args_.projectId, {args_.partNo, SectionNoAt(index)});
        } catch (const std::exception& error) {
            return ErrorInfo(QString("The section could not be deleted: %1").arg(error.what()));
        }
        Reload(tSections);
        Reload(tLines);
        CreateTabs();
    }

    void StoreOrder() {
        std::vector<int> sections;
        for (int tab = 0; tab < tcLocations.count(); ++tab)
            sections.push_back(SectionNoAt(tab));
        ProjectEntry::StoreSectionOrder(company_, args_.projectId, args_.partNo, sections);
        Reload(tSections);
        currentTab_ = tcLocations.currentIndex();
        FindSection(SectionNoAt(currentTab_));
    }

    // Summary
    // ----------------------------------------------------------------------------------------------------------

    void SetUpSummary() {
        eSummaryType.SetChoices({{"None", "N"}, {"Expanded", "E"}, {"Collapsed", "C"}});
        eSSDescription.SetWidth(40);
        eSummaryGroup.SetWhole();
        eSummaryGroup.SetWidth(6);
        eSummaryType.UserChanged += [this] {
            EnableSummary();
            if (loadingSection_)
                return;
            const QString type = eSummaryType.AsString();
            if (type != "E" && type != "C") {
                eSSDescription.Clear();
                eSummaryGroup.Clear();
            }
            WriteSection({{Section.SummaryType, type.isEmpty() ? QString("N") : type},
                          {Section.SummaryDescription, eSSDescription.AsString()},
                          {Section.SummaryGroup, eSummaryGroup.AsInteger()}});
        };
        eSSDescription.UserChanged += [this] {
            WriteSection({{Section.SummaryDescription, eSSDescription.AsString()}});
        };
        eSummaryGroup.UserChanged += [this] { WriteSection({{Section.SummaryGroup, eSummaryGroup.AsInteger()}}); };
        bNotes.SetHint("Notes of the section");
    }

    void EnableSummary() {
        const QString type = eSummaryType.AsString();
        eSSDescription.setEnabled(type == "C" && !Converted());
        eSummaryGroup.setEnabled((type == "C" || type == "E") && !Converted());
    }

    // Writes the section, with any notes that wait in its edit.
    void WriteSection(const Changes& changes) {
        if (loadingSection_ || tSections.IsEmpty())
            return;
        if (!tSections.Editing())
            tSections.Edit();
        for (const Change& change : changes)
            tSections.FieldOf(change.column).SetValue(change.value);
        tSections.Post();
    }

    void EditNotes() {
        if (tcLocations.count() == 0)
            return;
        EditMemo("Project Section Notes", tSections.FieldOf(Section.Notes));
        ColourNotes();
    }

    void ColourNotes() {
        const bool noted = !tSections.Get(Section.Notes).isEmpty();
        bNotes.setStyleSheet(noted ? "QPushButton { background-color: red; color: white; }" : QString());
    }

    // Lines
    // ------------------------------------------------------------------------------------------------------------

    void SetUpLines() {
        tLines.AddCalculated(Product, [this] {
            const int item = tLines.Get(Line.ItemID);
            return item == kTextItem ? QString("Text Item") : item != 0 ? QString::number(item) : QString();
        });
        tLines.OnNewRecord += [this] {
            tLines.Set(Line.ProjectID, args_.projectId);
            tLines.Set(Line.PartNo, args_.partNo);
            tLines.Set(Line.SectionNo, SectionNoAt(currentTab_));
            tLines.Set(Line.VariationNo, defaultVar_);
        };
        tLines.BeforePost += [this] { CheckAndWorkOut(); };
        for (const auto* price : {&Line.Price, &Line.PriceInc})
            tLines[*price]->OnChange += [this, price] { FollowPrice(*price); };

        const bool withTax = IncludeGST(company_);
        gDetailView.Add(Line.LineNo).Hide();
        gDetailView.Add(Product, "Item").SetWidth(8).SetReadOnly().SetButton([this] { ChooseItem(); });
        gDetailView.Add(Line.Shade, "Shade").SetWidth(8).SetButton([this] { ChooseShade(); });
        gDetailView.Add(Line.SummaryType, "Summary Type").SetWidth(14).SetLookup(office_.List(kSummaryTypes));
        gDetailView.Add(Line.VariationNo, "Var").SetWidth(5).SetChoicesFrom([this] { return Variations(); });
        gDetailView.Add(Line.Description, "Description").SetWidth(26).SetGrows();
        gDetailView.Add(Line.EstCost, "Est. Cost").SetFormat(kMoney).SetWidth(9);
        gDetailView.Add(Line.ActCost, "Actual Cost").SetFormat(kMoney).SetWidth(9);
        gDetailView.Add(Line.Price, "Price (Ex)").SetFormat(kMoney).SetWidth(9).SetVisible(!withTax);
        gDetailView.Add(Line.PriceInc, "Price (Inc)").SetFormat(kMoney).SetWidth(9).SetVisible(withTax);
        gDetailView.Add(Line.Gst).Hide();
        gDetailView.Add(Line.Qty, "Qty").SetFormat(kQty).SetWidth(8);
        gDetailView.Add(Line.QtySupp, "Qty Supp").Hide();
        gDetailView.Add(Line.DefQty, "Def Qty").Hide();
        gDetailView.Add(Line.DefQtySupp, "Def Qty Supp").Hide();
        gDetailView.Add(Line.LineTax, "GST").SetFormat(kMoney).SetWidth(9).SetReadOnly().SetFocusable(false);
        gDetailView.Add(Line.LinePrice, "Total (Ex)")
            .SetFormat(kMoney)
            .SetWidth(10)
            .SetReadOnly()
            .SetFocusable(false)
            .SetVisible(!withTax)
            .SetSummary(Summary::Sum, kMoney);
        gDetailView.Add(Line.LinePriceInc, "Total (Inc)")
            .SetFormat(kMoney)
            .SetWidth(10)
            .SetReadOnly()
            .SetFocusable(false)
            .SetVisible(withTax)
            .SetSummary(Summary::Sum, kMoney);
        gDetailView.Add(Line.Unit).Hide();
        gDetailView.Add(Line.Discount).Hide();
        gDetailView.SetTools({.sorting = false, .customising = false});
        gDetailView.SetRowsShown(12);
        gDetailView.Enter += [this] {
            if (!Converted() && !tLines.Editing() && tcLocations.count() > 0)
                tLines.Append();
        };
        gDetailView.KeyDown += [this](KeyPress& press) { LineKey(press); };
    }

    Choices Variations() {
        Choices choices;
        for (const Records& variation : company_.Range(pmsProjectVariations, {args_.projectId}))
            choices.emplace_back(QString("%1  %2")
                                     .arg(variation.Get(pmsProjectVariations.VariationNo))
                                     .arg(variation.Get(pmsProjectVariations.Description)),
                                 variation.Get(pmsProjectVariations.VariationNo));
        return choices;
    }

    void LineKey(KeyPress& press) {
        const GridColumn* column = gDetailView.FocusedColumn();
        if (!column || Converted())
            return;
        const QString name = column->Name();
        const auto handle = [&press](const Action& action) {
            press.handled = true;
            action();
        };
        if (press.Is(Qt::Key_F3) && name == "Product")
            handle([this] { ChooseItem(); });
        else if (press.Is(Qt::Key_F4) && name == "Product")
            handle([this] { ChooseLabour(); });
        else if (press.Is(Qt::Key_F3) && name == "Shade")
            handle([this] { ChooseShade(); });
        else if (press.Is(Qt::Key_F3) && name == "SummaryType")
            handle([this] { DropSummaryTypes(); });
    }

    // Opens the cell, and its list.
    void DropSummaryTypes() {
        if (!gDetailView.EditorIsOpen() && !gDetailView.OpenEditor())
            return;
        if (auto* box = dynamic_cast<LookupBox*>(QApplication::focusWidget()))
            box->OpenList();
    }

    void StartLineEdit() {
        if (!tLines.Editing())
            tLines.Edit();
    }

    // Sets values that belong together as they are: no price follows the other.
    void Fill(const Changes& values) {
        StartLineEdit();
        const QScopedValueRollback filling(calcGst_, false);
        Apply(values, tLines);
    }

    void ChooseItem() {
        const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.textItems = true, .manCodeId = -1});
        if (found)
            Fill(ProjectEntry::ItemValues(company_, tLines, found->stockId, debtorId_));
    }

    void ChooseLabour() {
        const std::optional<int> found = office_.Ask(Windows::LabourRateSearch);
        if (found && *found >= 0)
            Fill(ProjectEntry::LabourValues(company_, *found));
    }

    void ChooseShade() {
        const int item = tLines.Get(Line.ItemID);
        if (item == 0 || item == kTextItem || tLines.Get(Line.ItemType) == kLabour)
            return;
        if (const std::optional<QString> shade = office_.Ask(Windows::ShadeSearch, item)) {
            StartLineEdit();
            tLines.Set(Line.Shade, *shade);
        }
    }

    // The price and the price with tax follow each other, unless they are being set together.
    void FollowPrice(const Column<double>& changed) {
        if (calcGst_)
            Fill(ProjectEntry::FollowingPrice(company_, tLines, changed));
    }

    void CheckAndWorkOut() {
        try {
            ProjectEntry::WorkOutLine(company_, tLines);
        } catch (const VQ_Error&) {
            if (tLines.Get(Line.Shade).isEmpty())
                gDetailView.MoveTo(*gDetailView.FindColumn("Shade"));
            throw;
        }
    }

    // A line that has been typed into is saved, new or not, and so are notes that wait on the section; an untouched
    // new line is dropped.
    void SaveWork() {
        CommitFocusedEditor();
        if (tLines.Inserting() && !tLines.Modified())
            tLines.Cancel();
        if (tLines.Editing())
            tLines.Post();
        if (tSections.Editing())
            tSections.Post();
    }

    void Close() {
        SaveWork();
        Accept();
    }

    const ProjectPartArgs args_;
    CompanyTable& tSections;
    CompanyTable& tLines;
    int debtorId_ = 0;
    int defaultVar_ = 1;
    int currentTab_ = -1;
    bool calcGst_ = true;
    bool building_ = false;
    bool loadingSection_ = false;

    QLabel lProjectID, lCustomer, lDescription, lPartDesc, lPartNo;
    CheckBox cbMainPart{"cbMainPart", "Main Part"};
    Button bAddSection{"bAddSection", "Add Section", [this] { AddSection(); }};
    Button bClose{"bClose", "Close", [this] { Close(); }};
    QTabBar tcLocations;
    Panel pEdits{"pEdits"};
    ComboBox eSummaryType{"eSummaryType"};
    TextEdit eSSDescription{"eSSDescription"};
    NumberEdit eSummaryGroup{"eSummaryGroup", ",0;-0"};
    Button bNotes{"bNotes", "Notes", [this] { EditNotes(); }};
    Grid gDetailView{"gDetailView", tLines};
};

}  // namespace

void RegisterSectionEditor(WindowRegistry& registry) {
    registry.Add<SectionEditor>(Windows::ProjectSections);
}

}  // namespace kovra
