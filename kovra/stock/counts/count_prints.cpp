/*
 * Prints, previews or opens for design the count sheet and the variance sheet of one bay's stock
 * take. PrintBaySheet opens its own table, adds the looked up and calculated fields, limits it to
 * the bay, and gives it to the report under the name "StockTake". The designs refer to that
 * dataset, its fields and the PrintBay and PrintFilter variables by text alone, so a name changed
 * on one side has to be changed on the other as well.
 */
#include "kovra/stock/counts/count_prints.h"

#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/xprocs.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

using namespace report;

namespace Row {
// The column and group definitions below repeat these names as strings, which the compiler does
// not check.
constexpr Column<QString> StockDesc{"StockDesc"};
constexpr Column<QString> Location{"Location"};
constexpr Column<QString> ManCodeDesc{"ManCodeDesc"};
constexpr Column<QString> Size{"Size"};
constexpr Column<double> NewCountDefault{"NewCountDefault"};
constexpr Column<double> InStockValue{"InStockValue", FieldType::Currency};
constexpr Column<double> NewCountValue{"NewCountValue", FieldType::Currency};
}  // namespace Row

constexpr char kCountSheet[] = "Stock Take By Bay Report";
constexpr char kVarianceSheet[] = "Stock Take By Bay Variance Report";
constexpr char kTitle[] = "Stock Take For Bay [PrintBay]";

std::vector<report::TableColumn> ItemColumns() {
    return {TextColumn("Product", "StockId", 16), TextColumn("Description", "StockDesc"),
            TextColumn("Size", "Size", 24), TextColumn("Unit", "Unit", 10), TextColumn("Shade", "Shade", 16)};
}

Design CountDesign() {
    std::vector<report::TableColumn> columns = ItemColumns();
    // These columns have no field behind them and print empty, leaving room to write the count by
    // hand.
    for (const char* written : {"Boxes", "Pieces", "Total"})
        columns.push_back(TextColumn(written, {}, 22));
    return ListDesign({.title = kTitle,
                       .subtitle = "[PrintFilter]",
                       .dataset = "StockTake",
                       .groups = {{.by = "LocationId", .heading = "Location : [Location]"}},
                       .columns = columns});
}

Design VarianceDesign() {
    std::vector<report::TableColumn> columns = ItemColumns();
    // The variance totals are the difference of two sums. With 10 and 4 in stock and 12 and 3
    // counted, the rows show 2 and -1, and the total is 15 - 14 = 1, which agrees with the totals
    // printed in the quantity columns.
    columns.insert(columns.end(), {QuantityColumn("Old\nQuantity", "InStock").Summed(),
                                   MoneyColumn("Old\nValue", "InStockValue").Summed(),
                                   QuantityColumn("New\nQuantity", "NewCountDefault").Summed(),
                                   MoneyColumn("New\nValue", "NewCountValue").Summed(),
                                   QuantityColumn("Variance\nQuantity", "NewCountDefault - InStock")
                                       .WithTotal("Sum(NewCountDefault) - Sum(InStock)"),
                                   MoneyColumn("Variance\nValue", "NewCountValue - InStockValue")
                                       .WithTotal("Sum(NewCountValue) - Sum(InStockValue)")});
    // Rows are grouped by location and, within it, by manufacturer. The manufacturer groups have
    // only a heading; totals come at the end of each location and of the report.
    return ListDesign({.title = kTitle,
                       .subtitle = "[PrintFilter]",
                       .dataset = "StockTake",
                       .landscape = true,
                       .groups = {{.by = "LocationId", .heading = "Location : [Location]", .totalLabel = "Totals:"},
                                  {.by = "ManCodeId", .heading = "Manufacturer : [ManCodeDesc]", .totals = false}},
                       .columns = columns,
                       .totalLabel = "Report Totals:"});
}

// The fields keep references to company and rows, so both must live as long as the fields are in
// use.
void AddRowFields(Company& company, CompanyTable& rows) {
    AddLookupField(company, rows, Row::StockDesc, StockTakeBay.StockId, Stock.Description);
    AddLookupField(company, rows, Row::Location, StockTakeBay.LocationId, Codes.Description);
    AddLookupField(company, rows, Row::ManCodeDesc, StockTakeBay.ManCodeId, Codes.Description);
    rows.AddCalculated(Row::Size, [&] { return ProductSizeFromStock(company, rows.Get(StockTakeBay.StockId)); });
    // Puts the typed count through DefaultQty with the row's unit, so that it can be set against
    // InStock. This and cost are copied into the fields that use them, because the locals end with
    // this function.
    const auto counted = [&company, &rows] {
        const ShadeKey shade{rows.Get(StockTakeBay.StockId), rows.Get(StockTakeBay.Shade)};
        return DefaultQty(company, shade, rows.Get(StockTakeBay.Unit), Round2(rows.Get(StockTakeBay.NewCount)));
    };
    const auto cost = [&company, &rows] { return company.Lookup(Stock.CostPrice, {rows.Get(StockTakeBay.StockId)}); };
    rows.AddCalculated(Row::NewCountDefault, counted);
    // Rounded after multiplying: 2.4 at a cost of 1.33 is 3.192 and gives 3.19. Old and new value
    // use the same cost price of the item, so a variance in value comes from the quantity alone.
    rows.AddCalculated(Row::InStockValue, [&rows, cost] { return Round2(rows.Get(StockTakeBay.InStock) * cost()); });
    rows.AddCalculated(Row::NewCountValue, [counted, cost] { return Round2(counted() * cost()); });
}

}  // namespace

void PrintBaySheet(Company& company, BaySheet sheet, SheetAction action, int bayId, const QString& filter) {
    const bool count = sheet == BaySheet::Count;
    // The index follows the grouping of the design: by location for the count sheet, and by
    // location and then manufacturer for the variance sheet. A design grouped in another way needs
    // an index to match.
    CompanyTable rows(company, count ? StockTakeBay.iLocation : StockTakeBay.iLocManCode);
    AddRowFields(company, rows);
    rows.Open();
    // Both conditions are needed. The first picks the stock take, the second leaves out its rows
    // that lie in other bays, so the sheet has the same rows as the bay page of the window.
    FilterRows(rows, {Equals("StockTakeBayId", bayId), Equals("BayId", bayId)});

    Report print(count ? kCountSheet : kVarianceSheet, count ? CountDesign() : VarianceDesign());
    print.AddDataset("StockTake", rows);
    print.SetVariable("PrintBay", '"' + GetCodeDescription(company, bayId) + '"');
    print.SetVariable("PrintFilter", filter);
    LoadModifiedReportX(company, print, ReportKind::Document);
    switch (action) {
        case SheetAction::Print: PrintReport(print); break;
        case SheetAction::Preview: PreviewReport(print); break;
        case SheetAction::Design: DesignReport(company, print, ReportKind::Document); break;
    }
}

}  // namespace kovra
