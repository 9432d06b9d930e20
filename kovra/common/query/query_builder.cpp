/*
 * Lets the user build a SELECT statement in a visual editor or as text, run it into a grid and
 * print the result as a cross table. The text of the SQL page is what gets saved and run: changes
 * in the builder rewrite it, and typed text is read back into the builder when the user turns from
 * that page to the query page. A QueryStore loads and saves the text, and the id -1 stands for a
 * query not yet stored. Running needs a stored query, and printing needs an open result, which it
 * obtains by running the preview first.
 */
#include "kovra/common/query/query_builder.h"

#include <QCoreApplication>
#include <QMenuBar>

#include "kovra/common/office.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/query/query_editor.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/schema/list_tables.h"
#include "platform/core/clock.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/forms/controls/menu.h"
#include "platform/forms/controls/progress.h"
#include "platform/forms/grid/grid.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/prompts.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report.h"

namespace kovra {
namespace {

using namespace query;

// Indexes of the tabs, which must match the order in which the constructor adds them to nbQuery.
constexpr int kQueryPage = 0;
constexpr int kSqlPage = 1;
constexpr int kPreviewPage = 2;

namespace Cells {
// A result cell becomes a record of its own: the row's number, the field's label and the text
// shown. The names are repeated as strings in CrossTableDesign.
inline constexpr Column<int> Row{"Row"};
inline constexpr Column<QString> Heading{"Heading"};
inline constexpr Column<QString> Value{"Value"};
}  // namespace Cells

// The result as a cross table: one line per row of the result, one column per field, under a title and above the
// date and the page numbers.
report::Design CrossTableDesign(bool landscape) {
    using namespace report;
    const QColor grey(224, 224, 224);
    Page page;
    // The boxes below are measured on the default page, so the page is turned to landscape only
    // after they are in place.
    const double width = page.paper.PrintArea().width();
    Style title{.size = 11, .bold = true, .fill = grey, .align = Align::Centre, .verticalAlign = VerticalAlign::Middle};
    Style foot{.size = 9, .bold = true, .fill = grey, .verticalAlign = VerticalAlign::Middle};
    Style footRight = foot;
    footRight.align = Align::Right;
    footRight.fill = QColor();  // it lies over the left one, whose grey shows through
    page.bands = {
        {.kind = BandKind::PageHeader,
         .name = "PageHeader1",
         .height = 7,
         .items = {{.name = "Memo1", .box = {0, 0, width, 5}, .text = "[CustomTitle]", .style = title}}},
        {.kind = BandKind::Master,
         .name = "MasterData1",
         .height = 10,
         .rowCount = 1,
         .items = {{.kind = ItemKind::CrossTable,
                    .name = "Cross1",
                    .box = {0, 0, width, 10},
                    .text = "[Value]",
                    .dataset = "Cells",
                    .rowKey = "Row",
                    .columnKey = "Heading",
                    .showRowHeadings = false,
                    .showTotals = false}}},
        {.kind = BandKind::PageFooter,
         .name = "PageFooter1",
         .height = 5,
         .items =
             {{.name = "Memo2", .box = {0, 0, width, 4.2}, .text = "  [Now|dd mmm yyyy     h:nn am/pm]", .style = foot},
              {.name = "Memo3",
               .box = {0, 0, width, 4.2},
               .text = "Page [Page#]  of  [TotalPages#]  ",
               .style = footRight}}},
    };
    if (landscape)
        page.FitTo({.landscape = true});
    return {.pages = {page}};
}

// The name dialog of a custom report.
class ReportNameDialog : public Window {
public:
    ReportNameDialog(const QString& caption, const QString& name, const QString& description)
        : Window("fOrvRepName", caption) {
        eName.setMaxLength(60);
        eDescription.setMaxLength(80);
        eName.SetValue(name);
        eDescription.SetValue(description);
        eName.SetWidth(40);
        eDescription.SetWidth(50);
        Stack{
            Form{{"Report Name", eName}, {"Description", eDescription}},
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        // Throwing here refuses the dialog's OK. Blanks alone count as empty, and the focus goes
        // to the field at fault before the message appears.
        BeforeAccept += [this] {
            if (eName.Text().trimmed().isEmpty()) {
                eName.setFocus();
                throw UserError("Please enter a report name.");
            }
            if (eDescription.Text().trimmed().isEmpty()) {
                eDescription.setFocus();
                throw UserError("Please enter a report description.");
            }
        };
    }

    TextEdit eName{"eName"};
    TextEdit eDescription{"eDescription"};
};

// Controls are members, and commands and buttons call the same few methods. needSave_ follows the
// text of the SQL page, and cancelled_ carries the Cancel click into a running query. The store is
// held by reference and must outlive the window.
class QueryBuilderWindow : public Window {
public:
    QueryBuilderWindow(Company& company, QueryStore& store, const QueryBuilderArgs& args)
        : Window("fOrvRepBuild", args.caption.isEmpty() ? "Query Builder" : args.caption),
          store_(store),
          id_(args.id),
          qRep(company),
          rgOrientation("rgOrientation", "Orientation", {"Portrait", "Landscape"}, 2) {
        rgOrientation.SetIndex(0);
        pb.hide();
        bCancel.hide();
        // Called while the query is opening. Handling events here is what lets the bar repaint and
        // a click on Cancel arrive; the flag is read afterwards, so that a click just handled
        // stops the query at once.
        qRep.OnQueryProgress += [this](int percent, bool& abort) {
            pb.SetPercent(percent);
            QCoreApplication::processEvents();
            abort = cancelled_;
        };
        memoSQL.setLineWrapMode(QPlainTextEdit::NoWrap);
        memoSQL.Typing += [this] { needSave_ = true; };
        // The whole text is written anew from the model, so the SQL page follows the builder and
        // not the other way round.
        editor.Changed += [this] {
            memoSQL.setPlainText(ToSql(editor.Model()));
            needSave_ = true;
        };
        nbQuery.Changed += [this] {
            // What was typed on the SQL page shows in the builder when the builder can show it.
            if (nbQuery.currentIndex() == kQueryPage && lastPage_ == kSqlPage &&
                memoSQL.Text() != ToSql(editor.Model()))
                editor.SetModel(FromSql(memoSQL.Text()));
            lastPage_ = nbQuery.currentIndex();
        };

        File.Add(mNew);
        File.Add(mSave);
        File.Add(mSaveAs);
        File.AddSeparator();
        File.Add(mExport);
        File.AddSeparator();
        File.Add(mClose);
        View.Add(mQuery);
        View.Add(mSQL);
        View.Add(mPreview);
        menuBar.addMenu(&File);
        menuBar.addMenu(&View);
        tbQuery.SetHint("View Query Page");
        tbSQL.SetHint("View SQL Page");
        tbPreview.SetHint("View Preview Page");

        previewArea.setLayout(previewLayout);
        previewLayout->setContentsMargins(0, 0, 0, 0);
        nbQuery.Add("Query", editor);
        nbQuery.Add("SQL", memoSQL);
        nbQuery.Add("Preview", Stack{previewArea, Across{pb, bCancel, rgOrientation, Stretch, bPrint}});
        Stack{
            &menuBar,
            Across{tbNew, tbSave, tbSaveAs, " ", tbQuery, tbSQL, tbPreview, " ", tbClose, Stretch},
            nbQuery,
        }
            .AttachTo(this);
        SetPreferredSize(1000, 640);
        SetFirstFocus(editor.FirstPane());
        KeepStateIn(UserSettings(), "fOrvRepBuild");

        BeforeClose += [this] {
            // An unchanged query closes without a question.
            if (!needSave_)
                return;
            if (Question(store_.SaveQuestion()))
                Save(false);
            else
                needSave_ = false;
            // Still set when the user agreed to save but cancelled the name dialog. Abort then
            // keeps the window open, so that the text is not lost; answering No has cleared the
            // flag.
            if (needSave_)
                throw Abort();
        };
    }

    int Id() const { return id_; }

    // The stored text into the builder; false when there is no such row.
    bool LoadQuery() {
        // A new query has nothing to load, which is no failure.
        if (id_ == -1)
            return true;
        const auto sql = store_.Load(id_);
        if (!sql)
            return false;
        SetSql(*sql);
        return true;
    }

    void ShowFirst(const QString& page, bool print) {
        if (page == "npSQL") {
            nbQuery.setCurrentIndex(kSqlPage);
            SetFirstFocus(memoSQL);
        } else if (page == "npPreview") {
            // Waits until the window is on screen, because running the query shows progress and
            // may open messages. Guarded deals with exceptions here, as this runs as an event
            // handler and not under the caller.
            AfterShow += [this, print] {
                Guarded([this, print] {
                    Preview();
                    if (print)
                        Print();
                })();
            };
        }
        // Setting up the window is no change by the user, so closing at once must not ask to save.
        needSave_ = false;
    }

private:
    // The page, with the focus in it.
    void TurnTo(int page) {
        // The page is turned before the focus is set, since a control on a hidden page cannot take
        // it.
        nbQuery.setCurrentIndex(page);
        (page == kSqlPage ? static_cast<QWidget&>(memoSQL) : editor.FirstPane()).setFocus(Qt::OtherFocusReason);
    }

    void SetSql(const QString& sql) {
        // The order matters: should the builder report a change while taking the model, the text
        // it generates is overwritten by the stored one, and the flag it raises is cleared last.
        editor.SetModel(FromSql(sql));
        memoSQL.setPlainText(sql);
        needSave_ = false;
    }

    void New() {
        // The question is skipped when there is no text to lose.
        if (!memoSQL.Text().isEmpty() && !Question("Are you sure you want to clear the current query ?"))
            return;
        editor.SetModel(QueryModel{});
        memoSQL.setPlainText({});
        // The id is kept, so a following Save writes to the same report. An emptied query
        // therefore counts as a change.
        needSave_ = true;
    }

    // What is saved is the text of the SQL page: the builder's, or what was typed there since.
    void Save(bool asCopy) {
        // A query never stored has no original to copy, so Save As becomes a plain first save.
        if (asCopy && id_ == -1)
            asCopy = false;
        const auto saved = store_.Save(id_, memoSQL.Text(), asCopy);
        if (!saved) {
            if (asCopy)
                LoadQuery();
            return;
        }
        // The id changes on a first save or a copy, and from then on the window works on the new
        // row, with its name in the caption.
        const bool renamed = id_ != *saved;
        id_ = *saved;
        if (renamed)
            SetCaption("Query Builder - " + store_.Name(id_));
        needSave_ = false;
    }

    void Preview() {
        // The statement is not run before it has been stored once. Later changes need no save,
        // because the text is taken from the SQL page.
        if (id_ == -1) {
            Information("Please save your query before previewing.");
            nbQuery.setCurrentIndex(kSqlPage);
            return;
        }
        // The previous result is closed first, so that a failure further down leaves the query
        // inactive and Print does not take old rows for new ones.
        qRep.Close();
        pb.SetPercent(0);
        pb.show();
        nbQuery.setCurrentIndex(kPreviewPage);
        QCoreApplication::processEvents();
        // The destructor restores the window on each way out of Preview, whether by return or by
        // exception. Otherwise a failing query would leave the menus and buttons disabled.
        struct Idle {
            QueryBuilderWindow& window;
            ~Idle() {
                window.pb.hide();
                window.pb.SetPercent(0);
                window.bCancel.hide();
                window.SetRunning(false);
            }
        } idle{*this};

        const QString sql = memoSQL.Text();
        // Checked before the text reaches the query, since a user can type whatever they like on
        // the SQL page.
        if (!IsSelectOnly(sql))
            throw UserError("Only a SELECT statement can be run from the query builder.");
        qRep.SetSQL(sql);
        // For these stores the parameters with known names get trial values, so that the preview
        // can run without asking: date1 is 365 days ago and date2 is today. Names are compared in
        // lower case, and other parameters are left as they are.
        if (store_.BuildType() != "R") {
            for (int position = 0; position < qRep.Params().Count(); ++position) {
                dovudu::TDOVUDUParam& param = qRep.Params()[position];
                const QString name = param.Name().toLower();
                if (name == "date1")
                    param.SetValue(Today() - 365);
                else if (name == "date2")
                    param.SetValue(Today());
                else if (name == "string1" || name == "string2" || name == "string3")
                    param.SetValue(QString());
            }
        }
        // Must be reset before the query opens, or a cancel of the last run would stop this one at
        // its first progress call.
        cancelled_ = false;
        bCancel.show();
        SetRunning(true);
        {
            WaitCursor wait;
            // Returns when the query has opened, failed or been stopped; meanwhile the progress
            // handler keeps the window alive.
            qRep.Open();
        }
        if (cancelled_) {
            // A cancelled query may have been opened in part, so it is closed and Print finds no
            // result to work on.
            qRep.Close();
            return;
        }
        if (!qRep.Active()) {
            // Without a result there is nothing to show, so the user is taken back to the builder.
            nbQuery.setCurrentIndex(kQueryPage);
            return;
        }
        // Assigning destroys the grid of the previous run, and Qt removes a deleted widget from
        // its layout, so grids do not pile up. The new one takes its columns from the current
        // result, whose fields may differ.
        gPreview = std::make_unique<Grid>("gPreview", qRep);
        gPreview->SetTools({.sorting = false, .customising = false});
        for (Field* field : qRep.Fields())
            gPreview->Add(field->Name(), field->DisplayLabel());
        previewLayout->addWidget(gPreview.get());
    }

    // While a query runs, the progress handler processes events, so a click on any of these would
    // start a second action in the middle of the first. The Cancel button is left out, since it
    // must keep working.
    void SetRunning(bool running) {
        menuBar.setEnabled(!running);
        for (Button* button : {&tbNew, &tbSave, &tbSaveAs, &tbQuery, &tbSQL, &tbPreview, &tbClose, &bPrint})
            button->setEnabled(!running);
        nbQuery.tabBar()->setEnabled(!running);
    }

    void Print() {
        // A result that is already open is printed as it stands, without running the query again.
        if (!qRep.Active())
            Preview();
        // Preview returns without a result when the query is unsaved, cancelled or not opened; it
        // has then told the user or moved to another page where needed.
        if (!qRep.Active())
            return;
        MemoryDataset cells{{Cells::Row, Cells::Heading, Cells::Value}};
        int row = 0;
        // Spreads the result into single cells: 3 rows of 4 fields give 12 records, numbered 0, 1
        // and 2 by row. The cross table puts them back together by row number and heading.
        qRep.ForEach([&] {
            for (Field* field : qRep.Fields())
                cells.AppendRecord({row, field->DisplayLabel(), field->DisplayText()});
            ++row;
        });
        // The orientation is read at this moment, so a change of the radio group needs no new run
        // of the query.
        report::Report report("Query Builder", CrossTableDesign(rgOrientation.Index() == 1));
        report.AddDataset("Cells", cells);
        report.SetVariable("CustomTitle", store_.Description(id_));
        // The preview is modal, so the local cells and report live as long as it uses them.
        report::PreviewWindow(report, PreviewOptionsFor(report.Name())).ShowModal();
    }

    QueryStore& store_;
    // Changes from -1 to the new row's id on the first save, and to the copy's id after Save As.
    int id_;
    // Raised by typing, by the builder and by New; cleared by loading, by a completed save and by
    // declining to save on closing.
    bool needSave_ = false;
    bool cancelled_ = false;
    // The page shown before the latest switch. It is kept here because the tabs already give the
    // new index when Changed runs.
    int lastPage_ = kQueryPage;

    // Declared before the grid that shows it, so that it is destroyed after it.
    CompanyQuery qRep;

    QMenuBar menuBar;
    Menu File{"&File"};
    Menu View{"&View"};
    Command mNew{"mNew", "&New", [this] { New(); }};
    Command mSave{"mSave", "&Save", [this] { Save(false); }};
    Command mSaveAs{"mSaveAs", "Save &As...", [this] { Save(true); }};
    // Exports nothing itself; it tells the user where the preview offers that.
    Command mExport{"mExport", "&Export...", [] {
                        Information(
                            "To export the data, go to the \"Preview\" page. Click \"Print\" to open the "
                            "preview screen. You can export to a number of formats from here.");
                    }};
    Command mClose{"mClose", "&Close", [this] { Close(); }};
    Command mQuery{"mQuery", "&Query", [this] { TurnTo(kQueryPage); }};
    Command mSQL{"mSQL", "&SQL", [this] { TurnTo(kSqlPage); }};
    Command mPreview{"mPreview", "&Preview", [this] { Preview(); }};
    Button tbNew{"tbNew", "New", [this] { New(); }};
    Button tbSave{"tbSave", "Save", [this] { Save(false); }};
    Button tbSaveAs{"tbSaveAs", "Save As...", [this] { Save(true); }};
    Button tbQuery{"tbQuery", "Query", [this] { TurnTo(kQueryPage); }};
    Button tbSQL{"tbSQL", "SQL", [this] { TurnTo(kSqlPage); }};
    Button tbPreview{"tbPreview", "Preview", [this] { Preview(); }};
    Button tbClose{"tbClose", "Close", [this] { Close(); }};

    Tabs nbQuery{"nbQuery"};
    QueryEditor editor;
    MemoEdit memoSQL{"memoSQL"};
    QWidget previewArea;
    // Handed to previewArea by setLayout in the constructor, which then owns and deletes it.
    QVBoxLayout* previewLayout = new QVBoxLayout;
    // Once in the layout, the grid is also a child of previewArea. As it is declared later, it is
    // destroyed first and leaves its parent, so it is not deleted twice.
    std::unique_ptr<Grid> gPreview;
    ProgressBar pb{"pb"};
    Button bCancel{"bCancel", "Cancel", [this] { cancelled_ = true; }};
    RadioGroup rgOrientation;
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
};

}  // namespace

std::optional<QString> ReportQueryStore::Load(int id) {
    const Records row = company_.Find(FReports, {id});
    // FReports holds folders as well, which have another type and no query; such an id is treated
    // like a missing row.
    if (!row || row.Get(FReports.ItemType) != 1)
        return std::nullopt;
    return row.Get(FReports.SQL);
}

std::optional<int> ReportQueryStore::Save(int id, const QString& sql, bool asCopy) {
    // A stored query is updated in place and keeps its name, description and design. A first save
    // or a copy goes on to ask for a name and inserts a row.
    if (id != -1 && !asCopy) {
        Records row = company_.Find(FReports, {id});
        // Another user may have deleted the report while it was open here. Throwing keeps the
        // window's text and its unsaved state.
        if (!row)
            throw UserError("The report is no longer there.");
        row.Update({{FReports.SQL, sql}});
        return id;
    }
    QString name;
    QString description;
    QByteArray design;
    if (asCopy) {
        const Records original = company_.Find(FReports, {id});
        name = original.Get(FReports.Name) + " (Copy)";
        description = original.Get(FReports.Description);
        // The copy takes the printed design along with the query. A first save has none, so the
        // field starts empty.
        design = original.Get(FReports.Report);
    }
    if (!AskReportName(asCopy ? "Save Report Query As..." : "Save Report Query", name, description))
        return std::nullopt;
    // The texts are cut to the lengths that the name dialog allows: a name of 58 characters plus "
    // (Copy)" makes 65 and is stored as its first 60.
    const Records added = company_.Insert(FReports, {{FReports.Name, name.left(60)},
                                                     {FReports.Description, description.left(80)},
                                                     {FReports.ParentID, folderId_},
                                                     {FReports.ItemType, 1},
                                                     {FReports.SQL, sql},
                                                     {FReports.Report, design}});
    return added.Get(FReports.RepID);
}

QString ReportQueryStore::Name(int id) {
    return company_.Lookup(FReports.Name, {id});
}

QString ReportQueryStore::Description(int id) {
    return company_.Lookup(FReports.Description, {id});
}

// The arguments supply the initial texts and receive the trimmed answers. On cancel they are left
// unchanged.
bool AskReportName(const QString& caption, QString& name, QString& description) {
    ReportNameDialog dialog(caption, name, description);
    if (!dialog.ShowModal())
        return false;
    name = dialog.eName.Text().trimmed();
    description = dialog.eDescription.Text().trimmed();
    return true;
}

int RunQueryBuilder(Company& company, QueryStore& store, const QueryBuilderArgs& args) {
    QueryBuilderWindow window(company, store, args);
    if (!window.LoadQuery()) {
        ErrorInfo("The query could not be loaded.");
        // The caller gets back the id it passed, as if the window had been opened and closed
        // without a change.
        return args.id;
    }
    // Comes after loading, so that a preview asked for at the start runs the stored text.
    window.ShowFirst(args.viewPage, args.doPrint);
    window.ShowModal();
    // The id of the row last saved, or -1 when a new query was closed without being stored.
    return window.Id();
}

void RegisterQueryWindows(WindowRegistry& registry) {
    registry.Add(Windows::ReportQueryBuilder, [](Office& office, const QueryBuilderArgs& args) -> std::optional<int> {
        // The store can live on the stack because RunQueryBuilder returns only after the modal
        // window has closed. New reports and copies go into the folder parentId.
        ReportQueryStore store(office.Books(), args.parentId);
        return RunQueryBuilder(office.Books(), store, args);
    });
}

}  // namespace kovra
