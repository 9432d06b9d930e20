/*
 * Keeps changed report designs as JSON in FReports and puts them back into a report before it is
 * shown. Built-in reports have their designs in one top-level folder, created when the first
 * design is stored; custom list reports use the folder the caller names. Loading finds the designs
 * by report name, lets the user choose for a list and takes the first for a document. Saving
 * either replaces the content of a design found the same way or inserts a row, inside a
 * transaction that also covers creating the folder.
 */
#include "kovra/common/printing/stored_designs.h"

#include "kovra/common/office.h"
#include "kovra/schema/tables.h"
#include "platform/report/design/stored_form.h"
#include "platform/report/designer/designer_window.h"

namespace kovra {
namespace {

// FReports.ItemType.
constexpr int kFolder = 0;
// Must stay in step with the query builder, which writes and tests the same number for its
// reports.
constexpr int kReport = 1;

// Holds the designs of the built-in reports. Custom reports, whatever they are called, lie in other folders.
constexpr char kStandardFolder[] = "Standard";

// Holds what is needed to list a design and find it again. The content stays in the table until
// Load fetches it by id.
struct StoredDesign {
    int id;
    QString description;
};

// 0 while there is none.
int StandardFolder(Company& company) {
    // Names are not unique in FReports: a report or a nested folder may bear this one too, so type
    // and parent are checked as well.
    for (const Records& row : company.Range(FReports.iName, {kStandardFolder})) {
        if (row.Get(FReports.ItemType) == kFolder && row.Get(FReports.ParentID) == 0)
            return row.Get(FReports.RepID);
    }
    return 0;
}

// Call it inside the transaction that stores the design, so that the folder and its first design
// are committed together.
int EnsureStandardFolder(Company& company) {
    if (const int folder = StandardFolder(company))
        return folder;
    return company
        .Insert(FReports, {{FReports.Name, kStandardFolder}, {FReports.ParentID, 0}, {FReports.ItemType, kFolder}})
        .Get(FReports.RepID);
}

std::vector<StoredDesign> DesignsIn(Company& company, int folder, const QString& reportName) {
    std::vector<StoredDesign> designs;
    for (const Records& row : company.Range(FReports.iName, {reportName})) {
        // Folder 0 means that the standard folder does not exist yet. Without this test, reports
        // at the top level, whose parent is 0, would pass for stored designs.
        if (folder != 0 && row.Get(FReports.ParentID) == folder && row.Get(FReports.ItemType) == kReport)
            designs.push_back({row.Get(FReports.RepID), row.Get(FReports.Description)});
    }
    return designs;
}

std::vector<StoredDesign> StandardDesigns(Company& company, const QString& reportName) {
    return DesignsIn(company, StandardFolder(company), reportName);
}

void Load(Company& company, int designId, report::Report& report) {
    // If the row has been deleted since it was listed, the report keeps the design it has.
    if (const Records row = company.Find(FReports, {designId}))
        report.SetDesign(report::FromJson(row.Get(FReports.Report)));
}

// Replaces the first of `earlier`, or else adds a row.
void Store(Company& company, const std::vector<StoredDesign>& earlier, const Changes& newRow,
           const report::Design& design) {
    // An update changes the content alone; the name, folder and description of the existing row
    // stay as they were.
    const Changes content{{FReports.Report, report::ToJson(design)}};
    if (earlier.empty())
        company.Insert(FReports, newRow + content + Changes{{FReports.ItemType, kReport}});
    else
        company.Find(FReports, {earlier.front().id}).Update(content);
}

// What the two dialogs share: the report's name over the list of its designs.
class DesignsDialog : public Window {
protected:
    DesignsDialog(const QString& name, const QString& caption, const QString& reportName,
                  std::vector<StoredDesign> designs)
        : Window(name, caption), designs_(std::move(designs)) {
        lReport.SetBold().setText(reportName);
        // The id follows the description after a tab, so that designs with like descriptions can
        // be told apart.
        for (const StoredDesign& design : designs_)
            lbReports.Add(design.description + '\t' + QString::number(design.id));
        lbReports.DoubleClicked += [this] { Accept(); };
        SetPreferredSize(400, 300);
        KeepStateIn(UserSettings(), name);
    }

    // Row n of the list stands for designs_[n], because the constructor adds them in that order.
    // The list must therefore not be sorted or filtered on its own.
    const StoredDesign& Current() const { return designs_.at(static_cast<size_t>(lbReports.currentRow())); }

    std::vector<StoredDesign> designs_;
    Label lReport{"lReport"};
    ListBox lbReports{"lbReports"};
};

class LoadReportDialog : public DesignsDialog {
public:
    LoadReportDialog(const QString& reportName, std::vector<StoredDesign> designs)
        : DesignsDialog("fLoadReport", "Load Report Definition", reportName, std::move(designs)) {
        // Needs at least one design, which ChooseDesign makes sure of before it opens the dialog.
        lbReports.setCurrentRow(0);
        SetDefaultButton(bOpen);
        SetEscapeButton(bCancel);
        Stack{lReport, lbReports, Buttons{bOpen, bCancel}}.AttachTo(this);
    }

    int OpenReportId() const { return Current().id; }

private:
    Button bOpen{"bOpen", "&Open", [this] { Accept(); }};
    // Rejecting is an answer here and not an abandoned action: the report goes on with its
    // original design.
    Button bCancel{"bCancel", "O&riginal", [this] { Reject(); }};
};

class SaveReportDialog : public DesignsDialog {
public:
    SaveReportDialog(const QString& reportName, std::vector<StoredDesign> designs)
        : DesignsDialog("fSaveReport", "Save Report Definition", reportName, std::move(designs)) {
        eName.setMaxLength(FReports.Description.Size());
        // Picking a design copies its description into the edit, so that saving next replaces that
        // design; typing another description adds a new one.
        lbReports.Changed += [this] { eName.SetValue(Current().description); };
        SetDefaultButton(bSave);
        Stack{lReport, lbReports, Form{{"Report Name", eName}}, Buttons{bSave, CancelButton()}}.AttachTo(this);
        SetFirstFocus(eName);
    }

    TextEdit eName{"eName"};

private:
    Button bSave{"bSave", "&Save", [this] { Accept(); }};
};

// False when there is nothing to choose from.
bool ChooseDesign(Company& company, report::Report& report) {
    const std::vector<StoredDesign> designs = StandardDesigns(company, report.Name());
    if (designs.empty())
        return false;
    if (LoadReportDialog dialog(report.Name(), designs); dialog.ShowModal())
        Load(company, dialog.OpenReportId(), report);
    // True also when the user kept the original, so that CheckAndLoadModifiedReportX reports an
    // absence of designs and not a refusal.
    return true;
}

void StoreListDesign(Company& company, const QString& reportName, const QString& text, int customFolder,
                     const report::Design& design) {
    Transaction transaction(company);
    const int folder = customFolder > 0 ? customFolder : EnsureStandardFolder(company);
    // A custom report is looked up by the text as its name, a built-in one by the report's name
    // and then, below, by its description.
    std::vector<StoredDesign> earlier = DesignsIn(company, folder, customFolder > 0 ? text : reportName);
    if (customFolder == 0) {
        // Drops the designs with other descriptions, so that Store does not overwrite them. Case
        // is ignored: "weekly" replaces a design stored as "Weekly", which keeps its old spelling.
        std::erase_if(earlier, [&](const StoredDesign& stored) {
            return stored.description.compare(text, Qt::CaseInsensitive) != 0;
        });
    }
    Store(company, earlier, {{FReports.Name, reportName}, {FReports.ParentID, folder}, {FReports.Description, text}},
          design);
    transaction.Commit();
}

}  // namespace

void LoadModifiedReportX(Company& company, report::Report& report, ReportKind kind) {
    if (kind == ReportKind::List) {
        ChooseDesign(company, report);
        return;
    }
    try {
        // No question is asked for a document; the first design found is used.
        if (const std::vector<StoredDesign> designs = StandardDesigns(company, report.Name()); !designs.empty())
            Load(company, designs.front().id, report);
    } catch (const std::runtime_error&) {
        // The customer is waiting: the built-in design serves.
    }
}

void CheckAndLoadModifiedReportX(Company& company, report::Report& report) {
    if (!ChooseDesign(company, report))
        Information("There are no modified reports for this print.");
}

void SaveReportDesignX(Company& company, const QString& reportName, const report::Design& design) {
    Transaction transaction(company);
    const int folder = EnsureStandardFolder(company);
    // No description is given, as a document's design is found by name alone. Saving again
    // replaces it.
    Store(company, DesignsIn(company, folder, reportName), {{FReports.Name, reportName}, {FReports.ParentID, folder}},
          design);
    transaction.Commit();
}

bool SaveListDesign(Company& company, const QString& reportName, const report::Design& design, int folderId) {
    SaveReportDialog dialog(reportName,
                            DesignsIn(company, folderId > 0 ? folderId : StandardFolder(company), reportName));
    if (folderId > 0)
        dialog.eName.SetValue(reportName);
    // Storing happens while the dialog is being accepted, so the text is read from an edit that
    // still exists.
    dialog.BeforeAccept += [&] { StoreListDesign(company, reportName, dialog.eName.Text(), folderId, design); };
    return dialog.ShowModal();
}

void DesignReport(Company& company, report::Report& report, ReportKind kind, Action buildData) {
    // The designer calls this for its Save. The result tells it whether the design was stored: a
    // list's dialog can be cancelled, whereas a document's design is stored without asking.
    const auto save = [&](const report::Design& design) {
        if (kind == ReportKind::List)
            return SaveListDesign(company, report.Name(), design);
        SaveReportDesignX(company, report.Name(), design);
        return true;
    };
    report::DesignerWindow(report, {save, std::move(buildData)}).ShowModal();
}

}  // namespace kovra
