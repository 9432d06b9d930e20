/*
 * Shows the quantities held at each location in a grid grouped by warehouse and bay, and prints
 * the same rows as a report. Screen and paper share one SELECT text and one ORDER BY. Refresh
 * takes the conditions from the filter panel, keeps them and reads the grid's rows with them.
 * Printing finds the grid by its object name and reuses the kept conditions, so a filter changed
 * since the last Refresh affects neither.
 */
#include "kovra/reports/stock/stock_location_grid.h"

#include <ranges>

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/units.h"

namespace kovra {
namespace {

using namespace report;

// The inner join leaves out places whose item does not exist, while the outer joins keep a place
// whose codes have no description. The text stops before any WHERE so that conditions can follow
// it, and its aliases are the field names used by the grid, the sort order and the design.
constexpr char kPlaces[] =
    "SELECT ShadesLoc.StockId, ShadesLoc.Shade, ShadesLoc.WarehouseId, ShadesLoc.BayId, ShadesLoc.LocationId, "
    "ShadesLoc.InStock, Stock.Description AS StockDescription, Stock.ManCodeId, Stock.TypeCodeId, "
    "Stock.StockCodeId, Stock.Unit, WHCodes.Description AS Warehouse, WBCodes.Description AS Bay, "
    "WLCodes.Description AS Location, MCodes.Description AS Manufacturer, TpCodes.Description AS ItemType, "
    "SgCodes.Description AS StockGroup FROM ShadesLoc INNER JOIN Stock ON Stock.StockId = ShadesLoc.StockId "
    "LEFT OUTER JOIN Codes AS WHCodes ON WHCodes.CodeId = ShadesLoc.WarehouseId "
    "LEFT OUTER JOIN Codes AS WBCodes ON WBCodes.CodeId = ShadesLoc.BayId "
    "LEFT OUTER JOIN Codes AS WLCodes ON WLCodes.CodeId = ShadesLoc.LocationId "
    "LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = Stock.ManCodeId "
    "LEFT OUTER JOIN Codes AS TpCodes ON TpCodes.CodeId = Stock.TypeCodeId "
    "LEFT OUTER JOIN Codes AS SgCodes ON SgCodes.CodeId = Stock.StockCodeId";
// Follows the nesting of the groups on screen and on paper. In another order a warehouse or bay
// could appear as several separate groups.
constexpr char kOrder[] = "ORDER BY Warehouse ASC, Bay ASC, Location ASC";

void AddSize(Company& company, Dataset& places) {
    places.AddCalculated(Derived::Size,
                         [&company, &places] { return ProductSizeFromStock(company, places.Get(ShadesLoc.StockId)); });
}

// The rows as the last Refresh read them, with the conditions that it read them by; none before the first.
class PlacesGrid : public QWidget {
public:
    // The condition 1 = 0 matches nothing, so the query opens with all its columns but no rows,
    // and the grid can be set up before anything is read.
    explicit PlacesGrid(FilterPanel& panel) : panel_(panel), rows_(panel.GetOffice().Books(), Select({"1 = 0"})) {
        // PrintedPlaces looks the grid up by this name, so the two must change together.
        setObjectName("pPlaces");
        AddSize(panel.GetOffice().Books(), rows_);
        rows_.Open();
        gLocTV.SetDataset(&rows_);
        GridColumn& warehouse = gLocTV.Add("Warehouse", "Warehouse");
        GridColumn& bay = gLocTV.Add("Bay", "Bay");
        gLocTV.Add("Location", "Location");
        gLocTV.Add("StockId", "Product");
        gLocTV.Add("StockDescription", "Item Description");
        gLocTV.Add("Unit", "Unit");
        gLocTV.Add("Size", "Size");
        gLocTV.Add("Shade", "Shade");
        gLocTV.Add("InStock", "Qty").SetFormat(kTwoDecimals);
        // Warehouse and bay are columns only so that the grid can group by them, which is why both
        // are hidden below.
        warehouse.Hide();
        bay.Hide();
        gLocTV.GroupBy({&warehouse, &bay});
        gLocTV.Activated += [this] { ShowShadeLocations(); };
        bRefresh.SetHint("Refresh the data  (F5)");
        bExpand.SetIcon("list-add").SetHint("Open all groups in the grid");
        bCollapse.SetIcon("list-remove").SetHint("Close all groups in the grid");
        gLocTV.SetRowsShown(16);
        Stack{Buttons{bRefresh, bExpand, bCollapse, Stretch}, gLocTV}.AttachTo(this);
        panel.GetWindow().OnKey(Qt::Key_F5, [this] { Refresh(); });
    }

    const Conditions& Chosen() const { return chosen_; }

private:
    // An empty filter text must leave out the word WHERE too. One condition on a bay gives the
    // SELECT, then WHERE and that condition, then the ORDER BY.
    static QString Select(const Conditions& conditions) {
        const QString where = FilterText(conditions);
        return kPlaces + (where.isEmpty() ? QString() : " WHERE " + where) + ' ' + kOrder;
    }

    // The conditions are stored before the query is built from them, so that Chosen describes the
    // rows on screen. The query is closed while its SQL is replaced.
    void Refresh() {
        const WaitCursor busy;
        chosen_ = panel_.Where();
        rows_.Close();
        rows_.SetSQL(Select(chosen_));
        rows_.Open();
        gLocTV.Refresh();
    }

    void ShowShadeLocations() {
        Office& office = panel_.GetOffice();
        // Activating a row does nothing when the grid is empty or the office lacks the shade
        // locations window.
        if (!rows_.IsEmpty() && office.Has(Windows::ShadeLocations.name))
            office.Ask(Windows::ShadeLocations, rows_.Get(ShadesLoc.StockId));
    }

    FilterPanel& panel_;
    Conditions chosen_;
    // Declared ahead of the grid, which is given a pointer to it, so that it is destroyed after
    // the grid.
    CompanyQuery rows_;
    Grid gLocTV{"gLocTV"};
    Button bRefresh{"bRefresh", "Refresh", [this] { Refresh(); }};
    Button bExpand{"bExpand", "", [this] { gLocTV.FoldGroups(false); }};
    Button bCollapse{"bCollapse", "", [this] { gLocTV.FoldGroups(true); }};
};

void PrintedPlaces(ReportData& data) {
    // Before the first Refresh, everything.
    const auto* grid = data.filters.GetWindow().findChild<PlacesGrid*>("pPlaces");
    // Without a grid, or with one not yet refreshed, the conditions are empty and every place is
    // printed, though the screen shows none. The name "Stock Loc" has to match the design's
    // dataset.
    Dataset& places = data.Query("Stock Loc", kPlaces, grid ? grid->Chosen() : Conditions(), kOrder);
    AddSize(data.company, places);
}

Design PlacesDesign() {
    Design design = ListDesign({
        .title = "Location Quantities Report",
        .dataset = "Stock Loc",
        .groups = {{.by = "Warehouse", .heading = "Warehouse : [Warehouse]", .newPage = true, .totalLabel = {}},
                   {.by = "Bay", .heading = "Bay : [Bay]", .totalLabel = "Total :"}},
        .columns = {TextColumn("Location", "Location", 22), TextColumn("Product", "StockId", 15),
                    TextColumn("Description", "StockDescription"), TextColumn("Size", "Size", 24),
                    TextColumn("Unit", "Unit", 9).Centred(), TextColumn("Shade", "Shade", 16),
                    QuantityColumn("Qty", "InStock").Summed()},
    });
    // A total for each bay only.
    std::vector<Band>& bands = design.pages.front().bands;
    // Removes the grand total. The search below then runs from the end, where the footer of the
    // outermost group lies, and empties the warehouse footer, leaving the bay totals alone.
    std::erase_if(bands, [](const Band& band) { return band.kind == BandKind::Summary; });
    const auto warehouseFooter = std::ranges::find(bands | std::views::reverse, BandKind::GroupFooter, &Band::kind);
    *warehouseFooter = {.kind = BandKind::GroupFooter, .height = 0};
    return design;
}

}  // namespace

// Takes the filters by value because it adds the grid as one more entry behind them. Function keys
// are off for this report, and the grid binds F5 itself.
ReportDefinition StockLocationReport(std::vector<Filter> places) {
    places.push_back([](FilterPanel& panel) { return FormLines{{new PlacesGrid(panel)}}; });
    return {
        .window = "frStockLocation",
        .caption = "Stock Location Report",
        .filters = places,
        .functionKeys = false,
        .rows = PrintedPlaces,
        .design = PlacesDesign,
    };
}

}  // namespace kovra
