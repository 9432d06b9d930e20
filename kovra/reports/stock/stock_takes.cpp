// Count sheets for a stock take, and what the last stock take of each shade changed.

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// Count sheets -------------------------------------------------------------------------------------------------------

constexpr char kShadesOfItems[] =
    "SELECT Stock.StockId, Stock.Description AS StockDescription, Stock.ManCodeId, Stock.TypeCodeId, "
    "Stock.StockCodeId, Stock.Unit, Stock.SuppPartNo, Stock.MeasureUnit, Stock.Measure1, Stock.Measure2, "
    "Stock.Measure3, Stock.DateDiscontinued, Stock.Hide, Stock.Unavailable, Stock.NonStockItem, Shades.Shade, "
    "Shades.InStock, MCodes.Description AS Manufacturer, TpCodes.Description AS ItemType, "
    "SgCodes.Description AS StockGroup FROM Stock INNER JOIN Shades ON Shades.StockId = Stock.StockId "
    "LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = Stock.ManCodeId "
    "LEFT OUTER JOIN Codes AS TpCodes ON TpCodes.CodeId = Stock.TypeCodeId "
    "LEFT OUTER JOIN Codes AS SgCodes ON SgCodes.CodeId = Stock.StockCodeId";

// One row for each shade of an item, since the query reaches Shades by an inner join; an item
// without shades gets no line. The manufacturer leads the order because the design groups on it
// and starts a new page for each.
void CountSheets(ReportData& data) {
    Dataset& stock =
        data.Query("Stock", kShadesOfItems, data.Where(), "ORDER BY Manufacturer ASC, StockDescription ASC, Shade ASC");
    // Reads the measures from the query's result, so kShadesOfItems must go on selecting
    // MeasureUnit and Measure1 to Measure3.
    stock.AddCalculated(Derived::Size, [&stock] {
        return ProductSize(stock.Get(Stock.MeasureUnit), stock.Get(Stock.Measure1), stock.Get(Stock.Measure2),
                           stock.Get(Stock.Measure3));
    });
    const FilterPanel& filters = data.filters;
    // Only the filters in use are named, joined by a comma, as in "Manufacturer : A, Stock Group :
    // B"; with neither, the subtitle is empty.
    QStringList parts;
    if (!filters["eManCode"].IsEmpty())
        parts << "Manufacturer : " + filters.Text("eManCode");
    if (!filters["eStockCode"].IsEmpty())
        parts << "Stock Group : " + filters.Text("eStockCode");
    data.SetVariable("SubTitle", parts.join(", "));
}

Design CountSheetDesign() {
    Design design = ListDesign({
        .title = "Stock Take Report",
        .subtitle = "[SubTitle]",
        .dataset = "Stock",
        .groups = {{.by = "Manufacturer", .heading = "Manufacturer : [Manufacturer]", .newPage = true}},
        .columns = {TextColumn("Product", "StockId", 15), TextColumn("Shade", "Shade", 16),
                    TextColumn("Description", "StockDescription"), SizeColumn(), UnitColumn(),
                    TextColumn("Supp Part No", "SuppPartNo", 28), TextColumn("Unit", {}, 12),
                    TextColumn("Quantity", {}, 22)},
    });
    // Room to write what is counted, in two boxes.
    Band& rows = *design.FindBand("MasterData1");
    rows.height = 2 * look::kRowHeight;
    const double width = design.pages.front().paper.PrintArea().width();
    for (Item& item : rows.items) {
        item.box.setHeight(rows.height);
        item.style.verticalAlign = VerticalAlign::Middle;
        // The last two columns name no field, which is how they are told apart here: their text is
        // empty or only brackets. It is cleared so that nothing prints in the box, and the frame
        // is drawn 1 inside the column on every side, using the height set above.
        if (item.text.isEmpty() || item.text == "[]") {
            item.text.clear();
            item.box.adjust(1, 1, -1, -1);
            item.style.frame = kFullFrame;
            item.style.lineColour = look::kMuted;
        }
        if (item.text.contains("StockDescription")) {
            item.grow = true;
            item.style.wrap = true;
        }
    }
    // Added after the loop, which would otherwise stretch the rule to the row's height and might
    // frame it as an empty box.
    rows.items.push_back(look::Rule(0, rows.height, width));
    return design;
}

// Variances ----------------------------------------------------------------------------------------------------------

constexpr char kStockTake[] = "StockTake";

namespace Variance {
// Columns of the working table. Variances appends its values by position, in the order in which it
// lists these, so both lists must change together.
constexpr Column<int> StockId{"StockId"};
constexpr Column<QString> Shade{"Shade"};
constexpr Column<QString> Description{"Description"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<int> ManCodeId{"ManCodeId"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<double> OldQty{"OldQty"};
constexpr Column<double> OldValue{"OldValue", FieldType::Currency};
constexpr Column<double> NewQty{"NewQty"};
constexpr Column<double> NewValue{"NewValue", FieldType::Currency};
// Old less new, so a count that found less than the books is positive: 40 before and 37 after give
// 3.
constexpr Column<double> VarQty{"VarQty"};
constexpr Column<double> VarValue{"VarValue", FieldType::Currency};
}  // namespace Variance

struct Counted {
    double before = 0;
    double after = 0;
};

// The balances before and after the shade's latest stock take on or after `start`; none when it had none.
std::optional<Counted> LatestStockTake(Company& company, const ShadeKey& shade, std::optional<Date> start) {
    // Walks back from the shade's last movement and relies on the ledger holding a shade's
    // movements in date order: the first one earlier than start ends the search, since those
    // before it are earlier still.
    Records moves = company.Range(StockLedger, shade);
    if (!moves.Last())
        return std::nullopt;
    const auto inSpan = [&] { return !start || moves.Get(StockLedger.MoveDate) >= *start; };
    while (inSpan() && moves.Get(StockLedger.TransType) != kStockTake) {
        if (!moves.Prior())
            return std::nullopt;
    }
    // The loop also stops at a movement that is too early, so both tests are repeated before a
    // balance is taken.
    if (!inSpan() || moves.Get(StockLedger.TransType) != kStockTake)
        return std::nullopt;
    Counted counted{.after = moves.Get(StockLedger.Balance)};
    // Prior moves to the movement before the stock take, which is why the balance after it was
    // read first. When there is none, before equals after and the variance is 0, so Variances
    // leaves the shade out if the minimums are 0 or more.
    counted.before = moves.Prior() ? moves.Get(StockLedger.Balance) : counted.after;
    return counted;
}

// Compares the balances around the latest stock take of each shade, with both sides valued at the
// item's present cost. The table is defined before the early return, so its columns exist even
// without rows.
void Variances(ReportData& data) {
    MemoryDataset& rows =
        data.WorkRows("Stock", {Variance::StockId, Variance::Shade, Variance::Description, Variance::Unit,
                                Variance::ManCodeId, Variance::Manufacturer, Variance::OldQty, Variance::OldValue,
                                Variance::NewQty, Variance::NewValue, Variance::VarQty, Variance::VarValue});
    if (!data.WantsRows())
        return;
    Company& company = data.company;
    const FilterPanel& filters = data.filters;
    const int manufacturer = filters["eManCode"].AsInteger();
    // No date means no lower bound, and LatestStockTake may then go back through the whole ledger
    // of the shade.
    const std::optional<Date> start =
        filters["eDate"].IsEmpty() ? std::nullopt : std::optional(filters["eDate"].GetValue().AsDate());
    const double leastQty = filters["eQty"].AsFloat();
    const double leastValue = filters["eValue"].AsFloat();

    std::vector<Values> found;
    for (const Records& item : company.All(Stock)) {
        if (manufacturer && item.Get(Stock.ManCodeId) != manufacturer)
            continue;
        const int stockId = item.Get(Stock.StockId);
        const double cost = item.Get(Stock.CostPrice);
        for (const Records& shade : company.Range(Shades, {stockId})) {
            const std::optional<Counted> counted = LatestStockTake(company, ShadeKeyOf(shade), start);
            if (!counted)
                continue;
            // With 40 before, 37 after and a cost of 2.50, the values are 100.00 and 92.50, and
            // the variances 3 and 7.50.
            const double oldQty = Round2(counted->before);
            const double oldValue = Round2(counted->before * cost);
            const double newQty = Round2(counted->after);
            const double newValue = Round2(counted->after * cost);
            const double varQty = Round2(oldQty - newQty);
            const double varValue = Round2(oldValue - newValue);
            // Dropped only when neither variance exceeds its minimum, whichever way it goes.
            // Minimums of 5 and 5 keep variances of 3 and 7.50, as the value passes; minimums of 0
            // drop just the shades with no variance.
            if (std::abs(varQty) <= leastQty && std::abs(varValue) <= leastValue)
                continue;
            found.push_back({stockId, shade.Get(Shades.Shade), item.Get(Stock.Description), item.Get(Stock.Unit),
                             item.Get(Stock.ManCodeId), GetCodeDescription(company, item.Get(Stock.ManCodeId)), oldQty,
                             oldValue, newQty, newValue, varQty, varValue});
        }
    }
    for (const Values& row : found)
        rows.AppendRecord(row);
    rows.SortBy({Variance::Manufacturer});
}

Design VarianceDesign() {
    constexpr double kWidth = 24;
    Design design = ListDesign({
        .title = "Stock Take Variance Report",
        .dataset = "Stock",
        .landscape = true,
        .groups = {{.by = "Manufacturer",
                    .heading = "Manufacturer : [Manufacturer]",
                    .newPage = true,
                    .totalLabel = "Total For [Manufacturer]"}},
        .columns = {TextColumn("Product", "StockId", 15), TextColumn("Shade", "Shade", 16),
                    TextColumn("Description", "Description"), UnitColumn(),
                    QuantityColumn("Old Quantity", "OldQty", kWidth), MoneyColumn("Old Value", "OldValue", kWidth),
                    QuantityColumn("New Quantity", "NewQty", kWidth), MoneyColumn("New Value", "NewValue", kWidth),
                    QuantityColumn("Variance Quantity", "VarQty", kWidth),
                    MoneyColumn("Variance Value", "VarValue", kWidth).Summed()},
    });
    // Takes out the band for the totals of the whole report, which leaves those of each
    // manufacturer.
    std::erase_if(design.pages.front().bands, [](const Band& band) { return band.kind == BandKind::Summary; });
    // Relies on the group above having given the design a footer. Its label is picked out by the
    // words it starts with, so they must match totalLabel.
    for (Item& item : std::ranges::find(design.pages.front().bands, BandKind::GroupFooter, &Band::kind)->items) {
        if (item.text.startsWith("Total For"))
            item.style.align = Align::Right;
    }
    return design;
}

}  // namespace

// The conditions of the count sheets carry table names because their query joins Stock with Shades
// and Codes, which share column names such as StockId and Description. The variance filters name
// no field: Variances reads their editors itself, by the names given here.
Reports StockTakeReports() {
    return {
        {
            .window = "frStockTake",
            .caption = "Stock Take Report",
            .filters = {Filters::Manufacturer("Stock.ManCodeId"), Filters::StockGroup("Stock.StockCodeId"),
                        Filters::Remembered(Tick("cbHide", "Hide Discontinued Items With No Quantity")
                                                .When("(Stock.DateDiscontinued IS NULL) OR (Shades.InStock > 0)")),
                        Filters::Remembered(
                            Tick("cbHideNonStock", "Hide Non-Stock Items").When("Stock.NonStockItem = False"))},
            .rows = CountSheets,
            .design = CountSheetDesign,
        },
        {
            .window = "frStockTakeVar",
            .caption = "Stock Take Variance Report",
            .filters = {Filters::Manufacturer({}),
                        [](FilterPanel& panel) {
                            return FormLines{{"Date Stock Take Started", panel.Make<DateEdit>("eDate")}};
                        },
                        Filters::Number{"eQty", "Minimum Variance Quantity", kWholeNumber},
                        Filters::Number{"eValue", "Minimum Variance Value", kTwoDecimals}},
            .rows = Variances,
            .design = VarianceDesign,
        },
    };
}

}  // namespace kovra
