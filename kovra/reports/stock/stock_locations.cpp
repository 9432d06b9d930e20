// Where stock lies: shades spread over several locations, and locations that hold little.

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/stock/stock_location_grid.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;

// Makes `group` print the columns of an item once, and the rows beneath it only what varies.
void ItemOverRows(Design& design, Band& group, const std::vector<report::TableColumn>& item,
                  const std::vector<report::TableColumn>& rows, double indent) {
    // Both tables are laid out to the full print width, so their right edges meet although the
    // rows start at the indent. The bands are changed in place and none is added or removed, which
    // keeps the caller's reference to the group valid throughout.
    const double width = design.pages.front().paper.PrintArea().width();
    group.items.clear();
    group.height = look::kRowHeight + 1;
    Table(item, 0, width).AddCells(group, 1, look::kStrong);
    // The row cells made by ListDesign repeat the item on every line, so they are cleared before
    // the narrower set is put in. The design must have a band of this name, as the result is used
    // without a check.
    Band& lines = *design.FindBand("MasterData1");
    lines.items.clear();
    Table(rows, indent, width).AddCells(lines);
    // A blank line after each item.
    auto& bands = design.pages.front().bands;
    *std::ranges::find(bands, BandKind::GroupFooter, &Band::kind) = {.kind = BandKind::GroupFooter, .height = 3};
}

// Duplicated locations -----------------------------------------------------------------------------------------------

namespace Spread {
// These columns, the list given to WorkRows and the values collected in SpreadShades stand in the
// same order. A row is filled by position, so a column added in one place has to be added at the
// same position in the others.
constexpr Column<int> StockId{"StockId"};
constexpr Column<QString> Description{"Description"};
constexpr Column<QString> Shade{"Shade"};
constexpr Column<QString> Size{"Size"};
constexpr Column<int> QtyInBox{"QtyInBox"};
constexpr Column<double> BoxWeight{"BoxWeight"};
constexpr Column<int> BoxesPerPallet{"BoxesPerPallet"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<QString> SuppPartNo{"SuppPartNo"};
constexpr Column<bool> Hide{"Hide"};
constexpr Column<bool> Unavailable{"Unavailable"};
constexpr Column<bool> NonStockItem{"NonStockItem"};
constexpr Column<QString> Faces{"Faces"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<QString> PeiCode{"PeiCode"};
constexpr Column<QString> RRating{"RRating"};
constexpr Column<QString> Variance{"Variance"};
constexpr Column<QString> Tax{"Tax"};
// This and the next three are figures for the item as a whole, repeated on each of its rows.
// InStock, the last column, is the quantity at a single place, so only that one varies between the
// places of a shade.
constexpr Column<double> Available{"Available"};
constexpr Column<double> OnHold{"OnHold"};
constexpr Column<double> OnOrder{"OnOrder"};
constexpr Column<double> StockTotal{"StockTotal"};
constexpr Column<QString> Warehouse{"Warehouse"};
constexpr Column<QString> Bay{"Bay"};
constexpr Column<QString> Location{"Location"};
constexpr Column<double> InStock{"InStock"};
}  // namespace Spread

// Goes from item to shade to place. The filter picks the items, each item's shades are read by its
// id, and each shade's places by its key. Rows are gathered in a list first and moved to the work
// table at the end.
void SpreadShades(ReportData& data) {
    MemoryDataset& rows =
        data.WorkRows("Stock", {Spread::StockId,    Spread::Description,  Spread::Shade,          Spread::Size,
                                Spread::QtyInBox,   Spread::BoxWeight,    Spread::BoxesPerPallet, Spread::Unit,
                                Spread::SuppPartNo, Spread::Hide,         Spread::Unavailable,    Spread::NonStockItem,
                                Spread::Faces,      Spread::Manufacturer, Spread::PeiCode,        Spread::RRating,
                                Spread::Variance,   Spread::Tax,          Spread::Available,      Spread::OnHold,
                                Spread::OnOrder,    Spread::StockTotal,   Spread::Warehouse,      Spread::Bay,
                                Spread::Location,   Spread::InStock});
    SetPriceLabels(data);
    // The columns and price labels are already set up by now, so a caller that wants no rows still
    // gets the full structure.
    if (!data.WantsRows())
        return;
    Company& company = data.company;
    CompanyTable stock(company, Stock);
    AddStockFields(company, stock);
    // AllOf joins the chosen conditions into one, so an item has to meet them all. The filter is
    // in place before the table is opened.
    FilterRows(stock, {AllOf(data.Where())});
    stock.Open();
    std::vector<Values> found;
    for (const Dataset& item : stock.Rows()) {
        const int stockId = item.Get(Stock.StockId);
        // Taken once for each item, outside the shade loop, because the figures do not depend on
        // the shade.
        const ShadeQty totals = ShadeQuantities(company, stockId);
        for (const Records& shade : company.Range(Shades, {stockId})) {
            const ShadeKey key = ShadeKeyOf(shade);
            // A shade kept in fewer than two places is not spread and is left out. With shade A in
            // three places and shade B in one, the item yields three rows, all for A. Places count
            // whatever quantity they hold, even zero.
            if (company.Range(ShadesLoc, key).Count() < 2)
                continue;
            for (const Records& place : company.Range(ShadesLoc, key)) {
                found.push_back({stockId,
                                 item.Get(Stock.Description),
                                 key.shade,
                                 ProductSizeFromStock(company, stockId),
                                 item.Get(Stock.QtyInBox),
                                 Round2(item.Get(Stock.BoxWeight)),
                                 item.Get(Stock.BoxesPerPallet),
                                 item.Get(Stock.Unit),
                                 item.Get(Stock.SuppPartNo),
                                 item.Get(Stock.Hide),
                                 item.Get(Stock.Unavailable),
                                 item.Get(Stock.NonStockItem),
                                 item.Get(Stock.Faces),
                                 item.Get(Derived::Manufacturer),
                                 item.Get(Derived::PeiCode),
                                 item.Get(Derived::RRating),
                                 item.Get(Derived::Variance).toUpper(),
                                 item.Get(Derived::Tax),
                                 Round2(totals.inStock),
                                 Round2(totals.onHold),
                                 Round2(totals.onOrder),
                                 Round2(totals.inStock + totals.onHold),
                                 GetCodeDescription(company, place.Get(ShadesLoc.WarehouseId)),
                                 GetCodeDescription(company, place.Get(ShadesLoc.BayId)),
                                 GetCodeDescription(company, place.Get(ShadesLoc.LocationId)),
                                 Round2(place.Get(ShadesLoc.InStock))});
            }
        }
    }
    for (const Values& row : found)
        rows.AppendRecord(row);
    // Manufacturer comes first because it is the outer group of SpreadDesign; the inner group
    // starts with the description.
    rows.SortBy({Spread::Manufacturer, Spread::Description});
}

Design SpreadDesign() {
    // Used twice: ListDesign builds its layout from these columns, and ItemOverRows then prints
    // them as the heading of each item and shade.
    const std::vector<report::TableColumn> item{TextColumn("Product", "StockId", 15), TextColumn("Shade", "Shade", 16),
                                                TextColumn("Description", "Description"), SizeColumn(), UnitColumn()};
    Design design = ListDesign({
        .title = "Stock Location Duplicate Report",
        .dataset = "Stock",
        .groups = {ManufacturerGroup("Manufacturer"), {.by = "Description + Shade", .totalLabel = {}}},
        .columns = item,
    });
    // Index 2 must be the header of the "Description + Shade" group, so this depends on the order
    // in which ListDesign lays out its bands. A further group or band ahead of it would shift the
    // index. The row columns have empty titles because their texts carry their own labels, and the
    // indent of 15 equals the width of the Product column above them.
    ItemOverRows(design, design.pages.front().bands[2], item,
                 {TextColumn({}, "'Warehouse : ' + Warehouse", 55), TextColumn({}, "'Bay : ' + Bay", 40),
                  TextColumn({}, "'Loc : ' + Location"), TextColumn({}, "'Quantity :'", 18).Centred(),
                  QuantityColumn({}, "InStock")},
                 15);
    return design;
}

// Small quantities ---------------------------------------------------------------------------------------------------

namespace Place {
// As with the spread columns, the order is shared with WorkRows and with the values collected
// below. SmallQuantities also sorts and compares by position: 0 is the location, 1 the item and 4
// the shade.
constexpr Column<int> LocationId{"LocationId"};
constexpr Column<int> StockId{"StockId"};
constexpr Column<int> ManCodeId{"ManCodeId"};
constexpr Column<int> TypeCodeId{"TypeCodeId"};
constexpr Column<QString> Shade{"Shade"};
constexpr Column<QString> Description{"Description"};
constexpr Column<QString> Size{"Size"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<int> StockGroupId{"StockGroupId"};
// Pieces are stored as a whole number, while boxes keep their fraction.
constexpr Column<int> InStockP{"InStockP"};
constexpr Column<double> InStockB{"InStockB"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<QString> StockType{"StockType"};
constexpr Column<QString> StockGroup{"StockGroup"};
constexpr Column<QString> Location{"Location"};
}  // namespace Place

// Stands for the boxes of an item that has no box size.
constexpr double kNoBoxes = 10000000;

// One quantity expressed two ways. The boxes may hold kNoBoxes, which is later recognised by an
// exact comparison, so that value must not be rounded or scaled on the way.
struct Packed {
    double pieces = 0;
    double boxes = 0;
};

// A quantity in the item's own unit, in pieces and in boxes; of items in other units than these two, the quantity.
Packed ConvertDefaultQty(const Dataset& item, double quantity) {
    const QString unit = item.Get(Stock.Unit);
    const double inBox = item.Get(Stock.QtyInBox);
    const double perMetre = item.Get(Stock.PConv);
    if (unit == QtyUnit::Pieces)
        return {quantity, inBox == 0 ? kNoBoxes : Round2(quantity / inBox)};
    // Goes through pieces to reach boxes: 5 metres at 8 pieces to the metre are 40 pieces, and at
    // 16 to the box 2.5 boxes. The boxes are worked out from the unrounded pieces.
    if (unit == QtyUnit::Metres)
        return {Round2(quantity * perMetre), inBox == 0 ? kNoBoxes : Round2(quantity * perMetre / inBox)};
    return {quantity, quantity};
}

// Runs in two passes. The first finds the locations where at least one place holds little, and the
// second lists everything in those locations. Duplicates are then dropped and the rows sorted by
// location name.
void SmallQuantities(ReportData& data) {
    MemoryDataset& rows = data.WorkRows(
        "Stock", {Place::LocationId, Place::StockId, Place::ManCodeId, Place::TypeCodeId, Place::Shade,
                  Place::Description, Place::Size, Place::Unit, Place::StockGroupId, Place::InStockP, Place::InStockB,
                  Place::Manufacturer, Place::StockType, Place::StockGroup, Place::Location});
    if (!data.WantsRows())
        return;
    Company& company = data.company;
    const FilterPanel& filters = data.filters;
    // Zero stands for no choice in these three, as the tests below show.
    const int warehouse = filters["eWarehouse"].AsInteger();
    const int bay = filters["eBay"].AsInteger();
    const int location = filters["eLocation"].AsInteger();
    const double pieces = filters["eQty"].AsFloat();
    const double boxes = filters["eBoxes"].AsFloat();
    // Only the narrowest choice counts.
    const auto chosen = [&](const Dataset& place) {
        // A chosen location decides alone, even if a bay or warehouse is also set; a bay likewise
        // overrides the warehouse. With none of them set, every place passes.
        if (location)
            return place.Get(ShadesLoc.LocationId) == location;
        if (bay)
            return place.Get(ShadesLoc.BayId) == bay;
        return !warehouse || place.Get(ShadesLoc.WarehouseId) == warehouse;
    };

    // Being a map, it holds each location once, however many of its places qualify, and hands them
    // to the second pass in order of id.
    std::map<int, bool> locations;  // those that qualify, by id
    for (const Records& place : company.All(ShadesLoc)) {
        // Once a location has qualified, its other places need no item lookup or conversion.
        if (!chosen(place) || locations.contains(place.Get(ShadesLoc.LocationId)))
            continue;
        const Records item = company.Find(Stock, {place.Get(ShadesLoc.StockId)});
        // A place whose item cannot be found has no unit to convert by, so it does not make its
        // location qualify.
        if (!item)
            continue;
        const Packed packed = ConvertDefaultQty(item, place.Get(ShadesLoc.InStock));
        // Either limit is enough, and both include the limit itself. With limits of 5 pieces and 3
        // boxes, a place with 30 pieces in 2.5 boxes qualifies by its boxes. A limit of 0 still
        // lets through places that hold nothing.
        if (fltToInt(packed.pieces) <= pieces || packed.boxes <= boxes)
            locations[place.Get(ShadesLoc.LocationId)] = true;
    }
    std::vector<Values> found;
    for (const auto& [locationId, qualifies] : locations) {
        // Neither the limits nor the chosen place are tested again. A location with 3 pieces of
        // one item and 500 of another therefore prints both, so that the reader sees all that lies
        // there.
        for (const Records& place : company.Range(ShadesLoc.iLocation, {locationId})) {
            const int stockId = place.Get(ShadesLoc.StockId);
            const Records item = company.Find(Stock, {stockId});
            const Packed packed = ConvertDefaultQty(item, place.Get(ShadesLoc.InStock));
            found.push_back(
                {locationId, stockId, item.Get(Stock.ManCodeId), item.Get(Stock.TypeCodeId), place.Get(ShadesLoc.Shade),
                 item.Get(Stock.Description), ProductSizeFromStock(company, stockId), item.Get(Stock.Unit),
                 item.Get(Stock.StockCodeId), fltToInt(packed.pieces), packed.boxes == kNoBoxes ? 0.0 : packed.boxes,
                 GetCodeDescription(company, item.Get(Stock.ManCodeId)),
                 GetCodeDescription(company, item.Get(Stock.TypeCodeId)),
                 GetCodeDescription(company, item.Get(Stock.StockCodeId)), GetCodeDescription(company, locationId)});
        }
    }
    // Brings equal location, item and shade side by side, which the next step needs because
    // std::unique compares neighbours only.
    std::ranges::sort(found, {}, [](const Values& row) {
        return std::tuple{row[0].AsInteger(), row[1].AsInteger(), row[4].AsString()};
    });
    // One row remains for each location, item and shade, with its own quantity; those of the
    // dropped rows are not added to it.
    found.erase(
        std::unique(found.begin(), found.end(),
                    [](const Values& a, const Values& b) { return a[0] == b[0] && a[1] == b[1] && a[4] == b[4]; }),
        found.end());
    for (const Values& row : found)
        rows.AppendRecord(row);
    // The design groups on the location's name and not its id, so this final sort replaces the
    // order by id.
    rows.SortBy({Place::Location});
}

Design SmallQuantitiesDesign() {
    Design design = ListDesign({
        .title = "Location Quantities Report",
        .dataset = "Stock",
        .groups = {{.by = "Location", .heading = "Location : [Location]"}},
        .columns = {TextColumn("Product", "StockId + ' : ' + Shade", 28), TextColumn("Description", "Description"),
                    SizeColumn(), UnitColumn(), NumberColumn("Pieces", "InStockP").Formatted("#,##0"),
                    QuantityColumn("Boxes", "InStockB")},
    });
    // Lets a long description wrap and its row grow. The cell is recognised by the expression that
    // ListDesign made for it, so a change to that column's field must be repeated here.
    for (Item& item : design.FindBand("MasterData1")->items) {
        if (item.text == "[Description]") {
            item.grow = true;
            item.style.wrap = true;
        }
    }
    // There is just one group, so the first footer found is the location's; its height sets the
    // gap before the next location.
    std::ranges::find(design.pages.front().bands, BandKind::GroupFooter, &Band::kind)->height = 3;
    return design;
}

// These lookups name no database column, unlike those passed to StockLocationReport below.
// SmallQuantities reads the three editors by name and applies the choice itself.
std::vector<Filter> PlaceFilters() {
    return {Filters::Lookup{"eWarehouse", "Warehouse", Lists::Warehouses},
            Filters::Lookup{"eBay", "Warehouse Bay", Lists::Bays},
            Filters::Lookup{"eLocation", "Location", Lists::WarehouseLocations}};
}

}  // namespace

Reports StockLocationReports() {
    // Starts from the place filters and adds the two limits, whose names eQty and eBoxes are the
    // keys that SmallQuantities looks up.
    std::vector<Filter> small = PlaceFilters();
    small.push_back(Filters::Titled(
        "Report On Quantities Under...",
        {Filters::Number{"eQty", "Pieces", kWholeNumber}, Filters::Number{"eBoxes", "Boxes", kWholeNumber}}));
    return {
        {
            .window = "frStockLocDup",
            .caption = "Stock Location Duplicate Report",
            .filters = {Filters::Manufacturer("ManCodeId"), ItemStatusOptions(false)},
            .rows = SpreadShades,
            .design = SpreadDesign,
        },
        {
            .window = "frLocQuants",
            .caption = "Location Quantities Report",
            .section = "frSlowFast",
            .filters = small,
            .rows = SmallQuantities,
            .design = SmallQuantitiesDesign,
        },
        StockLocationReport(
            {Filters::Lookup{"eWarehouse", "Warehouse", Lists::Warehouses, "ShadesLoc.WarehouseId"},
             Filters::Lookup{"eBay", "Warehouse Bay", Lists::Bays, "ShadesLoc.BayId"},
             Filters::Lookup{"eLocation", "Location", Lists::WarehouseLocations, "ShadesLoc.LocationId"}}),
    };
}

}  // namespace kovra
