// What the stock on hand is worth at each item's present cost price.

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;
using Filters::Titled;

// The designs name these calculated columns by their text, "CostValue" and "CostDeValue", so a
// change here has to be made there too.
constexpr Column<double> kCostValue{"CostValue", FieldType::Currency};
constexpr Column<double> kCostDeValue{"CostDeValue", FieldType::Currency};

// Rows ----------------------------------------------------------------------------------------------------------------

void ValueItems(ReportData& data, const std::function<double(int stockId)>& quantity) {
    // The three valuation reports share this body and differ in the quantity function they pass
    // in. The filters of the report's window decide the items, and both figures are worked out
    // from whichever row is current.
    Dataset& stock = QueryItems(data, data.Where());
    // Rounds a figure and, unless cbNegative is ticked, raises a negative one to zero: -12.5 stays
    // -12.5 with the tick and becomes 0 without it.
    const auto allowed = [negative = data.filters.Checked("cbNegative")](double figure) {
        return negative ? Round2(figure) : std::max(Round2(figure), 0.0);
    };
    // The capture by value copies the std::function, because the caller's is a temporary that is
    // gone once ValueItems returns. The dataset is held by reference so that the current row is
    // read.
    stock.AddCalculated(Derived::Available, [=, &stock] { return allowed(quantity(stock.Get(Stock.StockId))); });
    // Multiplies the Available field added above, which is already rounded and limited. With a
    // quantity of -4 and a cost price of 2.50, the value is 0 without the tick and -10 with it.
    stock.AddCalculated(kCostValue,
                        [=, &stock] { return allowed(stock.Get(Stock.CostPrice) * stock.Get(Derived::Available)); });
}

void ValueNow(ReportData& data) {
    // A design that was stored from the report by warehouse, which has the same name, may be in use here.
    data.SetVariable("sWarehouse", "All Warehouses");
    // The two ticks are read once, before the rows are worked out, and the company is held by
    // reference.
    ValueItems(data, [&company = data.company, free = data.filters.Checked("cbStock"),
                      held = data.filters.Checked("cbOnHold")](int stockId) {
        const ShadeQty shades = ShadeQuantities(company, stockId);
        // With 12 in stock and 5 on hold, an item counts as 12, 5 or 17 depending on the ticks.
        // CheckQuantities refuses the case where neither is ticked.
        return (free ? shades.inStock : 0) + (held ? shades.onHold : 0);
    });
}

// Reads the ledger of one shade up to the day and takes the Balance of the last entry, so nothing
// is summed. If the entries in range carry balances of 10, 7 and 15, the result is 15. This relies
// on the ledger being ordered by date within a shade.
double BalanceAtEndOf(Company& company, const ShadeKey& shade, Date day) {
    Records moves = company.Range(StockLedger, shade, {shade.stockId, shade.shade, day});
    moves.Last();
    return moves.Get(StockLedger.Balance);
}

void ValueOnDate(ReportData& data) {
    const Date day = data.filters["eDate"].GetValue().AsDate();
    ValueItems(data, [&company = data.company, day](int stockId) {
        double quantity = 0;
        // Takes one ledger range for each shade of the item. The balances are added with their
        // signs, and the limit at zero applies to the total alone: shades at 5 and -2 make 3, not
        // 5.
        for (const Records& shade : company.Range(Shades, {stockId}))
            quantity += BalanceAtEndOf(company, ShadeKeyOf(shade), day);
        return quantity;
    });
}

void ValueInWarehouse(ReportData& data) {
    const int warehouse = data.filters["eWarehouse"].AsInteger();
    // A warehouse of 0 means no choice was made, and the loop below then counts the stock of all
    // of them. The text fills the subtitle of the design.
    data.SetVariable("sWarehouse", warehouse ? "Warehouse : " + data.filters.Text("eWarehouse") : "All Warehouses");
    ValueItems(data, [&company = data.company, warehouse](int stockId) {
        double quantity = 0;
        // The range is by item alone, so the warehouse is tested row by row. Only InStock is
        // added, and this report offers no on hold tick.
        for (const Records& place : company.Range(ShadesLoc, {stockId})) {
            if (!warehouse || place.Get(ShadesLoc.WarehouseId) == warehouse)
                quantity += place.Get(ShadesLoc.InStock);
        }
        return quantity;
    });
}

// Does not go through ValueItems: there is no cbNegative tick here, and shade rows are needed
// under each item. Available may be negative in this report, while the cost value is held at zero
// or above.
void Devalue(ReportData& data) {
    const FilterPanel& filters = data.filters;
    const double percentage = filters["eAmt"].AsFloat();
    Dataset& stock = data.Table("Stock", Stock.iManDesc, data.Where());
    AddStockFields(data.company, stock);
    // Works out the quantity for the row that is current at the time of the call. Both fields
    // below keep their own copy of this lambda, as the local one ends with the function.
    const auto free = [&company = data.company, &stock] {
        return ShadeQuantities(company, stock.Get(Stock.StockId)).inStock;
    };
    stock.AddCalculated(Derived::Available, [free] { return Round2(free()); });
    // Uses the quantity before rounding, where ValueItems multiplies the rounded one. A quantity
    // of -3 gives a cost value of 0, and so a devalued figure of 0 as well.
    stock.AddCalculated(kCostValue,
                        [free, &stock] { return std::max(Round2(free() * stock.Get(Stock.CostPrice)), 0.0); });
    // Takes the percentage off the cost value: 200 at 15% loses 30 and leaves 170.
    stock.AddCalculated(kCostDeValue, [percentage, &stock] {
        return Round2(stock.Get(kCostValue) - percentage / 100 * stock.Get(kCostValue));
    });
    // Ties the shades to the current item for the detail band of DevalueDesign, which names this
    // dataset "Shades".
    data.Detail("Shades", Shades, stock, Stock.StockId);
    AddManufacturers(data, stock);
    data.SetVariable("StockCode", filters["eStockCode"].IsEmpty() ? "All" : filters.Text("eStockCode"));
}

// Designs -------------------------------------------------------------------------------------------------------------

Design ValueDesign(const QString& day, const QString& subtitle = {}) {
    // Both arguments may hold a bracketed variable name, which the report fills in. That is how
    // one design serves today's value, the value on a chosen date and the value by warehouse.
    return ListDesign({
        .title = "Stock Value Report As At " + day,
        .subtitle = subtitle,
        .dataset = "Stock",
        .groups = {ManufacturerGroup("Manufacturer")},
        .columns =
            ItemColumns({SizeColumn(), UnitColumn(), QuantityColumn("Stock Qty", "Available"),
                         MoneyColumn("Cost Price", "CostPrice"), MoneyColumn("Cost Value", "CostValue", 27).Summed()}),
        .rowsIf = "DetailedRep",
    });
}

Design DevalueDesign() {
    // Shared by the three money columns. The blank last column of the shade lines is three times
    // as wide, 78, to take up the same room.
    constexpr double kValueWidth = 26;
    return ListDesign({
        .title = "DeValued Stock Report As At [Today]",
        .subtitle = "Stock Group : [StockCode]   DeValue : [Discount|0.##]%",
        .dataset = "Stock",
        .groups = {ManufacturerGroup("ManCodeId")},
        .columns = ItemColumns({UnitColumn(), QuantityColumn("Stock Qty", "Available"),
                                MoneyColumn("Cost Price", "CostPrice", kValueWidth),
                                MoneyColumn("Cost Value", "CostValue", kValueWidth).Summed(),
                                MoneyColumn("DeValued", "CostDeValue", kValueWidth).Summed()}),
        .detail = {.dataset = "Shades",
                   .columns = {TextColumn({}, "'Shade: ' + Shade"), QuantityColumn({}, "InStock"),
                               TextColumn({}, {}, 3 * kValueWidth)},
                   .indent = 20,
                   .printIf = "ShadeDetail",
                   .required = true},
        .rowsIf = "DetailedRep",
    });
}

// Checks --------------------------------------------------------------------------------------------------------------

void CheckQuantities(const FilterPanel& filters) {
    // With neither ticked, ValueNow would count each item as 0.
    if (!filters.Checked("cbStock") && !filters.Checked("cbOnHold"))
        filters["cbStock"].Refuse("Please include available stock or on hold stock.");
}

void CheckPercentage(const FilterPanel& filters) {
    // At zero per cent the devalued column would only repeat the cost value.
    if (filters["eAmt"].AsFloat() == 0)
        filters["eAmt"].Refuse("Please enter an amount to devalue the stock by.");
}

}  // namespace

// Ties each window to its filters, check, row builder and design. The filters shared here carry
// the "Stock." prefix to suit the query of ValueItems; the devalue report reads the Stock table
// directly and builds its own without the prefix.
Reports StockValueReports() {
    const Filter manufacturer = Filters::Manufacturer("Stock.ManCodeId");
    const Filter group = Filters::StockGroup("Stock.StockCodeId");
    const Filter detailed = Filters::Remembered(Tick("cbDetailed", "Detailed Report").Checked());
    const Filter negative = Filters::Remembered(Tick("cbNegative", "Calculate Using Negative Values"));
    // Left outside Remembered because the first report wraps it and the shared options below do
    // not.
    const Tick activeOnly = Tick("cbHideMans", "Hide Inactive Manufacturers").When("MCodes.Active = True");
    const Filter options = Titled("Options", {detailed, negative, activeOnly});
    // Carries the cbDetailed tick into the designs, where rowsIf tests it under this name.
    const ReportVariable detailedRep{"DetailedRep", "cbDetailed"};
    return {
        {
            .window = "frStockValue",
            .caption = "Stock Value Report",
            .filters = {manufacturer, group,
                        Titled("Options",
                               {detailed, Filters::Remembered(Tick("cbStock", "Include Stock Available").Checked()),
                                Filters::Remembered(Tick("cbOnHold", "Include On Hold Quantities")), negative,
                                Filters::Remembered(activeOnly)})},
            .check = CheckQuantities,
            .rows = ValueNow,
            .variables = {detailedRep},
            .design = [] { return ValueDesign("[Today]"); },
        },
        {
            .window = "frStockValueDate",
            .caption = "Stock Value By Date Report",
            .filters = {Filters::Day{"eDate", "Date For Value"}, manufacturer,
                        Filters::StockGroup("Stock.StockCodeId", "Stock Code"), options},
            .focus = "eManCode",
            .rows = ValueOnDate,
            .variables = {detailedRep, {"ValueDate", "eDate", "dd mmmm yyyy"}},
            .design = [] { return ValueDesign("[ValueDate]"); },
        },
        {
            .window = "frStockValueWH",
            .caption = "Stock Value By Warehouse Report",
            .name = "Stock Value Report",
            .section = "frStockValue",
            .filters = {manufacturer, group, Filters::Lookup{"eWarehouse", "Warehouse", Lists::Warehouses}, options},
            .rows = ValueInWarehouse,
            .variables = {detailedRep},
            .design = [] { return ValueDesign("[Today]", "[sWarehouse]"); },
        },
        {
            .window = "frStockDevalue",
            .caption = "Stock DeValue Report",
            .filters = {Filters::Number{"eAmt", "DeValue Stock By", ",0.00%"}, Filters::Manufacturer("ManCodeId"),
                        Filters::StockGroup("StockCodeId"),
                        Titled("Options", {Filters::Remembered(
                                               Tick("cbDisc", "Show Discontinued").Unless("DateDiscontinued IS NULL")),
                                           detailed, Tick("cbShades", "Include Shade Detail").Needs("cbDetailed")})},
            .focus = "eManCode",
            .check = CheckPercentage,
            .rows = Devalue,
            .variables = {detailedRep, {"ShadeDetail", "cbShades"}, {"Discount", "eAmt"}},
            .design = DevalueDesign,
        },
    };
}

}  // namespace kovra
