// The quantities sold, bought and held by manufacturer, for a period and for its financial year.

#include <map>

#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/settings.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;

// The order carries meaning. The four period sums come first, then the four of the year in the
// same order, then the stock; within each, pieces alternate with metres. Productivity reaches a
// sum by adding an offset to kPeriodPceSales or kYearPceSales, and ProductivityDesign picks
// headings by remainder, so a new quantity can't simply be slipped in between.
enum Quantity {
    kPeriodPceSales,
    kPeriodMetSales,
    kPeriodPcePurch,
    kPeriodMetPurch,
    kYearPceSales,
    kYearMetSales,
    kYearPcePurch,
    kYearMetPurch,
    kPiecesInStock,
    kMetresInStock,
    // The number of quantities, here 10, which sizes the array of sums and ends the loop over the
    // columns.
    kQuantities
};
// The field names of the work table, indexed by Quantity, so they must keep the order of the enum.
constexpr const char* kQuantityNames[] = {"PeriodPceSales", "PeriodMetSales", "PeriodPcePurch", "PeriodMetPurch",
                                          "YearPceSales",   "YearMetSales",   "YearPcePurch",   "YearMetPurch",
                                          "PiecesInStock",  "MetresInStock"};

using Quantities = std::array<double, kQuantities>;

// Every sum is kept to the hundredth.
void AddTo(Quantities& sums, Quantity which, double qty) {
    // Rounding after each addition keeps binary fractions from piling up: 0.1 and 0.2 are stored
    // as 0.3, not as 0.30000000000000004.
    sums[which] = Round2(sums[which] + qty);
}

// Counts for the foot of the report. The items are invoice lines, not quantities, split into
// pieces (P) and metres (M); purchase orders are not counted.
struct Counts {
    int itemsYearP = 0, itemsPeriodP = 0, itemsYearM = 0, itemsPeriodM = 0, invoicesYear = 0, invoicesPeriod = 0;
};

// Works in two passes, over the year's documents and then over the stock, both adding to one row
// per manufacturer. The rows then go into a work table, and the dates and counts into variables.
void Productivity(ReportData& data) {
    const FilterPanel& filters = data.filters;
    Company& company = data.company;
    const Date from = filters["eFrom"].GetValue().AsDate();
    const Date to = filters["eTo"].GetValue().AsDate();
    // The financial year is the one that eFrom falls in. The documents of that year are read, and
    // the period's figures are picked out of them.
    const Date yearStart = dateBeginOfFinancialYear(from);
    const Date yearEnd = dateEndOfFinancialYear(from);
    // Zero stands for no choice and lets the lines of every manufacturer through.
    const int manufacturer = filters["eManCode"].AsInteger();

    // Keyed by the manufacturer's code. The map keeps its keys sorted, so the table is filled in
    // the order of the codes.
    std::map<int, Quantities> rows;
    Counts counts;
    if (data.WantsRows()) {
        // Keeps each item after its first read, as the same items come back on many lines.
        ItemFacts items(company);
        Dataset& documents = data.Query(
            {}, "SELECT TranNo, TranType, FinalisedDate FROM Tran",
            {AnyOf({Equals("TranType", TranKind::Invoice), Equals("TranType", TranKind::FinalPurchaseOrder)}),
             Compared("FinalisedDate", ">=", yearStart), Compared("FinalisedDate", "<=", yearEnd)},
            "ORDER BY TranNo, TranType");
        documents.Open();
        CompanyTable stock(company, Stock);
        // The filters' conditions go to the stock table alone; the documents have no manufacturer
        // of their own and are sifted line by line below.
        FilterRows(stock, data.Where());
        stock.Open();
        // The progress runs over both passes: 200 documents and 50 items make 250 steps.
        const qint64 total = documents.RecordCount() + stock.RecordCount();
        qint64 done = 0;
        for (const Dataset& document : documents.Rows()) {
            data.Progress(++done, total);
            const bool invoice = document.Get(Tran.TranType) == TranKind::Invoice;
            const Date day = document.Get(Tran.FinalisedDate);
            const bool inPeriod = day >= from && day <= to;
            if (invoice) {
                // Counted before the lines are looked at, so an invoice counts even when none of
                // its lines is of the chosen manufacturer.
                ++counts.invoicesYear;
                counts.invoicesPeriod += inPeriod;
            }
            for (const Records& line : company.Range(TranDetail, TranKeyOf(document))) {
                // The lines are walked by key, so the manufacturer's filter does not reach them.
                const int lineManufacturer = line.Get(TranDetail.ManCodeId);
                if (manufacturer && lineManufacturer != manufacturer)
                    continue;
                // Only the unit "P" makes a line one of pieces. Any other unit, and the blank one
                // of an item that does not exist, goes with the metres.
                const bool pieces = items.Of(line.Get(TranDetail.StockId)).unit == "P";
                if (invoice) {
                    ++(pieces ? counts.itemsYearP : counts.itemsYearM);
                    if (inPeriod)
                        ++(pieces ? counts.itemsPeriodP : counts.itemsPeriodM);
                }
                const double qty = line.Get(TranDetail.DefQty);
                // The offset within a block of four: 0 for pieces sold, 1 for metres sold, 2 for
                // pieces bought, 3 for metres bought. Added to kYearPceSales, which is 4, metres
                // bought give 7, kYearMetPurch; added to kPeriodPceSales, which is 0, they give 3,
                // kPeriodMetPurch.
                const int kind = (invoice ? 0 : 2) + (pieces ? 0 : 1);
                // A manufacturer met for the first time gets a row of zeros; one already there
                // keeps its sums.
                Quantities& row = rows.try_emplace(lineManufacturer).first->second;
                AddTo(row, static_cast<Quantity>(kYearPceSales + kind), qty);
                // The period's sums are a part of the year's, so a line within the period is added
                // to both.
                if (inPeriod)
                    AddTo(row, static_cast<Quantity>(kPeriodPceSales + kind), qty);
            }
        }
        for (const Dataset& item : stock.Rows()) {
            data.Progress(++done, total);
            double held = 0;
            // The stock of an item is held by shade, so its quantity is the sum over its shades.
            for (const Records& shade : company.Range(Shades, {item.Get(Stock.StockId)}))
                held = Round2(held + shade.Get(Shades.InStock));
            // The row is made even when nothing is held, so a manufacturer with stock items but no
            // trade in the year is still listed.
            Quantities& row = rows.try_emplace(item.Get(Stock.ManCodeId)).first->second;
            AddTo(row, item.Get(Stock.Unit) == "P" ? kPiecesInStock : kMetresInStock, held);
        }
    }

    FieldDefs columns{{.name = "ManCodeId", .type = FieldType::Integer},
                      {.name = "Manufacturer", .type = FieldType::String, .size = 50}};
    // The ten sums follow the two fixed columns in the order of the enum. The values appended
    // below are placed by position and rely on that.
    for (const char* name : kQuantityNames)
        columns.push_back({.name = name, .type = FieldType::Float});
    MemoryDataset& table = data.WorkRows("mt_Productivity", columns);
    for (const auto& [manCodeId, quantities] : rows) {
        Values values{manCodeId, GetCodeDescription(company, manCodeId)};
        values.insert(values.end(), quantities.begin(), quantities.end());
        table.AppendRecord(values);
    }
    table.First();

    const auto day = [](Date date) { return FormatDateTime("d mmm yyyy", date); };
    data.SetVariable("P1", PriceLabel(company, 1));
    data.SetVariable("PeriodStart", day(from));
    data.SetVariable("PeriodEnd", day(to));
    data.SetVariable("YearStart", day(yearStart));
    data.SetVariable("YearEnd", day(yearEnd));
    // These names are the ones that ProductivityDesign prints in its summary. They are set even
    // when no rows were wanted, as zeros.
    for (const auto& [name, count] : {std::pair{"ItemCntYearP", counts.itemsYearP},
                                      {"ItemCntPeriodP", counts.itemsPeriodP},
                                      {"ItemCntYearM", counts.itemsYearM},
                                      {"ItemCntPeriodM", counts.itemsPeriodM},
                                      {"OrderCntYear", counts.invoicesYear},
                                      {"OrderCntPeriod", counts.invoicesPeriod}})
        data.SetVariable(name, QString::number(count));
}

// Takes the standard list design and then alters two of its bands: the header gets a row of
// captions above the column headings, and the summary gets the counts under the totals.
Design ProductivityDesign() {
    constexpr double kWidth = 22;
    const char* headings[] = {"Piece Sales", "Metre Sales", "Pieces Purchase", "Metre Purchase"};
    std::vector<report::TableColumn> columns{TextColumn("Manufacturer", "Manufacturer")};
    for (int i = 0; i < kQuantities; ++i) {
        // Even places in the enum are pieces and odd ones metres. The remainder by four gives the
        // year the period's headings: place 5, kYearMetSales, takes headings[1], "Metre Sales".
        const bool pieces = i % 2 == 0;
        const QString heading = i >= kPiecesInStock ? (pieces ? "Pieces In Stock" : "Metre In Stock") : headings[i % 4];
        columns.push_back(
            QuantityColumn(heading, kQuantityNames[i], kWidth).Formatted(pieces ? "0.##" : "#,##0.00").Summed());
    }
    Design design = ListDesign({.title = "Productivity Report",
                                .subtitle = "Period : [PeriodStart] to [PeriodEnd]     Year : [YearStart] to [YearEnd]",
                                .dataset = "mt_Productivity",
                                .landscape = true,
                                .columns = columns,
                                .totalLabel = "Totals :"});

    // The groups of columns above their headings.
    Page& page = design.pages.front();
    const double width = page.paper.PrintArea().width();
    // Laid out from the same columns and width as the list, to find out where each column stands.
    const Table table(columns, 0, width);
    Band& header = page.bands.front();
    // The line from which the headings begin, two rows and a margin of 1 above the foot of the
    // band. With a row height of 5 and a band of 30 it would be 19.
    const double top = header.height - 1 - look::kRowHeight * 2;
    // Moves the headings down by a row to make room for the captions; what stands higher, such as
    // the title, stays. The 0.01 allows for rounding in the positions.
    for (Item& item : header.items) {
        if (item.box.top() >= top - 0.01)
            item.box.translate(0, look::kRowHeight);
    }
    const auto span = [&](const QString& first, const QString& last) {
        return QRectF(table.BoxOf(first).left(), top, table.BoxOf(last).right() - table.BoxOf(first).left(),
                      look::kRowHeight);
    };
    const auto group = [&](const QString& caption, const QRectF& box) {
        header.items.push_back(look::Text(box, caption, look::Aligned(look::kColumnHeading, Align::Centre)));
    };
    // The year's columns have the same headings as the period's, and follow them.
    const QRectF period = span(headings[0], headings[3]);
    group("Period Details", period);
    // The four year columns are as wide as the four of the period, so shifting the box by its own
    // width puts it exactly over them.
    group("Year Details", period.translated(period.width(), 0));
    group("Current", span("Pieces In Stock", "Metre In Stock"));
    // The band grows only now, since top was worked out from its old height.
    header.height += look::kRowHeight;

    // The result is used without a test, so the design must have a summary band.
    Band& summary = *std::ranges::find(page.bands, BandKind::Summary, &Band::kind);
    const double countsTop = summary.height;
    const std::pair<const char*, const char*> lines[] = {
        {"Invoice Count For The Period", "OrderCntPeriod"},     {"Invoice Count For The Year", "OrderCntYear"},
        {"Pieces Item Count For The Period", "ItemCntPeriodP"}, {"Pieces Item Count For The Year", "ItemCntYearP"},
        {"Meters Item Count For The Period", "ItemCntPeriodM"}, {"Meters Item Count For The Year", "ItemCntYearM"}};
    for (size_t i = 0; i < std::size(lines); ++i) {
        // The lines come in pairs, the period on the left and the year on the right. Number 3, for
        // instance, stands in the right half on the second row.
        const double left = i % 2 == 0 ? 0 : width / 2;
        const double y = countsTop + look::kRowHeight * static_cast<double>(i / 2);
        summary.items.push_back(look::Text({left, y, 70, look::kRowHeight}, lines[i].first));
        Item count = look::Text({left + 70, y, 25, look::kRowHeight}, QString("[%1|#,##0]").arg(lines[i].second),
                                look::Aligned(look::kStrong, Align::Right));
        summary.items.push_back(count);
    }
    // Six lines in pairs take three rows. Another pair needs a larger number here.
    summary.height = countsTop + look::kRowHeight * 3 + 1;
    return design;
}

}  // namespace

ReportDefinition ProductivityReport() {
    return {
        .window = "frProductivity",
        .caption = "Productivity Report",
        .filters = {[](FilterPanel& panel) {
                        // PlainDates is run first because it makes the two boxes that are filled
                        // below; its lines are passed on as this filter's own.
                        FormLines lines = PlainDates(true)(panel);
                        // The dates start at the whole month of the debtors' system date, which
                        // need not be the month of the calendar.
                        const Date month = DebtorSystemDate(panel.GetOffice().Books(), false).date;
                        panel["eFrom"].SetValue(month.StartOfMonth());
                        panel["eTo"].SetValue(month.EndOfMonth());
                        return lines;
                    },
                    Filters::Manufacturer("ManCodeId")},
        .rows = Productivity,
        .design = ProductivityDesign,
    };
}

}  // namespace kovra
