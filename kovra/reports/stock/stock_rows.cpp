#include "kovra/reports/stock/stock_rows.h"

#include "kovra/procs/derived_fields.h"

namespace kovra {

using namespace report;

Dataset& QueryItems(ReportData& data, const Conditions& conditions, bool shadeSums) {
    QStringList columns{"MCodes.Description AS ManufacturerName", "MCodes.Active"};
    for (const ColumnLayout* layout : Stock.Columns()) {
        // A query copies what it selects, which for pictures is too much.
        if (layout->column->Type() != FieldType::Graphic && layout->column->Type() != FieldType::Memo)
            columns << "Stock." + layout->column->Name();
    }
    QString from = " FROM Stock LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = Stock.ManCodeId";
    QString order = "ORDER BY ManufacturerName, Stock.Description";
    if (shadeSums) {
        columns << "Shades.Shade, SUM(Shades.InStock) AS StockAvail, SUM(Shades.OnHold) AS StockHold, "
                   "SUM(Shades.OnOrder) AS StockOrder";
        from += " INNER JOIN Shades ON Shades.StockId = Stock.StockId";
        order.prepend("GROUP BY Stock.StockId ");
    }
    Dataset& stock = data.Query("Stock", "SELECT " + columns.join(", ") + from, conditions, order);
    AddStockFields(data.company, stock);
    return stock;
}

void AddManufacturers(ReportData& data, Dataset& stock) {
    data.Detail("Manufacturers", Codes, stock, Stock.ManCodeId, {Equals("CodeType", CodeKind::Manufacturer)});
}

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
