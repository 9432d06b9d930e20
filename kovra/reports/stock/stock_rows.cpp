/*
 * Supplies the item rows, extra fields, filters and design parts that stock reports are put
 * together from. The main query is composed as text from the Stock table's own column list, joined
 * to manufacturer names and, when asked, to sums over shades. Prices with tax are then added to
 * that dataset as calculated fields, worked out for whichever row is current, so the dataset and
 * the company must outlive these calls. The design parts refer to fields by name only, so the rows
 * must provide the names used in them.
 */
#include "kovra/reports/stock/stock_rows.h"

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "platform/core/xprocs.h"

namespace kovra {

using namespace report;

Dataset& QueryItems(ReportData& data, const Conditions& conditions, bool shadeSums, const QString& having) {
    QStringList columns{"MCodes.Description AS ManufacturerName", "MCodes.Active"};
    for (const ColumnLayout* layout : Stock.Columns()) {
        // A query copies what it selects, which for pictures is too much.
        if (layout->column->Type() != FieldType::Graphic && layout->column->Type() != FieldType::Memo)
            columns << "Stock." + layout->column->Name();
    }
    QString from = " FROM Stock LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = Stock.ManCodeId";
    QString order = "ORDER BY ManufacturerName, Stock.Description";
    // The inner join drops items without shades, and grouping by StockId folds the rest into one
    // row each: shades with 5 and 3 in stock give a StockAvail of 8. Without shadeSums, having is
    // not used.
    if (shadeSums) {
        columns << "Shades.Shade, SUM(Shades.InStock) AS StockAvail, SUM(Shades.OnHold) AS StockHold, "
                   "SUM(Shades.OnOrder) AS StockOrder";
        from += " INNER JOIN Shades ON Shades.StockId = Stock.StockId";
        order.prepend("GROUP BY Stock.StockId " + (having.isEmpty() ? QString() : "HAVING " + having + ' '));
    }
    Dataset& stock = data.Query("Stock", "SELECT " + columns.join(", ") + from, conditions, order);
    AddStockFields(data.company, stock);
    return stock;
}

void AddPrices(ReportData& data, Dataset& stock, TaxRule rule) {
    struct Price {
        const Column<double>& withoutTax;
        const Column<double>& withTax;
        std::string_view field;
    };
    // Static because the calculated fields below keep a reference to their entry and use it after
    // this function has returned.
    static constexpr Price kPrices[] = {
        {Stock.CostPrice, Stock.CostPriceInc, "CostPriceGST"},
        {Stock.RetailPrice, Stock.RetailPriceInc, "RetailPriceGST"},
        {Stock.WholesalePrice, Stock.WholesalePriceInc, "WholesalePriceGST"},
        {Stock.Price1, Stock.Price1Inc, "Price1GST"},
        {Stock.Price2, Stock.Price2Inc, "Price2GST"},
        {Stock.Price3, Stock.Price3Inc, "Price3GST"},
        {Stock.Price4, Stock.Price4Inc, "Price4GST"},
    };
    for (const Price& price : kPrices) {
        stock.AddCalculated({price.field, FieldType::Currency}, [&company = data.company, &stock, &price, rule] {
            return rule == TaxRule::Stored ? Round2(stock.Get(price.withTax))
                                           : AddTax(company, stock.Get(Stock.StockId), stock.Get(price.withoutTax));
        });
    }
    SetPriceLabels(data);
}

void SetPriceLabels(ReportData& data) {
    for (int price = 1; price <= 4; ++price)
        data.SetVariable(QString("P%1").arg(price), PriceLabel(data.company, price));
}

Filter ItemStatusOptions(bool currentAtFirst) {
    using Filters::Tick;
    const Filters::Kinds kinds{
        {Tick("cbCurrent", "Show Current").Checked(currentAtFirst).When("DateDiscontinued IS NULL"),
         Tick("cbDisc", "Show Discontinued").When("DateDiscontinued IS NOT NULL")}};
    // The last two ticks work the other way round from the kinds: their condition applies while
    // the box is not ticked, so ticking it lets more items in.
    return Filters::Remembered(
        Filters::Titled("Options", {kinds, Tick("cbHidden", "Show Hidden").Unless("Hide = False"),
                                    Tick("cbUnavailable", "Show Unavailable").Unless("Unavailable = False")}));
}

void AddManufacturers(ReportData& data, Dataset& stock) {
    data.Detail("Manufacturers", Codes, stock, Stock.ManCodeId, {Equals("CodeType", CodeKind::Manufacturer)});
}

// The rows must be sorted on the field that by names, and must have a Manufacturer field for the
// heading.
ListGroup ManufacturerGroup(const QString& by, bool newPage) {
    return {.by = by, .heading = "Manufacturer : [Manufacturer]", .newPage = newPage, .totalLabel = "Product Total"};
}

std::vector<report::TableColumn> ItemColumns(const std::vector<report::TableColumn>& more) {
    std::vector columns{TextColumn("Product", "StockId", 15), TextColumn("Description", "Description")};
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

report::TableColumn SizeColumn() {
    return TextColumn("Size", "Size", 24);
}

report::TableColumn UnitColumn() {
    return TextColumn("Unit", "Unit", 9).Centred();
}

}  // namespace kovra
