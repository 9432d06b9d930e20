// The report wizard's window: folders of custom reports (rows of FReports), each a query and a design, moved by drag
// and drop, renamed, copied, imported from and exported to the report exchange file. Modify Query, Preview and Print
// open the query builder on the chosen report; the shell registers the window.

#include "kovra/reports/custom/report_wizard.h"

#include <QApplication>
#include <QMouseEvent>

#include "engine/components/table.h"
#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/office.h"
#include "kovra/common/printing/stored_designs.h"
#include "kovra/common/query/query_builder.h"
#include "kovra/common/query/query_model.h"
#include "kovra/common/reports/report_exchange.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/schema/list_tables.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/controls/list_box.h"
#include "platform/forms/controls/menu.h"
#include "platform/forms/controls/progress.h"
#include "platform/forms/editors/label.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/grid/grid.h"
#include "platform/forms/window/guard.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/prompts.h"
#include "platform/report/design/stored_form.h"
#include "platform/report/designer/designer_window.h"

namespace kovra {
namespace {

// Folders and reports are rows of the same table, FReports, told apart by ItemType. A report
// points to its folder by holding the folder's RepID in ParentID.
constexpr int kFolder = 0;
constexpr int kReport = 1;
// The guards of the window know the Standard folder by its exact name; the exchange file by its name in capitals.
constexpr char kStandard[] = "Standard";

// Lets the user drag the current report of the grid onto a line of the folder list.
class ReportDrag : public QObject {
public:
    // The filter sits on the viewport because that is the widget in which a scrolling view
    // receives its mouse events. Both controls are held by reference and must outlive this object.
    ReportDrag(Grid& from, ListBox& onto, std::function<void(int line)> dropped)
        : from_(from), onto_(onto), dropped_(std::move(dropped)) {
        from_.viewport()->installEventFilter(this);
    }

protected:
    // Follows press, move and release in the grid. It returns false throughout, so the grid still
    // gets each event and does its own work with it.
    bool eventFilter(QObject*, QEvent* event) override {
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return false;
        // Qt keeps sending moves and the release to the widget where the button went down, even
        // when the mouse is over the folders. The position is therefore in the grid's coordinates
        // and is taken through the screen's to the list's.
        const auto over = [&] { return onto_.viewport()->mapFromGlobal(from_.viewport()->mapToGlobal(mouse->pos())); };
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
            from_.HasRowAt(mouse->pos())) {
            // Set just for a press on a row, so a drag that begins in the empty part of the grid
            // comes to nothing.
            pressedAt_ = mouse->pos();
        } else if (event->type() == QEvent::MouseMove && pressedAt_) {
            // Until the mouse has gone the system's drag distance the cursor stays as it is, so a
            // slightly shaky click does not look like a drag.
            if ((mouse->pos() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance())
                from_.viewport()->setCursor(onto_.viewport()->rect().contains(over()) ? Qt::DragMoveCursor
                                                                                      : Qt::ClosedHandCursor);
        } else if (event->type() == QEvent::MouseButtonRelease && std::exchange(pressedAt_, std::nullopt)) {
            // The exchange in the condition has already cleared the press, so the next move starts
            // no drag, wherever this one ended.
            from_.viewport()->unsetCursor();
            const QPoint place = over();
            // A drop below the last folder moves nothing.
            if (onto_.viewport()->rect().contains(place))
                if (QListWidgetItem* item = onto_.itemAt(place))
                    Guarded([&] { dropped_(onto_.row(item)); })();
        }
        return false;
    }

private:
    Grid& from_;
    ListBox& onto_;
    std::function<void(int)> dropped_;
    // Where the button went down, in the coordinates of the grid's viewport; empty when no drag is
    // under way.
    std::optional<QPoint> pressedAt_;
};

// Edits a report's name and description and shows whether it has a query and a design. It writes
// nothing itself: the caller reads the two editors once ShowModal has returned true.
class ReportPropertiesDialog : public Window {
public:
    ReportPropertiesDialog(const QString& name, const QString& description, bool hasQuery, bool hasDesign)
        : Window("fReportProperties", "Report Properties") {
        // The limits of 60 and 80 are those to which the wizard cuts the two texts when it stores
        // them.
        eName.setMaxLength(60);
        eDescription.setMaxLength(80);
        eName.SetValue(name);
        eDescription.SetValue(description);
        eName.SetWidth(40);
        lQuery.SetBold().SetText(hasQuery ? "Yes" : "No");
        lDesign.SetBold().SetText(hasDesign ? "Yes" : "No");
        Stack{
            Form{{"Report Name", eName},
                 {"Description", eDescription},
                 {"Query Created", lQuery},
                 {"Report Design", lDesign}},
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
    }

    TextEdit eName{"eName"};
    TextEdit eDescription{"eDescription"};
    Label lQuery{"lQuery"};
    Label lDesign{"lDesign"};
};

// The folder list holds each folder's RepID as the value of its line, and tFastReports is limited
// to the rows under the current folder. Commands act on the current row of tFastReports, which is
// also the grid's. Changes to the stored rows go through company_ or the query builder, not
// through tFastReports, so each is followed by Refresh or FillListBox to read the rows again.
class ReportWizard : public Window {
public:
    explicit ReportWizard(Office& office)
        : Window("fOrvRepWiz", "Kovra Zandor Report Wizard"), office_(office), company_(office.Books()) {
        gReports.Add(FReports.RepID, "Report ID");
        gReports.Add(FReports.Name);
        gReports.Add(FReports.Description);
        gReports.SetTools({.sorting = false, .customising = true});
        pmReports.Add(pmModifyQuery);
        pmReports.AddSeparator();
        pmReports.Add(pmDesignReport);
        pmReports.Add(pmPreviewReport);
        pmReports.Add(pmPrintReport);
        pmReports.AddSeparator();
        pmReports.Add(pmReportProperties);
        pmReports.Add(pmCopyReport);
        pmReports.Add(pmDeleteReport);
        pmReports.AddSeparator();
        pmReports.Add(pmImportReport);
        pmReports.Add(pmExportReport);
        // The menu takes its state from the buttons each time it opens, so UpdateCommands has only
        // the buttons to keep right. Import has no condition and is always on.
        pmReports.BeforeShow += [this] {
            const std::pair<Command*, Button*> copies[] = {
                {&pmModifyQuery, &mEditReport},      {&pmDesignReport, &mDesign},
                {&pmPreviewReport, &mPreviewReport}, {&pmPrintReport, &mPrintReport},
                {&pmReportProperties, &mProperties}, {&pmCopyReport, &mCopy},
                {&pmDeleteReport, &mDelete},         {&pmExportReport, &mExportReport}};
            for (const auto& [command, button] : copies)
                command->setEnabled(button->isEnabled());
            pmImportReport.setEnabled(true);
        };
        pmReports.PopUpOn(gReports);
        // Activating a row bypasses the button, so its state is asked here. That works although
        // the button is hidden, because hiding does not change whether it is enabled.
        gReports.Activated += [this] {
            if (mEditReport.isEnabled())
                EditReport();
        };

        // The toolbar hides all but a few; New Folder and New Report are shown so that a company can get its first
        // custom report.
        for (Button* hidden : {&mRenameFolder, &mDeleteFolder, &mEditReport, &mDesign, &mPreviewReport, &mPrintReport,
                               &mProperties, &mCopy})
            hidden->hide();
        // As on a tool bar, the buttons are pressed by their letters and take no focus: Tab goes between the folders
        // and the reports, and never on to Close.
        for (Button* tool :
             {&mNewFolder, &mRenameFolder, &mDeleteFolder, &mImportReport, &mExportReport, &mNewReport, &mEditReport,
              &mDesign, &mPreviewReport, &mPrintReport, &mProperties, &mCopy, &mDelete, &mClose})
            tool->setFocusPolicy(Qt::NoFocus);
        ProgBar.SetPercent(0);
        Stack{
            Across{mNewFolder, mRenameFolder, mDeleteFolder, " ", mImportReport, mExportReport, " ", mNewReport,
                   mEditReport, " ", mDesign, mPreviewReport, mPrintReport, mProperties, mCopy, mDelete, Stretch,
                   mClose},
            splMain.With(lbFolders, gReports),
            Across{lStatus, Stretch, "Progress", ProgBar},
        }
            .AttachTo(this);
        SetPreferredSize(900, 520);
        KeepStateIn(UserSettings(), "fOrvRepWiz");
        Remember(splMain, gReports);

        // The handlers are set before the first fill, so the fill already brings the reports and
        // the state of the buttons up to date.
        lbFolders.Changed += [this] { ShowFolder(); };
        tFastReports.AfterScroll += [this] { UpdateCommands(); };
        tFastReports.AfterOpen += [this] { UpdateCommands(); };
        FillListBox();
        SetFirstFocus(lbFolders);
    }

private:
    // Reads the current line, so callers that may run without folders test the count of the list
    // first.
    int FolderId() const { return lbFolders.CurrentValue().AsInteger(); }
    QString FolderName() const { return lbFolders.CurrentText(); }
    bool InStandard() const { return FolderName() == kStandard; }
    // Empty when there is no current report; the commands test for that before they read any other
    // field. The test for an open table keeps this usable while ShowFolder has the table closed.
    QString ReportName() const { return tFastReports.Active() ? tFastReports[FReports.Name].Get() : QString(); }
    int ReportId() const { return tFastReports[FReports.RepID].Get(); }

    // Reads the folders in the order of the iName index and goes to the first. ShowFolder is
    // called outright because an empty list has no line to choose, and the grid must still be
    // brought up to date.
    void FillListBox() {
        lbFolders.Clear();
        for (const Records& row : company_.All(FReports.iName))
            if (row.Get(FReports.ItemType) == kFolder)
                lbFolders.Add(row.Get(FReports.Name), row.Get(FReports.RepID));
        if (lbFolders.count() > 0)
            lbFolders.setCurrentRow(0);
        ShowFolder();
    }

    // An id that is not in the list leaves the choice as it was.
    void SelectFolder(int id) {
        for (int line = 0; line < lbFolders.count(); ++line)
            if (lbFolders.ValueAt(line).AsInteger() == id)
                lbFolders.setCurrentRow(line);
    }

    // Closes and opens the table so that rows changed through company_ are read, then limits it to
    // the folder and goes to its first report. Without folders -1 is used as the parent, since
    // there is no line to take an id from. Folders themselves have ParentID 0 and so stay out of
    // the range.
    void ShowFolder() {
        tFastReports.Close();
        tFastReports.Open();
        tFastReports.SetRange({lbFolders.count() > 0 ? FolderId() : -1});
        tFastReports.First();
        gReports.Refresh();
        UpdateCommands();
    }

    void Refresh() {
        // The id is noted first because ShowFolder goes back to the first row. 0 stands for no
        // report, and then nothing is looked for.
        const int kept = tFastReports.IsEmpty() ? 0 : ReportId();
        ShowFolder();
        if (kept)
            tFastReports.Locate({"RepID"}, {kept});
        gReports.Refresh();
        UpdateCommands();
    }

    // New Folder and Import are left alone here. With a report chosen in Standard, Delete and
    // Export are on while Rename Folder, Delete Folder, New Report and the report's editing,
    // preview, print, properties and copy are off.
    void UpdateCommands() {
        const bool folder = lbFolders.count() > 0;
        const bool custom = folder && !InStandard();
        const bool report = !ReportName().isEmpty();
        for (Button* button : {&mRenameFolder, &mDeleteFolder, &mNewReport})
            button->setEnabled(custom);
        for (Button* button : {&mEditReport, &mDesign, &mPreviewReport, &mPrintReport, &mProperties, &mCopy})
            button->setEnabled(custom && report);
        mDelete.setEnabled(report);
        mExportReport.setEnabled(report);
    }

    // A cancelled or blank name makes no folder. The name is trimmed before it is cut, so spaces
    // in front do not use up its 60 characters. Afterwards the first folder is the current one,
    // not necessarily the new one.
    void NewFolder() {
        const auto name = teInputBox("New Folder", "Folder Name");
        if (!name || name->trimmed().isEmpty())
            return;
        company_.Insert(
            FReports,
            {{FReports.Name, name->trimmed().left(60)}, {FReports.ParentID, 0}, {FReports.ItemType, kFolder}});
        FillListBox();
    }

    void RenameFolder() {
        if (InStandard())
            return Information("You cannot rename this folder.");
        const auto name = teInputBox("Rename Folder", "Folder Name");
        if (!name || name->trimmed().isEmpty())
            return;
        // The id is taken before the list is filled again, because the fill goes to the first line
        // and the new name may put the folder on another one.
        const int id = FolderId();
        company_.Find(FReports, {id}).Update({{FReports.Name, name->trimmed().left(60)}});
        FillListBox();
        SelectFolder(id);
    }

    void DeleteFolder() {
        if (InStandard())
            return Information("You cannot delete this folder.");
        if (!Question("Are you sure you want to delete this folder and all it's contents ?"))
            return;
        const int id = FolderId();
        // The reports and their folder go in one transaction, and Commit is reached only after
        // both deletions. Otherwise a failure between them could leave a folder stripped of its
        // reports. The range is tested because a folder may have none.
        Transaction transaction(company_);
        if (Records reports = company_.Range(FReports.iParent, {id}))
            reports.DeleteAll();
        company_.Find(FReports, {id}).Delete();
        transaction.Commit();
        FillListBox();
    }

    void NewReport() {
        if (lbFolders.count() == 0 || InStandard())
            return;
        const int folder = FolderId();
        // An id of -1 asks the builder for a new report in this folder, and -1 or no answer means
        // that none came of it. Refresh comes before the search, since the new row is found only
        // once the table has been read again.
        const auto id = office_.Ask(Windows::ReportQueryBuilder, {.id = -1, .parentId = folder});
        Refresh();
        if (id && *id != -1)
            tFastReports.Locate({"RepID"}, {*id}), gReports.Refresh();
    }

    // Modify Query, Preview and Print open the builder on the report.
    void OpenInBuilder(const QString& page, bool print) {
        // Preview and Print both open the page npPreview and differ only in `print`. The builder's
        // answer is not used; the rows are read again in any case, as the report may have changed
        // there.
        if (ReportName().isEmpty())
            return;
        office_.Ask(Windows::ReportQueryBuilder, {.id = ReportId(),
                                                  .parentId = FolderId(),
                                                  .viewPage = page,
                                                  .doPrint = print,
                                                  .caption = "Query Builder - " + ReportName()});
        Refresh();
    }
    void EditReport() { OpenInBuilder("npQuery", false); }

    void Design() {
        if (InStandard())
            return Information("You should modify these reports from their own report form.");
        if (ReportName().isEmpty())
            return Information("Choose a report to design first.");
        // What the designer needs is copied out of the current row before anything opens. The save
        // function below holds these locals by reference and is used while the designer is up.
        const QString name = ReportName();
        const int folder = tFastReports[FReports.ParentID].Get();
        const QString sql = tFastReports[FReports.SQL].Get();
        const QByteArray stored = tFastReports[FReports.Report].Get();

        // A report's text may have come from another company's file: only a SELECT runs.
        if (!query::IsSelectOnly(sql))
            throw UserError("Only a SELECT statement can be run as a report's query.");
        CompanyQuery qCustom(company_, sql);
        qCustom.OnQueryProgress += [this](int percent, bool&) { ProgBar.SetPercent(percent); };
        {
            // This block ends before the designer opens, so the wait cursor and the progress last
            // only as long as the query's opening. Reset sets the bar back to 0 even when Open
            // throws.
            WaitCursor wait;
            struct Reset {
                ProgressBar& bar;
                ~Reset() { bar.SetPercent(0); }
            } reset{ProgBar};
            qCustom.Open();
        }
        // A report without a stored design starts with one blank page; otherwise the stored JSON
        // is read back.
        report::Report report(name,
                              stored.isEmpty() ? report::Design{.pages = {report::Page{}}} : report::FromJson(stored));
        report.AddDataset("Custom", qCustom);
        // A design is saved under the report's name and folder, not under its RepID, so both must
        // be those of the row that was opened.
        const auto save = [&](const report::Design& design) { return SaveListDesign(company_, name, design, folder); };
        report::DesignerWindow(report, {save, {}}).ShowModal();
        Refresh();
    }

    void Properties() {
        if (InStandard())
            return Information("You cannot modify the properties of reports in the \"Standard\" folder.");
        if (ReportName().isEmpty())
            return Information("Choose a report to view it's properties first.");
        ReportPropertiesDialog dialog(ReportName(), tFastReports[FReports.Description].Get(),
                                      !tFastReports[FReports.SQL].Get().isEmpty(),
                                      !tFastReports[FReports.Report].Get().isEmpty());
        // Leaving the dialog without OK changes nothing.
        if (!dialog.ShowModal())
            return;
        // The row is found by its id, so a changed name does not matter here, and Refresh can find
        // the same report again afterwards.
        company_.Find(FReports, {ReportId()})
            .Update({{FReports.Name, dialog.eName.Text().left(60)},
                     {FReports.Description, dialog.eDescription.Text().left(80)}});
        Refresh();
    }

    void Copy() {
        if (InStandard())
            return Information("You cannot copy reports in the \"Standard\" folder.");
        if (ReportName().isEmpty())
            return Information("Choose a report to copy first.");
        if (!Question("Copy Report : " + ReportName() + " ?"))
            return;
        const Records original = company_.Find(FReports, {ReportId()});
        // "Copy Of " takes 8 of the 60 characters, so a name of 60 keeps its first 52. RepID is
        // not given: the copy gets its own, which is read from the inserted row below.
        const Records copy =
            company_.Insert(FReports, {{FReports.Name, ("Copy Of " + original.Get(FReports.Name)).left(60)},
                                       {FReports.ParentID, original.Get(FReports.ParentID)},
                                       {FReports.ItemType, original.Get(FReports.ItemType)},
                                       {FReports.SQL, original.Get(FReports.SQL)},
                                       {FReports.Report, original.Get(FReports.Report)},
                                       {FReports.Description, original.Get(FReports.Description)}});
        const int id = copy.Get(FReports.RepID);
        Refresh();
        // Refresh returns to the report that was copied, so the move to the copy has to come after
        // it.
        tFastReports.Locate({"RepID"}, {id});
        gReports.Refresh();
    }

    void MoveToFolder(int line) {
        if (ReportName().isEmpty())
            return;
        // Choosing the line shows the target folder and moves tFastReports off the dragged report,
        // so its id must be taken first. From then on InStandard and FolderId speak of the target.
        // A refused drop on Standard therefore leaves that folder on show and the report where it
        // was.
        const int id = ReportId();
        lbFolders.setCurrentRow(line);
        if (InStandard())
            return Information("User defined reports cannot be moved to the \"Standard\" folder.");
        // The report is looked up anew by its id and may be gone by now; the message covers that
        // case.
        if (Records report = company_.Find(FReports, {id}))
            report.Update({{FReports.ParentID, FolderId()}});
        else
            Information("There was an error moving the report.");
        Refresh();
    }

    // Unlike the commands that change a report, this one has no guard for Standard: reports there
    // can be deleted too.
    void Delete() {
        if (ReportName().isEmpty())
            return Information("Choose a report to delete first.");
        if (!Question("Delete report \"" + ReportName() + "\" ?"))
            return;
        company_.Find(FReports, {ReportId()}).Delete();
        Refresh();
    }

    void ExportReport() {
        if (ReportName().isEmpty())
            return Information("Please choose a report to export.");
        const std::optional<ExchangeFile> file = ChooseExchangeFileToWrite("Export Report To...");
        if (!file)
            return;
        dovudu::TDOVUDUTable exchange(file->folder, file->table);
        exchange.Open();
        // The values go in by position, so they must keep the order of the exchange table's
        // columns. The first, the id, is left empty. The parent is written not as the folder's id,
        // which means nothing in another company, but as 0 for Standard and 1 for any other
        // folder; ImportReport reads it that way.
        exchange.AppendRecord({Value(), ReportName(), FolderName().toUpper() == "STANDARD" ? 0 : 1,
                               tFastReports[FReports.ItemType].Get(), tFastReports[FReports.SQL].Get(),
                               tFastReports[FReports.Report].Get(), tFastReports[FReports.Description].Get()});
        exchange.Close();
    }

    // The last folder called STANDARD in any case; 0 when there is none.
    int StandardId() {
        // Compares in capitals, as ExportReport does, so both agree on which folder is Standard.
        // The guards of the window use InStandard instead, which wants the exact name.
        int id = 0;
        for (const Records& row : company_.All(FReports.iName))
            if (row.Get(FReports.ItemType) == kFolder && row.Get(FReports.Name).toUpper() == "STANDARD")
                id = row.Get(FReports.RepID);
        return id;
    }

    void ImportReport() {
        const std::optional<ExchangeFile> file = ChooseExchangeFileToRead("Import Report");
        if (!file)
            return;
        // Both the check of the rows and the choice of their folder go by this id, so it is found
        // before the file is read.
        const int standardId = StandardId();
        dovudu::TDOVUDUTable exchange(file->folder, file->table);
        exchange.SetReadOnly(true);
        exchange.Open();
        // One row of the exchange file, copied out so that the file can be closed before the
        // company is touched. The id in the file is not read, as each imported report gets a new
        // one.
        struct Rows {
            QString name;
            int parent;
            int itemType;
            QString sql;
            QByteArray design;
            QString description;
        };
        std::vector<Rows> rows;
        exchange.ForEach([&] {
            rows.push_back({exchange[FReports.Name].Get(), exchange[FReports.ParentID].Get(),
                            exchange[FReports.ItemType].Get(), exchange[FReports.SQL].Get(),
                            exchange[FReports.Report].Get(), exchange[FReports.Description].Get()});
        });
        exchange.Close();
        // With no folders there is no line to take an id from, so 0 is used.
        const int folder = lbFolders.count() > 0 ? FolderId() : 0;
        // The whole file is checked before a row is written.
        if (lbFolders.count() > 0 && folder == standardId &&
            std::ranges::any_of(rows, [](const Rows& row) { return row.parent == 1; }))
            return Information(
                "There are non-standard reports to import. You must choose a custom folder to import to.");
        // Rows with parent 0 go to Standard whichever folder is current, the others to the current
        // one. With Sales (id 37) current, a file holding a 0 and a 1 puts the first into Standard
        // and the second into 37; with Standard current the same file is refused above. Commit
        // comes after the last row, so a failure on the way does not reach it.
        Transaction transaction(company_);
        for (const Rows& row : rows)
            company_.Insert(FReports, {{FReports.Name, row.name},
                                       {FReports.ParentID, row.parent != 0 ? folder : standardId},
                                       {FReports.ItemType, row.itemType},
                                       {FReports.SQL, row.sql},
                                       {FReports.Report, row.design},
                                       {FReports.Description, row.description}});
        transaction.Commit();
        Refresh();
    }

    Office& office_;
    // The books of office_, taken once in the constructor. It is declared before tFastReports,
    // which is built on it.
    Company& company_;
    // Opened on the index by parent, which is what lets SetRange pick out one folder's reports. It
    // must stand before gReports, since members are built in the order they are declared and the
    // grid is given this table.
    CompanyTable tFastReports{company_, FReports.iParent};

    ListBox lbFolders{"lbFolders"};
    Grid gReports{"gReports", tFastReports};
    Splitter splMain{"splMain", Qt::Horizontal, 18};
    Label lStatus{"lStatus"};
    ProgressBar ProgBar{"ProgBar"};

    // Each letter is used once on the bar: Copy takes Y because Close has C. The buttons that the
    // constructor hides still matter, as their enabled state drives the menu and the activation of
    // a row.
    Button mNewFolder{"mNewFolder", "New &Folder", [this] { NewFolder(); }};
    Button mRenameFolder{"mRenameFolder", "Re&name Folder", [this] { RenameFolder(); }};
    Button mDeleteFolder{"mDeleteFolder", "Delete F&older", [this] { DeleteFolder(); }};
    Button mImportReport{"mImportReport", "&Import Report", [this] { ImportReport(); }};
    Button mExportReport{"mExportReport", "E&xport Report", [this] { ExportReport(); }};
    Button mNewReport{"mNewReport", "Ne&w Report", [this] { NewReport(); }};
    Button mEditReport{"mEditReport", "Edi&t Report", [this] { EditReport(); }};
    Button mDesign{"mDesign", "&Design Report", [this] { Design(); }};
    Button mPreviewReport{"mPreviewReport", "Pre&view Report", [this] { OpenInBuilder("npPreview", false); }};
    Button mPrintReport{"mPrintReport", "&Print Report", [this] { OpenInBuilder("npPreview", true); }};
    Button mProperties{"mProperties", "&Report Properties", [this] { Properties(); }};
    Button mCopy{"mCopy", "Cop&y Report", [this] { Copy(); }};
    Button mDelete{"mDelete", "D&elete Report", [this] { Delete(); }};
    Button mClose{"mClose", "&Close", [this] { Close(); }};

    // Stands after the grid and the list, as it puts its filter on the grid while it is being
    // built. Being destroyed before them, it never outlives the references it holds.
    ReportDrag drag_{gReports, lbFolders, [this](int line) { MoveToFolder(line); }};

    Menu pmReports;
    // The commands run the same methods as the buttons, so both ways meet the same guards and
    // questions. Their letters need to differ only within the menu, which is why Copy can have C
    // here.
    Command pmModifyQuery{"pmModifyQuery", "&Modify Query", [this] { EditReport(); }};
    Command pmDesignReport{"pmDesignReport", "&Design Report", [this] { Design(); }};
    Command pmPreviewReport{"pmPreviewReport", "Pre&view Report", [this] { OpenInBuilder("npPreview", false); }};
    Command pmPrintReport{"pmPrintReport", "&Print Report", [this] { OpenInBuilder("npPreview", true); }};
    Command pmReportProperties{"pmReportProperties", "&Report Properties", [this] { Properties(); }};
    Command pmCopyReport{"pmCopyReport", "&Copy Report", [this] { Copy(); }};
    Command pmDeleteReport{"pmDeleteReport", "D&elete Report", [this] { Delete(); }};
    Command pmImportReport{"pmImportReport", "&Import Report", [this] { ImportReport(); }};
    Command pmExportReport{"pmExportReport", "E&xport Report", [this] { ExportReport(); }};
};

}  // namespace

// The window's class is private to this file, so the registry, under this key, is the way for the
// rest of the program to open it.
void RegisterCustomReportWindows(WindowRegistry& registry) {
    registry.AddChild<ReportWizard>(kReportWizardWindow);
}

}  // namespace kovra
