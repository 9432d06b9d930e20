// The accounts export to files: the list of export definitions, which are added, moved, edited and run, and the
// dialog of a run over a range of dates. The list is a window of its own rather than an enquiry.

#include "engine/components/table.h"
#include "kovra/accounting/accounting.h"
#include "kovra/accounting/files/export_definitions.h"
#include "kovra/accounting/files/export_files.h"
#include "kovra/common/accounts/date_presets.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/reports/report_exchange.h"
#include "kovra/schema/accounting_tables.h"
#include "kovra/schema/list_tables.h"

namespace kovra {
namespace {

// Asks for the dates and drives RunExports, showing its callbacks in a status line and two bars.
// pbTotal counts definitions; pbDefinition first shows the percentage of a query that is loading
// and is then started again to count the rows being written.
class ExportRun : public Window {
public:
    explicit ExportRun(Office& office) : Window("fAcctExpRun", "Accounts Export Run"), company_(office.Books()) {
        Stack{
            Form{{"Start Date", eStartDate, "End Date",
                  Across{eEndDate, DatePresetButton(eStartDate, eEndDate, DatePresets::Closed), Stretch}}},
            lStatus,
            Form{{"This export", pbDefinition}, {"All exports", pbTotal}},
            Buttons{bRun, CloseButton()},
        }
            .AttachTo(this);
        SetFirstFocus(eStartDate);
        SetPreferredSize(520, 200);
    }

private:
    void Run() {
        CommitEditor();
        // An empty date stops the run here, so the dereferences of GetDate() below have a value.
        for (DateEdit* edit : {&eStartDate, &eEndDate})
            if (!edit->GetDate()) {
                edit->setFocus();
                throw UserError("Please enter a date range.");
            }
        if (!Question("Start accounts export run?"))
            return;
        pbTotal.Start(std::max(company_.All(AcctExport).Count(), 1));
        // RunExports works inside this button handler, so the label is repainted at once and does
        // not wait for the event loop.
        const std::optional<ExportFailure> failure =
            RunExports(company_, *eStartDate.GetDate(), *eEndDate.GetDate(),
                       {.status = [this](const QString& text) { lStatus.SetText(text), lStatus.repaint(); },
                        .loading = [this](int percent) { pbDefinition.SetPercent(percent); },
                        .exporting = [this](int rows) { pbDefinition.Start(std::max(rows, 1)); },
                        .rowDone = [this] { pbDefinition.Step(); },
                        .definitionDone = [this] { pbTotal.Step(); }});
        // A returned failure and a full run both pass here, so the bars and the status are cleared
        // before either message shows.
        pbTotal.Reset();
        pbDefinition.Reset();
        lStatus.SetText({});
        if (failure)
            return ErrorInfo(QString("The accounts export \"%1\" failed, and the exports after it were not run: %2")
                                 .arg(failure->name, failure->reason));
        Information("Export Completed.");
    }

    Company& company_;
    DateEdit eStartDate{"eStartDate"};
    DateEdit eEndDate{"eEndDate"};
    Label lStatus{"lStatus"};
    ProgressBar pbDefinition{"pbDefinition"};
    ProgressBar pbTotal{"pbTotal"};
    Button bRun{"bRun", "&Run", [this] { Run(); }};
};

// Lists the definitions by their place in the run order. Commands that may change the list finish
// with ShowDefinition, which reads the table anew and, given an id, looks for that definition
// again.
class ExportList : public KovraWindow {
public:
    explicit ExportList(Office& office) : KovraWindow(office, "fAcctExport", "Kovra Zandor Accounts Export") {
        gReports.Add(AcctExport.Name, "Name");
        gReports.Add(AcctExport.Description, "Description");
        RememberLayout(gReports);
        gReports.Activated += [this] { Edit(); };
        tAccts.AfterScroll += [this] { UpdateCommands(); };
        tAccts.AfterOpen += [this] { UpdateCommands(); };
        Stack{
            Across{mNewExport, mEditReport, mDelete, " ", mUp, mDown, " ", mImport, mExport, " ", mRunExport, Stretch,
                   CloseButton()},
            gReports,
        }
            .AttachTo(this);
        SetPreferredSize(760, 420);
        SetFirstFocus(gReports);
        UpdateCommands();
    }

private:
    bool HasCurrent() { return tAccts.Active() && !tAccts.IsEmpty(); }
    int CurrentId() { return tAccts.Get(AcctExport.AcctID); }

    void UpdateCommands() {
        const bool current = HasCurrent();
        // RecNo counts from 1. Of five rows the first can move just down and the fifth just up; in
        // an empty list both buttons are off.
        mUp.setEnabled(current && tAccts.RecNo() > 1);
        mDown.setEnabled(current && tAccts.RecNo() < tAccts.RecordCount());
    }

    void ShowDefinition(int id) {
        Reload(tAccts);
        // An id of 0, which Delete and Import pass, names no definition, so the position is
        // whatever the reload leaves.
        if (id > 0)
            tAccts.Locate({"AcctID"}, {id});
        gReports.Refresh();
        UpdateCommands();
    }

    void New() {
        AccountExportStore store(office_);
        const int id = RunQueryBuilder(company_, store, {.caption = "Query Builder - New Accounts Export Query"});
        ShowDefinition(id);
    }

    void Edit() {
        if (!HasCurrent())
            return Information("Choose an Accounts Export to modify first.");
        AccountExportStore store(office_);
        // Kept before the builder opens, since the list is positioned by it afterwards. The
        // builder's result is ignored here, so the list goes back to the edited definition even if
        // a copy was saved.
        const int id = CurrentId();
        RunQueryBuilder(company_, store,
                        {.id = id, .viewPage = "npQuery", .caption = "Query Builder - " + tAccts.Get(AcctExport.Name)});
        ShowDefinition(id);
    }

    void Delete() {
        if (!HasCurrent())
            return Information("Choose an Accounts Export to delete first.");
        if (!Question("Delete accounts export \"" + tAccts.Get(AcctExport.Name) + "\" ?"))
            return;
        // The row may be gone by the time the question is answered; then nothing is deleted and
        // the list is just reloaded.
        if (Records row = company_.Find(AcctExport, {CurrentId()}))
            row.Delete();
        ShowDefinition(0);
    }

    // Swaps the run order of the current definition and its neighbour, in one transaction so that no workstation
    // sees two with the same place.
    void Move(int direction) {
        if (!HasCurrent())
            return;
        const int id = CurrentId();
        // The neighbour is the adjacent row, not the next order number, so gaps between the
        // numbers do not matter. Moving row 3 with order 7 up past row 2 with order 4 gives the
        // moved one 4 and the other 7.
        const int place = tAccts.RecNo() + direction;
        if (place < 1 || place > tAccts.RecordCount())
            return;
        // The cursor goes to the neighbour just to read its id; ShowDefinition at the end looks
        // for the moved definition again.
        tAccts.SetRecNo(place);
        const int neighbour = CurrentId();
        try {
            Transaction transaction(company_);
            Records moved = company_.Find(AcctExport, {id});
            Records other = company_.Find(AcctExport, {neighbour});
            const int movedOrder = moved.Get(AcctExport.OrderNo);
            const int otherOrder = other.Get(AcctExport.OrderNo);
            if (moved && other && movedOrder != otherOrder) {
                moved.Update({{AcctExport.OrderNo, otherOrder}});
                other.Update({{AcctExport.OrderNo, movedOrder}});
            }
            transaction.Commit();
        } catch (const std::exception&) {
            // Another workstation held a row: the order stays as it was.
        }
        ShowDefinition(id);
    }

    void Export() {
        if (!HasCurrent())
            return Information("Please choose a report to export.");
        const std::optional<ExchangeFile> file = ChooseExchangeFileToWrite("Export Accounts To...");
        if (!file)
            return;
        dovudu::TDOVUDUTable exchange(file->folder, file->table);
        exchange.Open();
        exchange.Append();
        // The name and the SQL travel; the description, dates, strings and run order stay behind.
        exchange[FReports.Name].Set(tAccts.Get(AcctExport.Name));
        exchange[FReports.SQL].Set(tAccts.Get(AcctExport.SQL));
        exchange.Post();
        exchange.Close();
    }

    void Import() {
        const std::optional<ExchangeFile> file = ChooseExchangeFileToRead("Import Report");
        if (!file)
            return;
        dovudu::TDOVUDUTable exchange(file->folder, file->table);
        exchange.SetReadOnly(true);
        exchange.Open();
        // Read into memory so that the exchange table is closed before the transaction begins.
        std::vector<std::pair<QString, QString>> rows;
        exchange.ForEach([&] { rows.emplace_back(exchange[FReports.Name].Get(), exchange[FReports.SQL].Get()); });
        exchange.Close();
        // Commit follows the last insert, so an error on the way keeps none of the rows.
        // NextExportOrder is asked again for each row: with 5 as the largest order, three imported
        // rows take 6, 7 and 8.
        Transaction transaction(company_);
        for (const auto& [name, sql] : rows)
            company_.Insert(AcctExport, {{AcctExport.Name, name.left(60)},
                                         {AcctExport.SQL, sql},
                                         {AcctExport.OrderNo, NextExportOrder(company_)}});
        transaction.Commit();
        ShowDefinition(0);
    }

    // Has to be declared before gReports, which is built from it: members are initialised in the
    // order of their declaration.
    CompanyTable& tAccts = Table(AcctExport.iOrderNo);
    Grid gReports{"gReports", tAccts};
    Button mNewExport{"mNewExport", "&New Data Export Script", [this] { New(); }};
    Button mEditReport{"mEditReport", "&Edit Data Export Script", [this] { Edit(); }};
    Button mDelete{"mDelete", "&Delete Script", [this] { Delete(); }};
    Button mUp{"mUp", "Move &Up", [this] { Move(-1); }};
    Button mDown{"mDown", "Move Do&wn", [this] { Move(1); }};
    Button mImport{"mImport", "&Import \"Export Command\"", [this] { Import(); }};
    Button mExport{"mExport", "E&xport \"Export Command\"", [this] { Export(); }};
    Button mRunExport{"mRunExport", "&Run Export Scripts", [this] { office_.Run("fAcctExpRun"); }};
};

}  // namespace

// mRunExport opens the run dialog by the name "fAcctExpRun", so the two spellings have to agree.
// The naming dialog is registered here too, because saving a definition asks for it.
void RegisterTextExport(WindowRegistry& registry) {
    registry.AddChild<ExportList>("fAcctExport");
    registry.AddDialog<ExportRun>("fAcctExpRun");
    RegisterExportNameDialog(registry);
}

}  // namespace kovra
