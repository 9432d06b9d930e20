// The totals of a period that the bookkeeper carries into the accounts, for customers and for suppliers.

#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "platform/core/xprocs.h"
#include "platform/report/builders/matrix_design.h"

namespace kovra {
namespace {

using namespace report;

// One entry for each kind of document summed: the two report variables that take its sums, and
// whether the chosen branch narrows it.
struct Total {
    const char* kind;
    const char* total;  // variable of the sum, with tax
    const char* tax;    // of the tax, or of the discount of a payment
    // When false the figure covers all branches, even with a branch chosen in eBranch.
    bool byBranch;
};

// The variable names must match the ones Side::Lines puts together from a letter, t or x, and a
// suffix: 'd' with 't' and "Sales" gives dtSales. Renaming an entry here alone leaves the page
// asking for a variable that is not set.
const Total kTotals[] = {
    {TranKind::Invoice, "dtSales", "dxSales", true},
    {TranKind::FinalCustomerCredit, "dtCredits", "dxCredits", true},
    {TranKind::FinalCustomerAdjustment, "dtAdjust", "dxAdjust", false},
    {TranKind::FinalReceipt, "dtPay", "dxPay", false},
    {TranKind::FinalPurchaseOrder, "ctPO", "cxPO", false},
    {TranKind::FinalSupplierCredit, "ctCredits", "cxCredits", false},
    {TranKind::FinalSupplierAdjustment, "ctAdjust", "cxAdjust", false},
    {TranKind::FinalSupplierPayment, "ctPay", "cxPay", false},
};

// Runs one sum query per entry of kTotals and hands the results to the page as variables instead
// of rows. Both dates must be filled in, as they are compared without a test for blanks;
// PlainDates(true) sees to that.
void PeriodTotals(ReportData& data) {
    const FilterPanel& filters = data.filters;
    const qint64 parts = std::ssize(kTotals);
    qint64 done = 0;
    for (const Total& total : kTotals) {
        double sum = 0;
        double tax = 0;
        // When no rows are wanted the queries are skipped, but both variables are still set, to 0.
        if (data.WantsRows()) {
            // Receipts and supplier payments are summed from Payment and Discount; the other kinds
            // use TranTotal and TaxTotal. The aliases are the same in both queries, so the reading
            // below serves either.
            const bool payment = IsOneOf(total.kind, {TranKind::FinalReceipt, TranKind::FinalSupplierPayment});
            // The branch counts for some totals and not others, so these conditions are not the filters' own.
            Conditions conditions{Equals("Tran.TranType", total.kind),
                                  Compared("Tran.FinalisedDate", ">=", filters["eFrom"].GetValue()),
                                  Compared("Tran.FinalisedDate", "<=", filters["eTo"].GetValue())};
            // With a branch chosen, invoices and customer credits get this fourth condition, while
            // adjustments, receipts and the suppliers' kinds keep three.
            if (total.byBranch && !filters["eBranch"].IsEmpty())
                conditions << Equals("Tran.BranchId", filters["eBranch"].GetValue());
            Dataset& sums =
                data.Query({},
                           payment ? "SELECT SUM(Payment) AS TotalTran, SUM(Discount) AS TotalTax FROM Tran"
                                   : "SELECT SUM(TranTotal) AS TotalTran, SUM(TaxTotal) AS TotalTax FROM Tran",
                           conditions, {});
            sums.Open();
            sum = Round2(sums.FieldByName("TotalTran").AsFloat());
            tax = Round2(sums.FieldByName("TotalTax").AsFloat());
            sums.Close();
        }
        data.SetVariable(total.total, sum);
        data.SetVariable(total.tax, tax);
        data.Progress(++done, parts);
    }
    data.SetVariable("BranchText", filters.Text("eBranch"));
}

// One column of the page: the customers' figures, whose variables begin with d, or the suppliers', with c.
struct Side {
    QString heading;
    char letter;
    QString sales;  // what the documents sold or bought are called, and the end of their variables' names
    QString salesSuffix;
    QString payments;
    QString discounts;

    // Gives eleven lines: gross, tax and nett for each of three kinds of document, then payments
    // and discounts. The nett is an expression for the report to work out, such as "dtAdjust -
    // dxAdjust"; a gross of 110 with tax of 10 prints 100.
    Figures Lines() const {
        const QString total = QString(letter) + 't';
        const QString tax = QString(letter) + 'x';
        Figures figures{.heading = heading};
        for (const auto& [what, suffix] : {std::pair{sales, salesSuffix},
                                           {QString("Credits"), QString("Credits")},
                                           {QString("Adjustments"), QString("Adjust")}}) {
            figures.lines.push_back({"Gross " + what + " (including GST)", {total + suffix}});
            figures.lines.push_back({"GST Value", {tax + suffix}});
            figures.lines.push_back({"Nett " + what + " (excluding GST)", {total + suffix + " - " + tax + suffix}});
        }
        figures.lines.push_back({payments, {total + "Pay"}});
        // The discount sits in the x variable, dxPay or cxPay, where kTotals puts it for payments.
        figures.lines.push_back({discounts, {tax + "Pay"}});
        return figures;
    }
};

Design PeriodTotalsDesign() {
    Page page;
    const double width = page.paper.PrintArea().width();
    page.bands.push_back(TitleHeader("Kovra Zandor Data Export Report", "[eFrom]  to  [eTo]", width));
    Band figures =
        FiguresBand(BandKind::Master,
                    {Side{"Customers", 'd', "Sales", "Sales", "Customer Receipts", "Receipt Discounts"}.Lines(),
                     Side{"Suppliers", 'c', "Purchases", "PO", "Supplier Payments", "Payment Discounts"}.Lines()},
                    width, 6);
    figures.name = "MasterData1";
    page.bands.push_back(figures);
    page.bands.push_back(look::PrintedAtFooter(width));
    return {.pages = {page}};
}

}  // namespace

// The branch filter is given no column, because PeriodTotals decides for each total whether the
// branch applies.
ReportDefinition PeriodTotalsReport() {
    return {
        .window = "frExport",
        .caption = "Kovra Zandor Data Export",
        .filters = {PlainDates(true), Filters::Branch({})},
        .rows = PeriodTotals,
        .variables = {{"eFrom", "eFrom", "dd mmmm yyyy"}, {"eTo", "eTo", "dd mmmm yyyy"}},
        .design = PeriodTotalsDesign,
    };
}

}  // namespace kovra
