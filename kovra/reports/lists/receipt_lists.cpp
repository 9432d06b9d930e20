// Money received from customers and paid to suppliers, by payment type; and the deposits taken on open orders.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/reports/lists/list_families.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// These names become dataset fields through the calculated and lookup fields below, and the
// designs spell some of them again inside plain strings, such as "TTDesc + ' : ' + ATranNo".
// Renaming one here means changing those strings too, since the compiler can't connect them.
constexpr Derived::Text kTTDesc{"TTDesc"};
constexpr Derived::Text kPayType{"PayType"};
constexpr Derived::Text kStaffName{"StaffName"};
constexpr Derived::Text kBranchName{"BranchName"};

// What one list differs in from the others.
struct ReceiptList {
    const char* window;
    QString caption;
    // Receipts registers the query under this name and ReceiptsDesign reads it by the same name.
    QString dataset;
    QString select;  // up to the WHERE clause
    Condition kinds;
    // Heading of the Company column. Both selects return a field called Company, so the heading is
    // what tells customer from supplier.
    QString account = "Customer";
    std::vector<Filter> filters;  // after the dates
    // Adds the test for negative payments and, before the run, the filling of empty date boxes.
    bool refunds = false;
    bool allocations = false;  // the documents each receipt paid, when the report is detailed
    // Pairs of a report variable and the box that supplies it. The subtitle reads eFDate and
    // eTDate, and a list with allocations also needs DetailedRep, which decides whether the detail
    // prints.
    std::vector<ReportVariable> variables;
};

// The inner join drops a receipt whose customer record is missing, while the outer join keeps one
// without a payment type and leaves ReceiptType null.
const QString kCustomerReceipts =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.TranDate, Tran.TranType, Tran.OrderNo, Tran.Payment, Tran.Discount, "
    "Tran.ReceiptTypeId, Debtors.Company, Debtors.AccountType, PCodes.Description AS ReceiptType FROM Tran "
    "INNER JOIN Debtors ON Tran.DebCredId = Debtors.DebtorId "
    "LEFT OUTER JOIN Codes AS PCodes ON PCodes.CodeId = Tran.ReceiptTypeId";

// Outer joins throughout, so a payment stays on the list even when its supplier, staff or payment
// type isn't found. Codes is joined twice and needs its two aliases.
const QString kSupplierPayments =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.TranDate, Tran.StaffId, Tran.TranType, Tran.OrderNo, Tran.Reference, "
    "Tran.Payment, Tran.Discount, Tran.ReceiptTypeId, Creditors.Company, Staff.Description AS StaffName, "
    "Receipts.Description AS ReceiptType FROM Tran LEFT OUTER JOIN Creditors ON Creditors.CreditorId = Tran.DebCredId "
    "LEFT OUTER JOIN Codes AS Staff ON Staff.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Codes AS Receipts ON Receipts.CodeId = Tran.ReceiptTypeId";

// Refunds are listed from the start of the records to today unless the dates say otherwise, and the boxes show that.
void FillRefundDates(const FilterPanel& filters) {
    // The boxes are filled independently: an empty From with To at 31 Jan 2024 gives 1 Jan 1900 to
    // 31 Jan 2024. The subtitle's dates come from these same boxes.
    if (filters["eFrom"].IsEmpty())
        filters["eFrom"].SetValue(Date(1900, 1, 1));
    if (filters["eTo"].IsEmpty())
        filters["eTo"].SetValue(Today());
}

void Receipts(const ReceiptList& list, ReportData& data) {
    // Starts from the list's document kinds and adds whatever the user's filters ask for.
    Conditions where = Conditions{list.kinds} << data.Where();
    if (list.refunds)
        where << "Tran.Payment < 0";
    // ReceiptType must lead the sort because the design groups on it; otherwise one payment type
    // could be split over several groups. Dates order the rows within a type.
    Dataset& receipts = data.Query(list.dataset, list.select, where, "ORDER BY ReceiptType ASC, Tran.TranDate ASC");
    // Follows the current receipt to its payment type, so the group's total line can print the
    // description.
    data.Detail("Pay Descriptions", Codes, receipts, Tran.ReceiptTypeId, {Equals("CodeType", CodeKind::PaymentType)});
    if (list.allocations) {
        // Linked on number and type together, since documents of different types may share a
        // number.
        Dataset& allocations = data.Detail("Allocations", Allocation, receipts, {Tran.TranNo, Tran.TranType});
        // Worked out from the allocation row that is current when the field is read. The closure
        // holds a reference to the dataset, not a copy of the row.
        allocations.AddCalculated(kTTDesc,
                                  [&allocations] { return ExpandedType(allocations.Get(Allocation.ATranType)); });
    }
}

// Discount and Amount are summed as they stand, so the refunds list, whose payments are below
// zero, shows negative totals.
Design ReceiptsDesign(const ReceiptList& list) {
    return ListDesign({
        .title = list.caption,
        .subtitle = "[eFDate]  to  [eTDate]",
        .dataset = list.dataset,
        .groups = {{.by = "ReceiptType",
                    .heading = "Payment Type : [ReceiptType]",
                    .totalLabel = "[Pay Descriptions.Description] Total"}},
        .columns = {TextColumn("Transaction", "TranNo", 22), TextColumn(list.account, "Company"),
                    DateColumn("Date", "TranDate"), TextColumn("Cheque Number", "OrderNo", 34),
                    MoneyColumn("Discount", "Discount").Summed(), MoneyColumn("Amount", "Payment", 24).Summed()},
        // Not required: a receipt that pays nothing yet is money received all the same.
        .detail = list.allocations
                      ? ListDetail{.dataset = "Allocations",
                                   .columns = {TextColumn({}, "TTDesc + ' : ' + ATranNo", 50),
                                               TextColumn({}, "'Amount :'", 20), MoneyColumn({}, "Amount", 24)},
                                   .indent = 22,
                                   .printIf = "DetailedRep"}
                      : ListDetail{},
    });
}

// The closures capture the list by value because the ReceiptLists vector is gone by the time the
// report runs.
ReportDefinition Declare(const ReceiptList& list) {
    std::vector<Filter> filters{Filters::DateRange{"Tran.TranDate"}};
    filters.insert(filters.end(), list.filters.begin(), list.filters.end());
    // An empty std::function means the list has no check. It is written out in full so that both
    // branches of the conditional have a common type.
    return {
        .window = list.window,
        .caption = list.caption,
        .filters = filters,
        .focus = "eFrom",
        .check = list.refunds ? FillRefundDates : std::function<void(const FilterPanel&)>(),
        .rows = [list](ReportData& data) { Receipts(list, data); },
        .variables = list.variables,
        .design = [list] { return ReceiptsDesign(list); },
    };
}

std::vector<ReceiptList> ReceiptLists() {
    // Refunds use these same kinds and differ by sign alone. A payment of -50 is therefore on the
    // refunds list and also on the receipts list, where it lowers the total by 50.
    const Condition customerKinds =
        AnyOf({Equals("Tran.TranType", TranKind::Receipt), Equals("Tran.TranType", TranKind::FinalReceipt)});
    // Shared by the two customer lists; supplier payments are narrowed by date alone.
    const std::vector<Filter> customerFilters{Filters::Branch("Tran.BranchId"), Filters::AccountType("Acct Type")};
    const std::vector<ReportVariable> dates{{"eFDate", "eFrom"}, {"eTDate", "eTo"}};
    return {
        {
            .window = "frDPaymentList",
            .caption = "Customer Receipts Report",
            .dataset = "Payments",
            .select = kCustomerReceipts,
            .kinds = customerKinds,
            .filters = customerFilters + std::vector<Filter>{Tick("cbDetailed", "Detailed Report")},
            .allocations = true,
            .variables = dates + std::vector<ReportVariable>{{"DetailedRep", "cbDetailed"}},
        },
        {
            .window = "frDRefundList",
            .caption = "Customer Refunds Report",
            .dataset = "Refunds",
            .select = kCustomerReceipts,
            .kinds = customerKinds,
            .filters = customerFilters,
            .refunds = true,
            .variables = dates,
        },
        {
            .window = "frCPaymentList",
            .caption = "Supplier Payments Report",
            .dataset = "Payments",
            .select = kSupplierPayments,
            .kinds = AnyOf({Equals("Tran.TranType", TranKind::SupplierPayment),
                            Equals("Tran.TranType", TranKind::FinalSupplierPayment)}),
            .account = "Supplier",
            .variables = dates,
        },
    };
}

// Deposits on orders --------------------------------------------------------------------------------------------------

void Deposits(ReportData& data) {
    // Reads the Tran table without joins, which is why the filters name bare columns such as
    // DebCredId and the names of people and branches come from lookups.
    Dataset& orders = data.Table("Orders", Tran, data.Where() << Equals("TranType", TranKind::Order));
    Company& company = data.company;
    AddLookupField(company, orders, Derived::Company, Tran.DebCredId, Debtors.Company);
    AddLookupField(company, orders, Derived::ClientCompany, Tran.ClientId, Clients.Company);
    AddLookupField(company, orders, kStaffName, Tran.StaffId, Codes.Description);
    AddLookupField(company, orders, kBranchName, Tran.BranchId, Branch.Name);
    // The table has no column of the customer's type, so each row asks its customer.
    if (const QString type = data.filters["eAcctType"].GetValue().AsString(); type != "1") {
        // Choice "1" means all customers and sets no filter. The type is captured by value because
        // the variable ends with the if statement, while the filter runs later.
        orders.SetOnFilterRecord([&company, &orders, type] {
            return company.Lookup(Debtors.AccountType, {orders.Get(Tran.DebCredId)}) == type;
        });
        orders.SetFiltered(true);
    }
    // The reverse of the link in Receipts: here the order is the document being paid, so the
    // search is on the ATranNo index.
    Dataset& allocations = data.Detail("Allocations", Allocation.iATranNo, orders, {Tran.TranNo, Tran.TranType});
    // From the allocation on to the payment behind it, which supplies the deposit's date and
    // payment type. Allocations must exist first, as this dataset hangs on its current row.
    Dataset& deposits = data.Detail("Deposits", Tran, allocations, {Allocation.TranNo, Allocation.TranType});
    AddLookupField(company, deposits, kPayType, Tran.ReceiptTypeId, Codes.Description);
}

Design DepositsDesign() {
    Design design = ListDesign({
        .title = "Customer Order Deposits Report",
        .subtitle = "[eDateRange]",
        .dataset = "Orders",
        .columns = {TextColumn("Transaction", "TranNo", 24), TextColumn("Customer ", "Company"),
                    DateColumn("Order Date", "TranDate", 24), MoneyColumn("Amount", "TranTotal", 26)},
        // An order that nothing pays yet is still owed in full.
        .detail = {.dataset = "Allocations",
                   .columns = {TextColumn({}, "TranNo", 20), DateColumn({}, "Deposits.TranDate", 24),
                               TextColumn({}, "Deposits.PayType"), MoneyColumn({}, "Amount", 26)},
                   .indent = 24},
    });
    // Running totals, added to as bands print and read by the summary at the end.
    design.startScript = "var Received = 0, TotalOrders = 0;";
    std::vector<Band>& bands = design.pages.front().bands;
    const Style total = look::Aligned(look::kStrong, Align::Right);
    for (Band& band : bands) {
        if (band.kind == BandKind::Master) {
            band.beforePrint = "TotalOrders += Orders.TranTotal;";
        } else if (band.kind == BandKind::Detail) {
            band.beforePrint = "Received += Allocations.Amount;";
        } else if (band.kind == BandKind::DetailFooter) {
            // Replaces the footer's items with a rule and the sum allocated to this order. The
            // extra unit of height makes room for the text starting at 1.
            band.height = look::kRowHeight + 1;
            band.items = {look::Rule(164, 0.5, 26),
                          look::Text({130, 1, 60, look::kRowHeight}, "[Sum(Allocations.Amount)|Money]", total)};
        }
    }
    // The position is looked up after the loop and used before anything else alters the bands.
    // With no page footer, find returns the end and the summary goes last.
    const auto footer = std::ranges::find(bands, BandKind::PageFooter, &Band::kind);
    // Sized for three lines: text runs from 2 to 3 rows + 2, the panel ends at 3 rows + 3, and one
    // unit is left below. A fourth line needs both heights raised.
    Band summary{.kind = BandKind::Summary,
                 .height = 3 * look::kRowHeight + 4,
                 .items = {look::Panel({0, 1, 190, 3 * look::kRowHeight + 2})}};
    // One order of 500 with allocations of 100 and 150 gives Received 250, TotalOrders 500 and
    // Outstanding 250.
    const QStringList lines{"Total Receipts : [Received|Money]", "Total Orders : [TotalOrders|Money]",
                            "Total Outstanding : [TotalOrders - Received|Money]"};
    for (int n = 0; n < lines.size(); ++n)
        summary.items.push_back(look::Text({80, 2 + n * look::kRowHeight, 110, look::kRowHeight}, lines[n], total));
    bands.insert(footer, summary);
    return design;
}

// "1 Jan 2024 to 31 Jan 2024", "1 Jan 2024 to Today", "Up To 31 Jan 2024", or nothing.
void SetDateRange(ReportData& data) {
    const QString from = data.filters.Text("eFrom");
    const QString to = data.filters.Text("eTo");
    QString range;
    if (!from.isEmpty())
        range = from + " to " + (to.isEmpty() ? QString("Today") : to);
    else if (!to.isEmpty())
        range = "Up To " + to;
    // Set even when both dates are empty, so the subtitle has a value to read.
    data.SetVariable("eDateRange", range);
}

// The account type box adds no condition on a Tran column; Deposits reads it by name, and its "1"
// must match the test there.
ReportDefinition OrderDeposits() {
    return {
        .window = "frDOrderDep",
        .caption = "Customer Order Deposits Report",
        .filters = {Filters::DateRange{"TranDate"},
                    Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "DebCredId"},
                    Filters::Lookup{"eClientId", "Client", Lists::Clients, "ClientId"}, Filters::Branch("BranchId"),
                    Filters::Combo{"eAcctType", "Acct Type", AccountTypes(), {}, Choice("All Customers", "1")}},
        .focus = "eFrom",
        .rows =
            [](ReportData& data) {
                SetDateRange(data);
                Deposits(data);
            },
        .design = DepositsDesign,
    };
}

}  // namespace

Reports ReceiptListReports() {
    Reports reports;
    for (const ReceiptList& list : ReceiptLists())
        reports.push_back(Declare(list));
    reports.push_back(OrderDeposits());
    return reports;
}

}  // namespace kovra
