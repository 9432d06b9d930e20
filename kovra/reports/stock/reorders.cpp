// The items that need ordering again: those under their re-order level, and those that will be by the time an order
// would arrive at the rate they have been selling.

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
using Filters::Tick;

// The sales of the longer period, and of the shorter one, of each item.
struct Sold {
    // Includes the sales of the shorter period; the two are overlapping totals, not separate
    // slices.
    double longer = 0;
    double shorter = 0;
};

// Days in a period of months, as the rates reckon them.
int DaysOf(int months) {
    // Every month counts as 31 days, so 3 months are 93 days and 6 are 186. The same figure sets
    // the start of a period and the divisor of its daily rate, which keeps the two consistent.
    return 31 * months;
}

// From the lines of the invoices finalised since the start of the longer period.
std::map<int, Sold> InvoicedSince(Company& company, int shorterMonths, int longerMonths) {
    const Date today = Today();
    const Date start = today - DaysOf(longerMonths);
    const Date recent = today - DaysOf(shorterMonths);
    std::map<int, Sold> sold;
    // The far upper date leaves the range open at the end. The index holds transactions of other
    // kinds too, so those are passed over below.
    for (const Records& invoice : company.Range(Tran.iFinDate, {start}, {Date(9999, 12, 31)})) {
        if (invoice.Get(Tran.TranType) != TranKind::Invoice)
            continue;
        // Strictly later: with a shorter period of 1 month, an invoice finalised 30 days ago is
        // recent and one finalised 31 days ago is not.
        const bool isRecent = invoice.Get(Tran.FinalisedDate) > recent;
        for (const Records& line : company.Range(TranDetail, TranKeyOf(invoice))) {
            // Without this, all such lines would add up under kTextItem as if it were one stock
            // item.
            if (line.Get(TranDetail.StockId) == kTextItem)
                continue;
            // The first sale of an item creates its entry with both totals at zero. An item that
            // was not sold has no entry, which the caller must allow for.
            Sold& item = sold[line.Get(TranDetail.StockId)];
            item.longer += line.Get(TranDetail.DefQty);
            item.shorter += isRecent ? line.Get(TranDetail.DefQty) : 0;
        }
    }
    return sold;
}

namespace ReOrder {
// The design refers to these columns by their names as text, such as AvailOnOrder and ReOrder1, so
// a name changed here must be changed there too.
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<int> StockId{"StockId"};
constexpr Column<QString> Description{"Description"};
constexpr Column<int> ManCodeId{"ManCodeId"};
constexpr Column<int> TypeCodeId{"TypeCodeId"};
constexpr Column<QString> Size{"Size"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<int> MinLevel{"MinLevel"};
constexpr Column<int> MaxLevel{"MaxLevel"};
constexpr Column<double> AvailOnOrder{"AvailOnOrder"};
constexpr Column<double> OnEstimate{"OnEstimate"};
constexpr Column<double> OnHold{"OnHold"};
constexpr Column<double> Past1Month{"Past1Month"};
constexpr Column<double> Past2Month{"Past2Month"};
constexpr Column<int> LeadTime{"LeadTime"};
constexpr Column<double> ReOrder1{"ReOrder1"};
constexpr Column<double> ReOrder2{"ReOrder2"};
constexpr Column<QString> StockType{"StockType"};
constexpr Column<QString> SuppPartNo{"SuppPartNo"};
}  // namespace ReOrder

void ReOrderBySales(ReportData& data) {
    MemoryDataset& stock = data.WorkRows(
        "Stock", {ReOrder::Manufacturer, ReOrder::StockId, ReOrder::Description, ReOrder::ManCodeId,
                  ReOrder::TypeCodeId, ReOrder::Size, ReOrder::Unit, ReOrder::MinLevel, ReOrder::MaxLevel,
                  ReOrder::AvailOnOrder, ReOrder::OnEstimate, ReOrder::OnHold, ReOrder::Past1Month, ReOrder::Past2Month,
                  ReOrder::LeadTime, ReOrder::ReOrder1, ReOrder::ReOrder2, ReOrder::StockType, ReOrder::SuppPartNo});
    data.Detail("Manufacturers", Codes, stock, ReOrder::ManCodeId, {Equals("CodeType", CodeKind::Manufacturer)});
    // CheckMonths has refused anything below 1 by the time rows are made; a zero here would become
    // a zero divisor in the rates below.
    const int shorter = data.filters["eMonths1"].AsInteger();
    const int longer = data.filters["eMonths2"].AsInteger();
    data.SetVariable("Per1", shorter);
    data.SetVariable("Per2", longer);
    // The columns, the manufacturer link and the variables are set up before this return, so they
    // exist even when no rows are asked for.
    if (!data.WantsRows())
        return;

    Company& company = data.company;
    data.Status("Pass 1 of 2");
    // The invoices are summed once for all items, so the second pass needs just a map lookup for
    // each item.
    const std::map<int, Sold> sold = InvoicedSince(company, shorter, longer);
    data.Status("Pass 2 of 2");
    CompanyTable items(company, Stock);
    FilterRows(items, {AllOf(data.Where())});
    items.Open();
    for (const Dataset& item : items.Rows()) {
        const int stockId = item.Get(Stock.StockId);
        const auto found = sold.find(stockId);
        const Sold sales = found == sold.end() ? Sold{} : found->second;
        const ShadeQty shades = ShadeQuantities(company, stockId);
        const double lead = item.Get(Stock.LeadTime);
        // The stock left after the lead time, in days, at the daily rate of sales. With 50 in
        // stock, a lead time of 14 and 93 sold in 3 months, 14 * 93 / 93 = 14 go, leaving 36. With
        // 372 sold in 6 months, 14 * 372 / 186 = 28 go, leaving 22. Quantities on order or on hold
        // are printed but do not enter this figure.
        const int projected1 = fltToInt(shades.inStock - lead * sales.shorter / DaysOf(shorter));
        const int projected2 = fltToInt(shades.inStock - lead * sales.longer / DaysOf(longer));
        const int minimum = item.Get(Stock.MinLevel);
        // An item is left out only if both projections stay above the minimum. With 36 and 22
        // against a minimum of 25 it is listed, and a maximum of 100 gives re-order amounts of 64
        // and 78.
        if (projected1 > minimum && projected2 > minimum)
            continue;
        const int maximum = item.Get(Stock.MaxLevel);
        // The values go in by position and must follow the order of the columns given to WorkRows.
        stock.AppendRecord({GetCodeDescription(company, item.Get(Stock.ManCodeId)), stockId,
                            item.Get(Stock.Description), item.Get(Stock.ManCodeId), item.Get(Stock.TypeCodeId),
                            ProductSize(item), item.Get(Stock.Unit), minimum, maximum, shades.inStock + shades.onOrder,
                            0.0, shades.onHold, sales.shorter, sales.longer, item.Get(Stock.LeadTime),
                            double(maximum - projected1), double(maximum - projected2),
                            GetCodeDescription(company, item.Get(Stock.TypeCodeId)), QString()});
    }
    // The design groups by manufacturer, so the rows of one manufacturer must stand together.
    stock.SortBy({ReOrder::Manufacturer});
}

void CheckMonths(const FilterPanel& filters) {
    for (const char* box : {"eMonths1", "eMonths2"}) {
        if (filters[box].AsInteger() <= 0)
            filters[box].Refuse("Please enter a number of months of sales, at least 1.");
    }
}

Design ReOrderList(const QString& title, bool landscape, const std::vector<report::TableColumn>& figures) {
    Design design = ListDesign({
        .title = title,
        .dataset = "Stock",
        .landscape = landscape,
        .groups = {ManufacturerGroup("Manufacturer", false)},
        .columns = ItemColumns(figures),
    });
    // Shrinks the first group footer to a narrow gap between manufacturers. The result of the
    // search is used unchecked, so the design must contain such a band.
    std::ranges::find(design.pages.front().bands, BandKind::GroupFooter, &Band::kind)->height = 3;
    return design;
}

Design ReOrderDesign() {
    return ReOrderList("Stock Re-Order Level Report As At [Today]", false,
                       {SizeColumn(), UnitColumn(), QuantityColumn("Lead Time", "LeadTime", 16),
                        QuantityColumn("ReOrder Level", "MinLevel"), QuantityColumn("Stock Level", "StockAvail")});
}

// The headings Past [Per1] and Past [Per2] take their numbers from the variables set in
// ReOrderBySales, so they follow the months entered.
Design ReOrderSalesDesign() {
    constexpr double kWidth = 17;
    const auto figure = [](const QString& heading, const QString& field) {
        return QuantityColumn(heading, field, kWidth);
    };
    return ReOrderList(
        "Stock Re-Order Level By Sales Report As At [Today]", true,
        {SizeColumn(), UnitColumn(), figure("Min Level", "MinLevel"), figure("Max Level", "MaxLevel"),
         figure("Available + On Order", "AvailOnOrder"), figure("Amount On Hold", "OnHold"),
         figure("Past [Per1]", "Past1Month"), figure("Past [Per2]", "Past2Month"), figure("Lead Time", "LeadTime"),
         figure("ReOrder Amount 1", "ReOrder1"), figure("ReOrder Amount 2", "ReOrder2")});
}

FormLines Months(FilterPanel& panel, const QString& name, const QString& label) {
    auto* box = panel.Make<NumberEdit>(name, kWholeNumber);
    box->SetWhole().SetNeverEmpty();
    return {{label, Across{box, "Months", Stretch}}};
}

// For a query, whose columns carry the table's name, or for the table itself.
std::vector<Filter> ItemFilters(const QString& table) {
    // The prefix is put straight before the column name, so it must bring its own dot: "Stock."
    // gives Stock.ManCodeId, and an empty one gives ManCodeId.
    return {Filters::Manufacturer(table + "ManCodeId"),
            Tick("cbDisc", "Include Discontinued Lines").Unless(table + "DateDiscontinued IS NULL"),
            Tick("cbNonStock", "Include Non-Stock Items").Unless(table + "NonStockItem = False")};
}

}  // namespace

Reports ReOrderReports() {
    std::vector<Filter> bySales = ItemFilters({});
    bySales.push_back([](FilterPanel& panel) {
        FormLines lines = Months(panel, "eMonths1", "1. Sales Over Past");
        lines.push_back(Months(panel, "eMonths2", "2. Sales Over Past").front());
        // The starting values can be set only after Months has made both boxes, since they are
        // found by name.
        panel["eMonths1"].SetValue(3);
        panel["eMonths2"].SetValue(6);
        return lines;
    });
    // The first report lists items strictly below their level. The second also lists an item whose
    // projected stock just equals it.
    return {
        {
            .window = "frReOrder",
            .caption = "Re-Order Level Report",
            .filters = ItemFilters("Stock."),
            .rows = [](ReportData& data) { QueryItems(data, data.Where(), true, "StockAvail < Stock.MinLevel"); },
            .design = ReOrderDesign,
        },
        {
            .window = "frReOrderSales",
            .caption = "Re-Order Level By Sales Report",
            .name = "Re-Order Level Report",
            .filters = bySales,
            .focus = "eManCode",
            .check = CheckMonths,
            .rows = ReOrderBySales,
            .design = ReOrderSalesDesign,
            .status = "lProgress",
        },
    };
}

}  // namespace kovra
