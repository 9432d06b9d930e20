#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/posting/stock_counts.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/counts/count_prints.h"
#include "kovra/stock/counts/counts.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<QString> StockDesc{"StockDesc"};
constexpr Column<QString> LocationName{"Location"};

QString CountingUnit(int choice, const Records& item) {
    if (choice == 1)
        return QtyUnit::Pieces;
    if (choice == 2 && Round2(item.Get(Stock.PConv)) != 0 && item.Get(Stock.QtyInBox) != 0)
        return QtyUnit::Boxes;
    return item.Get(Stock.Unit);
}

// The stock take of one warehouse bay, location by location. The counts are kept in the table as they are typed, so a
// count can go on over days and at several workstations; finalising writes them all to stock at once.
class BayCountWindow : public KovraWindow {
public:
    explicit BayCountWindow(Office& office)
        : KovraWindow(office, Windows::BayCount.name, "Stock Take By Warehouse Bay") {
        AddLookupField(company_, tRows, StockDesc, StockTakeBay.StockId, Stock.Description);
        AddLookupField(company_, tRows, LocationName, StockTakeBay.LocationId, Codes.Description);
        tRows.SetRange({-1, -1});
        tRows.AfterEdit += [this] { company_.ChangeSettings(System, {{System.StockTakeStarted, true}}); };
        eDate.SetValue(Today());
        rgCounted.SetIndex(0);
        rgUnit.SetIndex(0);
        Remember(rgCounted, rgUnit, cbDefQty);
        SetUpGrid();
        SetUpSheet(bPrint, pmPrint, BaySheet::Count);
        SetUpSheet(bVariance, pmVariance, BaySheet::Variance);
        OnKey(Qt::Key_F5, [this] { Load(); });
        Stack{
            Across{Form{{"W&arehouse Bay", Across{eBay, bLoad}},
                        {"Default Date", eDate},
                        {"Manufacturer Code", eManCode},
                        {"Stock Code", eStockCode}},
                   Stretch, Group{"Options", Form{{"", rgCounted}, {"", rgUnit}, {"", cbDefQty}}}},
            gLoc,
            Buttons{bFinalise, bCancel, Stretch, bPrint, bVariance, CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(1100, 600);
        SetFirstFocus(eBay);
    }

private:
    void SetUpGrid() {
        gLoc.SetTools({.sorting = false});
        gLoc.SetEditable(Grid::Editing{.appending = false});
        const auto fixed = [](GridColumn& column) -> GridColumn& { return column.SetReadOnly().SetFocusable(false); };
        fixed(gLoc.Add(StockTakeBay.StockId, "Product")).SetWidth(8);
        fixed(gLoc.Add(StockTakeBay.Shade, "Shade")).SetWidth(8);
        fixed(gLoc.Add(StockDesc, "Stock Description")).SetGrows();
        fixed(gLoc.Add(LocationName, "Location")).SetWidth(10);
        fixed(gLoc.Add(StockTakeBay.InStock, "Qty")).SetFormat(kTwoDecimals).SetWidth(9);
        gLoc.Add(StockTakeBay.DateCounted, "Date Counted").SetWidth(10);
        gLoc.Add(StockTakeBay.Unit, "Unit").SetWidth(4).SetChoicesFrom([this] {
            Choices units;
            for (const QChar unit : ValidUnits(company_, tRows.Get(StockTakeBay.StockId)))
                units.emplace_back(QString(unit));
            return units;
        });
        gLoc.Add(StockTakeBay.NewCount, "Count").SetFormat(kTwoDecimals).SetWidth(9);
        RememberLayout(gLoc);
    }

    void SetUpSheet(Button& button, Menu& menu, BaySheet sheet) {
        const auto run = [this, sheet](SheetAction action) {
            if (Bay() == 0)
                return Information("Please choose a bay before printing.");
            tRows.CheckBrowseMode();
            PrintBaySheet(company_, sheet, action, Bay(), FilterText());
        };
        button.Clicked += [run] { run(SheetAction::Print); };
        menu.Add(button.objectName() + "Preview", "Preview", [run] { run(SheetAction::Preview); });
        menu.Add(button.objectName() + "Design", "Design", [run] { run(SheetAction::Design); });
        button.SetSplitMenu(menu);
    }

    int Bay() const { return eBay.GetValue().AsInteger(); }

    // What the sheets say of the filters, as text of their own.
    QString FilterText() const {
        QStringList parts;
        if (!eManCode.Text().isEmpty())
            parts << "Manufacturer - " + eManCode.Text();
        if (!eStockCode.Text().isEmpty())
            parts << "Stock Code - " + eStockCode.Text();
        return "Filter : " + (parts.isEmpty() ? QString("None") : parts.join(",   "));
    }

    void ShowBay() {
        tRows.SetRange({Bay(), Bay()});
        gLoc.Refresh();
    }

    void Load() {
        if (Bay() == 0) {
            eBay.Focus();
            return;
        }
        const bool started = company_.Exists(StockTakeBay.iTheBays, {Bay(), Bay()});
        if (!started && company_.Setting(System.StockTakeStarted) && company_.All(StockTakeBay)) {
            ErrorInfo(
                "One or more stocktakes have already been started. You need to finalise all stocktakes before "
                "starting more.");
            return;
        }
        if (started && Question("A stock take for this bay has been started. Use the data already loaded ?")) {
            const Records first = company_.Find(StockTakeBay.iTheBays, {Bay(), Bay()});
            eManCode.SetValue(first.Get(StockTakeBay.fltManCodeId));
            eStockCode.SetValue(first.Get(StockTakeBay.fltStockCodeId));
        } else {
            const WaitCursor wait;
            const int choice = rgUnit.Index();
            BuildBayCount(company_, Bay(),
                          {.date = eDate.GetDate().value_or(Today()),
                           .manCodeId = eManCode.GetValue().AsInteger(),
                           .stockCodeId = eStockCode.GetValue().AsInteger(),
                           .countAsHeld = cbDefQty.Checked(),
                           .unit = [choice](const Records& item) { return CountingUnit(choice, item); }});
        }
        ShowBay();
        gLoc.setFocus();
    }

    void Finalise() {
        if (Bay() == 0)
            return Information("Please choose a bay before finalising.");
        tRows.CheckBrowseMode();
        if (!Question("Finalise the stocktake of this bay ?"))
            return;
        const CountMode mode = rgCounted.Index() == 1 ? CountMode::Available : CountMode::Holdings;
        try {
            FinaliseBayCount(company_, Bay(), mode, Now().TimePart());
        } catch (const std::exception&) {
            Information("An error occured while finalising this bay's stocktake. Changes have been reversed.");
            throw;
        }
        ShowBay();
    }

    void Cancel() {
        if (Bay() == 0 || !Question("Cancel the stocktake of this bay ?"))
            return;
        tRows.Cancel();
        Transaction transaction(company_);
        company_.Range(StockTakeBay, {Bay()}).DeleteAll();
        if (!company_.All(StockTakeBay))
            company_.ChangeSettings(System, {{System.StockTakeStarted, false}});
        transaction.Commit();
        ShowBay();
    }

    CompanyTable& tRows = Table(StockTakeBay.iTheBays);
    ListLookup eBay{"eBay", office_, Lists::Bays};
    DateEdit eDate{"eDate"};
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    ListLookup eStockCode{"eStockCode", office_, Lists::StockGroups};
    Button bLoad{"bLoad", "Load Bay  (F5)", [this] { Load(); }};
    RadioGroup rgCounted{"rgCounted", "Stock Was Counted As", {"Total Stock Holdings", "Total Available Stock"}};
    RadioGroup rgUnit{"rgUnit",
                      "Default Counted Unit As",
                      {"Stock Item Default", "All Counted As Pieces", "All Counted As Boxes (where available)"}};
    CheckBox cbDefQty{"cbDefQty", "Default New Count = Quantity For StockTake Bay Products"};
    Grid gLoc{"gLoc", &tRows};
    Button bFinalise{"bFinalise", "&Finalise", [this] { Finalise(); }};
    Button bCancel{"bCancel", "&Cancel", [this] { Cancel(); }};
    Button bPrint{"bPrint", "&Print"};
    Button bVariance{"bVariance", "&Vari."};
    Menu pmPrint;
    Menu pmVariance;
};

}  // namespace

void RegisterCountWindows(WindowRegistry& registry) {
    registry.Add<BayCountWindow>(Windows::BayCount);
    RegisterProductCount(registry);
    RegisterShadeCount(registry);
    RegisterCountVariances(registry);
    RegisterOrderAdjustment(registry);
}

}  // namespace kovra
