/*
 * Supplies five item reports, each a pairing of a function that fills a data set named "Stock"
 * with a design that prints it. Control starts in StockListReports, whose entries hand the filter
 * panel's conditions to the row functions as SQL conditions or, for ticked items and quantity
 * limits, as a filter run on each row. The stock, on sale and choice reports read the item table,
 * while the new and discontinued reports go through QueryItems. Designs refer to fields by text,
 * so a field that is renamed in the rows must be renamed in the design expressions as well.
 */
#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/reports/stock/item_picker.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;
using Filters::Titled;

// The first three are fields that this file adds to its data sets. The StockAvail, StockHold and
// StockOrder columns are read from the rows that QueryItems returns, and the dated designs use the
// first two by the same text.
constexpr Derived::Text kStockType{"StockType"};
constexpr Derived::Text kPeiDesc{"PeiDesc"};
constexpr Derived::Text kItemUnit{"ItemUnit"};
constexpr Column<double> kStockAvail{"StockAvail"};
constexpr Column<double> kStockHold{"StockHold"};
constexpr Column<double> kStockOrder{"StockOrder"};

// Rows ----------------------------------------------------------------------------------------------------------------

// Only of an item that is counted in metres.
double MetresInBox(const Dataset& item) {
    // PConv divides here, so a zero must be caught first and gives 0 metres. A box of 20 pieces at
    // 8 pieces to the metre holds 20 / 8 = 2.5 metres.
    const double piecesPerMetre = item.Get(Stock.PConv);
    return item.Get(Stock.Unit) == QtyUnit::Metres && piecesPerMetre != 0 ? item.Get(Stock.QtyInBox) / piecesPerMetre
                                                                          : 0;
}

void AddShadeTotals(Company& company, Dataset& stock) {
    // Reads the id of whichever row is current when a field is asked for, so the data set has to
    // outlive these functions.
    const auto totals = [&company, &stock] { return ShadeQuantities(company, stock.Get(Stock.StockId)); };
    stock.AddCalculated(Derived::Available, [totals] { return Round2(totals().inStock); });
    stock.AddCalculated(Shades.OnHold, [totals] { return Round2(totals().onHold); });
    stock.AddCalculated(Shades.OnOrder, [totals] { return Round2(totals().onOrder); });
    // Adds the unrounded figures and rounds once, so the total can differ in its last digit from
    // the printed stock and on hold figures added together.
    stock.AddCalculated(Derived::StockTotal, [totals] { return Round2(totals().inStock + totals().onHold); });
}

// The base shared by ListedItems and ChosenItems. Rows come in the order of the iManDesc index,
// and the caller hangs its own calculated fields on the table that is returned.
Dataset& ItemTable(ReportData& data, const QString& name, const Conditions& conditions, TaxRule rule) {
    Dataset& stock = data.Table(name, Stock.iManDesc, conditions);
    AddStockFields(data.company, stock);
    AddLookupField(data.company, stock, kStockType, Stock.TypeCodeId, Codes.Description);
    AddPrices(data, stock, rule);
    return stock;
}

// The details form a chain: StockAlt follows the current item by StockId, and AlternateStock
// follows the current suggestion by StockIdZ. The suggestions must therefore exist before the
// items that they point to are attached.
void ListedItems(ReportData& data, const Conditions& conditions, TaxRule rule) {
    Dataset& stock = ItemTable(data, "Stock", conditions, rule);
    AddShadeTotals(data.company, stock);
    stock.AddCalculated(Derived::MetresPerBox, [&stock] { return Round2(MetresInBox(stock)); });
    AddManufacturers(data, stock);
    data.Detail("StockLinks", StockMessage, stock, Stock.StockId);
    Dataset& suggestions = data.Detail("StockAlt", StockSuggestions, stock, Stock.StockId);
    AddStockFields(data.company, data.Detail("AlternateStock", Stock, suggestions, StockSuggestions.StockIdZ));
}

// Works in two stages. An unnamed view of the item table is narrowed to the ticked items, then its
// rows go into a work table called "Stock", which is the one the design prints. The calculated
// fields are put on the view first, because they compute from its current row.
void ChosenItems(ReportData& data) {
    Dataset& view = ItemTable(data, {}, {}, TaxRule::ByRate);
    AddLookupField(data.company, view, kPeiDesc, Stock.PeiCodeId, Codes.Description);
    view.AddCalculated(Derived::Tax, [&company = data.company, &view] {
        // A code described as "Sales" with an amount of 12.5 gives "Sales (12.5%)".
        const Records tax = company.Find(Codes, {view.Get(Stock.TaxId)});
        return tax.Get(Codes.Description) + " (" + FloatToStr(Round2(tax.Get(Codes.Amount))) + "%)";
    });
    // Multiplies before rounding, to keep the error of one box from growing with the pallet. With
    // 10 pieces in a box, 3 to the metre and 60 boxes, this gives 200, where rounding the box to
    // 3.33 first would give 199.8.
    view.AddCalculated(Derived::MetresPerPallet,
                       [&view] { return Round2(MetresInBox(view) * view.Get(Stock.BoxesPerPallet)); });
    // The ticked ids are fetched once, when the filter is set, and not again for each row. An
    // empty set lets no row through.
    view.SetOnFilterRecord([&view, ids = TickedItems(data.filters)] { return ids.contains(view.Get(Stock.StockId)); });
    view.SetFiltered(true);

    MemoryDataset& stock = data.WorkRows("Stock", view);
    // Sorts by the manufacturer's name for the reader, then by its code, because the design groups
    // on ManCodeId. Two manufacturers of the same name would otherwise mix their rows and break
    // the groups apart.
    stock.SortBy({Derived::Manufacturer, Stock.ManCodeId, Stock.Description});
    AddManufacturers(data, stock);
}

// Unlike the range's own condition it never holds for an item without that date.
Condition InDateRange(const ReportData& data, const QString& column) {
    // With eTo empty the range ends 365 days after today, so dates up to a year ahead still match.
    // Both ends are inclusive.
    const Editor& to = data.filters["eTo"];
    return AllOf({Compared(column, ">=", data.filters["eFrom"].GetValue().AsDate()),
                  Compared(column, "<=", to.IsEmpty() ? Today() + 365 : to.GetValue().AsDate())});
}

void NewItems(ReportData& data) {
    QueryItems(data, data.Where() << InDateRange(data, "Stock.DateCreated"), true);
}

void DiscontinuedItems(ReportData& data) {
    // An item marked unavailable qualifies whatever its date, even with no date at all. Any other
    // item needs a discontinued date within the range.
    const Condition gone = AnyOf({InDateRange(data, "Stock.DateDiscontinued"), "Stock.Unavailable = True"});
    Dataset& stock = QueryItems(data, data.Where() << gone, true);
    // Gives the unit the name that the sums in AddUnitTotals test.
    stock.AddCalculated(kItemUnit, [&stock] { return stock.Get(Stock.Unit); });
    // The filter values are captured once here. Index 0 of rgQty is "Under", the first option in
    // the report's filter list, so reordering those options would reverse the test.
    stock.SetOnFilterRecord([&stock, withQuantity = data.filters.Checked("cbQty"),
                             limit = data.filters["eQty"].AsFloat(), under = data.filters["rgQty"].AsInteger() == 0] {
        const double available = Round2(stock.Get(kStockAvail));
        // An item counts as having a quantity when at least one of the three figures is above
        // zero, so one with nothing available but 5 on order stays.
        if (withQuantity && std::max({available, Round2(stock.Get(kStockHold)), Round2(stock.Get(kStockOrder))}) <= 0)
            return false;
        // A limit of 0 means no limit. Otherwise only the available figure is compared, and the
        // limit itself passes both ways: with 10, Under keeps 7 and 10, and Over keeps 10 and 12.
        return limit == 0 || (under ? available <= limit : available >= limit);
    });
    stock.SetFiltered(true);
    AddManufacturers(data, stock);
}

// Designs -------------------------------------------------------------------------------------------------------------

Design PriceList(const QString& title, const report::TableColumn& third, const report::TableColumn& fourth,
                 bool newPages = true) {
    // The groups form on ManCodeId, so the rows have to arrive with each manufacturer's items
    // together. Only the last two columns differ between the reports that share this layout.
    return ListDesign({
        .title = title,
        .dataset = "Stock",
        .groups = {ManufacturerGroup("ManCodeId", newPages)},
        .columns = ItemColumns({SizeColumn(), UnitColumn(), MoneyColumn("Retail", "RetailPrice", 19),
                                MoneyColumn("W/Sale", "WholesalePrice", 19), third, fourth}),
    });
}

Design UserPriceList(const QString& title, bool newPages) {
    // The headings are expressions too: the value of P1 or P2 when there is one, otherwise the
    // plain "Price 1" or "Price 2".
    return PriceList(title, MoneyColumn("[P1 || 'Price 1']", "Price1", 21),
                     MoneyColumn("[P2 || 'Price 2']", "Price2", 21), newPages);
}

Design OnSaleDesign() {
    return PriceList("Stock On Sale Report", MoneyColumn("Sale $", "SalePrice", 19),
                     QuantityColumn("Available", "Available"));
}

Design DatedList(const QString& title, const report::TableColumn& date) {
    // The subtitle has four cases: both dates, only the first ("to Today"), only the last ("Up
    // To"), or "No Date Range". FromDate and ToDate come from the variables that StockListReports
    // attaches.
    return ListDesign({
        .title = title,
        .subtitle = "[FromDate ? FromDate + (ToDate ? '  to  ' + ToDate : ' to Today')"
                    " : ToDate ? 'Up To ' + ToDate : 'No Date Range']",
        .dataset = "Stock",
        .groups = {ManufacturerGroup("Manufacturer")},
        .columns =
            ItemColumns({SizeColumn(), UnitColumn(), date, QuantityColumn("Total Stock", "StockHold + StockAvail"),
                         QuantityColumn("On Hold", "StockHold"), QuantityColumn("Available", "StockAvail")}),
    });
}

// The band that receives these texts decides which rows the sums cover, so the same texts serve a
// group and the whole report. Every unit other than 'P' falls under Meters: rows of 12 P, 8 P and
// 3.5 M print 20 pieces and 3.50 meters.
void AddUnitTotals(Band& band, double top, const QString& label) {
    const Style style = look::Aligned(look::kStrong, Align::Right);
    band.items.insert(
        band.items.end(),
        {look::Text({70, top, 40, look::kRowHeight}, label, style),
         look::Text({110, top, 40, look::kRowHeight}, "Pieces: [Sum(ItemUnit == 'P' ? StockAvail : 0)|#,##0]", style),
         look::Text({150, top, 40, look::kRowHeight}, "Meters: [Sum(ItemUnit == 'P' ? 0 : StockAvail)|#,##0.00]",
                    style)});
}

Design DiscontinuedDesign() {
    Design design = DatedList("Discontinued Stock Items Report", DateColumn("Discont.", "DateDiscontinued"));
    std::vector<Band>& bands = design.pages.front().bands;
    // DatedList has a single group, so the first group footer is the manufacturer's. Its items are
    // replaced before the totals are appended to them.
    const auto footer = std::ranges::find(bands, BandKind::GroupFooter, &Band::kind);
    footer->height = 7;
    footer->items = {look::Rule(0, 0.5, 190)};
    AddUnitTotals(*footer, 1, "Totals");
    Band summary{.kind = BandKind::Summary, .height = 10, .items = {look::Panel({0, 2, 190, 7})}};
    AddUnitTotals(summary, 3.2, "Report Totals");
    // Inserting can move the bands in memory, so footer must not be used after this line.
    bands.insert(footer + 1, summary);
    return design;
}

}  // namespace

// Table-based reports filter on plain ManCodeId, while those using QueryItems write
// Stock.ManCodeId. The editor names given here, such as eQty and cbQty, are the keys by which the
// row functions read the panel.
Reports StockListReports() {
    const std::vector<ReportVariable> dates{{"FromDate", "eFrom", "d mmm yyyy"}, {"ToDate", "eTo", "d mmm yyyy"}};
    return {
        {
            .window = "frStock",
            .caption = "Stock Report",
            .filters = {Filters::Manufacturer("ManCodeId"), Filters::StockGroup("StockCodeId"),
                        ItemStatusOptions(false)},
            .rows = [](ReportData& data) { ListedItems(data, data.Where(), TaxRule::Stored); },
            .design = [] { return UserPriceList("Stock Report", true); },
        },
        {
            .window = "frStockOnSale",
            .caption = "Stock On Sale Report",
            .filters = {Filters::Manufacturer("ManCodeId"), ItemStatusOptions(true)},
            .rows = [](ReportData& data) { ListedItems(data, data.Where() << "OnSale = True", TaxRule::ByRate); },
            .design = OnSaleDesign,
        },
        {
            .window = "frStockChoice",
            .caption = "Stock Choice Report",
            .filters = {PickItems},
            .rows = ChosenItems,
            .design = [] { return UserPriceList("Stock Choice Report", false); },
        },
        {
            .window = "frStockNew",
            .caption = "New Stock Items Report",
            .filters = {Filters::DateRange{}, Filters::Manufacturer("Stock.ManCodeId")},
            .rows = NewItems,
            .variables = dates,
            .design = [] { return DatedList("New Stock Items Report", DateColumn("Created", "DateCreated")); },
        },
        {
            .window = "frStockDisc",
            .caption = "Discontinued Stock Items Report",
            .filters = {Filters::DateRange{}, Filters::Manufacturer("Stock.ManCodeId"),
                        Tick("cbQty", "Only Show Items With A Quantity"),
                        Titled("Report On Quantities Under...",
                               {Filters::Number{"eQty", "Quantity", kWholeNumber},
                                Filters::OneOf{.name = "rgQty", .options = {{"Under"}, {"Over"}}, .columns = 2}}),
                        Tick("cbUnavailable", "Show Unavailable Items").Unless("Stock.Unavailable = False")},
            .rows = DiscontinuedItems,
            .variables = dates,
            .design = DiscontinuedDesign,
        },
    };
}

}  // namespace kovra
