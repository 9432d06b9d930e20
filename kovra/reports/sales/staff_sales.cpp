// Sales and takings credited to the sales people who made them.

#include <cmath>

#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// Columns that StaffSales works out for each document on top of those of the query: its metres,
// and its pieces as a whole number.
constexpr Column<double> kTotalM{"TotalM"};
constexpr Column<int> kTotalP{"TotalP"};

// Staff sales ---------------------------------------------------------------------------------------------------------

// The kinds of document, in the order of their codes in the condition.
constexpr std::pair<const char*, const char*> kIncluded[] = {{"cbEstimates", TranKind::Estimate},
                                                             {"cbOrders", TranKind::Order},
                                                             {"cbInvoices", TranKind::Invoice},
                                                             {"cbOpenCredits", TranKind::CustomerCredit},
                                                             {"cbFinalisedCredits", TranKind::FinalCustomerCredit}};

// A credit counts against the sales; its gross and discount are as they stand. The engine takes no parameters among the
// columns of a select, so the kinds are written there as literals.
const QString kCredit =
    Condition::In("Tran.TranType", {TranKind::FinalCustomerCredit, TranKind::CustomerCredit}).FilterText();
// The gross is worked back from the discounted total: with a total of 90 and a LineDiscount of 10
// it is 90 / 0.9 = 100, and the discount 10. For a credit of the same figures TranTotal becomes
// -90, while gross and discount stay 100 and 10. This constant must stay below kCredit, as
// constants of one file are initialised from top to bottom.
const QString kStaffSales =
    "SELECT Tran.StaffId, Debtors.DebtorCodeId, Tran.TranNo, Tran.TranDate, Tran.DebCredId, Tran.RequiredDate, "
    "Tran.BranchId, Tran.TaxExempt, Tran.FinalisedDate, Tran.TranType, Tran.OrderNo, CASE WHEN " +
    kCredit + " THEN Tran.TaxTotal * -1 ELSE Tran.TaxTotal END AS TaxTotal, CASE WHEN " + kCredit +
    " THEN Tran.TranTotal * -1 ELSE Tran.TranTotal END AS TranTotal, "
    "Tran.LineDiscount, Tran.TranTotal / ((100 - Tran.LineDiscount) / 100) AS TranGross, "
    "(Tran.TranTotal / ((100 - Tran.LineDiscount) / 100)) - Tran.TranTotal AS TranDiscount, "
    "Debtors.Company, Debtors.Phone, Debtors.BranchId AS DebtorBranch, Debtors.DebtorType, Debtors.AccountType, "
    "Tran.ClientId, Clients.Company AS ClientCompany, Clients.Surname AS ClientSurname, "
    "Clients.\"First\" AS ClientFirstName, Clients.Town AS ClientTown, Clients.Phone AS ClientPhone, "
    "Clients.Mobile AS ClientMobile, Clients.EMail AS ClientEmail, Staff.Description AS StaffName, "
    "CustGroup.Description AS CustomerGroup "
    "FROM Tran INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId "
    "LEFT OUTER JOIN Clients ON Clients.ClientId = Tran.ClientId "
    "LEFT OUTER JOIN Codes AS Staff ON Staff.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Codes AS CustGroup ON CustGroup.CodeId = Debtors.DebtorCodeId";

// The dates are those of finalising for invoices alone, and the branch that of the customer or of the document, as
// ticks and buttons say: those two are written here. The salesperson, the customer and the account type are the
// filters'.
Conditions StaffSalesConditions(const ReportData& data) {
    const FilterPanel& filters = data.filters;
    // The ticked kinds are alternatives, so they are gathered apart and joined by AnyOf. Added one
    // by one to the other conditions, two different kinds would both have to hold and no document
    // would match.
    Conditions kinds;
    for (const auto& [tick, kind] : kIncluded) {
        if (filters.Checked(tick))
            kinds << Equals("Tran.TranType", kind);
    }
    Conditions conditions = data.Where() << AnyOf(kinds);
    // The ticks for credits play no part in this: invoices with credits still go by FinalisedDate,
    // while invoices with orders go by TranDate.
    const bool byFinalising =
        filters.Checked("cbInvoices") && !filters.Checked("cbOrders") && !filters.Checked("cbEstimates");
    const QString dateColumn = byFinalising ? "Tran.FinalisedDate" : "Tran.TranDate";
    // Either end may be blank, which leaves that side open; a date given is itself included.
    if (!filters["eFrom"].IsEmpty())
        conditions << Compared(dateColumn, ">=", filters["eFrom"].GetValue());
    if (!filters["eTo"].IsEmpty())
        conditions << Compared(dateColumn, "<=", filters["eTo"].GetValue());
    if (!filters["eBranch"].IsEmpty()) {
        // Zero is the first button of rgBranch, "Customer"; the other is "Transaction". The order
        // of the buttons in StaffSalesReport must agree with this test.
        const bool customers = filters["rgBranch"].AsInteger() == 0;
        conditions << Equals(customers ? "Debtors.BranchId" : "Tran.BranchId", filters["eBranch"].GetValue());
    }
    // Today is that of the run, not of the window's making.
    if (filters.Checked("cbPastReq"))
        conditions << Compared("Tran.RequiredDate", "<", Today());
    return conditions;
}

// Opens the query under the name that the design refers to, and adds two calculated columns and
// the dates of the title. The calculations read the lines of whichever document the dataset stands
// on, through TranKeyOf, so the select must go on supplying the document's number and type.
void StaffSales(ReportData& data) {
    Company& company = data.company;
    // The sort follows the groups of the design, salesperson and then customer group, so that each
    // group comes in one run.
    Dataset& documents = data.Query("Staff Sales", kStaffSales, StaffSalesConditions(data),
                                    "ORDER BY Staff.Description ASC, CustGroup.Description ASC, Tran.TranNo ASC");
    documents.AddCalculated(kTotalM, [&company, &documents] {
        // Summed in a wider type and rounded once, at the end.
        long double metres = 0;
        for (const Records& line : company.Range(TranDetail, TranKeyOf(documents))) {
            if (company.Lookup(Stock.Unit, {line.Get(TranDetail.StockId)}) == "M")
                metres += line.Get(TranDetail.DefQty);
        }
        return Round2(metres);
    });
    // Each line's pieces are rounded to the nearest whole number, a half to the even one.
    documents.AddCalculated(kTotalP, [&company, &documents] {
        double pieces = 0;
        for (const Records& line : company.Range(TranDetail, TranKeyOf(documents))) {
            // Any unit other than "M" counts as pieces here. Rounding goes line by line: lines of
            // 2.5 and 3.5 add 2 and 4, so the document has 6.
            if (company.Lookup(Stock.Unit, {line.Get(TranDetail.StockId)}) != "M")
                pieces += std::nearbyint(line.Get(TranDetail.DefQty));
        }
        return static_cast<int>(pieces);
    });
    const FilterPanel& filters = data.filters;
    // The title needs a date at both ends, so a blank eFrom is shown as 1 Jan 1900 and a blank eTo
    // as today. This is for display alone; the conditions leave a blank end open.
    const auto day = [](const Editor& box, Date empty) {
        return FormatDateTime("d mmm yyyy", box.IsEmpty() ? empty : box.GetValue().AsDate());
    };
    data.SetVariable("DateFrom", day(filters["eFrom"], Date(1900, 1, 1)));
    data.SetVariable("DateTo", day(filters["eTo"], Today()));
}

// Builds one design for both the detailed and the short report; bands are shown or hidden as it
// prints, by the variable DetailedRep. The title names the branch only when one is chosen. Credits
// come in negative, so they lower the summed totals by themselves.
Design StaffSalesDesign() {
    Design design = ListDesign({
        .title = "Staff Sales Report  [DateFrom]  to  [DateTo][vBranch == '' ? '' : '  -  BRANCH : ' + vBranch]",
        .dataset = "Staff Sales",
        .groups = {{.by = "StaffName", .heading = "Salesperson : [StaffName]", .totalLabel = "Total :"},
                   {.by = "CustomerGroup",
                    .heading = "[CustomerGroup]",
                    .totalLabel = "Number of Sales : [Count()]     Total :"}},
        .columns = {TextColumn("Transaction", "TranNo", 20), TextColumn("Company", "Company"),
                    DateColumn("Order Date", "TranDate"), TextColumn("Status", "TranType", 14).Centred(),
                    DateColumn("Inv. Date", "FinalisedDate"), MoneyColumn("Tran Total", "TranTotal", 26).Summed()},
    });
    // Without the detail each sales person shows a heading and one total, which still counts every document.
    std::vector<Band>& bands = design.pages.front().bands;
    // Bands of one kind are told apart by counting them, which relies on the order in which
    // ListDesign lays them out.
    int headers = 0;
    int footers = 0;
    for (Band& band : bands) {
        // The second header is that of the customer group. The count goes up only for headers,
        // because the right side of && is not reached for other bands.
        if (band.kind == BandKind::GroupHeader && ++headers == 2)
            band.printIf = "DetailedRep";
        if (band.kind == BandKind::Master)
            band.printIf = "DetailedRep";
        // Footers close from the inside out, so the first is the customer group's and the second
        // the salesperson's.
        if (band.kind == BandKind::GroupFooter && ++footers == 1)
            band.printIf = "DetailedRep";
        // The count was already raised by the test just above, so this one must follow it and must
        // not raise it again.
        if (band.kind == BandKind::GroupFooter && footers == 2) {
            Item count = look::Text({0, 1, 130, look::kRowHeight},
                                    "Totals For [StaffName]     Number of Sales : [Count()]", look::kStrong);
            // Only the added text depends on the detail; the footer itself has no condition and
            // prints its total in both forms.
            count.printIf = "DetailedRep";
            band.items.push_back(count);
        }
    }
    return design;
}

// Keeps the limit on the required date and the ticks of the kinds in step, since the limit is
// meant for orders alone. Changing either side by hand corrects the other. The handlers outlive
// this function; what they capture by reference is the panel and its box, not locals.
void KeepKindsAndLimitAgreed(FilterPanel& panel) {
    auto& pastRequired = panel["cbPastReq"];
    pastRequired.UserChanged += [&panel, &pastRequired] {
        // Taking the limit off leaves the kinds as they are.
        if (!pastRequired.GetValue().AsBoolean())
            return;
        // Ticks Orders and clears the other four. The QString makes the comparison one of text;
        // two plain char pointers would be compared by address.
        for (const auto& [tick, kind] : kIncluded)
            panel[tick].SetValue(QString(kind) == TranKind::Order);
    };
    for (const auto& [tick, kind] : kIncluded) {
        panel[tick].UserChanged += [&panel, &pastRequired] {
            // Stays true only if Orders is ticked and the rest are not. Ticking Invoices while the
            // limit is on makes it false, and so does clearing Orders, and the limit is then taken
            // off.
            bool ordersAlone = true;
            for (const auto& [other, otherKind] : kIncluded)
                ordersAlone &= panel.Checked(other) == (QString(otherKind) == TranKind::Order);
            if (!ordersAlone)
                pastRequired.SetValue(false);
        };
    }
}

// The filters for salesperson, customer and account type bring their own conditions. The date
// range and the branch are given no column, as StaffSalesConditions chooses it from the ticks and
// from rgBranch.
ReportDefinition StaffSalesReport() {
    using Filters::Remembered;
    return {
        .window = "frStaffSales",
        .caption = "Staff Sales Report",
        .filters = {Filters::DateRange{},
                    Filters::Titled("Include",
                                    {Filters::Kinds{.ticks = {Tick("cbOrders", "Orders").Checked(),
                                                              Tick("cbInvoices", "Invoices").Checked(),
                                                              Tick("cbOpenCredits", "Open Credits"),
                                                              Tick("cbFinalisedCredits", "Finalised Credits"),
                                                              Tick("cbEstimates", "Estimates").Checked()},
                                                    .refusal = "Please choose what to include."}}),
                    Filters::Titled("Limit To Orders...", {Tick("cbPastReq", "Past The Required Date")}),
                    [](FilterPanel& panel) {
                        for (const char* tick : {"cbOrders", "cbInvoices", "cbOpenCredits", "cbFinalisedCredits"})
                            panel.GetWindow().Remember(panel[tick]);
                        // Needs the ticks of the kinds and cbPastReq, so this entry has to stand
                        // after the two titled groups that make them.
                        KeepKindsAndLimitAgreed(panel);
                        return FormLines{};
                    },
                    Remembered(Filters::OneOf{"rgBranch", "Read Branch From", {{"Customer"}, {"Transaction"}}, 2}),
                    Filters::Branch({}), Filters::Lookup{"eStaff", "Salesperson", Lists::Staff, "Tran.StaffId"},
                    Remembered(Tick("cbDetailed", "Detailed Report").Checked()), Filters::AccountType("Acct Type"),
                    Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "Tran.DebCredId"}},
        .focus = "eFrom",
        .rows = StaffSales,
        .variables = {{"vBranch", "eBranch"}, {"DetailedRep", "cbDetailed"}},
        .design = StaffSalesDesign,
    };
}

// Staff receipts ------------------------------------------------------------------------------------------------------

QString PaidKind(const QString& kind) {
    // A kind without a short name is shown by its code, so the column isn't left blank.
    const QString name = ShortName(kind);
    return name.isEmpty() ? kind : name;
}

// Makes one row for each document that a receipt was set against, credited to the salesperson of
// that document and not to whoever took the money. A receipt of 500 that pays 300 on one order and
// 200 on another gives two rows, perhaps for two people.
void StaffReceipts(ReportData& data) {
    Company& company = data.company;
    // The values appended below are matched to these columns by position. RecId numbers itself, so
    // its place gets an empty value.
    MemoryDataset& rows = data.WorkRows("ReportData", {{.name = "RecId", .type = FieldType::AutoInc},
                                                       {.name = "StaffId", .type = FieldType::Integer},
                                                       {.name = "StaffName", .type = FieldType::String, .size = 60},
                                                       {.name = "RecDate", .type = FieldType::Date},
                                                       {.name = "RecNumber", .type = FieldType::Integer},
                                                       {.name = "Customer", .type = FieldType::String, .size = 60},
                                                       {.name = "OIDate", .type = FieldType::Date},
                                                       {.name = "OINumber", .type = FieldType::Integer},
                                                       {.name = "OIType", .type = FieldType::String, .size = 10},
                                                       {.name = "AllocAmount", .type = FieldType::Currency}});
    if (data.WantsRows()) {
        // The chosen dates are in data.Where(), on FinalisedDate, so it is the date of the receipt
        // that counts and not that of the order paid.
        Dataset& receipts =
            data.Query({}, "SELECT TranNo, TranType, FinalisedDate FROM Tran",
                       data.Where() << Equals("TranType", TranKind::FinalReceipt), "ORDER BY FinalisedDate");
        receipts.Open();
        // Both keep what they have read, as the same customers and staff come back on many
        // receipts.
        CustomerFacts customers(company);
        CodeNames staff(company);
        const qint64 total = receipts.RecordCount();
        qint64 done = 0;
        for (const Dataset& receipt : receipts.Rows()) {
            data.Progress(++done, total);
            for (const Records& allocation : company.Range(Allocation, TranKeyOf(receipt))) {
                // An allocation names the document it pays by number and type together.
                const Records paid =
                    company.Find(Tran, {allocation.Get(Allocation.ATranNo), allocation.Get(Allocation.ATranType)});
                // Without the document there is no salesperson to credit, so the allocation is
                // passed over and its amount is in no total.
                if (!paid)
                    continue;
                const int staffId = paid.Get(Tran.StaffId);
                // The customer, like the salesperson, is taken from the document paid; only the
                // first date and number are the receipt's.
                rows.AppendRecord({Value(), staffId, staff.Of(staffId), receipt.Get(Tran.FinalisedDate),
                                   receipt.Get(Tran.TranNo), customers.Of(paid.Get(Tran.DebCredId)).company,
                                   paid.Get(Tran.TranDate), paid.Get(Tran.TranNo), PaidKind(paid.Get(Tran.TranType)),
                                   Round2(allocation.Get(Allocation.Amount))});
            }
        }
    }
    // The names are known only once the rows are made, so the sort is done here and replaces the
    // query's order by date. StaffName must come first because the design groups by it.
    rows.SortBy({{"StaffName"}, {"RecDate"}, {"RecNumber"}});
}

// Both ends are required, as the subtitle prints the two dates and has no wording for an open
// range.
void CheckReceiptDates(const FilterPanel& filters) {
    for (const char* box : {"eFrom", "eTo"}) {
        if (filters[box].IsEmpty())
            filters[box].Refuse("Please choose a date range.");
    }
}

// Here DateRange is given its column and so adds the condition itself, unlike in StaffSalesReport.
// The design reads the work table by the name "ReportData", which must match the one in
// StaffReceipts.
ReportDefinition StaffReceiptsReport() {
    return {
        .window = "frStaffPayForOrders",
        .caption = "Staff Receipts For Orders Report",
        .filters = {Filters::DateRange{.column = "FinalisedDate", .presets = Filters::DateRange::Presets::WholeMonths}},
        .check = CheckReceiptDates,
        .rows = StaffReceipts,
        .variables = {{"FromDate", "eFrom", "d mmm yyyy"}, {"ToDate", "eTo", "d mmm yyyy"}},
        .design =
            [] {
                Design design = ListDesign({
                    .title = "Staff Receipts For Orders Report",
                    .subtitle = "[FromDate]  to  [ToDate]",
                    .dataset = "ReportData",
                    .groups = {{.by = "StaffName", .heading = "[StaffName]"}},
                    .columns = {DateColumn("Rec Date", "RecDate"), TextColumn("Rec No", "RecNumber", 18),
                                TextColumn("Customer", "Customer"), DateColumn("Order Date", "OIDate"),
                                TextColumn("Order No", "OINumber", 18), TextColumn("Type", "OIType", 18),
                                MoneyColumn("Amount", "AllocAmount", 26).Summed()},
                });
                for (Band& band : design.pages.front().bands) {
                    if (band.kind == BandKind::GroupHeader)
                        band.keepTogether = true;
                }
                return design;
            },
    };
}

}  // namespace

Reports StaffSalesReports() {
    return {StaffSalesReport(), StaffReceiptsReport()};
}

}  // namespace kovra
