// What the business holds: per item, per item and warehouse, and per shade and warehouse.
// Each is a report definition on the rows of items in stock_rows.h; reports.cpp registers them with the others.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/reports/tick_list.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// The P columns hold whole pieces and the M columns quantities with decimals. CountDesign refers
// to them by name as text, so the names must match there.
constexpr Column<int> kPAvailable{"PAvailable"};
constexpr Column<int> kPOnHold{"POnHold"};
constexpr Column<int> kPStockTotal{"PStockTotal"};
constexpr Column<double> kMAvailable{"MAvailable"};
constexpr Column<double> kMOnHold{"MOnHold"};
constexpr Column<double> kMStockTotal{"MStockTotal"};

// The number of warehouse quantities worked out for an item. The names in QtyColumn and the
// condition in WarehouseCountDesign spell out the same six, so all of them change together.
constexpr int kSlots = 6;
// The tick list is created under this name and its ticked keys are read back by it.
constexpr char kWarehouses[] = "lbWarehouse";

// Slots count from 0 while the names count from 1: slot 0 is Qty1 and slot 5 is Qty6. A slot
// outside 0 to 5 would read past the array.
Column<double> QtyColumn(int slot) {
    static constexpr std::string_view kNames[kSlots] = {"Qty1", "Qty2", "Qty3", "Qty4", "Qty5", "Qty6"};
    return Column<double>(kNames[slot]);
}

// Status ----------------------------------------------------------------------------------------------------------

// The items of the ticked kinds. The general rule names discontinued items when exactly one of the first two is
// ticked, and always says whether hidden and unavailable ones are wanted; a few mixtures have conditions of their own.
// With all four ticked every item counts.
Condition StatusCondition(bool current, bool discontinued, bool hidden, bool unavailable) {
    // Each tick gets a bit of its own, so that a mixture is one number: current and hidden make 8
    // + 2 = 10, which is the case 8 | 2.
    const int ticked = (current ? 8 : 0) | (discontinued ? 4 : 0) | (hidden ? 2 : 0) | (unavailable ? 1 : 0);
    switch (ticked) {
        case 8 | 2: return "((DateDiscontinued IS NULL) OR (Hide = True)) AND (Unavailable = False)";
        case 8 | 1: return "(DateDiscontinued IS NULL) OR (Unavailable = True)";
        case 4 | 2: return "(DateDiscontinued IS NOT NULL) OR (Hide = True)";
        case 4 | 1: return "((DateDiscontinued IS NOT NULL) OR (Unavailable = True)) AND (Hide = False)";
        case 8 | 4 | 2: return "Unavailable = False";
        case 8 | 4 | 1: return "Hide = False";
        case 8 | 2 | 1: return "(DateDiscontinued IS NULL) OR (Unavailable = True) OR (Hide = True)";
        case 4 | 2 | 1: return "(DateDiscontinued IS NOT NULL) OR (Unavailable = True) OR (Hide = True)";
        case 8 | 4 | 2 | 1: return {};
        default: break;
    }
    Conditions conditions;
    // If both or neither of the two are ticked, the date says nothing and is left out. Hidden
    // alone therefore gives Hide = True and Unavailable = False, for current and discontinued
    // items alike. Current alone gives DateDiscontinued IS NULL, Hide = False and Unavailable =
    // False.
    if (current != discontinued)
        conditions << (current ? "DateDiscontinued IS NULL" : "DateDiscontinued IS NOT NULL");
    conditions << (hidden ? "Hide = True" : "Hide = False")
               << (unavailable ? "Unavailable = True" : "Unavailable = False");
    return AllOf(conditions);
}

FormLines CountStatus(FilterPanel& panel) {
    const Filter ticks = Filters::Remembered(
        Filters::Titled("Options", {Tick("cbCurrent", "Show Current").Checked(), Tick("cbDisc", "Show Discontinued"),
                                    Tick("cbHidden", "Show Hidden"), Tick("cbUnavailable", "Show Unavailable")}));
    const FormLines lines = ticks(panel);
    // The ticks are read when the condition is asked for, not here, so it follows later changes by
    // the user.
    panel.AddCondition([&panel] {
        return StatusCondition(panel.Checked("cbCurrent"), panel.Checked("cbDisc"), panel.Checked("cbHidden"),
                               panel.Checked("cbUnavailable"));
    });
    // With nothing ticked, StatusCondition would build the same condition as for current and
    // discontinued together, so that choice is refused instead.
    panel.OnCheck += [&panel] {
        if (!panel.Checked("cbCurrent") && !panel.Checked("cbDisc") && !panel.Checked("cbHidden") &&
            !panel.Checked("cbUnavailable"))
            panel["cbCurrent"].Refuse("Please choose either current, discontinued, hidden or unavailable.");
    };
    return lines;
}

Filter ChooseWarehouses() {
    return Filters::TickList{.name = kWarehouses, .title = "Choose Warehouses To Include", .list = Lists::Warehouses};
}

// Rows --------------------------------------------------------------------------------------------------------------

Dataset& CountedItems(ReportData& data) {
    // The index sets the order of the rows. Both designs on this table start a new group when
    // ManCodeId changes, so the items of a manufacturer must follow one another.
    Dataset& stock = data.Table("Stock", Stock.iManDesc, data.Where());
    AddStockFields(data.company, stock);
    AddManufacturers(data, stock);
    return stock;
}

void CountItems(ReportData& data) {
    Dataset& stock = CountedItems(data);
    AddPrices(data, stock, TaxRule::ByRate);
    // Works on whichever row the table stands at when a field is read, and adds up the shades
    // afresh at each call. That is why the fields below check the unit first and call this only
    // when they have a figure to show.
    const auto totals = [&company = data.company, &stock] {
        return ShadeQuantities(company, stock.Get(Stock.StockId));
    };
    const auto pieces = [&stock] { return stock.Get(Stock.Unit) == QtyUnit::Pieces; };
    // An item counted in pieces fills the first three, any other the last three.
    struct Figure {
        const Column<int>& pieces;
        const Column<double>& metres;
        double (*of)(const ShadeQty&);
    };
    // Static because the calculated fields keep references to these entries and are read long
    // after this function has returned.
    static constexpr Figure kFigures[] = {
        {kPAvailable, kMAvailable, [](const ShadeQty& qty) { return qty.inStock; }},
        {kPOnHold, kMOnHold, [](const ShadeQty& qty) { return qty.onHold; }},
        {kPStockTotal, kMStockTotal, [](const ShadeQty& qty) { return qty.inStock + qty.onHold; }},
    };
    for (const Figure& figure : kFigures) {
        // For an item in pieces with 12 in stock and 3 on hold, the piece columns give 12, 3 and
        // 15 while the metre columns stay empty. Empty rather than zero keeps the two units apart
        // on the page.
        stock.AddCalculated(figure.pieces, [=, &figure]() -> Value {
            return pieces() ? Value(fltToInt(figure.of(totals()))) : Value();
        });
        stock.AddCalculated(
            figure.metres, [=, &figure]() -> Value { return pieces() ? Value() : Value(Round2(figure.of(totals()))); });
    }
}

// The first six ticked warehouses, in the list's order.
std::vector<int> ChosenSlots(const FilterPanel& filters) {
    std::vector<int> chosen = Filters::TickedKeys(filters, kWarehouses);
    // With eight warehouses ticked, the last two are dropped here.
    if (chosen.size() > kSlots)
        chosen.resize(kSlots);
    return chosen;
}

void CountInWarehouses(ReportData& data) {
    Dataset& stock = CountedItems(data);
    const auto totals = [&company = data.company, &stock] {
        return ShadeQuantities(company, stock.Get(Stock.StockId));
    };
    // These three cover the item as a whole, whichever warehouses are ticked; only the quantities
    // by slot depend on the choice.
    stock.AddCalculated(Derived::Available, [totals] { return Round2(totals().inStock); });
    stock.AddCalculated(Shades.OnHold, [totals] { return Round2(totals().onHold); });
    stock.AddCalculated(Derived::StockTotal, [totals] { return Round2(totals().inStock + totals().onHold); });

    const std::vector<int> slots = ChosenSlots(data.filters);
    for (int slot = 0; slot < kSlots; ++slot) {
        // Slots beyond the ticked warehouses get -1. With three ticked, Wh4 to Wh6 are empty and
        // Qty4 to Qty6 come out as 0, so the design can name them without checking.
        const int warehouse = slot < std::ssize(slots) ? slots[slot] : -1;
        data.SetVariable(QString("Wh%1").arg(slot + 1),
                         warehouse < 0 ? QString() : GetCodeDescription(data.company, warehouse));
        // The warehouse is captured by value because every slot needs its own; the company and the
        // table are shared by reference and must outlive the field.
        stock.AddCalculated(QtyColumn(slot), [&company = data.company, &stock, warehouse] {
            double quantity = 0;
            // Goes through all places of the item, so several shades in one warehouse add up to a
            // single quantity, rounded once at the end.
            for (const Records& place : company.Range(ShadesLoc, {stock.Get(Stock.StockId)})) {
                if (warehouse >= 0 && place.Get(ShadesLoc.WarehouseId) == warehouse)
                    quantity += place.Get(ShadesLoc.InStock);
            }
            return Round2(quantity);
        });
    }
    // Read by the print condition of WarehouseCountDesign, which leaves out rows without
    // quantities.
    data.SetVariable("HideNoQty", data.filters.Checked("cbHide"));
    SetPriceLabels(data);
}

namespace Count {
// The design refers to these columns by name as text, and the rows are filled by position, so both
// the names and the order in WorkRows matter.
constexpr Column<int> StockId{"StockId"};
constexpr Column<int> ManCodeId{"ManCodeId"};
constexpr Column<int> TypeCodeId{"TypeCodeId"};
constexpr Column<QString> Shade{"Shade"};
constexpr Column<int> WarehouseId{"WarehouseId"};
constexpr Column<QString> Description{"Description"};
constexpr Column<int> StockCodeId{"StockCodeId"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<QString> SuppPartNo{"SuppPartNo"};
constexpr Column<double> InStock{"InStock"};
constexpr Column<QString> Size{"Size"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<QString> Warehouse{"Warehouse"};
}  // namespace Count

// Collects the quantities in memory first, merging places that share item, shade and warehouse,
// and only then writes them to the work table. With no warehouse ticked the result is empty.
void CountShades(ReportData& data) {
    MemoryDataset& count =
        data.WorkRows("Count", {Count::StockId, Count::ManCodeId, Count::TypeCodeId, Count::Shade, Count::WarehouseId,
                                Count::Description, Count::StockCodeId, Count::Unit, Count::SuppPartNo, Count::InStock,
                                Count::Size, Count::Manufacturer, Count::Warehouse});
    data.Detail("Manufacturers", Codes, count, Count::ManCodeId, {Equals("CodeType", CodeKind::Manufacturer)});
    data.SetVariable("HideNoQty", data.filters.Checked("cbHide"));
    SetPriceLabels(data);
    // Set to empty text because this report takes the warehouse's name from each row instead of
    // from a column heading.
    for (int slot = 1; slot <= kSlots; ++slot)
        data.SetVariable(QString("Wh%1").arg(slot), QString());
    // Everything above is needed for the report's structure as well; from here on only the data is
    // read.
    if (!data.WantsRows())
        return;

    // All the ticked warehouses count here, not just the first six, since each becomes a row
    // rather than a column.
    const std::vector<int> chosen = Filters::TickedKeys(data.filters, kWarehouses);
    Company& company = data.company;
    CompanyTable stock(company, Stock.iManDesc);
    FilterRows(stock, {AllOf(data.Where())});
    stock.Open();
    // (item, shade, warehouse) to its row, in the order met
    std::map<std::tuple<int, QString, int>, int> rows;
    // Holds the rows until all places are read, so that a later place can still be added to a row
    // found by its position.
    std::vector<Values> added;
    for (const Dataset& item : stock.Rows()) {
        const int stockId = item.Get(Stock.StockId);
        for (const Records& place : company.Range(ShadesLoc, {stockId})) {
            const int warehouse = place.Get(ShadesLoc.WarehouseId);
            // Places with exactly zero are passed over, while negative quantities are kept and
            // counted.
            if (place.Get(ShadesLoc.InStock) == 0 || std::ranges::find(chosen, warehouse) == chosen.end())
                continue;
            const auto key = std::tuple{stockId, place.Get(ShadesLoc.Shade), warehouse};
            if (const auto found = rows.find(key); found != rows.end()) {
                // 9 is the position of InStock in the row, counted from 0. It must change if a
                // column is put in or taken out before it. Two places of the same shade and
                // warehouse with 10.5 and 4.25 end up as one row of 14.75.
                Value& total = added[found->second][9];
                total = Round2(total.AsFloat() + place.Get(ShadesLoc.InStock));
                continue;
            }
            // The size before push_back is the position the new row will get, so this line must
            // come before it.
            rows.emplace(key, static_cast<int>(added.size()));
            added.push_back(
                Values{stockId, item.Get(Stock.ManCodeId), item.Get(Stock.TypeCodeId), place.Get(ShadesLoc.Shade),
                       warehouse, item.Get(Stock.Description), item.Get(Stock.StockCodeId), item.Get(Stock.Unit),
                       item.Get(Stock.SuppPartNo), Round2(place.Get(ShadesLoc.InStock)), ProductSize(item),
                       GetCodeDescription(company, item.Get(Stock.ManCodeId)), GetCodeDescription(company, warehouse)});
        }
    }
    for (const Values& row : added)
        count.AppendRecord(row);
    // The design groups by manufacturer and then by item, so the rows must be sorted in the same
    // order or a group would appear more than once.
    count.SortBy({Count::Manufacturer, Count::StockId});
}

// Designs -------------------------------------------------------------------------------------------------------------

Design CountDesign() {
    // The captions above the columns are placed by this width too: three columns of 19 make a
    // block of 57.
    constexpr double kWidth = 19;
    const auto pieces = [](const QString& heading, const QString& field) {
        return NumberColumn(heading, field, kWidth).Formatted("#,##0").Summed();
    };
    const auto metres = [](const QString& heading, const QString& field) {
        return QuantityColumn(heading, field, kWidth).Summed();
    };
    // DetailedRep comes from the tick cbDetailed. Without it the item rows are left out and the
    // totals remain.
    Design design = ListDesign({
        .title = "Stock Count Report",
        .dataset = "Stock",
        .groups = {{.by = "ManCodeId",
                    .heading = "Manufacturer : [Manufacturer]",
                    .newPage = true,
                    .totalLabel = "[Manufacturer] Totals"}},
        .columns =
            ItemColumns({pieces("Avail", "PAvailable"), pieces("On Hold", "POnHold"), pieces("Total", "PStockTotal"),
                         metres("Avail", "MAvailable"), metres("On Hold", "MOnHold"), metres("Total", "MStockTotal")}),
        .rowsIf = "DetailedRep",
        .totalLabel = "Stock Count Totals",
    });
    // Over the two sets of columns, what they count in.
    Band& header = design.pages.front().bands.front();
    const double right = design.pages.front().paper.PrintArea().width();
    const Style style = look::Aligned(look::kCaption, Align::Centre);
    // Moves the column headings down by one row and leaves the text at the very top where it is.
    // This must happen before the two captions are added, because at a height of 10 they would be
    // moved as well.
    for (Item& item : header.items) {
        if (item.kind == ItemKind::Text && item.box.top() > 5)
            item.box.translate(0, look::kRowHeight);
    }
    // The band grows by the same amount as the headings moved, so they still fit inside it.
    header.height += look::kRowHeight;
    // The six figures stand at the right edge, 114 wide in all. The pieces take the left 57 and
    // the square metres the right 57.
    header.items.push_back(look::Text({right - 6 * kWidth, 10, 3 * kWidth, 4.5}, "Pieces", style));
    header.items.push_back(look::Text({right - 3 * kWidth, 10, 3 * kWidth, 4.5}, "Square Metres", style));
    return design;
}

Design WarehouseCountDesign() {
    std::vector<report::TableColumn> columns{UnitColumn()};
    // The headings are variables, filled with the warehouses' names by CountInWarehouses, and each
    // column shows the quantity of the same number.
    for (int slot = 1; slot <= 4; ++slot)
        columns.push_back(QuantityColumn(QString("[Wh%1]").arg(slot), QString("Qty%1").arg(slot), 26).Summed());
    Design design = ListDesign({
        .title = "Warehouse Stock Count Report",
        .dataset = "Stock",
        .groups = {{.by = "ManCodeId",
                    .heading = "Manufacturer : [Manufacturer]",
                    .newPage = true,
                    .totalLabel = "[Manufacturer] Totals"}},
        .columns = ItemColumns(columns),
        .totalLabel = "Stock Count Totals",
    });
    // If empty stock is hidden, a row prints when at least one quantity differs from zero,
    // negative ones included. A row left out holds only zeros, so the sums do not change.
    design.FindBand("MasterData1")->printIf =
        "!HideNoQty || Qty1 != 0 || Qty2 != 0 || Qty3 != 0 || Qty4 != 0 || Qty5 != 0 || Qty6 != 0";
    return design;
}

Design ShadeCountDesign() {
    // The cells for the line that introduces an item. The third is blank, since the quantities
    // stand in the rows of shades below it.
    const std::vector<report::TableColumn> item = ItemColumns({SizeColumn(), UnitColumn(), TextColumn({}, {}, 20)});
    // These columns shape the headings and the totals; the cells of the item line and of the rows
    // are replaced further down.
    Design design = ListDesign({
        .title = "Warehouse Shade Count Report",
        .dataset = "Count",
        .groups = {{.by = "Manufacturer",
                    .heading = "Manufacturer : [Manufacturer]",
                    .totalLabel = "Manufacturer : [Manufacturer] Totals"},
                   {.by = "StockId", .totalLabel = {}}},
        .columns = ItemColumns({SizeColumn(), UnitColumn(), QuantityColumn({}, "InStock").Summed()}),
        .totalLabel = "Stock Count Totals",
    });
    std::vector<Band>& bands = design.pages.front().bands;
    const double width = design.pages.front().paper.PrintArea().width();
    // The item once, over the shades it has in each warehouse.
    Band& itemHeader = bands[2];
    itemHeader.items.clear();
    itemHeader.height = look::kRowHeight + 1;
    Table(item, 0, width).AddCells(itemHeader, 1, look::kStrong);
    // This and the item header are references into the page's bands, so bands may be altered here
    // but not added or removed while they are in use.
    Band& rows = *design.FindBand("MasterData1");
    rows.items.clear();
    // The rows start 15 in from the left, under an item line that starts at 0, and build their
    // text from expressions on the Count columns.
    Table({TextColumn({}, "'Shade : ' + Shade", 50), TextColumn({}, "'Warehouse : ' + Warehouse"),
           QuantityColumn({}, "InStock")},
          15, width)
        .AddCells(rows);
    // A blank line after each item.
    const auto itemFooter = std::ranges::find(bands, BandKind::GroupFooter, &Band::kind);
    *itemFooter = {.kind = BandKind::GroupFooter, .height = 3};
    return design;
}

}  // namespace

Reports StockCountReports() {
    const Filter manufacturer = Filters::Manufacturer("ManCodeId");
    const Filter hideEmpty = Filters::Remembered(Tick("cbHide", "Hide Stock With No Qty").Checked());
    // Each rows function fills the fields and variables that the design next to it names as text,
    // so the two must stay paired. The two warehouse reports share the tick for hiding empty
    // stock, and the last one also shows the keys in its list of warehouses.
    return {
        {
            .window = "frStockCount",
            .caption = "Stock Count Report",
            .filters = {manufacturer, Filters::StockGroup("StockCodeId"), CountStatus,
                        Filters::Remembered(Tick("cbDetailed", "Detailed Report").Checked())},
            .rows = CountItems,
            .variables = {{"DetailedRep", "cbDetailed"}},
            .design = CountDesign,
        },
        {
            .window = "frStockCountWH",
            .caption = "Warehouse Stock Count Report",
            .filters = {manufacturer, Filters::StockGroup("StockCodeId", "Stock Code"), CountStatus, hideEmpty,
                        ChooseWarehouses()},
            .focus = "eManCode",
            .rows = CountInWarehouses,
            .design = WarehouseCountDesign,
        },
        {
            .window = "frShadeCountWH",
            .caption = "Warehouse Shade Count Report",
            .filters = {manufacturer, Filters::StockGroup("StockCodeId"), CountStatus, hideEmpty,
                        Filters::TickList{.name = kWarehouses,
                                          .title = "Choose Warehouses To Include",
                                          .list = Lists::Warehouses,
                                          .keysShown = true}},
            .focus = "eManCode",
            .rows = CountShades,
            .design = ShadeCountDesign,
        },
    };
}

}  // namespace kovra
