/*
 * Builds four customer reports and a client report, each from its filters, a function that fills
 * the datasets and a design, some with a check of the filters as well. The filters' conditions
 * reach the queries through data.Where(). Datasets and fields are tied to the designs by name
 * only, so a string such as "Customer Financials" or "Days 30" has to be the same on both sides.
 * The balance reports take a Balances value that names their table; the filter and the query of
 * one report must use the same one, because the filter's condition names that table.
 */
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/reports/accounts/customer_rows.h"
#include "kovra/reports/declarations.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;
using Filters::Titled;

constexpr int kEarliestYear = 1985;
constexpr Column<double> kOutstanding{"Outstanding", FieldType::Currency};
constexpr Derived::Text kStaffName{"StaffName"};

// Rows ----------------------------------------------------------------------------------------------------------------

// Where the aged balances come from: those of now, or those of a month's end.
struct Balances {
    QString table;
    bool hasForward;

    // An SQL expression, not a number. The query selects it as TotalOwed and the zero balance
    // filter tests it, so the two go by the same sum. Forward is spelt with DebtorFin, so
    // hasForward may be set for that table only.
    QString Total() const { return AgedTotal(table) + (hasForward ? " + DebtorFin.Forward" : ""); }
};
const Balances kPresent{"DebtorFin", true};
const Balances kMonthEnd{"DebtorBal", false};

// The inner join leaves out customers without a row in the balance table. DebtorBal is kept by
// month and year, so with kMonthEnd the conditions have to settle on one month, or a customer
// appears once for each month on file.
Dataset& QueryBalances(ReportData& data, const QString& name, const Balances& balances, const Conditions& conditions,
                       const QString& customerColumns = kCustomerColumns) {
    // Here %3 is either the Forward column with its comma or nothing, and %4 is the total. The
    // values go into a single arg() call, which replaces them in one pass, so a percent sign
    // inside one of them is not taken for a placeholder.
    const QString select =
        QString(
            "SELECT %1, %2.Out00 AS \"Current\", %2.Out30 AS \"Days 30\", %2.Out60 AS \"Days 60\", "
            "%2.Out90 AS \"Days 90\", %3%4 AS TotalOwed, Branch.Name AS BranchName, "
            "DCCodes.Description AS CustGroup FROM Debtors INNER JOIN %2 ON %2.DebtorId = Debtors.DebtorId")
            .arg(customerColumns, balances.table, balances.hasForward ? "DebtorFin.Forward, " : "", balances.Total());
    // NOCASE sorts company names without regard to capitals; otherwise "abc" would come after
    // "XYZ".
    return data.Query(name, select + kBranchAndGroupJoins, conditions, "ORDER BY Debtors.Company NOCASE");
}

void Customers(ReportData& data) {
    // Debtors.* replaces the default columns, which gives the design its phone fields and the
    // lookup below its StaffId.
    Dataset& customers = QueryBalances(data, "Customers", kPresent, data.Where(), "Debtors.*");
    AddLookupField(data.company, customers, kStaffName, Debtors.StaffId, Codes.Description);
}

void Outstanding(ReportData& data) {
    Dataset& customers = QueryBalances(data, "Financials", kPresent, data.Where());
    Conditions kinds;
    // Each tick adds one kind, and AnyOf joins them as alternatives: with both ticked, orders and
    // invoices are listed. IncludeBothIfNeither sees to it that the list is not empty.
    for (const auto& [tick, kind] : {std::pair{"cbOrders", TranKind::Order}, {"cbInvoices", TranKind::Invoice}}) {
        if (data.filters.Checked(tick))
            kinds << Equals("TranType", kind);
    }
    Dataset& documents = data.Detail("Transactions", Tran.iDebCredTranNo, customers, Debtors.DebtorId,
                                     {AnyOf(kinds), "FullyPaid = False"});
    AddLookupField(data.company, documents, kStaffName, Tran.StaffId, Codes.Description);
    // What is left owing is worked out for the current row and not in SQL. The lambda holds
    // references to the company and the dataset, so both must last as long as the rows are read.
    documents.AddCalculated(kOutstanding, [&company = data.company, &documents] {
        return LeftOwing(company, TranKeyOf(documents), documents.Get(Tran.TranTotal));
    });
}

void History(ReportData& data) {
    QueryBalances(data, "Customer Financials", kMonthEnd, data.Where());
    // Fills [PrintYear] in the title; [PrintMonth] comes from the variables of the report's
    // definition.
    data.SetVariable("PrintYear", data.filters.Text("eYear"));
}

// Designs -------------------------------------------------------------------------------------------------------------

List BalanceList(const QString& title, const QString& dataset, bool forward) {
    List list{.title = title, .dataset = dataset, .totalLabel = "Report Totals"};
    list.columns = {TextColumn("Company", "Company")};
    // Ask for this column only with a query on kPresent, which selects Forward; the month-end
    // query has no such field.
    if (forward)
        list.columns.push_back(MoneyColumn("Forward", "Forward").Summed());
    // The second of each pair is the column alias given in QueryBalances, spaces included.
    for (const auto& [heading, field] : {std::pair{"Current", "Current"},
                                         {"30 Days", "Days 30"},
                                         {"60 Days", "Days 60"},
                                         {"90 Days", "Days 90"},
                                         {"Total", "TotalOwed"}})
        list.columns.push_back(MoneyColumn(heading, field, 23).Summed());
    return list;
}

Design BalancesDesign() {
    return ListDesign(BalanceList("Customers Financial Report", "Customer Financials", true));
}

Design HistoryDesign() {
    return ListDesign(
        BalanceList("Customers Financial Report For [PrintMonth] [PrintYear]", "Customer Financials", false));
}

// The customer's balances form the main row, with the unpaid documents beneath. As the detail is
// required, a customer without a document of the chosen kinds is not printed.
Design OutstandingDesign() {
    List list = BalanceList("Customers Financial Outstanding Report", "Financials", false);
    list.totalLabel = "Report Total";
    list.detail = {
        .dataset = "Transactions",
        .columns = {TextColumn("Transaction", "TranNo", 20), TextColumn("Type", "TranType", 12),
                    DateColumn("Order Date", "TranDate"), TextColumn("Staff", "StaffName"),
                    DateColumn("Required", "RequiredDate"), DateColumn("Finalised", "FinalisedDate"),
                    MoneyColumn("Tran Total", "TranTotal", 23), MoneyColumn("Outstanding", "Outstanding", 23)},
        .required = true,
    };
    Design design = ListDesign(list);
    // Bold sets the customer rows apart from the document lines under them.
    for (Item& cell : design.FindBand("MasterData1")->items)
        cell.style.bold = true;
    return design;
}

Design CustomersDesign() {
    return ListDesign({
        .title = "Customers Report",
        .dataset = "Customers",
        .columns = {TextColumn("Customer Id", "DebtorId", 20), TextColumn("Company", "Company"),
                    TextColumn("Phone", "Phone", 25), TextColumn("Mobile", "Mobile", 25),
                    TextColumn("Branch", "BranchName").Centred(), TextColumn("Customer Code", "CustGroup", 28)},
    });
}

Design ClientsDesign() {
    return ListDesign({
        .title = "Client Report",
        .dataset = "Clients",
        .landscape = true,
        .columns = {TextColumn("Company (Name)", "Company"), TextColumn("Address 1", "Address1", 50),
                    TextColumn("Address 2", "Address2", 50), TextColumn("Town", "Town", 42),
                    TextColumn("Phone", "Phone", 28), TextColumn("Mobile", "Mobile", 28)},
    });
}

// Filters and checks --------------------------------------------------------------------------------------------------

Tick ZeroBalances(const Balances& balances) {
    // The condition applies while the box is not ticked. It looks at the total alone: an aged
    // total of 50 with a Forward of -50 makes 0, and that customer is left out although neither
    // figure is zero.
    return Tick("cbZero", "Print Customers With Zero Balance ?").Unless(IsNotZero(balances.Total()));
}

// Current customers are ticked at the start, and choosing neither kind brings up the refusal in
// place of an empty list.
Filter CurrentOrArchived() {
    return Filters::Remembered(Filters::Kinds{
        .ticks = {Tick("cbCurrent", "Show Current").Checked().When("Debtors.Archive = False"),
                  Tick("cbArchived", "Show Archived")
                      .When("Debtors.Archive = True")
                      .Hinted("Include customers who are flagged for archiving")},
        .refusal = "Please choose whether you want to see current or archived customers.",
    });
}

// Clearing both ticks counts as wanting both. The ticks themselves are set, so the panel shows
// what is printed and Outstanding, which reads them, needs no case of its own.
void IncludeBothIfNeither(const FilterPanel& filters) {
    if (filters.Checked("cbOrders") || filters.Checked("cbInvoices"))
        return;
    filters["cbOrders"].SetValue(true);
    filters["cbInvoices"].SetValue(true);
}

void CheckMonth(const FilterPanel& filters) {
    if (filters["eMonth"].IsEmpty())
        filters["eMonth"].Refuse("Please choose a month.");
    // Both ends are allowed: 1985 and the current year pass, 1984 and next year are refused.
    if (const int year = filters["eYear"].AsInteger(); year < kEarliestYear || year > Today().Year())
        filters["eYear"].Refuse("Please enter a valid year.");
}

}  // namespace

Reports CustomerReports() {
    // Shared by the reports that query Debtors, since its condition names that table; the client
    // report does not, and goes without it.
    const Filter branch = Filters::Branch("Debtors.BranchId");
    const Filter lastAccountType = Filters::Remembered(Filters::AccountType());
    return {
        {
            .window = "frDebtors",
            .caption = "Customers Report",
            .filters = {branch, lastAccountType,
                        Filters::Lookup{"eCustCode", "Customer Group", Lists::CustomerGroups, "Debtors.DebtorCodeId"},
                        Titled("Options", {CurrentOrArchived()})},
            .rows = Customers,
            .design = CustomersDesign,
        },
        {
            .window = "frDebFin",
            .caption = "Customers Financial Report",
            .filters = {branch, lastAccountType, ZeroBalances(kPresent)},
            .rows = [](ReportData& data) { QueryBalances(data, "Customer Financials", kPresent, data.Where()); },
            .design = BalancesDesign,
        },
        {
            .window = "frDebFinOutstanding",
            .caption = "Customers Financial Outstanding Report",
            .filters = {branch, Filters::AccountType("Acct Type"), ZeroBalances(kPresent),
                        Titled("Include",
                               {Tick("cbOrders", "Orders").Checked(), Tick("cbInvoices", "Invoices").Checked()})},
            .check = IncludeBothIfNeither,
            .rows = Outstanding,
            .design = OutstandingDesign,
        },
        {
            .window = "frDebFinHistory",
            .caption = "Customers Financial History Report",
            .name = "Debtors Financial History Report",
            .filters = {Titled("Choose Month...", {Filters::Month("DebtorBal.DMonth"),
                                                   Filters::Number{"eYear", "Year", "0;-0", 2000, "DebtorBal.DYear"}}),
                        branch, Filters::AccountType(), ZeroBalances(kMonthEnd)},
            .check = CheckMonth,
            .rows = History,
            .variables = {{"PrintMonth", "eMonth"}},
            .design = HistoryDesign,
        },
        {
            .window = "frClient",
            .caption = "Client Report",
            .rows = [](ReportData& data) { data.Table("Clients", Clients.iCompany); },
            .design = ClientsDesign,
        },
    };
}

}  // namespace kovra
