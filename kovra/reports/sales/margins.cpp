// What was sold and what it cost: the gross margin of documents' lines, and the quantities sold, bought and held by
// manufacturer.

#include <map>

#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/xprocs.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/display_settings.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// Gross margin --------------------------------------------------------------------------------------------------------

enum class GroupBy { Customer, Manufacturer, Product, StockGroup, Document };

// The texts for one way of grouping: its caption among the options, and the headings its three
// text columns get. The table below must keep the order of GroupBy, because GrossMargin uses the
// chosen option's number both as a GroupBy and as the index here, and GrossMarginReport lists the
// options from the same table.
struct Grouping {
    QString caption;
    QString sortCode;
    QString description;
    QString extra;
};

// The captions are the system's own, spelling and all.
const Grouping kGroupings[] = {
    {"Customer", "Customer", "Company", "Phone"},       {"Manufactuer", "Manufacturer", "Description", ""},
    {"Product", "Product", "Description", ""},          {"Stock Group", "Stock Group", "Description", ""},
    {"Invoice", "Invoice #", "Debtor Id   (Date)", ""},
};

// One printed row while its lines are being added up. The sums stay in long double and are
// narrowed to double when the finished row is appended.
struct MarginRow {
    QString description;
    QString extra;
    long double sales = 0;
    long double costs = 0;
};

// Both ends are inclusive, and an empty box leaves its side open. With a From date alone the
// result holds just the ">=" test.
QString DateRange(const QString& column, const Editor& from, const Editor& to) {
    Conditions dates;
    if (!from.IsEmpty())
        dates << Compared(column, ">=", from.GetValue());
    if (!to.IsEmpty())
        dates << Compared(column, "<=", to.GetValue());
    return AllOf(dates);
}

// Ticked kinds are alternatives, and each carries its own date test, so the dates can't be one
// condition shared by the whole query. With orders and invoices ticked, the result is (order and
// TranDate in range) or (invoice and FinalisedDate in range). The conditions added afterwards
// narrow that further.
Conditions MarginConditions(const FilterPanel& filters) {
    const QString documentDates = DateRange("TranDate", filters["eFrom"], filters["eTo"]);
    Conditions kinds;
    for (const auto& [tick, kind] :
         {std::pair{"cbEst", TranKind::Estimate}, {"cbOrd", TranKind::Order}, {"cbInv", TranKind::Invoice}}) {
        if (!filters.Checked(tick))
            continue;
        // An invoice counts by the day it was finalised, estimates and orders by the day of the
        // transaction.
        const QString dates =
            kind == TranKind::Invoice ? DateRange("FinalisedDate", filters["eFrom"], filters["eTo"]) : documentDates;
        kinds << AllOf({Equals("TranType", kind), dates});
    }
    Conditions conditions{AnyOf(kinds)};
    for (const auto& [box, column] :
         {std::pair{"eDebtorId", "DebCredId"}, {"eBranch", "BranchId"}, {"eStaff", "StaffId"}}) {
        if (!filters[box].IsEmpty())
            conditions << Equals(column, filters[box].GetValue());
    }
    // Zero means no number was asked for. A number given here still has to meet the kind and date
    // conditions above, so an invoice outside the range isn't found by its number.
    if (const int number = fltToInt(filters["eInvNo"].AsFloat()); number != 0)
        conditions << Equals("TranNo", number);
    return conditions;
}

// Walks the chosen documents, then the lines of each, and adds every line that passes the filters
// to the row of its group. Customer, branch, staff, number and dates are settled in the query.
// Account type is tested per document through the customer, and manufacturer, product and stock
// group per line. The variables and the mdGM set are made even when no rows are wanted, since the
// design refers to them.
void GrossMargin(ReportData& data) {
    const FilterPanel& filters = data.filters;
    const auto groupBy = static_cast<GroupBy>(filters["rgGroupBy"].AsInteger());
    const Grouping& grouping = kGroupings[static_cast<int>(groupBy)];
    data.SetVariable("vSortCode", grouping.sortCode);
    data.SetVariable("vSortCodeDesc", grouping.description);
    data.SetVariable("vExtra", grouping.extra);

    // Keyed by the text that goes into SortCode, so lines whose key text is equal are added into
    // one row, whatever ids lie behind it.
    std::map<QString, MarginRow> rows;
    if (data.WantsRows()) {
        Company& company = data.company;
        const int manufacturer = filters["eManCode"].AsInteger();
        const int product = filters["eProduct"].AsInteger();
        const int stockGroup = filters["eStockCode"].AsInteger();
        const QString accountType = ChosenAccountType(filters);
        CustomerFacts customers(company);
        ItemFacts items(company);
        CodeNames codes(company);
        Dataset& documents = data.Query({}, "SELECT TranNo, TranType, DebCredId, TranDate, FinalisedDate FROM Tran",
                                        MarginConditions(filters), "ORDER BY TranNo, TranType");
        documents.Open();
        const qint64 total = documents.RecordCount();
        qint64 done = 0;
        for (const Dataset& document : documents.Rows()) {
            // Counted before the account type test, so that skipped documents also move the
            // progress on and it ends at the total.
            data.Progress(++done, total);
            const int debtorId = document.Get(Tran.DebCredId);
            if (!customers.HasAccountType(debtorId, accountType))
                continue;
            const bool invoice = document.Get(Tran.TranType) == TranKind::Invoice;
            for (const Records& line : company.Range(TranDetail, TranKeyOf(document))) {
                const int stockId = line.Get(TranDetail.StockId);
                // A zero code means that filter is off. The product is looked at only when no
                // manufacturer is chosen, which matches the panel, where the two exclude each
                // other.
                if ((manufacturer && line.Get(TranDetail.ManCodeId) != manufacturer) ||
                    (!manufacturer && product && stockId != product) ||
                    (stockGroup && items.Of(stockId).stockGroup != stockGroup))
                    continue;
                const ItemFacts::Facts& item = items.Of(stockId);
                QString key;
                MarginRow added;
                switch (groupBy) {
                    case GroupBy::Customer:
                        key = added.description = customers.Of(debtorId).company;
                        added.extra = customers.Of(debtorId).phone;
                        break;
                    case GroupBy::Manufacturer:
                        key = added.description = codes.Of(line.Get(TranDetail.ManCodeId));
                        break;
                    case GroupBy::Product:
                        // The key leaves out the unit, which is shown in the description alone.
                        key = item.description;
                        added.description = key + " (" + item.unit + ')';
                        break;
                    case GroupBy::StockGroup: key = added.description = codes.Of(item.stockGroup); break;
                    case GroupBy::Document: {
                        // Keys are compared as text, so the number is padded with zeros to ten
                        // digits to sort by value: 987 becomes 0000000987 and comes before
                        // 0000001234, whereas unpadded "1234" would come first.
                        key = QString::number(document.Get(Tran.TranNo)).rightJustified(10, '0');
                        // The date shown is the one the document was selected by in
                        // MarginConditions; keep the two choices alike.
                        const Date day = invoice ? document.Get(Tran.FinalisedDate) : document.Get(Tran.TranDate);
                        added.description = customers.Of(debtorId).company + " (" +
                                            FormatDateTime(platform::Display().ShortDatePicture(), day) + ')';
                        break;
                    }
                }
                // An invoice is valued on its DefQtySupp, an estimate or order on its DefQty. The
                // same quantity multiplies both price and cost, so the two sums stay comparable.
                const double qty = invoice ? line.Get(TranDetail.DefQtySupp) : line.Get(TranDetail.DefQty);
                const double ownCost = line.Get(TranDetail.CostPrice);
                // A line's own cost is used unless it rounds to 0.00, in which case the item's
                // cost price stands in. A cost of 0.004 therefore falls back to the item, while
                // 0.01 is kept. The rounding is for the test alone; the unrounded cost is what
                // gets multiplied.
                const double unitCost = Round2(ownCost) != 0 ? ownCost : item.costPrice;
                // The first line of a group creates the row and fixes its description and extra
                // text; for later lines try_emplace leaves the row as it is and just the sums
                // change.
                MarginRow& row = rows.try_emplace(key, added).first->second;
                row.sales += static_cast<long double>(qty) * line.Get(TranDetail.Price);
                row.costs += static_cast<long double>(qty) * unitCost;
            }
        }
    }

    MemoryDataset& margins = data.WorkRows("mdGM", {{.name = "SortCode", .type = FieldType::String, .size = 60},
                                                    {.name = "Description", .type = FieldType::String, .size = 60},
                                                    {.name = "Extra", .type = FieldType::String},
                                                    {.name = "Sales", .type = FieldType::Currency},
                                                    {.name = "Costs", .type = FieldType::Currency},
                                                    {.name = "GrossMargin", .type = FieldType::Float}});
    for (const auto& [key, row] : rows) {
        // The percentage is taken on cost, not on sales: sales of 150 against costs of 100 give
        // 50. A row without cost gets 0, which avoids dividing by zero.
        const double margin = row.costs == 0 ? 0 : Round2((row.sales - row.costs) / row.costs * 100);
        margins.AppendRecord(
            {key, row.description, row.extra, static_cast<double>(row.sales), static_cast<double>(row.costs), margin});
    }
    margins.SortBy({{"SortCode"}});
}

// The bracketed headings are the variables GrossMargin sets, so this one design serves all the
// groupings. The percentage column builds its own text, sign included, and is therefore given an
// empty format. It isn't summed, because percentages of separate rows don't add up to one for the
// whole.
Design GrossMarginDesign() {
    return ListDesign({
        .title = "Gross Margin Report",
        .dataset = "mdGM",
        .columns = {TextColumn("[vSortCode]", "SortCode", 28), TextColumn("[vSortCodeDesc]", "Description"),
                    TextColumn("[vExtra]", "Extra", 26), MoneyColumn("Total Sales", "Sales", 26).Summed(),
                    MoneyColumn("Total Cost", "Costs", 26).Summed(),
                    QuantityColumn("G. M. %", "Format(GrossMargin, '#,##0.00') + ' %'", 22).Formatted({})},
        .totalLabel = "Totals",
    });
}

ReportDefinition GrossMarginReport() {
    // Built from kGroupings so that an option's position is also its index in the table and its
    // GroupBy value.
    std::vector<Filters::OneOf::Option> groupings;
    for (const Grouping& grouping : kGroupings)
        groupings.push_back({grouping.caption, {}});
    return {
        .window = "frGrossMargin",
        .caption = "Gross Margin Report",
        .filters =
            {
                Filters::Titled("Include...",
                                {Filters::Remembered(Filters::Kinds{
                                    .ticks = {Tick("cbEst", "Estimates").Checked(), Tick("cbOrd", "Orders").Checked(),
                                              Tick("cbInv", "Invoices").Checked()},
                                    .refusal = "Please select an order type before printing."})}),
                Filters::Titled("Date Range", {PlainDates(false)}),
                Product(),
                Filters::Number{"eInvNo", "Invoice No", "0"},
                Filters::Manufacturer({}),
                EachExcludes("eManCode", "eProduct"),
                Filters::StockGroup({}),
                Filters::Lookup{"eDebtorId", "Customer", Lists::Customers},
                Filters::Branch({}),
                Filters::Lookup{"eStaff", "Salesperson", Lists::Staff},
                Filters::AccountType(),
                Filters::Remembered(Filters::OneOf{"rgGroupBy", "Group By...", groupings, 2}),
            },
        .rows = GrossMargin,
        .design = GrossMarginDesign,
    };
}

// Productivity --------------------------------------------------------------------------------------------------------

enum Quantity {
    // The order is relied on in several places. The four period quantities and the four year
    // quantities run in the same sequence, sales before purchases and pieces before metres, so
    // Productivity can reach one by adding an offset to the first of its block. ProductivityDesign
    // takes even values as pieces and odd ones as metres. kQuantities must stay last, as it is the
    // count.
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
    kQuantities
};
// Indexed by Quantity. Each name serves both as a field of the mt_Productivity set and as the
// expression of its column in the design, so a new quantity needs its name at the same position.
constexpr const char* kQuantityNames[] = {"PeriodPceSales", "PeriodMetSales", "PeriodPcePurch", "PeriodMetPurch",
                                          "YearPceSales",   "YearMetSales",   "YearPcePurch",   "YearMetPurch",
                                          "PiecesInStock",  "MetresInStock"};

using Quantities = std::array<double, kQuantities>;

// Every sum is kept to the hundredth.
void AddTo(Quantities& sums, Quantity which, double qty) {
    // Rounding at each step keeps binary fractions from building up over many lines, but it isn't
    // the same as rounding once at the end: adding 1.004 twice gives 2.00, not 2.01.
    sums[which] = Round2(sums[which] + qty);
}

// The item counts are numbers of invoice lines, not quantities, with P for items sold by the piece
// and M for the rest. Purchase orders add to none of these.
struct Counts {
    int itemsYearP = 0, itemsPeriodP = 0, itemsYearM = 0, itemsPeriodM = 0, invoicesYear = 0, invoicesPeriod = 0;
};

// Fills one row per manufacturer in two passes: first the year's invoices and final purchase
// orders, line by line, then the stock held now. The documents are read for the whole financial
// year, and those inside the period are added a second time to the period's quantities.
void Productivity(ReportData& data) {
    const FilterPanel& filters = data.filters;
    Company& company = data.company;
    const Date from = filters["eFrom"].GetValue().AsDate();
    const Date to = filters["eTo"].GetValue().AsDate();
    // Both ends come from the From date, so the year is the one that date falls in, even if the To
    // date lies in the next. Documents finalised after yearEnd aren't read and so don't reach the
    // period's figures either.
    const Date yearStart = dateBeginOfFinancialYear(from);
    const Date yearEnd = dateEndOfFinancialYear(from);
    const int manufacturer = filters["eManCode"].AsInteger();

    std::map<int, Quantities> rows;
    Counts counts;
    if (data.WantsRows()) {
        ItemFacts items(company);
        Dataset& documents = data.Query(
            {}, "SELECT TranNo, TranType, FinalisedDate FROM Tran",
            {AnyOf({Equals("TranType", TranKind::Invoice), Equals("TranType", TranKind::FinalPurchaseOrder)}),
             Compared("FinalisedDate", ">=", yearStart), Compared("FinalisedDate", "<=", yearEnd)},
            "ORDER BY TranNo, TranType");
        documents.Open();
        // Opened before the first pass because its record count is part of the progress total; one
        // counter then runs on through both loops.
        CompanyTable stock(company, Stock);
        if (manufacturer)
            FilterRows(stock, {Equals("ManCodeId", manufacturer)});
        stock.Open();
        const qint64 total = documents.RecordCount() + stock.RecordCount();
        qint64 done = 0;
        for (const Dataset& document : documents.Rows()) {
            data.Progress(++done, total);
            const bool invoice = document.Get(Tran.TranType) == TranKind::Invoice;
            const Date day = document.Get(Tran.FinalisedDate);
            const bool inPeriod = day >= from && day <= to;
            // Invoices are counted before their lines are looked at, so choosing a manufacturer
            // narrows the item counts and quantities but not the invoice counts.
            if (invoice) {
                ++counts.invoicesYear;
                counts.invoicesPeriod += inPeriod;
            }
            for (const Records& line : company.Range(TranDetail, TranKeyOf(document))) {
                const int lineManufacturer = line.Get(TranDetail.ManCodeId);
                if (manufacturer && lineManufacturer != manufacturer)
                    continue;
                // The unit "P" means pieces; every other unit is put with the metres, here and in
                // the stock pass.
                const bool pieces = items.Of(line.Get(TranDetail.StockId)).unit == "P";
                if (invoice) {
                    ++(pieces ? counts.itemsYearP : counts.itemsYearM);
                    if (inPeriod)
                        ++(pieces ? counts.itemsPeriodP : counts.itemsPeriodM);
                }
                const double qty = line.Get(TranDetail.DefQty);
                // The offset within a block of four: 2 for a purchase, plus 1 for metres. A
                // purchase in metres gives 3, which leads from kYearPceSales to kYearMetPurch and
                // from kPeriodPceSales to kPeriodMetPurch.
                const int kind = (invoice ? 0 : 2) + (pieces ? 0 : 1);
                // A new row starts with all its quantities at zero, since try_emplace without
                // further arguments value-initialises the array.
                Quantities& row = rows.try_emplace(lineManufacturer).first->second;
                AddTo(row, static_cast<Quantity>(kYearPceSales + kind), qty);
                if (inPeriod)
                    AddTo(row, static_cast<Quantity>(kPeriodPceSales + kind), qty);
            }
        }
        // This pass can add manufacturers that had no documents in the year. An item without any
        // shades still makes a row for its manufacturer, with nothing added to its stock.
        for (const Dataset& item : stock.Rows()) {
            data.Progress(++done, total);
            double held = 0;
            for (const Records& shade : company.Range(Shades, {item.Get(Stock.StockId)}))
                held = Round2(held + shade.Get(Shades.InStock));
            Quantities& row = rows.try_emplace(item.Get(Stock.ManCodeId)).first->second;
            AddTo(row, item.Get(Stock.Unit) == "P" ? kPiecesInStock : kMetresInStock, held);
        }
    }

    // The fields must be declared in the order in which the values are put together below: code,
    // name, then the quantities by their Quantity value.
    FieldDefs columns{{.name = "ManCodeId", .type = FieldType::Integer},
                      {.name = "Manufacturer", .type = FieldType::String, .size = 50}};
    for (const char* name : kQuantityNames)
        columns.push_back({.name = name, .type = FieldType::Float});
    MemoryDataset& table = data.WorkRows("mt_Productivity", columns);
    for (const auto& [manCodeId, quantities] : rows) {
        Values values{manCodeId, GetCodeDescription(company, manCodeId)};
        values.insert(values.end(), quantities.begin(), quantities.end());
        table.AppendRecord(values);
    }
    table.First();

    // The dates and counts go in as ready text under the names that the design's subtitle and
    // summary lines put in brackets; a name changed here has to be changed there too.
    const auto day = [](Date date) { return FormatDateTime("d mmm yyyy", date); };
    data.SetVariable("P1", PriceLabel(company, 1));
    data.SetVariable("PeriodStart", day(from));
    data.SetVariable("PeriodEnd", day(to));
    data.SetVariable("YearStart", day(yearStart));
    data.SetVariable("YearEnd", day(yearEnd));
    for (const auto& [name, count] : {std::pair{"ItemCntYearP", counts.itemsYearP},
                                      {"ItemCntPeriodP", counts.itemsPeriodP},
                                      {"ItemCntYearM", counts.itemsYearM},
                                      {"ItemCntPeriodM", counts.itemsPeriodM},
                                      {"OrderCntYear", counts.invoicesYear},
                                      {"OrderCntPeriod", counts.invoicesPeriod}})
        data.SetVariable(name, QString::number(count));
}

// Takes the ordinary list design and alters it in two places: the header gets an extra row of
// captions over groups of columns, and the summary gets the invoice and item counts beneath the
// totals.
Design ProductivityDesign() {
    constexpr double kWidth = 22;
    const char* headings[] = {"Piece Sales", "Metre Sales", "Pieces Purchase", "Metre Purchase"};
    std::vector<report::TableColumn> columns{TextColumn("Manufacturer", "Manufacturer")};
    for (int i = 0; i < kQuantities; ++i) {
        const bool pieces = i % 2 == 0;
        // The remainder by 4 gives the year's columns the period's headings: both 0 and 4 are
        // "Piece Sales". From kPiecesInStock on, the stock columns have headings of their own.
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
    // The column boxes are worked out again from the same columns over the full print width, to
    // learn where the captions must begin and end.
    const double width = page.paper.PrintArea().width();
    const Table table(columns, 0, width);
    Band& header = page.bands.front();
    // The column headings are taken to fill the last two rows of the header, above a gap of 1.
    // Whatever starts at or below that point moves down one row, which leaves the first of them
    // free for the captions. The 0.01 allows for floating-point error in the comparison.
    const double top = header.height - 1 - look::kRowHeight * 2;
    for (Item& item : header.items) {
        if (item.box.top() >= top - 0.01)
            item.box.translate(0, look::kRowHeight);
    }
    // A box one row high, from the left edge of the first named column to the right edge of the
    // last.
    const auto span = [&](const QString& first, const QString& last) {
        return QRectF(table.BoxOf(first).left(), top, table.BoxOf(last).right() - table.BoxOf(first).left(),
                      look::kRowHeight);
    };
    const auto group = [&](const QString& caption, const QRectF& box) {
        header.items.push_back(look::Text(box, caption, look::Aligned(look::kColumnHeading, Align::Centre)));
    };
    // The year's columns have the same headings as the period's, and follow them.
    const QRectF period = span(headings[0], headings[3]);
    // The year's caption is the period's box moved right by its own width. That fits because both
    // groups have four adjacent columns of the same kWidth.
    group("Period Details", period);
    group("Year Details", period.translated(period.width(), 0));
    group("Current", span("Pieces In Stock", "Metre In Stock"));
    // Makes room for the headings that were moved down. It has to follow the calculation of top,
    // which is measured from the old height.
    header.height += look::kRowHeight;

    // The design must contain a Summary band, since the result of the search is dereferenced
    // directly.
    Band& summary = *std::ranges::find(page.bands, BandKind::Summary, &Band::kind);
    // The height before anything is added, so the counts start right below what the band already
    // holds.
    const double countsTop = summary.height;
    const std::pair<const char*, const char*> lines[] = {
        {"Invoice Count For The Period", "OrderCntPeriod"},     {"Invoice Count For The Year", "OrderCntYear"},
        {"Pieces Item Count For The Period", "ItemCntPeriodP"}, {"Pieces Item Count For The Year", "ItemCntYearP"},
        {"Meters Item Count For The Period", "ItemCntPeriodM"}, {"Meters Item Count For The Year", "ItemCntYearM"}};
    // Two counts to a row, the period's on the left and the year's from the middle of the page.
    // The integer division gives the row: entry 3 goes on the right of row 1, the second one down.
    for (size_t i = 0; i < std::size(lines); ++i) {
        const double left = i % 2 == 0 ? 0 : width / 2;
        const double y = countsTop + look::kRowHeight * static_cast<double>(i / 2);
        summary.items.push_back(look::Text({left, y, 70, look::kRowHeight}, lines[i].first));
        Item count = look::Text({left + 70, y, 25, look::kRowHeight}, QString("[%1|#,##0]").arg(lines[i].second),
                                look::Aligned(look::kStrong, Align::Right));
        summary.items.push_back(count);
    }
    // Three rows for the six counts, plus a gap of 1. The 3 is fixed, so further entries in lines
    // need it raised.
    summary.height = countsTop + look::kRowHeight * 3 + 1;
    return design;
}

ReportDefinition ProductivityReport() {
    return {
        .window = "frProductivity",
        .caption = "Productivity Report",
        .filters = {[](FilterPanel& panel) {
                        // The date filter has to be set up first, since eFrom and eTo are filled
                        // in right after it. They start as the first and last day of the month of
                        // the debtors' system date, not of today's date.
                        FormLines lines = PlainDates(true)(panel);
                        const Date month = DebtorSystemDate(panel.GetOffice().Books(), false).date;
                        panel["eFrom"].SetValue(month.StartOfMonth());
                        panel["eTo"].SetValue(month.EndOfMonth());
                        return lines;
                    },
                    Filters::Manufacturer({})},
        .rows = Productivity,
        .design = ProductivityDesign,
    };
}

}  // namespace

// The way in from outside: everything above sits in the unnamed namespace and is reached through
// these two definitions.
Reports MarginReports() {
    return {GrossMarginReport(), ProductivityReport()};
}

}  // namespace kovra
