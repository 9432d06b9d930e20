// How stock has moved: the items that sell slowly or fast, and the adjustments made to shades.
// Each is a report definition on the rows of items in stock_rows.h; reports.cpp registers them with the others.

#include <QGroupBox>

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;

// Slow and fast sales ------------------------------------------------------------------------------------------------

namespace Moved {
// Columns of the table that SlowFastRows fills. MovedRows lists them and MovedRow gives its values
// by position, so a column added, dropped or moved in one must be changed in the other.
constexpr Column<int> ManCodeId{"ManCodeId"};
constexpr Column<int> StockId{"StockId"};
constexpr Column<double> Amount{"Amount"};
constexpr Column<QString> Description{"Description"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<double> CostPrice{"CostPrice", FieldType::Currency};
// What is available, for the whole item or at one location. Plain Stock in these functions is the
// table of items, so this column needs its prefix.
constexpr Column<double> Stock{"Stock"};
constexpr Column<double> OnHold{"OnHold"};
constexpr Column<double> OnOrder{"OnOrder"};
constexpr Column<int> StockCodeId{"StockCodeId"};
constexpr Column<QString> Size{"Size"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<QString> StockGroup{"StockGroup"};
}  // namespace Moved

// Whole months: a start moves to the first of its month, an end to the last; an empty one to this month.
void SnapToMonths(Editor& from, Editor& to) {
    const Date today = Today();
    from.SetValue((from.IsEmpty() ? today : from.GetValue().AsDate()).StartOfMonth());
    to.SetValue((to.IsEmpty() ? today : to.GetValue().AsDate()).EndOfMonth());
}

// Builds the date range first, because that call creates eFrom and eTo, then attaches the snapping
// to them. SlowFastRows looks up its monthly totals by year and month alone, so a start of 17
// March would count all of March there but only part of it in its search by document date.
FormLines WholeMonths(FilterPanel& panel) {
    FormLines lines = Filters::DateRange{.presets = Filters::DateRange::Presets::WholeMonths}(panel);
    Editor& from = panel["eFrom"];
    Editor& to = panel["eTo"];
    from.Exit += [&from] { from.SetValue((from.IsEmpty() ? Today() : from.GetValue().AsDate()).StartOfMonth()); };
    to.Exit += [&to] { to.SetValue((to.IsEmpty() ? Today() : to.GetValue().AsDate()).EndOfMonth()); };
    // Leaving a field snaps only that field; the check snaps both, which also covers a date that
    // was set without its field being left.
    panel.OnCheck += [&from, &to] { SnapToMonths(from, to); };
    return lines;
}

// Adds the choice of slow or fast and a titled group of details. SlowFastRows reads these editors
// by name, so a renamed one must be changed there too.
FormLines SlowOrFast(FilterPanel& panel) {
    FormLines lines = Filters::OneOf{"rgType", "Report Type", {{"Slow Movement"}, {"Fast Movement"}}}(panel);
    auto* quantity = panel.Make<NumberEdit>("eQty", kWholeNumber);
    // Never empty, so the limit is a number at all times; the starting 0 with Slow Movement finds
    // the items with no net sales.
    quantity->SetWhole().SetNeverEmpty().SetValue(0);
    const FormLines manufacturer = Filters::Manufacturer({})(panel);
    const FormLines location = Filters::Lookup{"eWHLocation", "Location", Lists::WarehouseLocations}(panel);
    Form details;
    details.Add({"Quantity", quantity});
    details.Add(manufacturer.front());
    details.Add(location.front());
    lines.push_back({Group{"Report On Quantities Under...", details}});

    Editor& type = panel["rgType"];
    // The group box is only described here, so the handler looks for its widget when the type
    // changes: it climbs from the quantity to the nearest group box other than that of rgType. If
    // it meets none, the title stays. Choice 0 is slow, as in SlowFastRows.
    type.Changed += [&type, quantity] {
        for (QWidget* up = quantity->parentWidget(); up; up = up->parentWidget()) {
            if (auto* box = qobject_cast<QGroupBox*>(up); box && box->objectName() != "rgType") {
                box->setTitle(type.AsInteger() == 0 ? "Report On Quantities Under..." : "Report On Quantities Over...");
                return;
            }
        }
    };
    Window& window = panel.GetWindow();
    Editor& place = panel["eWHLocation"];
    // Without warehouses the location is emptied as well as hidden: a value left in the hidden
    // editor would still send SlowFastRows down its branch for one location.
    window.AfterShow += [&window, &place, &panel] {
        if (!panel.GetOffice().Books().Setting(System.UseWarehouse)) {
            place.Clear();
            place.Widget().setVisible(false);
        }
    };
    return lines;
}

// Called before SlowFastRows asks whether rows are wanted, so the table, its columns and the link
// to the manufacturers exist even when no rows follow.
MemoryDataset& MovedRows(ReportData& data) {
    MemoryDataset& rows =
        data.WorkRows("ReportData", {Moved::ManCodeId, Moved::StockId, Moved::Amount, Moved::Description, Moved::Unit,
                                     Moved::CostPrice, Moved::Stock, Moved::OnHold, Moved::OnOrder, Moved::StockCodeId,
                                     Moved::Size, Moved::Manufacturer, Moved::StockGroup});
    data.Detail("Manufacturers", Codes, rows, Moved::ManCodeId, {Equals("CodeType", CodeKind::Manufacturer)});
    return rows;
}

// Makes one row, in the order of the columns in MovedRows. The amount and the available stock come
// from the caller, as they depend on whether a location was chosen; on hold and on order are
// looked up here by item alone.
Values MovedRow(Company& company, const Dataset& item, double amount, double available) {
    const int stockId = item.Get(Stock.StockId);
    const ShadeQty shades = ShadeQuantities(company, stockId);
    return {item.Get(Stock.ManCodeId),
            stockId,
            Round2(amount),
            item.Get(Stock.Description),
            item.Get(Stock.Unit),
            item.Get(Stock.CostPrice),
            Round2(available),
            Round2(shades.onHold),
            Round2(shades.onOrder),
            item.Get(Stock.StockCodeId),
            ProductSize(item),
            GetCodeDescription(company, item.Get(Stock.ManCodeId)),
            GetCodeDescription(company, item.Get(Stock.StockCodeId))};
}

// Sums what each item sold and keeps those on the chosen side of the limit. Without a location it
// adds up monthly totals; with one it goes through the document lines, which carry the location.
void SlowFastRows(ReportData& data) {
    const FilterPanel& filters = data.filters;
    const bool slow = filters["rgType"].AsInteger() == 0;
    data.SetVariable("RepType", slow ? "Slow" : "Fast");
    data.SetVariable("WHLoc", filters.Text("eWHLocation"));
    MemoryDataset& rows = MovedRows(data);
    if (!data.WantsRows())
        return;

    Company& company = data.company;
    const Date from = filters["eFrom"].GetValue().AsDate();
    const Date to = filters["eTo"].GetValue().AsDate();
    const double limit = filters["eQty"].AsFloat();
    const int manufacturer = filters["eManCode"].AsInteger();
    const int location = filters["eWHLocation"].AsInteger();
    // The limit itself passes both ways: with 10, slow keeps 10 and less, fast keeps 10 and more.
    const auto kept = [&](double amount) { return slow ? amount <= limit : amount >= limit; };
    std::vector<Values> found;

    if (!location) {
        // From the months' totals of each item.
        for (const Records& item : company.All(Stock)) {
            if (manufacturer && item.Get(Stock.ManCodeId) != manufacturer)
                continue;
            const int stockId = item.Get(Stock.StockId);
            // An item with no months in the range stays at 0 and so passes the slow test for a
            // limit of 0 or more.
            double total = 0;
            // The key runs by item, then year, then month, so a range may cross a new year:
            // November 2023 to February 2024 goes from {id, 2023, 11} to {id, 2024, 2} and takes
            // four months.
            for (const Records& month :
                 company.Range(StockSales, {stockId, from.Year(), from.Month()}, {stockId, to.Year(), to.Month()}))
                total += month.Get(StockSales.SalesUnit);
            if (kept(total))
                found.push_back(MovedRow(company, item, total, ShadeQuantities(company, stockId).inStock));
        }
    } else {
        // From the lines of the invoices and credits of that location.
        std::map<int, double> amounts;
        for (const Records& document : company.Range(Tran.iFinDate, {from}, {to})) {
            const QString kind = document.Get(Tran.TranType);
            if (kind != TranKind::Invoice && kind != TranKind::FinalCustomerCredit)
                continue;
            // Credits take back what invoices added: 10 invoiced and 3 credited leave 7.
            const double sign = kind == TranKind::Invoice ? 1 : -1;
            for (const Records& line : company.Range(TranDetail, TranKeyOf(document))) {
                const int stockId = line.Get(TranDetail.StockId);
                // Text lines carry no item, and a line whose item is not in Stock is dropped
                // because the loop below fetches each item by its id. The manufacturer is tested
                // on the line, not on the item.
                if (stockId == kTextItem || line.Get(TranDetail.WHLocationId) != location ||
                    (manufacturer && line.Get(TranDetail.ManCodeId) != manufacturer) ||
                    !company.Exists(Stock, {stockId}))
                    continue;
                // A new id starts at 0. Rounding after each line keeps binary fractions from
                // tipping the comparison: 0.1 added ten times gives 0.9999999999999999, which
                // would fail a fast limit of 1.
                amounts[stockId] = Round2(amounts[stockId] + sign * line.Get(TranDetail.DefQtySupp));
            }
        }
        for (const auto& [stockId, amount] : amounts) {
            if (kept(amount)) {
                found.push_back(MovedRow(company, company.Find(Stock, {stockId}), amount,
                                         ShadeAvailQtyByLocation(company, stockId, location)));
            }
        }
    }
    for (const Values& row : found)
        rows.AppendRecord(row);
    // The manufacturer must come first, since the design groups on that name; within it the rows
    // go by product id.
    rows.SortBy({Moved::Manufacturer, Moved::StockId});
}

// RepType gives a title such as Slow Stock Report. The subtitle allows for a missing date: a start
// alone ends in "to Today", an end alone begins with "Up To". The location is added only when one
// was chosen.
Design SlowFastDesign() {
    return ListDesign({
        .title = "[RepType] Stock Report",
        .subtitle = "[(FromDate ? FromDate + (ToDate ? '  to  ' + ToDate : ' to Today')"
                    " : ToDate ? 'Up To ' + ToDate : 'No Date Range') + (WHLoc ? '     ' + WHLoc : '')]",
        .dataset = "ReportData",
        .groups = {ManufacturerGroup("Manufacturer")},
        .columns = ItemColumns({SizeColumn(), UnitColumn(), QuantityColumn("Stock Avail.", "Stock"),
                                QuantityColumn("Amount", "Amount"), MoneyColumn("Cost Price", "CostPrice")}),
    });
}

// Adjustments -------------------------------------------------------------------------------------------------------

constexpr Column<double> kValue{"Value", FieldType::Currency};

// A count of the rows beside each total, in place of the totals of the columns.
void CountAdjustments(Design& design, const QString& label) {
    const double width = design.pages.front().paper.PrintArea().width();
    const std::vector<Item> count{look::Rule(0, 0.5, width),
                                  look::Text({0, 1, width, look::kRowHeight}, label + "[Count()]", look::kStrong)};
    std::vector<Band>& bands = design.pages.front().bands;
    // Needs a design with a group footer. The footer is changed before the insertion below,
    // because inserting into the vector makes this iterator invalid. Replacing its items is what
    // drops the column totals.
    const auto footer = std::ranges::find(bands, BandKind::GroupFooter, &Band::kind);
    footer->height = look::kRowHeight + 2;
    footer->items = count;
    bands.insert(footer + 1, {.kind = BandKind::Summary, .height = look::kRowHeight + 2, .items = count});
}

// Index iAdjCode brings the rows together by adjustment code, as the design's grouping needs. The
// two details follow the current adjustment, and the design reads them by the names given here.
void Adjustments(ReportData& data) {
    Dataset& adjustments = data.Table("Adjustments", StockAdjust.iAdjCode, data.Where());
    data.Detail("Adjustment Codes", Codes, adjustments, StockAdjust.AdjCodeId,
                {Equals("CodeType", CodeKind::Adjustment)});
    data.Detail("Stock", Stock, adjustments, StockAdjust.StockId);
}

Design AdjustmentsDesign() {
    Design design = ListDesign({
        .title = "Stock Adjustments Report",
        .subtitle = "[eFDate]  to  [eTDate]",
        .dataset = "Adjustments",
        .groups = {{.by = "AdjCodeId", .heading = "Adjustment Code : [Adjustment Codes.Description]"}},
        .columns = {TextColumn("Product", "Stock.StockId", 15), TextColumn("Description", "Stock.Description", 55),
                    DateColumn("Date", "AdjDate"), TextColumn("Comments", "Comments"), UnitColumn(),
                    QuantityColumn("Quantity", "Qty")},
    });
    for (Item& item : design.FindBand("MasterData1")->items) {
        if (item.text.contains("Comments")) {
            item.grow = true;
            item.style.wrap = true;
        }
    }
    CountAdjustments(design, "No. of Adjustments : ");
    return design;
}

void ValuedAdjustments(ReportData& data) {
    Company& company = data.company;
    Dataset& adjustments = data.Table("Stock Adjustments", StockAdjust.iAdjCode, data.Where());
    // These lookups become fields of the table itself, so the design can name them directly, as it
    // does with StockDescription and WHLocation.
    AddLookupField(company, adjustments, Column<QString>("StockDescription"), StockAdjust.StockId, Stock.Description);
    AddLookupField(company, adjustments, Column<QString>("StaffName"), StockAdjust.StaffId, Codes.Description);
    AddLookupField(company, adjustments, Column<QString>("AdjustmentType"), StockAdjust.AdjCodeId, Codes.Description);
    AddLookupField(company, adjustments, Column<QString>("WHLocation"), StockAdjust.WHLocationId, Codes.Description);
    AddLookupField(company, adjustments, Column<QString>("Manufacturer"), StockAdjust.ManCodeId, Codes.Description);
    // At the item's present cost, in its own unit.
    adjustments.AddCalculated(kValue, [&company, &adjustments] {
        const int stockId = adjustments.Get(StockAdjust.StockId);
        const double cost = Round2(company.Lookup(Stock.CostPrice, {stockId}));
        // Converts the quantity to the item's own unit, the one its cost is for. If 2 boxes
        // convert to 2.88 and the cost is 10.00, the value is 28.80.
        const double quantity = Round2(DefaultQty(company, {stockId, adjustments.Get(StockAdjust.Shade)},
                                                  adjustments.Get(StockAdjust.Unit), adjustments.Get(StockAdjust.Qty)));
        return Round2(cost * quantity);
    });
    data.Detail("Adj Codes", Codes, adjustments, StockAdjust.AdjCodeId, {Equals("CodeType", CodeKind::Adjustment)});
}

Design ValuedAdjustmentsDesign() {
    Design design = ListDesign({
        .title = "Stock Adjustments Report",
        .dataset = "Stock Adjustments",
        .groups = {{.by = "AdjCodeId",
                    .heading = "Adjustment : [AdjustmentType]",
                    .totalLabel = "No. Of Adjustments : [Count()]     Total Value :"}},
        .columns = {TextColumn("Product", "StockDescription"), TextColumn("Shade", "Shade", 18),
                    TextColumn("Location", "WHLocation", 30), DateColumn("Date", "AdjDate"),
                    TextColumn("Quantity", "Format(Qty, '#,##0.00') + ' ' + Unit", 24),
                    MoneyColumn("$ Value", "Value", 24).Summed()},
        .totalLabel = "Report Totals     No. Of Adjustments : [Count()]     Total Value :",
    });
    const double width = design.pages.front().paper.PrintArea().width();
    // The comments on a line of their own, under a heading of their own.
    Band& header = design.pages.front().bands.front();
    // Placed at the old bottom of the band before the band grows: from a height of 10 the text
    // takes 10 to 14.5 of the new 15. Growing first would push it outside.
    header.items.push_back(look::Text({0, header.height, width, 4.5}, "Comments", look::kColumnHeading));
    header.height += 5;
    Band& rows = *design.FindBand("MasterData1");
    rows.items.push_back(look::Paragraph({0, look::kRowHeight, width, look::kRowHeight}, "[Comments]", look::kQuiet));
    rows.height = 2 * look::kRowHeight;
    return design;
}

}  // namespace

// The adjustment filters name a field, and their rows are selected through data.Where(). The slow
// and fast filters name none, as SlowFastRows reads the editors itself.
Reports StockMovementReports() {
    const Filter adjustmentCode = Filters::Lookup{"eAdjCode", "Adjustment Code", Lists::AdjustmentCodes, "AdjCodeId"};
    return {
        {
            .window = "frSlowFast",
            .caption = "Slow / Fast Sales Report",
            .filters = {WholeMonths, SlowOrFast},
            .rows = SlowFastRows,
            .variables = {{"FromDate", "eFrom", "d mmm yyyy"}, {"ToDate", "eTo", "d mmm yyyy"}},
            .design = SlowFastDesign,
        },
        {
            .window = "frSAdjustments",
            .caption = "Stock Adjustments Report",
            .name = "Debtor Adjustments Report",
            .filters = {Filters::DateRange{"AdjDate"}, adjustmentCode},
            .rows = Adjustments,
            .variables = {{"eFDate", "eFrom"}, {"eTDate", "eTo"}},
            .design = AdjustmentsDesign,
            .closeCaption = "&Closed",
        },
        {
            .window = "frStockAdjList",
            .caption = "Stock Adjustments Report",
            .section = "frStockAdjustments",
            .filters = {Filters::DateRange{"AdjDate"}, adjustmentCode},
            .rows = ValuedAdjustments,
            .design = ValuedAdjustmentsDesign,
            .accelerators = false,
        },
    };
}

}  // namespace kovra
