// The stock take of a warehouse bay: build the count, type it location by location on two pages (the bay's rows, and
// every row of the shade in hand), print the count and variance sheets, and finalise or cancel it. The counts live in a
// table so a take may go on over days and workstations; writing them to stock is kovra/posting/stock/stock_counts.h.
// Also registers the other count windows.

#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/posting/stock/stock_counts.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/counts/count_options.h"
#include "kovra/stock/counts/count_prints.h"
#include "kovra/stock/counts/counts.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// These five are not stored in StockTakeBay. SetUpRows adds them to each of the two tables as
// looked up or calculated fields, so a grid can show them only after that call.
constexpr Column<QString> StockDesc{"StockDesc"};
constexpr Column<QString> WarehouseName{"Warehouse"};
constexpr Column<QString> BayName{"Bay"};
constexpr Column<QString> LocationName{"Location"};
constexpr Column<double> NewCountDefault{"NewCountDefault"};

const QColor kVariance(192, 220, 192);
const QColor kCountedBay(240, 202, 166);

// Asks whether to finalise, and at what time of day the counts are written to the ledger.
class FinaliseTimeDialog : public Window {
public:
    FinaliseTimeDialog() : Window("fStockTakeLocTime", "Confirm") {
        eTime.SetPicture("h:nn am/pm").SetValue(Now().TimePart());
        Stack{"Finalise the stocktake of this bay ?", Form{{"Finalise Time", eTime}}, Buttons{bYes, bNo}}.AttachTo(
            this);
        SetDefaultButton(bYes);
        SetEscapeButton(bNo);
        SetFirstFocus(eTime);
    }

    // None when the user says No.
    std::optional<Time> Ask() {
        if (!ShowModal())
            return std::nullopt;
        // A time left blank still counts as Yes and gives a default Time; only No gives no value,
        // which is how Finalise tells the two apart.
        return eTime.GetTime().value_or(Time());
    }

private:
    TimeEdit eTime{"eTime"};
    Button bYes{"bYes", "&Yes", [this] { Accept(); }};
    Button bNo{"bNo", "&No", [this] { Reject(); }};
};

// The stock take of one warehouse bay, location by location. The counts are kept in the table as they are typed, so a
// count can go on over days and at several workstations; finalising writes them all to stock at once.
//
// A stock take has the rows of the bay's locations and of the other locations that hold the same shades. The first page
// shows the bay's rows; the second every row of the shade in hand, wherever it lies.
class BayCountWindow : public KovraWindow {
public:
    explicit BayCountWindow(Office& office)
        : KovraWindow(office, Windows::BayCount.name, "Stock Take By Warehouse Bay") {
        KeepStateIn(UserSettings(), "fStockTakeWhLoc");
        for (CompanyTable* rows : {&tRows, &tProduct})
            SetUpRows(*rows);
        // No bay is loaded yet, so both pages start on a key of -1, which TurnPage also uses when
        // there is no product to show.
        tRows.SetRange({-1, -1});
        tProduct.SetRange({-1});
        eDate.SetValue(Today());
        units.rgUnit.SetIndex(0);
        Remember(modes.rgCounted, units.rgUnit, cbDefQty, cbUpdateDate);
        eBay.SearchWith(Windows::BaySearch);
        eBay.UserChanged += [this] { Load(); };
        // The lambda copies the pointer rather than referring to the loop variable, which is gone
        // by the time the key is pressed. The lookups are members, so the pointer stays good as
        // long as the window does.
        for (ListLookup* filter : {&eManCode, &eStockCode})
            filter->OnKey(Qt::Key_Delete, [filter] { filter->Clear(); });
        SetUpBayGrid();
        SetUpProductGrid();
        SetUpSheet(bPrint, pmPrint, BaySheet::Count);
        SetUpSheet(bVariance, pmVariance, BaySheet::Variance);
        pcStockTake.Add("Bay StockTake", gLoc);
        pcStockTake.Add(
            "Product StockTake",
            Stack{Form{{"Product", lProduct}, {"Description", lDescription}, {"Manufacturer", lMaker}}, gProduct});
        pcStockTake.Changed += [this] { TurnPage(); };
        OnKey(Qt::Key_F5, [this] { Load(); });
        lPass.hide();
        pb.hide();
        Stack all{
            Across{Form{{"W&arehouse Bay", Across{eBay, bLoad}}, {"Default Date", eDate}}, Stretch,
                   Stack{lPass, pb, Stretch}},
        };
        all.Add(options.Layout(pcStockTake,
                               Stack{modes.Layout(), units.rgUnit, cbDefQty,
                                     Form{{"Manufacturer Code", eManCode}, {"Stock Code", eStockCode}}, cbUpdateDate},
                               modes.rgCounted),
                1);
        all.Add(
            Buttons{bAdd, bFinalise, bCancel, options.bOptions, Stretch, "Report", bPrint, bVariance, CloseButton()});
        all.AttachTo(this);
        SetPreferredSize(1100, 600);
        SetFirstFocus(eBay);
    }

private:
    // What both pages do with the rows they show.
    void SetUpRows(CompanyTable& rows) {
        AddLookupField(company_, rows, StockDesc, StockTakeBay.StockId, Stock.Description);
        AddLookupField(company_, rows, WarehouseName, StockTakeBay.WarehouseId, Codes.Description);
        AddLookupField(company_, rows, BayName, StockTakeBay.BayId, Codes.Description);
        AddLookupField(company_, rows, LocationName, StockTakeBay.LocationId, Codes.Description);
        // NewCount is in whatever unit the row was counted in, while InStock is not. This field
        // passes the count through DefaultQty with the row's Unit, and it is this result, not
        // NewCount, that Differs compares with InStock.
        rows.AddCalculated(NewCountDefault, [this, &rows] {
            return DefaultQty(company_, {rows.Get(StockTakeBay.StockId), rows.Get(StockTakeBay.Shade)},
                              rows.Get(StockTakeBay.Unit), Round2(rows.Get(StockTakeBay.NewCount)));
        });
        // Remembers the row as it was before any typing, for BeforePost to compare with. The count
        // is rounded in the same way on both sides of that comparison.
        rows.AfterScroll += [this, &rows] {
            origDate_ = rows.Get(StockTakeBay.DateCounted);
            origCount_ = Round2(rows.Get(StockTakeBay.NewCount));
        };
        // Runs as soon as a row goes into editing, before anything is posted, so the setting is on
        // from the first keystroke of a count.
        rows.AfterEdit += [this] { company_.ChangeSettings(System, {{System.StockTakeStarted, true}}); };
        // Stamps the default date on a row only when its count changed and its date did not. With
        // 5 before and 8 typed, the row gets the date in eDate, or today if that is blank. If the
        // user also typed a date, that date is kept. A change from 5 to 5.001 rounds to the same
        // 5.00 and stamps nothing.
        rows.BeforePost += [this, &rows] {
            if (cbUpdateDate.Checked() && rows.Get(StockTakeBay.DateCounted) == origDate_ &&
                Round2(rows.Get(StockTakeBay.NewCount)) != origCount_)
                rows.Set(StockTakeBay.DateCounted, eDate.GetDate().value_or(Today()));
        };
        // A location counted here counts in every stock take that has it.
        rows.AroundPost = [this, &rows](const std::function<void()>& write) {
            // The row and the copies of its count in other stock takes are written in one
            // transaction, so an exception from either leaves Commit unreached. The row is looked
            // up again after write() by its full key of take, product, shade, warehouse, bay and
            // location, so that ShareBayCount gets it as it was stored.
            Transaction transaction(company_);
            write();
            ShareBayCount(
                company_,
                company_.Find(StockTakeBay, {rows.Get(StockTakeBay.StockTakeBayId), rows.Get(StockTakeBay.StockId),
                                             rows.Get(StockTakeBay.Shade), rows.Get(StockTakeBay.WarehouseId),
                                             rows.Get(StockTakeBay.BayId), rows.Get(StockTakeBay.LocationId)}));
            transaction.Commit();
        };
    }

    // The Qty cell of a row whose count differs from what the location held.
    static bool Differs(const CompanyTable& rows) {
        // A count of zero is never marked, so rows that nobody has counted yet stay plain. With 10
        // in stock, a count of 12 is marked, while counts of 10 and 0 are not.
        const double counted = Round2(rows.Get(NewCountDefault));
        return Round2(rows.Get(StockTakeBay.InStock)) != counted && counted != 0;
    }

    static GridColumn& Fixed(GridColumn& column) { return column.SetReadOnly().SetFocusable(false); }

    // The columns in which counts are typed.
    void AddCountColumns(Grid& grid, CompanyTable& rows) {
        grid.Add(StockTakeBay.DateCounted, "Date Counted").SetWidth(10);
        // The choices are worked out for the product of the current row, so they can differ from
        // row to row.
        grid.Add(StockTakeBay.Unit, "Unit").SetWidth(4).SetChoicesFrom([this, &rows] {
            Choices choices;
            for (const QChar unit : ValidUnits(company_, rows.Get(StockTakeBay.StockId)))
                choices.emplace_back(QString(unit));
            return choices;
        });
        grid.Add(StockTakeBay.NewCount, "Count").SetFormat(kTwoDecimals).SetWidth(9);
        grid.SetTools({.sorting = false});
        // Rows cannot be appended by typing, because product, shade and location are read-only or
        // absent in the grids. New rows come through Add, which asks for all three.
        grid.SetEditable(Grid::Editing{.appending = false});
        RememberLayout(grid);
    }

    void SetUpBayGrid() {
        Fixed(gLoc.Add(StockTakeBay.StockId, "Product")).SetWidth(8);
        Fixed(gLoc.Add(StockTakeBay.Shade, "Shade")).SetWidth(8);
        Fixed(gLoc.Add(StockDesc, "Stock Description")).SetGrows();
        Fixed(gLoc.Add(LocationName, "Location")).SetWidth(10);
        Fixed(gLoc.Add(StockTakeBay.InStock, "Qty")).SetFormat(kTwoDecimals).SetWidth(9).SetStyle([this] {
            return Differs(tRows) ? CellStyle{kVariance} : CellStyle{};
        });
        AddCountColumns(gLoc, tRows);
    }

    void SetUpProductGrid() {
        // Marks the rows that lie in the bay being counted, since this page also lists the shade's
        // rows in other bays. It is copied into the style functions below, as the local itself
        // ends with this method.
        const auto inBay = [this] { return tProduct.Get(StockTakeBay.BayId) == Bay(); };
        Fixed(gProduct.Add(WarehouseName, "Warehouse")).SetWidth(18).SetStyle([inBay] {
            return inBay() ? CellStyle{kCountedBay} : CellStyle{};
        });
        Fixed(gProduct.Add(BayName, "Bay")).SetWidth(12);
        Fixed(gProduct.Add(LocationName, "Location")).SetGrows();
        Fixed(gProduct.Add(StockTakeBay.InStock, "Qty")).SetFormat(kTwoDecimals).SetWidth(9).SetStyle([this, inBay] {
            // The variance colour comes first, so a row of the counted bay whose count differs
            // shows as a variance in this column and as the counted bay only under Warehouse.
            if (Differs(tProduct))
                return CellStyle{kVariance};
            return inBay() ? CellStyle{kCountedBay} : CellStyle{};
        });
        AddCountColumns(gProduct, tProduct);
    }

    void SetUpSheet(Button& button, Menu& menu, BaySheet sheet) {
        // Shared by the button, which prints, and its menu, which previews or opens the design.
        // The rows are saved first because PrintBaySheet opens a table of its own and would not
        // see a count that is still being typed.
        const auto run = [this, sheet](SheetAction action) {
            if (Bay() == 0)
                return Information("Please choose a bay before printing.");
            SaveRows();
            PrintBaySheet(company_, sheet, action, Bay(), FilterText());
        };
        button.Clicked += [run] { run(SheetAction::Print); };
        menu.Add(button.objectName() + "Preview", "Preview", [run] { run(SheetAction::Preview); });
        menu.Add(button.objectName() + "Design", "Design", [run] { run(SheetAction::Design); });
        button.SetSplitMenu(menu);
    }

    // Gives 0 while no bay is chosen; the callers test for that before they print, add, finalise
    // or cancel.
    int Bay() const { return eBay.AsInteger(); }

    // What the sheets say of the filters, as text of their own.
    QString FilterText() const {
        // With both filters set this gives, for example, "Filter : Manufacturer - ABC,   Stock
        // Code - XYZ", and with neither "Filter : None". It only tells the reader what was chosen:
        // PrintBaySheet prints it and does not narrow the rows by it.
        QStringList parts;
        if (!eManCode.Text().isEmpty())
            parts << "Manufacturer - " + eManCode.Text();
        if (!eStockCode.Text().isEmpty())
            parts << "Stock Code - " + eStockCode.Text();
        return "Filter : " + (parts.isEmpty() ? QString("None") : parts.join(",   "));
    }

    void SaveRows() {
        tRows.CheckBrowseMode();
        tProduct.CheckBrowseMode();
    }

    // Shows how far long work has come, pass by pass; `verb` goes before "Pass 1 of 2".
    BayCountProgress Progress(const QString& verb) {
        // A call with done at 0 opens a pass: it sets the label and starts the bar again at the
        // new total. Each other call moves the bar one step. The verb "Finalising: " gives
        // "Finalising: Pass 1 of 2", and an empty one just "Pass 1 of 2". EndProgress must be
        // called afterwards to hide both.
        return [this, verb](int pass, int done, int total) {
            if (done == 0) {
                lPass.SetText(verb + QString("Pass %1 of 2").arg(pass));
                lPass.show();
                pb.show();
                pb.Start(total);
            } else {
                pb.Step();
            }
        };
    }

    void EndProgress() {
        lPass.hide();
        pb.hide();
    }

    void ShowBay() {
        pcStockTake.setCurrentIndex(0);
        // The first value is the stock take, which goes by the number of its bay, and the second
        // is the bay where the row lies. For bay 7 the range is 7, 7. A row of take 7 that lies in
        // bay 9, there because it holds the same shade, is left out here and appears only on the
        // product page.
        tRows.SetRange({Bay(), Bay()});
        gLoc.Refresh();
    }

    void TurnPage() {
        // Finalise and Cancel work on the whole bay, so they are enabled only on its page. The
        // page being left has its pending edit saved first. Both tables read the same data, so the
        // bay page is also refreshed on return to show counts typed on the product page.
        const bool bayPage = pcStockTake.currentIndex() == 0;
        bFinalise.setEnabled(bayPage);
        bCancel.setEnabled(bayPage);
        if (bayPage) {
            tProduct.CheckBrowseMode();
            tRows.Refresh();
            gLoc.Refresh();
            return;
        }
        tRows.CheckBrowseMode();
        // Without a bay or a current row there is no shade in hand: the labels are cleared and the
        // range goes to product -1, instead of keeping the product shown before.
        const bool any = Bay() != 0 && !tRows.IsEmpty();
        const int stockId = any ? tRows.Get(StockTakeBay.StockId) : -1;
        const QString shade = any ? tRows.Get(StockTakeBay.Shade) : QString();
        lProduct.SetText(any ? QString("%1 : %2").arg(stockId).arg(shade) : QString());
        lDescription.SetText(any ? tRows.Get(StockDesc) : QString());
        lMaker.SetText(any ? GetCodeDescription(company_, tRows.Get(StockTakeBay.ManCodeId)) : QString());
        tProduct.SetRange({Bay(), stockId, shade});
        gProduct.Refresh();
    }

    void Load() {
        // The options cover the grids, so they are put away before the rows are shown.
        options.Hide();
        // Checked on every load, before any rows are built. On refusal the user first gets the
        // reason and then the numbers of the bays whose stock takes are open.
        if (!BayCountMayStart(company_, Bay())) {
            ErrorInfo(
                "One or more stocktakes have already been started. You need to finalise all stocktakes before "
                "starting more.");
            QString open = "Currently open stocktakes are : \r\n";
            for (const int bay : OpenBayCounts(company_))
                open += QString::number(bay) + "\r\n";
            return Information(open);
        }
        if (Bay() != 0)
            return BuildData();
        if (!office_.Has(Windows::BaySearch.name))
            return eBay.Focus();
        // With a bay found, Load runs again from the top, so the chosen bay goes through the same
        // check as one typed in. If the user closes the search without choosing, nothing happens.
        if (const std::optional<int> found = office_.Ask(Windows::BaySearch)) {
            eBay.SetValue(*found);
            Load();
        }
    }

    void BuildData() {
        // Moves tRows to this bay before anything is asked, because the IsEmpty test below depends
        // on it to tell whether a stock take already has rows here.
        ShowBay();
        if (GetCodeDescription(company_, Bay()) == "ZZZ" && eManCode.IsEmpty() &&
            !Question("It is not recommended choosing the 'ZZZ' bay without a manufacturer filter. It could take a "
                      "long time displaying the information.\r\nDo you want to continue ?")) {
            // Clearing the lookup before ShowBay leaves the window with no bay, so the buttons
            // cannot act on the one the user turned down.
            eBay.Clear();
            return ShowBay();
        }
        if (!tRows.IsEmpty() && Question("A stock take for this bay has been started. Use the data already loaded ?")) {
            // The filters are stored with the rows. Putting them back on screen makes the options,
            // and the filter text on the sheets, match the take that is being continued and not
            // whatever was set before.
            const Records first = company_.Find(StockTakeBay.iTheBays, {Bay(), Bay()});
            eManCode.SetValue(first.Get(StockTakeBay.fltManCodeId));
            eStockCode.SetValue(first.Get(StockTakeBay.fltStockCodeId));
            cbUpdateDate.SetChecked(first.Get(StockTakeBay.fltUpdateDate));
        } else {
            // Reached when the bay has no rows yet, and also when the user declines the data
            // already loaded. The options are read at this moment; changing a filter later has no
            // effect on the rows until the bay is built again.
            const WaitCursor wait;
            BuildBayCount(company_, Bay(),
                          {.date = eDate.GetDate().value_or(Today()),
                           .manCodeId = eManCode.AsInteger(),
                           .stockCodeId = eStockCode.AsInteger(),
                           .countAsHeld = cbDefQty.Checked(),
                           .updateDate = cbUpdateDate.Checked(),
                           .unit = [this](const Records& item) { return units.UnitOf(item); },
                           .progress = Progress("")});
            EndProgress();
        }
        ShowBay();
        gLoc.setFocus();
    }

    void Add() {
        if (Bay() == 0)
            return Information("Please choose a bay before adding stock items.");
        Dataset& rows = pcStockTake.currentIndex() == 0 ? static_cast<Dataset&>(tRows) : tProduct;
        // A row still being edited on the page in front is settled before the searches open. No
        // drops the edit but goes on with adding.
        if (rows.Editing()) {
            if (Question("Save changes ?"))
                rows.Post();
            else
                rows.Cancel();
        }
        const std::optional<FoundStock> item = office_.Ask(Windows::StockSearch, {.manCodeId = 0});
        if (!item)
            return;
        // Product, shade and location are asked for in turn, and leaving any of the searches ends
        // here with nothing added.
        const std::optional<QString> shade = office_.Ask(Windows::ShadeSearch, item->stockId);
        if (!shade)
            return;
        const int warehouse = GetWarehouseFromBay(company_, Bay());
        const std::optional<int> location =
            office_.Ask(Windows::WarehouseLocationSearch, {.warehouseId = warehouse, .bayId = Bay()});
        if (!location)
            return;
        // Warehouse and bay are taken from the location chosen, so the three always belong
        // together. Bay() is passed separately, as the stock take that the row joins.
        const WarehouseBay where = GetWarehouseBay(company_, *location);
        AddToBayCount(company_, Bay(), {item->stockId, *shade}, {where.warehouseId, where.bayId, *location},
                      eDate.GetDate().value_or(Today()), units.UnitOf(company_.Find(Stock, {item->stockId})));
        ShowBay();
        // ShowBay resets the range, so the new row has to be looked for afterwards for the user to
        // type its count at once.
        tRows.Locate("StockId;Shade;LocationId", {item->stockId, *shade, *location});
    }

    void Finalise() {
        if (Bay() == 0)
            return Information("Please choose a bay before finalising.");
        // Comes before the question, so a count still being typed in either grid is in the table
        // when FinaliseBayCount runs.
        SaveRows();
        const std::optional<Time> time = FinaliseTimeDialog().Ask();
        if (!time)
            return;
        try {
            FinaliseBayCount(company_, Bay(), modes.Mode(), *time, Progress("Finalising: "));
        } catch (const std::exception&) {
            // The label and bar would otherwise stay on screen after a failure. The exception goes
            // on to the caller once the user has been told, so ShowBay is not reached.
            EndProgress();
            Information("An error occured while finalising this bay's stocktake. Changes have been reversed.");
            throw;
        }
        EndProgress();
        ShowBay();
    }

    void Cancel() {
        tRows.Cancel();
        // Without a bay the question is not even asked.
        if (Bay() != 0 && Question("Cancel the stocktake of this bay ?"))
            CancelBayCount(company_, Bay());
        ClearStockTakeStarted(company_);
        ShowBay();
    }

    // Two tables over the same data, so that each page keeps its own range and current row. This
    // one uses the iTheBays index to reach a bay's rows within a take; tProduct uses the key order
    // of take, product and shade. Both must be declared before the grids that are built on them.
    CompanyTable& tRows = Table(StockTakeBay.iTheBays);
    CompanyTable& tProduct = Table(StockTakeBay);
    ListLookup eBay{"eBay", office_, Lists::Bays};
    DateEdit eDate{"eDate"};
    Button bLoad{"bLoad", "Load Bay  (F5)", [this] { Load(); }};
    Label lPass{"lPass"};
    ProgressBar pb{"pb"};
    CountModeChoice modes;
    CountingUnitChoice units;
    CheckBox cbDefQty{"cbDefQty", "Default New Count = Quantity For StockTake Bay Products"};
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    ListLookup eStockCode{"eStockCode", office_, Lists::StockGroups};
    CheckBox cbUpdateDate{"cbUpdateDate", "Update Date Counted To Default Date When Modifying Count"};
    OptionsCover options;
    Tabs pcStockTake{"pcStockTake"};
    Grid gLoc{"gLoc", &tRows};
    Label lProduct{"lProduct"};
    Label lDescription{"lDescription"};
    Label lMaker{"lManufacturer"};
    Grid gProduct{"gProduct", &tProduct};
    Button bAdd{"bAdd", "A&dd", [this] { Add(); }};
    Button bFinalise{"bFinalise", "&Finalise", [this] { Finalise(); }};
    Button bCancel{"bCancel", "Ca&ncel", [this] { Cancel(); }};
    Button bPrint{"bPrint", "&Print"};
    Button bVariance{"bVariance", "&Vari."};
    Menu pmPrint;
    Menu pmVariance;
    Date origDate_;
    double origCount_ = 0;
};

}  // namespace

// BayCountWindow is local to this file, so it has to be registered here; the other count windows
// are added by functions of their own.
void RegisterCountWindows(WindowRegistry& registry) {
    registry.Add<BayCountWindow>(Windows::BayCount);
    RegisterProductCount(registry);
    RegisterShadeCount(registry);
    RegisterCountVariances(registry);
    RegisterOrderAdjustment(registry);
}

}  // namespace kovra
