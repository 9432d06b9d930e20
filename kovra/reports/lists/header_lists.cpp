// One line for each document of a stretch of time, with its tax and total: sales, credits and purchases.
// Each list is a HeaderList, declared as a report definition; list_reports.cpp registers the family.

#include "kovra/procs/tax.h"
#include "kovra/reports/lists/list_families.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// Exists only in lists with taxCheck set, where Documents calculates it and AmountColumns shows
// it.
constexpr Column<bool> kGstProblem{"GstProblem"};

// A kind of document that the report may include.
struct Kind {
    const char* tick;
    QString caption;
    const char* type;
    bool finalised;  // dated by when it was finalised, when only such kinds are ticked
    bool checked;    // the first time the window opens
};

// What one list differs in from the others.
struct HeaderList {
    // Declare turns these fields into a report definition, and Documents reads them again each
    // time the report gets its rows.
    const char* window;
    QString caption;
    QString name;
    QString title;
    QString dataset;
    QString select;  // up to the WHERE clause
    std::vector<Kind> kinds;
    QString kindsTitle = "Include";
    std::vector<Filter> before;  // the filters above the kinds, after the dates
    std::vector<Filter> after;
    // The date column, when the kinds do not settle it.
    std::function<QString(const FilterPanel&)> dateColumn;
    // Receives the date column that the range went by, so that a list can sort on the same one.
    std::function<QString(const FilterPanel&, const QString& dateColumn)> order;
    std::vector<report::TableColumn> columns;
    // Adds the GstProblem field. A list that asks AmountColumns for the check column has to set
    // this too.
    bool taxCheck = false;
    std::vector<ReportVariable> variables;
};

// The tax in a total that includes tax at 10 %, against the tax recorded; five cents out or more is a problem.
bool TaxIsOut(double total, double tax) {
    // Compares whole cents, so that rounding in the doubles can't tip the result. For a total of
    // 110 the expected tax is 1000 cents: a recorded 9.96 is 4 out and passes, 9.95 is 5 out and
    // is marked. The difference is taken without its sign, so credits turned negative are judged
    // alike.
    const long long expected = std::llround(TaxWithin(total, 10) * 100);
    return std::llabs(expected - std::llround(tax * 100)) >= 5;
}

// A list's own function comes first. Otherwise the ticks decide, and the same answer then serves
// both the range and the sort.
QString DateColumnOf(const HeaderList& list, const FilterPanel& filters) {
    if (list.dateColumn)
        return list.dateColumn(filters);
    // Reads as "no unfinalised kind is ticked". In the sales list, invoices with finalised credits
    // go by FinalisedDate; tick orders as well and the whole list goes by TranDate, since the open
    // documents need a date that does not wait on finalising.
    const bool onlyFinalised = std::ranges::all_of(
        list.kinds, [&](const Kind& kind) { return kind.finalised || !filters.Checked(kind.tick); });
    return onlyFinalised ? "Tran.FinalisedDate" : "Tran.TranDate";
}

// Collects the panel's conditions, adds the date range, runs the query and, where the list wants
// it, adds the tax check to the result.
void Documents(const HeaderList& list, ReportData& data) {
    const FilterPanel& filters = data.filters;
    Conditions where = data.Where();
    // The column of the dates goes with the kinds ticked, so they are not the range's own condition.
    const QString dateColumn = DateColumnOf(list, filters);
    // Each end of the range is added on its own and includes the day given. An empty end adds
    // nothing, which leaves the range open on that side.
    for (const auto& [box, relation] : {std::pair{"eFrom", ">="}, {"eTo", "<="}}) {
        if (!filters[box].IsEmpty())
            where << Compared(dateColumn, relation, filters[box].GetValue());
    }
    Dataset& documents = data.Query(list.dataset, list.select, where, list.order(filters, dateColumn));
    if (list.taxCheck) {
        // Reads the query's own TranTotal and TaxTotal columns for the current row. In the sales
        // list both have already had the same change of sign, so they still belong together.
        documents.AddCalculated(kGstProblem, [&documents] {
            return TaxIsOut(documents.Get(Tran.TranTotal), documents.Get(Tran.TaxTotal));
        });
    }
}

// Builds the filters in the order they appear: dates, the list's first filters, the kinds, then
// the rest.
ReportDefinition Declare(const HeaderList& list) {
    std::vector<Tick> ticks;
    // Each tick brings the condition for its own kind, so Documents finds the chosen kinds already
    // in data.Where().
    for (const Kind& kind : list.kinds)
        ticks.push_back(Tick(kind.tick, kind.caption).Checked(kind.checked).When(Equals("Tran.TranType", kind.type)));
    // The range is given no column here because Documents picks one from the ticks and adds the
    // conditions itself.
    std::vector<Filter> filters{Filters::DateRange{}};
    filters.insert(filters.end(), list.before.begin(), list.before.end());
    filters.push_back(Filters::Remembered(Filters::Titled(
        list.kindsTitle,
        {Filters::Kinds{.ticks = ticks, .refusal = "Please choose what to include.", .coverAllRows = false}})));
    filters.insert(filters.end(), list.after.begin(), list.after.end());
    // Both lambdas copy the list: the one passed in lasts only as long as the loop in
    // HeaderListReports, and the definition is used long after. The design takes its dataset name
    // from the same field as the query, which keeps the two in step.
    return {
        .window = list.window,
        .caption = list.caption,
        .name = list.name,
        .filters = filters,
        .rows = [list](ReportData& data) { Documents(list, data); },
        .variables = list.variables,
        .design =
            [list] {
                return ListDesign(
                    {.title = list.title, .dataset = list.dataset, .columns = list.columns, .totalLabel = "Totals"});
            },
    };
}

// Columns and sorting ------------------------------------------------------------------------------------------------

// What the Status column shows for each kind.
report::TableColumn StatusColumn(const QString& heading,
                                 std::initializer_list<std::pair<const char*, const char*>> shown,
                                 const QString& otherwise, double width = 12) {
    // Builds a chain of choices in the report's expression language, such as "TranType == '...' ?
    // 'C' : 'F'" for a list of two kinds. The last text covers any kind not named, so a kind added
    // to a list needs a pair here or it shows as that one. The texts go in unescaped and must not
    // hold an apostrophe.
    QString expression;
    for (const auto& [type, text] : shown)
        expression += QString("TranType == '%1' ? '%2' : ").arg(type, text);
    return TextColumn(heading, expression + '\'' + otherwise + '\'', width).Centred();
}

// The amounts that end each line. Handling needs a select that names a column Handling, and the
// check column needs the list's taxCheck.
std::vector<report::TableColumn> AmountColumns(const QString& totalHeading, bool handling, bool taxCheck) {
    std::vector<report::TableColumn> columns;
    if (handling)
        columns.push_back(MoneyColumn("Handling", "Handling", 20).Summed());
    columns.push_back(MoneyColumn("GST", "TaxTotal", 20).Summed());
    if (taxCheck)
        columns.push_back(CheckColumn("1/11", "GstProblem", 10));
    columns.push_back(MoneyColumn(totalHeading, "TranTotal", 24).Summed());
    return columns;
}

// Sorts by the document's own date, whichever column the range went by.
QString ByDate(const FilterPanel&, const QString&) {
    return "ORDER BY Tran.TranDate ASC";
}

// Customer documents -------------------------------------------------------------------------------------------------

// A customer credit counts against sales.
// The engine takes no parameters among the columns of a select, so the kinds are written there as literals.
QString Signed(const QString& expression) {
    // Open and finalised credits are both turned negative, so that the summed columns come out
    // net: an invoice of 110 and a credit of 22 total 88.
    const Condition credits = Condition::In("Tran.TranType", {TranKind::FinalCustomerCredit, TranKind::CustomerCredit});
    // The brackets make the minus apply to the whole expression; without them "a - b" would have
    // only b negated.
    return "CASE WHEN " + credits.FilterText() + " THEN (" + expression + ") * -1 ELSE " + expression + " END";
}

// What the total was before the discount over all lines; a discount of all of it leaves nothing to go back from.
QString Gross(const QString& of) {
    // The test for 100 comes first because the expressions passed in divide by what the discount
    // leaves, which would then be zero.
    return "CASE WHEN Tran.LineDiscount >= 100 THEN 0 ELSE " + of + " END";
}

// Undoes the discount by division: a total of 90 after 10 % is 90 / 0.9 = 100 gross, with a
// discount of 10. The signed amounts keep the names TaxTotal and TranTotal, so the columns and the
// tax check read them like the table's own. Staff, group and branch are outer joins, so a sale
// without one of them is still listed, while one without a customer is not.
const QString kSalesSelect =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.DeliveryCharge, "
    "Tran.BranchId, Tran.FinalisedDate, Tran.TranType, Tran.OrderNo, Tran.JobNo, " +
    Signed("Tran.TaxTotal") + " AS TaxTotal, " + Signed("Tran.TranTotal") + " AS TranTotal, Tran.LineDiscount, " +
    Signed(Gross("Tran.TranTotal / ((100 - Tran.LineDiscount) / 100)")) + " AS TranGross, " +
    Signed(Gross("(Tran.TranTotal / ((100 - Tran.LineDiscount) / 100)) - Tran.TranTotal")) +
    " AS TranDiscount, Debtors.Company, Debtors.Phone, Debtors.Mobile, Debtors.DebtorType, Debtors.DebtorCodeId, "
    "Debtors.AccountType, Debtors.ABN AS Abn, SCodes.Description AS StaffName, DCCodes.Description AS CustGroup, "
    "Branch.Name AS BranchName FROM Tran INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId "
    "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId "
    "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId";

// Credits are listed by themselves, so their amounts keep the sign they are stored with, unlike in
// the sales list. DeliveryCharge is renamed to Handling for the column of that name, and a credit
// without a client is kept by the outer join.
const QString kCreditsSelect =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.DeliveryCharge AS Handling, "
    "Tran.BranchId, Tran.FinalisedDate, Tran.TranType, Tran.OrderNo, Tran.JobNo, Tran.TaxTotal, Tran.TranTotal, "
    "Debtors.Company, Debtors.Phone, Debtors.DebtorType, Debtors.DebtorCodeId, Debtors.ABN AS Abn, "
    "Debtors.AccountType, Clients.Company AS ClientCompany, SCodes.Description AS StaffName, "
    "Branch.Name AS BranchName, DCCodes.Description AS CustGroup FROM Tran "
    "INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId "
    "LEFT OUTER JOIN Clients ON Clients.ClientId = Tran.ClientId "
    "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId "
    "LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId";

// The numbers follow the order of the names in SalesOrderChoice, and Transaction Date is the
// default branch. Sorting ends with the transaction number, so documents of one day keep a steady
// order.
QString SalesOrder(const FilterPanel& filters, const QString& dateColumn) {
    switch (filters["eOrder"].AsInteger()) {
        case 0: return "ORDER BY Tran.TranNo ASC";
        case 2: return QString("ORDER BY Debtors.Company ASC, %1 ASC, Tran.TranNo ASC").arg(dateColumn);
        default: return QString("ORDER BY %1 ASC, Tran.TranNo ASC").arg(dateColumn);
    }
}

// The starting value can be set only after the combo has been laid out, since the panel has no
// eOrder before that. It picks Transaction Date.
Filter SalesOrderChoice() {
    const Filters::Combo order{"eOrder", "Order By", Numbered({"Transaction No", "Transaction Date", "Customer"})};
    return Filters::Titled("Order By", {Filters::Remembered([order](FilterPanel& panel) {
                               FormLines lines = order(panel);
                               panel["eOrder"].SetValue(1);
                               return lines;
                           })});
}

// The first three kinds start ticked and include open ones, so the list first goes by TranDate.
// Finalised credits have no pair in the Status column and show as the closing "FC".
HeaderList SalesList() {
    return {
        .window = "frDSalesList",
        .caption = "Customer Sales Report",
        .title = "Customer Sales Report",
        .dataset = "Sales",
        .select = kSalesSelect,
        .kinds = {{"cbEstimates", "Estimates", TranKind::Estimate, false, true},
                  {"cbOrders", "Orders", TranKind::Order, false, true},
                  {"cbInvoices", "Invoices", TranKind::Invoice, true, true},
                  {"cbOpenCredits", "Open Credits", TranKind::CustomerCredit, false, false},
                  {"cbFinalisedCredits", "Finalised Credits", TranKind::FinalCustomerCredit, true, false}},
        .before = {Filters::CustomerOrOthers("Tran.DebCredId"), Filters::Branch("Tran.BranchId"),
                   Filters::Lookup{"eCustCode", "Cust Group", Lists::CustomerGroups, "Debtors.DebtorCodeId"},
                   Filters::AccountType("Acct Type")},
        .after = {SalesOrderChoice()},
        .order = SalesOrder,
        .columns = std::vector{DateColumn("Tran Date", "TranDate"), DateColumn("Fin Date", "FinalisedDate"),
                               TextColumn("Tran #", "TranNo", 16), TextColumn("Customer", "Company"),
                               StatusColumn("Status",
                                            {{TranKind::Estimate, "EST"},
                                             {TranKind::Order, "ORD"},
                                             {TranKind::Invoice, "INV"},
                                             {TranKind::CustomerCredit, "CC"}},
                                            "FC")} +
                   AmountColumns("Sales Total", false, true),
        .taxCheck = true,
        .variables = {{"vBranch", "eBranch"}, {"vCustCode", "eCustCode"}},
    };
}

// Both kinds start ticked, so the range goes by TranDate until only finalised credits are left,
// and then by FinalisedDate. The rows are always in order of TranDate.
HeaderList CreditsList() {
    return {
        .window = "frDCreditList",
        .caption = "Customer Credits Report",
        .name = "Debtor Credits Report",
        .title = "Customer Credits Report",
        .dataset = "Sales",
        .select = kCreditsSelect,
        .kinds = {{"cbCredits", "Credits", TranKind::CustomerCredit, false, true},
                  {"cbFinCred", "Finalised Credits", TranKind::FinalCustomerCredit, true, true}},
        // The customer's home branch, not the one the credit was raised in.
        .after = {Filters::Branch("Debtors.BranchId"), Filters::AccountType()},
        .order = ByDate,
        .columns = std::vector{DateColumn("Credit Date", "TranDate"), DateColumn("Fin Date", "FinalisedDate"),
                               TextColumn("Tran #", "TranNo", 16), TextColumn("Customer", "Company"),
                               StatusColumn("Status", {{TranKind::CustomerCredit, "C"}}, "F")} +
                   AmountColumns("Sales Total", true, true),
        .taxCheck = true,
        .variables = {{"vBranch", "eBranch"}},
    };
}

// Supplier documents -------------------------------------------------------------------------------------------------

const QString kPurchasesSelect =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.RequiredDate, Tran.StaffId, "
    "Tran.DeliveryCharge AS Handling, Tran.BranchId, Tran.Reference, Tran.ExtraInfo, Tran.FinalisedDate, "
    "Tran.FinalisedStaffId, Tran.TranType, Tran.TaxTotal, Tran.TranTotal, Creditors.Company, Creditors.Phone, "
    "Creditors.ABN AS Abn, SCodes.Description AS StaffName, FSCodes.Description AS FinalisedName, "
    "Branch.Name AS BranchName FROM Tran INNER JOIN Creditors ON Tran.DebCredId = Creditors.CreditorId "
    "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Codes AS FSCodes ON FSCodes.CodeId = Tran.FinalisedStaffId "
    "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId";

// Selects Handling for the amount columns, as the credits of customers do, and likewise leaves the
// amounts unsigned. A credit without staff or branch is kept; one without a supplier drops out.
const QString kSupplierCreditsSelect =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.DeliveryCharge AS Handling, "
    "Tran.BranchId, Tran.FinalisedDate, Tran.TranType, Tran.TaxTotal, Tran.TranTotal, Creditors.Company, "
    "Creditors.Phone, Creditors.ABN AS Abn, Staff.Description AS Staff, Branch.Name AS BranchName FROM Tran "
    "INNER JOIN Creditors ON Tran.DebCredId = Creditors.CreditorId "
    "LEFT OUTER JOIN Codes AS Staff ON Staff.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId";

// A purchase order keeps the date it is expected in RequiredDate.
QString PurchaseDate(const FilterPanel& filters) {
    // The positions match the options of rgDateRange in PurchasesList, so the two must be
    // reordered together. The clamp also turns a value below 0 into the first column, the order
    // date.
    static const QString kColumns[] = {"Tran.TranDate", "Tran.RequiredDate", "Tran.FinalisedDate"};
    return kColumns[std::clamp(filters["rgDateRange"].AsInteger(), 0, 2)];
}

// Gives the two ends of the date range to the designs of both supplier lists under these names.
const std::vector<ReportVariable> kDates{{"eFDate", "eFrom"}, {"eTDate", "eTo"}};

// The user picks the date column here, so the finalised marks on the kinds have no say in it:
// finalised orders can be listed by the date they were expected. The choice affects only the
// range, as ByDate sorts by TranDate regardless.
HeaderList PurchasesList() {
    return {
        .window = "frCPurchList",
        .caption = "Supplier Purchases Report",
        .title = "Supplier Purchases Report",
        .dataset = "Purchases",
        .select = kPurchasesSelect,
        .kinds = {{"cbPurchases", "Purchase Orders", TranKind::PurchaseOrder, false, true},
                  {"cbFinPurchases", "Finalised Purchase Orders", TranKind::FinalPurchaseOrder, true, true}},
        .before = {Filters::Lookup{"eCreditorId", "Supplier", Lists::Suppliers, "Tran.DebCredId"}},
        .after = {Filters::OneOf{.name = "rgDateRange",
                                 .title = "Base Date Range On...",
                                 .options = {{"Order Date"}, {"Exprected Date"}, {"Finalised Date"}}}},
        .dateColumn = PurchaseDate,
        .order = ByDate,
        .columns = std::vector{DateColumn("PO Date", "TranDate"), DateColumn("Fin Date", "FinalisedDate"),
                               TextColumn("PO #", "TranNo", 16), TextColumn("Supplier", "Company"),
                               StatusColumn("Status", {{TranKind::PurchaseOrder, "C"}}, "F")} +
                   AmountColumns("PO Total", false, false),
        .variables = kDates,
    };
}

// Has no date choice of its own, so the ticks settle the column as in the customer lists. Handling
// is shown and summed, and the tax check is left out in both places that control it.
HeaderList SupplierCreditsList() {
    return {
        .window = "frCCreditList",
        .caption = "Supplier Credits Report",
        .title = "Supplier Credits Report",
        .dataset = "Credits",
        .select = kSupplierCreditsSelect,
        .kinds = {{"cbCredits", "Credits", TranKind::SupplierCredit, false, true},
                  {"cbFinCred", "Finalised Credits", TranKind::FinalSupplierCredit, true, true}},
        .order = ByDate,
        .columns = std::vector{DateColumn("Date", "TranDate"), DateColumn("Fin Date", "FinalisedDate"),
                               TextColumn("Credit #", "TranNo", 16), TextColumn("Supplier", "Company"),
                               StatusColumn("Stat", {{TranKind::SupplierCredit, "C"}}, "F", 10)} +
                   AmountColumns("Credit Total", true, false),
        .variables = kDates,
    };
}

}  // namespace

// The four lists live only while the loop runs; what is returned holds its own copies. A new list
// is added by writing its function and naming it here.
Reports HeaderListReports() {
    Reports reports;
    for (const HeaderList& list : {SalesList(), CreditsList(), PurchasesList(), SupplierCreditsList()})
        reports.push_back(Declare(list));
    return reports;
}

}  // namespace kovra
