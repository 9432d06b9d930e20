// The best sellers of a period: customers by what they bought, items by what they sold.
// Report definitions with rows they rank themselves (sales_rows.h); sales_reports.cpp registers them with the sales
// family.

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// Ranks customers or items over a chosen period and turns the result into printable lists.
// TopSalesReports ties each window's filters to a function that fills the datasets and to a design
// that prints them, and the parts meet only by name: filter boxes such as eCount, dataset names,
// column names and the variables in square brackets. The customer and detailed item reports let
// SQL sum, sort and cut the rows. The third report adds up monthly totals in memory, because it
// keeps a separate top list for each stock unit. A renamed box, column or variable must therefore
// be changed in the filters, the row function and the design together.
constexpr Column<QString> kSize{"Size"};

// Gives the number that goes into the TOP clause of the two SQL reports. StockTopSales converts
// the same box itself, since it cuts its list in memory and keeps at least one row per unit.
int TopCount(const FilterPanel& filters) {
    return fltToInt(filters["eCount"].AsFloat());
}

// Both days included. The column is that of the kind of document, so the dates stay out of the filter's own condition.
Condition Between(const QString& column, const FilterPanel& filters) {
    return AllOf(
        {Compared(column, ">=", filters["eFrom"].GetValue()), Compared(column, "<=", filters["eTo"].GetValue())});
}

// Customers -----------------------------------------------------------------------------------------------------------

void CustomerTopSales(ReportData& data) {
    const FilterPanel& filters = data.filters;
    // Each kind of document brings its own date column, and the kinds are joined with OR. For a
    // July report, an invoice finalised on 2 July counts, while an order with a TranDate of 30
    // June does not.
    Conditions kinds;
    if (filters.Checked("cbInvoices"))
        kinds << AllOf({Equals("Tran.TranType", TranKind::Invoice), Between("Tran.FinalisedDate", filters)});
    if (filters.Checked("cbOrders"))
        kinds << AllOf({Equals("Tran.TranType", TranKind::Order), Between("Tran.TranDate", filters)});
    // The inner join leaves out customers with no matching document, while the outer joins keep
    // those without a group or a branch. The conditions from the filters apply to both kinds of
    // document, as AnyOf is added to them as one further condition. Sorting by the sum before TOP
    // is what makes the rows kept the largest.
    data.Query("Customers",
               "SELECT Cust.DebtorId, Cust.Company, Cust.Phone, Cust.Mobile, Cust.AccountType, "
               "DCCodes.Description AS CustGroup, Branch.Name AS BranchName, SUM(Tran.TranTotal) AS TotalSales "
               "FROM Debtors Cust INNER JOIN Tran ON Cust.DebtorId = Tran.DebCredId "
               "LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Cust.DebtorCodeId "
               "LEFT OUTER JOIN Branch ON Branch.BranchId = Cust.BranchId",
               data.Where() << AnyOf(kinds),
               QString("GROUP BY Cust.DebtorId, Cust.Company ORDER BY TotalSales DESC TOP %1").arg(TopCount(filters)));
    data.SetVariable("vBranch", filters.Text("eBranch"));
    data.SetVariable("vCustCode", filters.Text("eCustCode"));
}

// Account types other than A, L and C print as their own code. The Totals line adds the rows of
// the dataset, so with a top count of 100 it is the sum of those 100 customers at most, not of all
// sales in the period.
Design CustomerTopSalesDesign() {
    return ListDesign({
        .title = "Customer Top Sales Report",
        .dataset = "Customers",
        .columns = {TextColumn("Customer", "Company"), TextColumn("Phone", "Phone", 28),
                    TextColumn("Mobile", "Mobile", 28),
                    TextColumn("Customer Type",
                               "AccountType == 'A' ? 'Account' : AccountType == 'L' ? 'Layby' : "
                               "AccountType == 'C' ? 'Cash' : AccountType",
                               26),
                    MoneyColumn("Total Sales", "TotalSales", 28).Summed()},
        .totalLabel = "Totals",
    });
}

// Items from the invoices ---------------------------------------------------------------------------------------------

bool ByQuantity(const FilterPanel& filters) {
    // The options are numbered from 0 in the order they are listed, so 1 is "Item Sales By
    // Quantity". Both panels that build rgWhat must keep that order, as this test serves both
    // reports.
    return filters["rgWhat"].AsInteger() == 1;
}

// The quantities are those of the items' own units, so that the lines of an item add up.
void ItemTopSales(ReportData& data) {
    const FilterPanel& filters = data.filters;
    // No dates are added here, unlike in CustomerTopSales: this report reads one kind of document,
    // so its DateRange filter names T.FinalisedDate itself.
    Conditions conditions = data.Where() << Equals("T.TranType", TranKind::Invoice);
    const QString type = ChosenAccountType(filters);
    const bool byQuantity = ByQuantity(filters);
    const bool pieces = filters["rgUnit"].AsInteger() == 0;
    // A quantity in pieces cannot be ranked against one in meters: 40 M and 40 P are not equal
    // sales. Ranking by quantity therefore keeps to one unit, whereas ranking by dollars takes
    // items of every unit and ignores rgUnit.
    if (byQuantity)
        conditions << Equals("S.Unit", pieces ? "P" : "M");
    // Detail lines are joined on number and type together, so that an order's lines cannot be
    // counted for an invoice that has the same number. The reference returned is kept because the
    // size column is added to this dataset afterwards.
    Dataset& items = data.Query(
        "Stock",
        "SELECT S.StockId, S.Description, S.SubDescription, S.ManCodeId, S.TypeCodeId, S.StockCodeId, S.Unit, "
        "S.MeasureUnit, S.Measure1, S.Measure2, S.Measure3, S.RetailPrice, S.RetailPriceInc, S.SuppPartNo, "
        "SGCodes.Description AS StockGroup, Branch.Name AS BranchName, SUM(Td.DefQtySupp) AS TotalQty, "
        "SUM(Td.LinePrice) AS TotalValueEx, SUM(Td.LinePriceInc) AS TotalValueInc "
        "FROM Stock S INNER JOIN TranDetail Td ON S.StockId = Td.StockId "
        "INNER JOIN Tran T ON Td.TranNo = T.TranNo AND Td.TranType = T.TranType "
        "INNER JOIN Debtors Cust ON T.DebCredId = Cust.DebtorId "
        "LEFT OUTER JOIN Codes AS SGCodes ON SGCodes.CodeId = S.StockCodeId "
        "LEFT OUTER JOIN Branch ON Branch.BranchId = T.BranchId",
        conditions,
        QString("GROUP BY S.StockId ORDER BY %1 DESC TOP %2")
            .arg(byQuantity ? "TotalQty" : "TotalValueInc")
            .arg(TopCount(filters)));
    // The size is worked out from the row the dataset stands on, which is why the query also
    // selects Unit, MeasureUnit and the three measures.
    items.AddCalculated(kSize, [&items] { return ProductSize(items); });

    // Gives an empty text for a box left empty, so its place in the subtitle stays blank instead
    // of showing a label with nothing after it.
    const auto chosen = [&](const QString& box, const QString& label) {
        return filters[box].IsEmpty() ? QString() : label + " : " + filters.Text(box);
    };
    data.SetVariable("Manufacturer", chosen("eManCode", "Manufacturer"));
    data.SetVariable("StockCode", chosen("eStockCode", "Stock Group"));
    data.SetVariable("Customer", chosen("eDebtorId", "Customer"));
    data.SetVariable("Branch", chosen("eBranch", "Branch"));
    data.SetVariable("CustGroup", chosen("eCustCode", "Customer Group"));
    data.SetVariable("AcctType", type.isEmpty() ? QString() : "Account Type : " + filters.Text("eAcctType"));
    // Set only when ranking by quantity, because only then does the unit narrow the rows. The
    // title's [StockUnit] is empty for a ranking by dollars.
    data.SetVariable("StockUnit", byQuantity ? (pieces ? "For Unit Pieces" : "For Unit Meters") : QString());
    data.SetVariable("Period", "Period : " + filters.Text("eFrom") + "  to  " + filters.Text("eTo"));
    data.SetVariable("TopCount", filters.Shown("eCount").AsString());
}

// The bracketed names are the variables that ItemTopSales sets, and the Size column is the one it
// calculates. Total Sales prints TotalValueInc, the same sum that a ranking by dollars sorts on.
Design ItemTopSalesDesign() {
    return ListDesign({
        .title = "Stock Top [TopCount] Sales Detailed Report [StockUnit]",
        .subtitle = "[Manufacturer]     [StockCode]     [Customer]\n[Branch]     [CustGroup]     [AcctType]\n[Period]",
        .dataset = "Stock",
        .columns = {TextColumn("Stock Id", "StockId", 20), TextColumn("Description", "Description"),
                    TextColumn("Size", "Size", 30), QuantityColumn("Total Qty", "TotalQty", 24),
                    MoneyColumn("Total Sales", "TotalValueInc", 28)},
    });
}

// Items from the monthly totals ---------------------------------------------------------------------------------------

const QStringList kMonths{"January", "February", "March",      "April",   "May",      "June",
                          "July",    "August",   "Septemeber", "October", "November", "December"};

// Holds the unit and the ranking figure beside the finished row, so that sorting and cutting need
// not know at which position they stand in values. The values follow the column order of the work
// table.
struct RankedItem {
    QString unit;
    double rank;
    Values values;
};

// Works in four steps: describe the columns, build one row per stock item, sort and cut per unit,
// then set the heading variables. The sales come from the StockSales rows of each month, not from
// documents, so the period is made of whole months.
void StockTopSales(ReportData& data) {
    const FilterPanel& filters = data.filters;
    Company& company = data.company;
    const int fromYear = fltToInt(filters["eFromYear"].AsFloat());
    const int toYear = fltToInt(filters["eToYear"].AsFloat());
    const int fromMonth = filters["eFromMonth"].AsInteger();
    const int toMonth = filters["eToMonth"].AsInteger();
    const bool byQuantity = ByQuantity(filters);

    CompanyTable stock(company, Stock);
    FilterRows(stock, data.Where() << "Unit IN ('M', 'P')");
    AddStockFields(company, stock);

    // The order of these definitions is a contract with the values built for each item below,
    // which are matched by position. A column added here needs its value at the same place there.
    FieldDefs columns{{.name = "StockId", .type = FieldType::Integer},
                      {.name = "Description", .type = FieldType::String, .size = 60},
                      {.name = "Unit", .type = FieldType::String, .size = 1},
                      {.name = "TotalSales", .type = FieldType::Float},
                      {.name = "TotalQty", .type = FieldType::Float}};
    // One list serves both for defining the copied stock columns and for reading their values,
    // which keeps the two in step. Graphic columns are left out, as are the three fields already
    // defined above.
    std::vector<const ColumnLayout*> copied;
    for (const ColumnLayout* layout : Stock.Columns()) {
        const QString name = layout->column->Name();
        if (layout->column->Type() != FieldType::Graphic && !IsOneOf(name, {"StockId", "Description", "Unit"})) {
            copied.push_back(layout);
            columns.push_back({.name = name, .type = layout->column->Type(), .size = layout->size});
        }
    }
    columns.push_back({.name = "Size", .type = FieldType::String, .size = 20});
    for (const char* name : {"Available", "OnHold", "OnOrder", "StockTotal"})
        columns.push_back({.name = name, .type = FieldType::Float});
    // A null pointer marks a column that exists in the work table but has no source, so its value
    // stays empty.
    const std::pair<const char*, const Column<QString>*> names[] = {{"Manufacturer", &Derived::Manufacturer},
                                                                    {"ItemType", &Derived::ItemType},
                                                                    {"StockGroup", &Derived::StockGroup},
                                                                    {"PeiCode", &Derived::PeiCode},
                                                                    {"Tax", &Derived::Tax},
                                                                    {"RRating", nullptr},
                                                                    {"Variance", nullptr}};
    for (const auto& [name, derived] : names)
        columns.push_back({.name = name, .type = FieldType::String, .size = 50});

    std::vector<RankedItem> ranked;
    // When no rows are wanted, the stock is not read, yet the work table still gets its full set
    // of columns and the variables are still set.
    if (data.WantsRows()) {
        stock.Open();
        const qint64 total = stock.RecordCount();
        qint64 done = 0;
        for (const Dataset& item : stock.Rows()) {
            data.Progress(++done, total);
            const int stockId = item.Get(Stock.StockId);
            long double sales = 0;
            long double qty = 0;
            // The bounds are compound keys with the year before the month, so a period may cross a
            // year end: from {id, 2023, 11} to {id, 2024, 2} takes November, December, January and
            // February. An item without sales in the period keeps zero totals and is still ranked.
            for (const Records& month :
                 company.Range(StockSales, {stockId, fromYear, fromMonth}, {stockId, toYear, toMonth})) {
                sales += month.Get(StockSales.Sales);
                qty += month.Get(StockSales.SalesUnit);
            }
            // Quantities are held per shade, so an item's stock is the sum over its shades, and
            // zero if it has none.
            long double available = 0, onHold = 0, onOrder = 0;
            for (const Records& shade : company.Range(Shades, {stockId})) {
                available += shade.Get(Shades.InStock);
                onHold += shade.Get(Shades.OnHold);
                onOrder += shade.Get(Shades.OnOrder);
            }
            Values values{stockId, item.Get(Stock.Description), item.Get(Stock.Unit), Round2(sales), Round2(qty)};
            for (const ColumnLayout* layout : copied) {
                // These two fields keep their columns but are given an empty value, so the
                // positions after them do not shift.
                const bool blank = IsOneOf(layout->column->Name(), {"RRatingId", "VarianceId"});
                values.push_back(blank ? Value() : item.FieldByName(layout->column->Name()).AsValue());
            }
            // Follows the column order Size, Available, OnHold, OnOrder, StockTotal. The total is
            // rounded from the unrounded sums, not from the two rounded figures.
            values.insert(values.end(), {item.Get(Derived::Size), Round2(available), Round2(onHold), Round2(onOrder),
                                         Round2(available + onHold)});
            for (const auto& [name, derived] : names)
                values.push_back(derived ? Value(item.Get(*derived)) : Value());
            // The rank is the rounded figure, the same one that is stored in the row, so the order
            // agrees with what is printed.
            ranked.push_back({item.Get(Stock.Unit), byQuantity ? Round2(qty) : Round2(sales), std::move(values)});
        }
    }

    // The first of each unit, highest first.
    std::ranges::stable_sort(ranked, [](const RankedItem& a, const RankedItem& b) {
        // Units go in ascending order, so M comes before P, and within a unit the higher rank
        // comes first. As the sort is stable, items with equal ranks keep the order in which the
        // stock was read.
        return a.unit != b.unit ? a.unit < b.unit : a.rank > b.rank;
    });
    MemoryDataset& top = data.WorkRows("Top", columns);
    const int count = std::max(fltToInt(filters["eCount"].AsFloat()), 1);
    QString unit;
    int kept = 0;
    for (const RankedItem& item : ranked) {
        // Counts the place within the unit and starts again at 1 when the unit changes, which
        // works only because the list is sorted by unit. With a count of 2, the ranks M 9, M 7, M
        // 5, P 8 leave M 9, M 7 and P 8.
        kept = item.unit == unit ? kept + 1 : 1;
        unit = item.unit;
        if (kept <= count)
            top.AppendRecord(item.values);
    }
    // The design groups by Unit, so the rows of a unit must stand together in the table as well.
    top.SortBy({{"Unit"}, {byQuantity ? "TotalQty" : "TotalSales", true}});

    for (int price = 1; price <= 4; ++price)
        data.SetVariable('P' + QString::number(price), PriceLabel(company, price));
    const auto chosen = [&](const QString& box, const QString& label) {
        return filters[box].IsEmpty() ? QString() : label + " : " + filters.Text(box);
    };
    data.SetVariable("Manufacturer", chosen("eManCode", "Manufacturer"));
    data.SetVariable("StockCode", chosen("eStockCode", "Stock Group"));
    // Each arg call fills the lowest marker left, so their order matters: January 2024 to March
    // 2024 gives "For January 2024  to  March 2024". The months count from 1 and the list from 0,
    // and value() gives an empty text for an index outside the list.
    data.SetVariable("Period", QString("For %1 %2  to  %3 %4")
                                   .arg(kMonths.value(fromMonth - 1))
                                   .arg(fromYear)
                                   .arg(kMonths.value(toMonth - 1))
                                   .arg(toYear));
}

// Each unit starts a new page under its own heading, so the top lists for meters and pieces are
// never mixed.
Design StockTopSalesDesign() {
    return ListDesign({
        .title = "Stock Top Sales Report",
        .subtitle = "[Join('    ', Manufacturer, StockCode)]\n[Period]",
        .dataset = "Top",
        .groups = {{.by = "Unit", .heading = "Stock Unit : [Unit]", .newPage = true, .totalLabel = {}}},
        .columns = {TextColumn("Product", "StockId", 20), TextColumn("Description", "Description"),
                    TextColumn("Size", "Size", 30), QuantityColumn("Total Qty", "TotalQty", 24),
                    MoneyColumn("Total Sales", "TotalSales", 28)},
    });
}

// Builds the two boxes of one side of the period. The side becomes part of their names, so "From"
// makes eFromMonth and eFromYear, which StockTopSales and CheckStockTopSales look up. It is
// captured by value because the returned filter runs after this call has ended.
Filter MonthAndYear(const QString& side) {
    return [side](FilterPanel& panel) {
        Choices months;
        for (int month = 1; month <= 12; ++month)
            months.emplace_back(kMonths[month - 1], month);
        auto* month = panel.Make<ComboBox>("e" + side + "Month", months);
        // The index counts from 0 while the choices carry the values 1 to 12, so index 0 selects
        // January, whose value is 1.
        month->SetIndex(0);
        auto* year = panel.Make<NumberEdit>("e" + side + "Year", "0;-0");
        year->SetWhole();
        year->SetNeverEmpty().SetValue(Today().Year());
        return FormLines{{side, Across{month, year, Stretch}}};
    };
}

// Compares the numbers as they were entered, before any conversion to whole ones, so a top count
// of 0.5 is refused.
void CheckStockTopSales(const FilterPanel& filters) {
    for (const auto& [box, side] : {std::pair{"eFromYear", "from"}, {"eToYear", "to"}}) {
        if (filters[box].AsFloat() < 1990)
            filters[box].Refuse(QString("Please enter a %1 year greater than 1990.").arg(side));
    }
    if (filters["eCount"].AsFloat() < 1)
        filters["eCount"].Refuse("Please enter a top count value.");
}

// The start value uses the numbering that ByQuantity tests: 0 ranks by dollars, 1 by quantity.
Filter RankBy(int start) {
    return Filters::Remembered([start](FilterPanel& panel) {
        FormLines lines = Filters::OneOf{
            "rgWhat", "Calculate Top Sales Using...", {{"Item Sales By Dollars"}, {"Item Sales By Quantity"}}}(panel);
        panel["rgWhat"].SetValue(start);
        return lines;
    });
}

}  // namespace

Reports TopSalesReports() {
    // No column is named here, so the customer report applies these dates itself through Between.
    // The detailed item report takes over only the need for both dates and adds its own column.
    const Filters::DateRange dates{.need = Filters::DateRange::Need::Both};
    const auto count = [](double start) {
        return Filters::Remembered(Filters::Number{"eCount", "Top Count", "0", start});
    };
    return {
        {
            .window = "frDTopSales",
            .caption = "Customer Top Sales Report",
            .filters = {dates,
                        Filters::Include(
                            {Tick("cbOrders", "Orders").Checked(), Tick("cbInvoices", "Invoices").Checked()}),
                        Filters::Branch("Tran.BranchId"),
                        Filters::Lookup{"eCustCode", "Cust Group", Lists::CustomerGroups, "Cust.DebtorCodeId"},
                        Filters::AccountType("Acct Type", "Cust.AccountType"), count(100)},
            .focus = "eFrom",
            .rows = CustomerTopSales,
            .design = CustomerTopSalesDesign,
        },
        {
            .window = "frSTopSales",
            .caption = "Stock Top Sales Detailed Report",
            .name = "Customer Top Sales Report",
            .filters = {Filters::DateRange{"T.FinalisedDate", dates.need}, Filters::Manufacturer("Td.ManCodeId"),
                        Filters::StockGroup("S.StockCodeId"),
                        Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "T.DebCredId"},
                        Filters::Branch("T.BranchId"),
                        Filters::Lookup{"eCustCode", "Customer Group", Lists::CustomerGroups, "Cust.DebtorCodeId"},
                        Filters::AccountType("Account Type", "Cust.AccountType"), count(100),
                        [](FilterPanel& panel) {
                            // Both choices are built in one filter because the second depends on
                            // the first, and a filter of its own could not count on the other box
                            // being there already.
                            FormLines lines =
                                Filters::OneOf{"rgWhat",
                                               "Calculate Top Sales Using...",
                                               {{"Item Sales By Dollars"}, {"Item Sales By Quantity"}}}(panel);
                            for (const auto& line : Filters::OneOf{
                                     "rgUnit", "Calculate Top Item Sales Using...", {{"Pieces"}, {"Meters"}}}(panel))
                                lines.push_back(line);
                            Editor& what = panel["rgWhat"];
                            Editor& unit = panel["rgUnit"];
                            // The handler stays attached to the box after this builder returns, so
                            // it refers to the panel's editors and not to values of this call. It
                            // is also run once directly, since the unit must start out disabled
                            // when dollars are selected.
                            const auto enable = [&what, &unit] { unit.Widget().setEnabled(what.AsInteger() == 1); };
                            what.Changed += enable;
                            enable();
                            return lines;
                        }},
            .focus = "eFrom",
            .rows = ItemTopSales,
            .design = ItemTopSalesDesign,
        },
        {
            .window = "frStockTopSales",
            .caption = "Stock Top Sales Report",
            .filters = {Filters::Manufacturer("ManCodeId"), Filters::StockGroup("StockCodeId"), MonthAndYear("From"),
                        MonthAndYear("To"), count(50), RankBy(1)},
            .check = CheckStockTopSales,
            .refusesWithErrors = true,
            .rows = StockTopSales,
            .design = StockTopSalesDesign,
        },
    };
}

}  // namespace kovra
