/*
 * Works out, shows and prints the figures of a container's lines from one table of columns, so
 * that grid and print share their fields and formats. AddContainerLineFields must run on the
 * dataset first, because the columns refer to the calculated fields it adds. Those fields are
 * derived from the current line and its purchase line, which is looked up when needed.
 * AddContainerLineColumns then builds the grid from the table, and PrintContainerLines goes the
 * other way, from the grid's visible columns back to their entries in the table.
 */
#include "kovra/stock/containers/container_lines.h"

#include <algorithm>

#include "kovra/common/printing/printer_choice.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"
#include "platform/forms/editors/number_edit.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

using ContainerLines::ProdDescription;
using ContainerLines::Product;
constexpr Column<QString> CurrencyLabel{"CurrencyLabel"};
constexpr Column<double> TotalWeight{"TotalWeight"};
constexpr Column<double> OSPriceTotal{"OSPriceTotal", FieldType::Currency};
constexpr Column<double> AUPrice{"AUPrice", FieldType::Currency};
constexpr Column<double> AUSubTotal{"AUSubTotal", FieldType::Currency};
constexpr Column<double> AUTotal{"AUTotal", FieldType::Currency};
constexpr Column<double> IncDec{"IncDec"};

constexpr char kMoney[] = "$,0.00;-$,0.00";
constexpr char kPercent[] = ",0.00%;-,0.00%";

// Gives 0 when there is nothing to divide by, so a line whose exchange rate is not yet entered
// shows a price of 0.
double Divided(double amount, double by) {
    return by != 0 ? amount / by : 0;
}

// What a column of the lines is to the user: something typed, a result of the spreads that can be looked at, or a
// figure that only shows.
enum class Use { Typed, Result, Shown };
// The name of the field ties a grid column to its entry when printing. An empty format makes the
// column print as text, and a width of 0 lets it grow in the grid.
struct LineColumn {
    AnyColumn field;
    const char* caption;
    Use use;
    const char* format = "";
    int width = 9;
};

const LineColumn kLineColumns[] = {
    {CogDetail.TranNo, "Purchase Order", Use::Shown, "", 8},
    {Product, "Product", Use::Shown, "", 8},
    {ProdDescription, "Description", Use::Shown, "", 0},
    {CogDetail.QtySupp, "Qty Received", Use::Typed, kTwoDecimals},
    {CogDetail.PcsPerBox, "Pieces Per Box", Use::Typed, kWholeNumber, 7},
    {CogDetail.KgPerBox, "Box Weight", Use::Typed, kTwoDecimals, 8},
    {TotalWeight, "Total Weight", Use::Shown, kTwoDecimals},
    {CogDetail.CurrencyId, "Currency", Use::Typed, "", 6},
    {CogDetail.ExchangeRate, "Exchange Rate", Use::Typed, kFourDecimals, 8},
    {CogDetail.OSPrice, "Overseas Price", Use::Typed, kTwoDecimals},
    {OSPriceTotal, "Overseas Total", Use::Shown, kTwoDecimals, 10},
    {AUPrice, "AU Price", Use::Shown, kMoney},
    {CogDetail.Freight, "Freight", Use::Result, kMoney},
    {CogDetail.Agency, "Agency", Use::Result, kMoney},
    {AUSubTotal, "AU Sub Total", Use::Shown, kMoney, 10},
    {CogDetail.Duty, "Duty", Use::Result, kMoney},
    {AUTotal, "AU Total", Use::Shown, kMoney, 10},
    {CogDetail.OnCosts, "On Costs %", Use::Result, kFourDecimals, 8},
    {CogDetail.OnCostsManufacturer, "Manufacturer %", Use::Result, kFourDecimals, 8},
    {CogDetail.AUCurrentPrice, "Current Price", Use::Result, kMoney},
    {CogDetail.AUUnitPrice, "AU Unit Price", Use::Result, kMoney},
    {IncDec, "Inc/Dec %", Use::Shown, kPercent, 8},
};

// Finds the purchase line by the container's number and the line's link. The result can be empty,
// which Product tests for and shows as "Not Found".
Records PurchaseLine(Company& company, const Dataset& lines) {
    return company.Find(TranDetail.iCogNoLink, {lines.Get(CogDetail.CogNo), lines.Get(CogDetail.CogLink)});
}

}  // namespace

// Built once, on the first call, and kept for the life of the program, so lookups may hold on to
// the reference.
const ListDef& CurrencyList() {
    static const ListDef currencies{Codes.iTypeDesc, Codes.CodeId, "LamTopLabel;Description", CodeKind::Currency};
    return currencies;
}

// The calculations keep references to the company as well as to the dataset, so both must outlive
// the fields. Each calculation reads whichever line is current when it runs.
void AddContainerLineFields(Company& company, Dataset& lines) {
    lines.AddCalculated(Product, [&company, &lines] {
        const Records line = PurchaseLine(company, lines);
        if (!line)
            return QString("Not Found");
        const int stockId = line.Get(TranDetail.StockId);
        return stockId == kTextItem ? QString("Text Item") : QString::number(stockId);
    });
    lines.AddCalculated(ProdDescription,
                        [&company, &lines] { return PurchaseLine(company, lines).Get(TranDetail.Description); });
    lines.AddCalculated(CurrencyLabel, [&company, &lines] {
        return company.Lookup(Codes.LamTopLabel, {lines.Get(CogDetail.CurrencyId)});
    });
    const auto qty = [&lines] { return lines.Get(CogDetail.QtySupp); };
    // The rate is overseas money per Australian dollar, hence the division: 65.00 at 0.65 gives
    // 100.00. The price is rounded to cents here, before the totals multiply it by the quantity.
    const auto auPrice = [&lines] {
        return Round2(Divided(lines.Get(CogDetail.OSPrice), lines.Get(CogDetail.ExchangeRate)));
    };
    const auto charges = [&lines] { return lines.Get(CogDetail.Freight) + lines.Get(CogDetail.Agency); };
    lines.AddCalculated(TotalWeight, [&company, &lines, qty] {
        // With 250 pieces, 100 to a box and 12 kg a box, the weight is 2.5 * 12 = 30. Without the
        // cast the division would be between whole numbers and give 24. No pieces per box gives 0.
        const int perBox = lines.Get(CogDetail.PcsPerBox);
        const int pieces = PieceQty(company, PurchaseLine(company, lines).Get(TranDetail.StockId), qty());
        return perBox != 0 ? Round2(static_cast<double>(pieces) / perBox * lines.Get(CogDetail.KgPerBox)) : 0.0;
    });
    lines.AddCalculated(OSPriceTotal, [&lines, qty] { return Round2(lines.Get(CogDetail.OSPrice) * qty()); });
    lines.AddCalculated(AUPrice, auPrice);
    // Both totals start from the price and the charges and not from each other's field, so they do
    // not depend on the order of calculation. Ten at 100.00 with 30.00 freight and 20.00 agency
    // make 1050.00; 50.00 duty then makes AUTotal 1100.00.
    lines.AddCalculated(AUSubTotal, [=] { return Round2(qty() * auPrice() + charges()); });
    lines.AddCalculated(AUTotal,
                        [=, &lines] { return Round2(qty() * auPrice() + charges() + lines.Get(CogDetail.Duty)); });
    // The difference is taken as a share of AUUnitPrice, not of the current price: 12.50 against a
    // current 10.00 gives 20, not 25.
    lines.AddCalculated(IncDec, [&lines] {
        const double unit = lines.Get(CogDetail.AUUnitPrice);
        return unit != 0 ? Round2((unit - lines.Get(CogDetail.AUCurrentPrice)) / unit * 100) : 0.0;
    });
}

// Typed columns can be edited, Result columns are read-only but can take the focus, and Shown
// columns can do neither.
void AddContainerLineColumns(Grid& grid) {
    grid.SetTools({.sorting = false});
    for (const LineColumn& column : kLineColumns) {
        GridColumn& shown = grid.Add(column.field, QString(column.caption));
        if (*column.format)
            shown.SetFormat(column.format);
        column.width ? shown.SetWidth(column.width) : shown.SetGrows();
        if (column.use != Use::Typed)
            shown.SetReadOnly();
        if (column.use == Use::Shown)
            shown.SetFocusable(false);
    }
}

// Finishes any open edit first, so that a half-typed line is not what gets printed.
void PrintContainerLines(const Grid& grid, Dataset& lines, int cogNo) {
    lines.CheckBrowseMode();
    std::vector<report::TableColumn> columns;
    for (const GridColumn* shown : grid.VisibleColumns()) {
        // Columns are matched by field name, and one that is not in the table is left out of the
        // print.
        const auto listed = std::ranges::find(kLineColumns, shown->Name(),
                                              [](const LineColumn& column) { return column.field.Name(); });
        if (listed == std::end(kLineColumns))
            continue;
        // The stored currency is a code id, so the print takes the calculated label instead.
        const QString field = listed->field.Name() == "CurrencyId" ? CurrencyLabel.Name() : listed->field.Name();
        // Wide enough for the longest word of its heading, and for a figure.
        double width = listed->width == 0 ? 18 : 11;
        // "Description" has 11 letters and asks for 19.25, more than its starting 18. "Freight"
        // asks for 12.25, which the money format then raises to 14.
        for (const QString& word : shown->Caption().split(' '))
            width = std::max(width, 1.75 * word.size());
        if (QString(listed->format) == kTwoDecimals)
            width = std::max(width, 12.5);
        if (QString(listed->format) == kMoney)
            width = std::max(width, 14.0);
        columns.push_back(*listed->format
                              ? report::NumberColumn(shown->Caption(), field, width).Formatted(listed->format)
                              : report::TextColumn(shown->Caption(), field, width));
    }
    report::Design design = report::ListDesign({.title = "Cost Of Goods # " + QString::number(cogNo),
                                                .dataset = "Lines",
                                                .landscape = true,
                                                .columns = columns});
    // So many headings fit their columns in smaller type.
    for (report::Item& item : design.pages.front().bands.front().items) {
        if (item.style.wrap)
            item.style.size = 6.5;
    }
    report::Report print("Cost Of Goods Print", design);
    print.AddDataset("Lines", lines);
    // The report reads the same dataset that the grid shows, so the user's place is kept and
    // restored after the preview.
    const Bookmark at = lines.GetBookmark();
    PreviewReport(print, "Cost Of Goods Print Preview");
    lines.GotoBookmark(at);
}

}  // namespace kovra
