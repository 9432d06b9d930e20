// Customers' sales month by month over a financial year, and what chosen customers hold on their open orders.
// Report definitions of the family of lists (list_families.h); list_reports.cpp registers them.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/lists/account_picker.h"
#include "kovra/reports/lists/list_families.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

using namespace report;

// The months of a financial year, which starts in July.
constexpr std::array kMonths{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};

// Pads the month to two digits: "Sales" and 7 give "Sales07". The working rows and the printed
// grid both build their field names here, so they cannot drift apart.
QString MonthField(const QString& prefix, int month) {
    return prefix + QString("%1").arg(month, 2, 10, QChar('0'));
}

// Financial years ---------------------------------------------------------------------------------------------------

// From the one that holds today back to 1999 / 2000; each item's value is the year it ends in.
FormLines FinancialYears(FilterPanel& panel) {
    const Date today = Today();
    // A year is named by the one it ends in. In March 2024 the latest is 2024, offered as "2023 /
    // 2024"; from 1 July 2024 it is 2025.
    const int latest = today.Month() < 7 ? today.Year() : today.Year() + 1;
    Choices years;
    for (int end = latest; end >= 2000; --end)
        years.emplace_back(QString("%1 / %2").arg(end - 1).arg(end), end);
    // The combo has to be made before its value can be set, and the year now running is chosen to
    // begin with.
    FormLines lines = Filters::Combo{"eFinYear", "Financial Year", years, {}}(panel);
    panel["eFinYear"].SetValue(latest);
    return lines;
}

// The two calendar years that a financial year spans.
struct Year {
    int start;
    int end;

    // In 2023 / 2024, July to December belong to 2023 and January to June to 2024.
    int Of(int month) const { return month >= 7 ? start : end; }
};

// The form holds the ending year alone, so 2024 gives {2023, 2024}.
Year ChosenYear(const FilterPanel& filters) {
    const int end = filters["eFinYear"].AsInteger();
    return {end - 1, end};
}

// The title in MonthlyDesign prints these two, so they are set before a report returns early for
// want of rows.
void SetYearVariables(ReportData& data, const Year& year) {
    data.SetVariable("StartFinYear", year.start);
    data.SetVariable("EndFinYear", year.end);
}

// Customers ---------------------------------------------------------------------------------------------------------

std::vector<Filter> CustomerFilters() {
    // Shared by both monthly reports; the name given last to each is the customer's field that it
    // filters on.
    return {Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "DebtorId"},
            Filters::Lookup{"eCustCode", "Customer Code", Lists::CustomerGroups, "DebtorCodeId"},
            Filters::Combo{"eAcctType", "Account Type", AccountTypes(), "AccountType", Choice("All Customers", "1")}};
}

// The customers that the filters choose, in the order of their numbers.
Dataset& ChosenCustomers(ReportData& data, const Conditions& conditions) {
    // Handed back already open, so the caller can count or walk the records at once.
    Dataset& customers = data.Table({}, Debtors, conditions);
    customers.Open();
    return customers;
}

// The columns both monthly reports start with. CustomerValues fills them by position, so a column
// added, removed or moved here needs the same change there. The month columns follow these.
FieldDefs CustomerColumns(bool textId) {
    FieldDefs columns{textId ? FieldDef{"CustId", FieldType::String, 10} : FieldDef{"CustId", FieldType::Integer}};
    for (const auto& [name, size] : {std::pair{"Company", 60},
                                     {"Surname", 30},
                                     {"First", 30},
                                     {"Town", 25},
                                     {"Phone", 15},
                                     {"Fax", 15},
                                     {"Mobile", 15},
                                     {"Branch", 50}})
        columns.push_back({name, FieldType::String, size});
    columns.push_back({"StartYear", FieldType::Integer});
    columns.push_back({"EndYear", FieldType::Integer});
    return columns;
}

// Gives eleven values in the order of CustomerColumns: the number, seven of the customer's own
// fields, the branch's name and the two years. Pass the same textId to both, or the number will
// not match its column's type.
Values CustomerValues(Company& company, const Dataset& customer, bool textId, const Year& year) {
    const int id = customer.Get(Debtors.DebtorId);
    Values values{textId ? Value(QString::number(id)) : Value(id)};
    for (const auto& column :
         {Debtors.Company, Debtors.Surname, Debtors.First, Debtors.Town, Debtors.Phone, Debtors.Fax, Debtors.Mobile})
        values.push_back(customer.Get(column));
    values.push_back(company.Lookup(Branch.Name, {customer.Get(Debtors.BranchId)}));
    values.push_back(year.start);
    values.push_back(year.end);
    return values;
}

// Layout --------------------------------------------------------------------------------------------------------------

struct MonthRow {
    QString label;
    // Joined to the month by MonthField, so it must be a prefix that the report's working rows
    // have columns for.
    QString prefix;
    // Used for the twelve months and for the year's total alike.
    QString format;
};

// Beneath `top`: the month names and the year's total, then a line of each row. With `summed`, each cell is the sum
// over all the rows of the report.
double AddMonthGrid(Band& band, double top, const std::vector<MonthRow>& rows, bool summed) {
    // The label and thirteen cells take 20 + 13 × 19.75 = 276.75, just inside the 277 of the rule
    // drawn under each customer. Widening one means narrowing the other.
    constexpr double kLabel = 20;
    constexpr double kCell = 19.75;
    const Style heading = look::Aligned(look::kCaption, Align::Right);
    const Style cell = look::Aligned(look::kBody, Align::Right);
    // Twelve months in the order of the financial year, then a thirteenth column for the total.
    for (int n = 0; n < 13; ++n) {
        const QString name = n < 12 ? MonthName(kMonths[n]) : QString("Year Total");
        band.items.push_back(look::Text({kLabel + n * kCell, top, kCell, look::kRowHeight}, name, heading));
    }
    for (const MonthRow& row : rows) {
        top += look::kRowHeight;
        band.items.push_back(look::Text({0, top, kLabel, look::kRowHeight}, row.label, look::kStrong));
        QStringList all;
        for (int n = 0; n < 12; ++n) {
            const QString field = MonthField(row.prefix, kMonths[n]);
            all << field;
            // The cell reads [Sales07] under a customer and [Sum(Sales07)] in the totals.
            Item item = look::Text({kLabel + n * kCell, top, kCell, look::kRowHeight},
                                   '[' + (summed ? "Sum(" + field + ')' : field) + ']', cell);
            item.format = row.format;
            band.items.push_back(item);
        }
        // The year is added up by the report itself, as Sales07 + Sales08 and so on to Sales06, so
        // the rows need no column for it. In the totals the whole expression goes inside one Sum.
        const QString year = all.join(" + ");
        Item total =
            look::Text({kLabel + 12 * kCell, top, kCell, look::kRowHeight},
                       '[' + (summed ? "Sum(" + year + ')' : year) + ']', look::Aligned(look::kStrong, Align::Right));
        total.format = row.format;
        band.items.push_back(total);
    }
    // The lower edge of the last line, from which the callers set the height of their band. From a
    // top of 8, three rows end at 8 plus four row heights, the names taking the first.
    return top + look::kRowHeight;
}

// Used by both monthly reports, which differ in their columns and in the rows of the grid. Each
// customer gets a block with a line of details and the grid beneath it, and the report ends with
// the same grid summed.
Design MonthlyDesign(const QString& dataset, const std::vector<report::TableColumn>& columns,
                     const std::vector<MonthRow>& rows) {
    Design design = ListDesign({
        .title = "Customers Monthly Sales Report  -  Financial Year [StartFinYear]/[EndFinYear]",
        .dataset = dataset,
        .landscape = true,
        .columns = columns,
    });
    std::vector<Band>& bands = design.pages.front().bands;
    // The list layout must contain a master band, as the result is used without a test. The
    // reference is good until the summary is inserted below, so all work on the block comes first.
    Band& block = *std::ranges::find(bands, BandKind::Master, &Band::kind);
    // Done before the grid is added, so just the customer's details turn bold and the monthly
    // figures keep their own style.
    for (Item& item : block.items)
        item.style.bold = true;
    // The grid starts below the line of details. The 2 added to its lower edge leaves room for the
    // rule, drawn 1 above the bottom of the block.
    block.height = AddMonthGrid(block, look::kRowHeight + 0.5, rows, false) + 2;
    block.items.push_back(look::Rule(0, block.height - 1, 277));
    block.keepTogether = true;

    // The heading takes the space from 2 to 8, where the summed grid begins.
    Band summary{.kind = BandKind::Summary, .items = {look::Text({0, 2, 60, 6}, "Totals", look::kGroupHeading)}};
    summary.height = AddMonthGrid(summary, 8, rows, true) + 2;
    bands.insert(std::ranges::find(bands, BandKind::PageFooter, &Band::kind), summary);
    return design;
}

const MonthRow kSalesRow{"Sales", "Sales", "Money"};

// Transaction totals --------------------------------------------------------------------------------------------------

// Each invoice finalised in the year adds its lines to the month it was finalised in. A line's price is for one of the
// item's own units, so it goes with the quantity in those units.
void TransactionTotals(ReportData& data) {
    // Works from the invoices themselves, unlike MonthlySales, which reads stored totals. It can
    // therefore give metres and pieces and pick out the invoices of one branch.
    const Year year = ChosenYear(data.filters);
    SetYearVariables(data, year);
    FieldDefs columns = CustomerColumns(true);
    // Four columns a month, in the order in which the values are inserted at the end of each
    // customer.
    for (const int month : kMonths) {
        columns.push_back({MonthField("Sales", month), FieldType::Currency});
        columns.push_back({MonthField("Cost", month), FieldType::Currency});
        columns.push_back({MonthField("Metres", month), FieldType::Float});
        columns.push_back({MonthField("Pce", month), FieldType::Integer});
    }
    // The columns are declared even when no rows are wanted, so the dataset is known by name and
    // shape in both cases.
    MemoryDataset& rows = data.WorkRows("Customer Sales", columns);
    if (!data.WantsRows())
        return;

    Company& company = data.company;
    // Zero means all branches. The test is on the invoice's branch, not the customer's, so a
    // customer of one branch still shows what was invoiced at another.
    const int branch = data.filters["eBranch"].AsInteger();
    // For 2023 / 2024 the range runs from 1 July 2023 to 30 June 2024.
    const Date first(year.start, 7, 1);
    const Date last(year.end, 6, 30);
    Dataset& customers = ChosenCustomers(data, data.Where());
    // Keeps the divisor of the progress figure from being zero.
    const int count = std::max(customers.RecordCount(), 1);
    int done = 0;
    for (const Dataset& customer : customers.Rows()) {
        data.Progress(100 * ++done / count);
        const int id = customer.Get(Debtors.DebtorId);
        struct Month {
            double sales = 0, cost = 0, metres = 0;
            int pieces = 0;
        };
        // The calendar month is enough as a key, since the range covers one financial year and no
        // month comes twice. It stays empty for a customer with no matching invoice; the test
        // further down is true for an empty map, so that customer is left out as well.
        std::map<int, Month> months;
        for (const Records& invoice : company.Range(Tran.iDebCredFinDate, {id, first}, {id, last})) {
            // The range is by customer and date alone, so other kinds of transaction are passed
            // over here.
            if (invoice.Get(Tran.TranType) != TranKind::Invoice || (branch && invoice.Get(Tran.BranchId) != branch))
                continue;
            Month& month = months[invoice.Get(Tran.FinalisedDate).Month()];
            // Collected for the whole invoice and rounded once when added to the month. Lines of
            // 1.004 and 1.004 make 2.008 and so 2.01, where rounding each line first would give
            // 2.00.
            double sales = 0, cost = 0, metres = 0;
            int pieces = 0;
            for (const Records& line : company.Range(TranDetail, {invoice.Get(Tran.TranNo), TranKind::Invoice})) {
                const double qty = line.Get(TranDetail.DefQtySupp);
                sales += line.Get(TranDetail.Price) * qty;
                cost += line.Get(TranDetail.CostPriceEx) * qty;
                // An item counted in metres adds to the metres, and one in another unit to the
                // pieces, so no quantity is counted in both.
                if (GetDefaultUnit(company, line.Get(TranDetail.StockId)) == QtyUnit::Metres)
                    metres += qty;
                else
                    pieces += fltToInt(qty);
            }
            month.sales = Round2(month.sales + sales);
            month.cost = Round2(month.cost + cost);
            month.metres = Round2(month.metres + metres);
            month.pieces += pieces;
        }
        // A customer without sales or costs in the year is left out, whatever was moved.
        if (std::ranges::all_of(months,
                                [](const auto& month) { return month.second.sales == 0 && month.second.cost == 0; }))
            continue;
        Values values = CustomerValues(company, customer, true, year);
        // A month without invoices is written as zeros, so that each record has a value for all of
        // its columns and later months do not slide into earlier ones.
        for (const int number : kMonths) {
            const Month month = months.contains(number) ? months.at(number) : Month{};
            values.insert(values.end(), {month.sales, month.cost, month.metres, month.pieces});
        }
        rows.AppendRecord(values);
    }
    rows.SortBy({{"CustId"}});  // as text: 10 before 9
}

ReportDefinition TransactionTotalsReport() {
    std::vector<report::TableColumn> columns{TextColumn("Company", "Company"),   TextColumn("Town", "Town", 40),
                                             TextColumn("Branch", "Branch", 45), TextColumn("Phone", "Phone", 28),
                                             TextColumn("Fax", "Fax", 28),       TextColumn("Mobile", "Mobile", 28)};
    return {
        .window = "frDTranTotals",
        .caption = "Customers Transaction Totals Report",
        .filters = std::vector<Filter>{Filters::Lookup{"eBranch", "Branch", Lists::Branches, {}}, FinancialYears} +
                   CustomerFilters(),
        .focus = "eBranch",
        .rows = TransactionTotals,
        .design =
            [columns] {
                // The rows also carry a cost for each month. It helps decide whether a customer is
                // listed, but the grid does not print it.
                return MonthlyDesign("Customer Sales", columns,
                                     {kSalesRow, {"M²", "Metres", "#,##0.00"}, {"Pieces", "Pce", "#,##0.00"}});
            },
    };
}

// Monthly sales
// ---------------------------------------------------------------------------------------------------------

// From the month totals that each sale adds to.
void MonthlySales(ReportData& data) {
    // One record a customer, from twelve stored totals. No invoices are read, so the figures are
    // as good as the totals kept in DebtorSales.
    const Year year = ChosenYear(data.filters);
    SetYearVariables(data, year);
    FieldDefs columns = CustomerColumns(false);
    for (const int month : kMonths) {
        // Sales, then cost, as the values are added below.
        columns.push_back({MonthField("Sales", month), FieldType::Currency});
        columns.push_back({MonthField("Cost", month), FieldType::Currency});
    }
    MemoryDataset& rows = data.WorkRows("Customer Sales", columns);
    if (!data.WantsRows())
        return;

    Company& company = data.company;
    // When ticked, customers whose twelve months are all zero are printed too.
    const bool withoutSales = data.filters.Checked("cbZero");
    for (const Dataset& customer : ChosenCustomers(data, data.Where()).Rows()) {
        Values values = CustomerValues(company, customer, false, year);
        bool any = false;
        for (const int month : kMonths) {
            // The totals are kept by calendar year, so the key needs the right one of the two: for
            // 2023 / 2024, July is looked up under 2023 and June under 2024.
            const Records totals = company.Find(DebtorSales, {customer.Get(Debtors.DebtorId), year.Of(month), month});
            const double sales = Round2(totals.Get(DebtorSales.Sales));
            const double cost = Round2(totals.Get(DebtorSales.Cost));
            // Each month is tested by itself, so sales of 50 in one month and -50 in another still
            // count as activity although the year comes to nothing.
            any = any || sales != 0 || cost != 0;
            values.insert(values.end(), {sales, cost});
        }
        if (any || withoutSales)
            rows.AppendRecord(values);
    }
}

ReportDefinition MonthlySalesReport() {
    std::vector<report::TableColumn> columns{
        TextColumn("Customer Id", "CustId", 22), TextColumn("Company", "Company"), TextColumn("Town", "Town", 40),
        TextColumn("Branch", "Branch", 40),      TextColumn("Phone", "Phone", 28), TextColumn("Fax", "Fax", 28),
        TextColumn("Mobile", "Mobile", 28)};
    // Here the branch filter is on the customer's own BranchId, whereas the transaction totals go
    // by the branch of the invoice.
    return {
        .window = "frDebSales",
        .caption = "Customers Monthly Sales Report",
        .filters = std::vector<Filter>{Filters::Branch("BranchId"), FinancialYears} + CustomerFilters() +
                   std::vector<Filter>{Filters::Tick("cbZero", "Print Customers With No Sales ?")},
        .focus = "eBranch",
        .rows = MonthlySales,
        .design = [columns] { return MonthlyDesign("Customer Sales", columns, {kSalesRow}); },
    };
}

// On hold -------------------------------------------------------------------------------------------------------------

constexpr char kCustomerList[] = "clDebtors";
// The label in PickCustomers and the message in CheckCustomers spell out this number, so change
// all three together.
constexpr int kMostCustomers = 20;

// Does nothing when the window has no such label, so the rows can be built without it.
void ShowStatus(const FilterPanel& filters, const QString& text) {
    if (auto* status = filters.GetWindow().findChild<QLabel*>("lStatus"))
        status->setText(text);
}

// The list of customers to tick, with a line of status text beneath it.
FormLines PickCustomers(FilterPanel& panel) {
    FormLines lines = AccountPicker{.name = kCustomerList,
                                    .order = Debtors,
                                    .text =
                                        [](const Dataset& customer) {
                                            // The tab splits the name from the number, which is
                                            // lined up at the tab stop given below.
                                            return customer.Get(Debtors.Company) + '\t' +
                                                   QString::number(customer.Get(Debtors.DebtorId));
                                        },
                                    .id = Debtors.DebtorId,
                                    .hint = "debtors",
                                    .tabStops = {200}}(panel);
    auto* status = new QLabel("Choose upto 20 customers and click print...");
    // ShowStatus finds the label by this name, so the two must agree.
    status->setObjectName("lStatus");
    // The hints wait until the window has been shown. The handler refers to the window that holds
    // it, and a button that is not found is passed over.
    panel.GetWindow().AfterShow += [&window = panel.GetWindow()] {
        for (const auto& [button, hint] : {std::pair{"bPrint", "Print the report  (F5)"},
                                           {"bPreview", "Preview the report  (F6)"},
                                           {"bDesign", "Modify the design of the report  (F7)"}}) {
            if (auto* found = window.findChild<QWidget*>(button))
                found->setToolTip(hint);
        }
    };
    lines.push_back({status});
    return lines;
}

// Twenty customers are accepted and twenty-one refused. OnHold does not test the number again.
void CheckCustomers(const FilterPanel& filters) {
    const std::size_t ticked = TickedAccounts(filters, kCustomerList).size();
    if (ticked > kMostCustomers)
        throw UserError("Please choose 20 debtors or less.");
    if (ticked == 0)
        throw UserError("Please choose at least one customer before running the report.");
}

void OnHold(ReportData& data) {
    MemoryDataset& rows = data.WorkRows("On Hold", {{"DebtorId", FieldType::Integer},
                                                    {"StockId", FieldType::Integer},
                                                    {"StockDescription", FieldType::String, 60},
                                                    {"Available", FieldType::Float},
                                                    {"OnHold", FieldType::Float},
                                                    {"DebtorHold", FieldType::Float},
                                                    {"OnOrder", FieldType::Float}});
    // Ties each row to its customer's record through DebtorId. The group heading takes the company
    // and phone from there, so the rows need not repeat them.
    data.Detail("Customers", Debtors, rows, {"DebtorId"});
    if (!data.WantsRows())
        return;

    Company& company = data.company;
    const FilterPanel& filters = data.filters;
    ShowStatus(filters, "Filtering Transactions (1/3)...");
    // The map keeps its keys sorted by customer and then item, so the rows come out with each
    // customer's items together, as the design's grouping needs.
    std::map<std::pair<int, int>, double> held;  // by customer and item
    ShowStatus(filters, "Building Initial Data (2/3)...");
    const std::vector<int> customers = TickedAccounts(filters, kCustomerList);
    for (std::size_t n = 0; n < customers.size(); ++n) {
        data.Progress(int(100 * (n + 1) / customers.size()));
        for (const Records& order : company.Range(Tran.iTTDebCred, {TranKind::Order, customers[n]})) {
            for (const Records& line : company.Range(TranDetail, {order.Get(Tran.TranNo), TranKind::Order})) {
                // Lines of plain text are no stock item and hold nothing.
                if (const int stockId = line.Get(TranDetail.StockId); stockId != kTextItem) {
                    // A new pair starts at zero. Orders for 5 and 2.5 of the same item by one
                    // customer end up as a single row of 7.5.
                    double& qty = held[{customers[n], stockId}];
                    qty = Round2(qty + line.Get(TranDetail.DefQty));
                }
            }
        }
    }
    ShowStatus(filters, "Updating Quantities (3/3)...");
    int done = 0;
    for (const auto& [key, qty] : held) {
        data.Progress(int(100 * ++done / held.size()));
        // These quantities are the item's own, looked up without regard to the customer, while qty
        // is what this customer's orders hold. An item held by two customers therefore shows the
        // same stock figures on both rows.
        const ShadeQty shades = ShadeQuantities(company, key.second);
        rows.AppendRecord({key.first, key.second, company.Lookup(Stock.Description, {key.second}),
                           Round2(shades.inStock), Round2(shades.onHold), qty, Round2(shades.onOrder)});
    }
    // Sets the progress back once the rows are complete.
    data.Progress(0);
    ShowStatus(filters, "Data Build Completed.");
}

// Groups by DebtorId, so a customer's rows must follow one another. It prints subtotals for each
// customer and totals for the report.
Design OnHoldDesign() {
    return ListDesign({
        .title = "Customer On Hold Report",
        .dataset = "On Hold",
        .groups = {{.by = "DebtorId",
                    .heading = "Customer : [DebtorId] - [Customers.Company]     Phone : [Customers.Phone]",
                    .totalLabel = "Totals :"}},
        .columns = {TextColumn("Product", "StockId", 20), TextColumn("Description", "StockDescription"),
                    QuantityColumn("Cust Hold", "DebtorHold", 24).Summed(),
                    QuantityColumn("Available", "Available", 24).Summed(),
                    QuantityColumn("On Hold", "OnHold", 24).Summed(),
                    QuantityColumn("On Order", "OnOrder", 24).Summed()},
        .totalLabel = "Report Totals :",
    });
}

ReportDefinition OnHoldReport() {
    return {
        .window = "frDebHold",
        .caption = "Customer On Hold Report",
        .filters = {PickCustomers},
        .check = CheckCustomers,
        .rows = OnHold,
        .design = OnHoldDesign,
    };
}

}  // namespace

Reports MonthlySalesReports() {
    return {TransactionTotalsReport(), MonthlySalesReport(), OnHoldReport()};
}

}  // namespace kovra
