// The suppliers with their aged balances, and how much of each unit their purchase orders come to.

#include "kovra/reports/accounts/customer_rows.h"
#include "kovra/reports/lists/account_picker.h"
#include "kovra/reports/lists/list_families.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// Balances
// -------------------------------------------------------------------------------------------------------------

const QString kSupplierColumns =
    "Creditors.CreditorId, Creditors.Company, Creditors.Surname, Creditors.\"First\", Creditors.Address1, "
    "Creditors.Address2, Creditors.Town, Creditors.PCode, Creditors.PostAdd1, Creditors.PostAdd2, Creditors.PostTown, "
    "Creditors.PostPCode, Creditors.Phone, Creditors.Fax, Creditors.Mobile, Creditors.CreditLimit, Creditors.Remarks, "
    "Creditors.ABN AS Abn";

// Used for the TotalOwed column and for the zero balance filter, so the figure tested is the
// figure printed. With forward set, the balance brought in from CreditorFin.Forward is added to
// the aged total.
QString OwedBy(bool forward) {
    return (forward ? "CreditorFin.Forward + " : "") + AgedTotal("CreditorFin");
}

// What a supplier balance report differs in from the other.
struct SupplierBalances {
    const char* window;
    QString caption;
    // Must equal the dataset named in the design, which spells it out separately.
    QString dataset;
    bool forward;  // counted in the total, and shown
    // A complete ORDER BY clause, passed on unchanged.
    QString order;
    std::function<Design()> design;
    std::vector<Filter> filters;
};

void QueryBalances(const SupplierBalances& report, ReportData& data) {
    // The second placeholder brings its own trailing comma, so it can be empty without breaking
    // the column list. The inner join leaves out a supplier with no CreditorFin row, even on the
    // plain list.
    const QString select =
        QString(
            "SELECT %1, %2CreditorFin.Out00 AS \"Current\", CreditorFin.Out30 AS \"Days 30\", "
            "CreditorFin.Out60 AS \"Days 60\", CreditorFin.Out90 AS \"Days 90\", %3 AS TotalOwed "
            "FROM Creditors INNER JOIN CreditorFin ON Creditors.CreditorId = CreditorFin.CreditorId")
            .arg(kSupplierColumns, report.forward ? "CreditorFin.Forward AS Forward, " : "", OwedBy(report.forward));
    data.Query(report.dataset, select, data.Where(), report.order);
}

// Shows contact details alone, though the query behind it also fetches the balances.
Design SuppliersDesign() {
    return ListDesign({
        .title = "Suppliers Report",
        .dataset = "Suppliers",
        .columns = {TextColumn("Supplier Id", "CreditorId", 20), TextColumn("Company", "Company"),
                    TextColumn("Phone", "Phone", 28), TextColumn("Mobile", "Mobile", 28),
                    TextColumn("Town", "Town", 36)},
    });
}

// The field names are the aliases given in QueryBalances, such as "Days 30". The first entry is
// spelled std::pair so that the braced entries after it take the same type. Forward can be a
// column here because this report's query is run with forward set.
Design FinancialsDesign() {
    List list{.title = "Suppliers Financial Report", .dataset = "Supplier Financials", .totalLabel = "Report Totals"};
    list.columns = {TextColumn("Company", "Company")};
    for (const auto& [heading, field] : {std::pair{"Forward", "Forward"},
                                         {"Current", "Current"},
                                         {"30 Days", "Days 30"},
                                         {"60 Days", "Days 60"},
                                         {"90 Days", "Days 90"},
                                         {"Total", "TotalOwed"}})
        list.columns.push_back(MoneyColumn(heading, field, 21).Summed());
    return ListDesign(list);
}

// The report is captured by value, as the caller's object is a local that ends before the rows are
// asked for.
ReportDefinition Declare(const SupplierBalances& report) {
    return {
        .window = report.window,
        .caption = report.caption,
        .filters = report.filters,
        .rows = [report](ReportData& data) { QueryBalances(report, data); },
        .design = report.design,
    };
}

// Quantities on purchase orders ---------------------------------------------------------------------------------------

constexpr Column<double> kPieces{"TotalQty_P"};
// QuantitiesDesign repeats these two field names as strings, so they must change together.
constexpr Column<double> kMetres{"TotalQty_M"};
// Ties the picker to the check and the query, which both read the ticks by this name.
constexpr char kSuppliersList[] = "clbSuppliers";

// The staff code type is tested in the join and not in the WHERE clause, so an order without a
// matching staff code is kept with an empty name.
const QString kPurchases =
    "SELECT Tran.TranNo, Tran.TranType, Supp.Company AS Supplier, Cli.Company AS Client, Tran.TranDate, "
    "Staff.Description AS StaffMember, Tran.RequiredDate, Tran.DeliveryCharge, Tran.DeliveryAddress, Tran.OrderNo, "
    "Tran.TaxExempt, Tran.Payment, Tran.Discount, Tran.FinalisedDate, Tran.JobNo, Tran.ExtraInfo, Tran.TaxTotal, "
    "Tran.TranTotal, Tran.InstallationMemo, Tran.HandFee, Tran.BatchNo, Tran.ContainerNo, Tran.LineDiscount, "
    "Tran.Reference, Tran.ClientNotes, Tran.TotalAdj, Tran.GstAdj FROM Tran "
    "LEFT OUTER JOIN Creditors AS Supp ON Tran.DebCredId = Supp.CreditorId "
    "LEFT OUTER JOIN Clients AS Cli ON Cli.ClientId = Tran.ClientId "
    "LEFT OUTER JOIN Codes AS Staff ON Tran.StaffId = Staff.CodeId AND " +
    Equals("Staff.CodeType", CodeKind::Staff).FilterText();

// The value is the position of the option in ReportOn: 0 is open, 1 is finalised. Reordering the
// options there would swap the two.
bool Finalised(const FilterPanel& filters) {
    return filters["rgReportOn"].AsInteger() == 1;
}

void CheckQuantities(const FilterPanel& filters) {
    // Both ends are needed because Quantities compares against each without looking for empties.
    // Open orders ignore the dates and pass.
    if (Finalised(filters) && (filters["eFrom"].IsEmpty() || filters["eTo"].IsEmpty()))
        filters["eFrom"].Refuse("Please choose a date range before running the report on finalised purchase orders.");
    // Quantities builds its supplier condition from this same selection, so an empty one is
    // stopped here with a message.
    if (TickedAccounts(filters, kSuppliersList).empty())
        throw UserError("Please choose at least one supplier before running the report.");
}

void Quantities(ReportData& data) {
    const FilterPanel& filters = data.filters;
    const bool finalised = Finalised(filters);
    // Open and finalised orders are separate document kinds, so the choice picks a kind and not a
    // status.
    Conditions where{Equals("Tran.TranType", finalised ? TranKind::FinalPurchaseOrder : TranKind::PurchaseOrder)};
    if (data.WantsRows())
        where << OneOf("Tran.DebCredId", TickedAccounts(filters, kSuppliersList));
    // The dates count for finalised orders alone, so they are not the range's own condition.
    if (finalised) {
        where << Compared("Tran.FinalisedDate", ">=", filters["eFrom"].GetValue())
              << Compared("Tran.FinalisedDate", "<=", filters["eTo"].GetValue());
    }
    // Sorted by supplier to keep each supplier's orders together for the design's grouping.
    Dataset& orders = data.Query("PO", kPurchases, where, "ORDER BY Supplier");
    // Opening here lets an empty result end the run before any page is made. When rows aren't
    // wanted, the dataset is described but left unopened by this method.
    if (data.WantsRows()) {
        orders.Open();
        if (orders.IsEmpty())  // nothing to print, and nothing to say
            throw Abort();
    }
    // Only the order's own lines: another kind of document may have the same number.
    const auto total = [&company = data.company, &orders](const char* unit) {
        // Adds the lines of one unit on the current order. Lines of 10 pieces, 2.5 metres and 4
        // pieces give 14 for pieces and 2.5 for metres; a line in another unit counts in neither.
        double qty = 0;
        for (const Records& line : company.Range(TranDetail, {orders.Get(Tran.TranNo), orders.Get(Tran.TranType)})) {
            if (line.Get(TranDetail.Unit) == unit)
                qty += line.Get(TranDetail.Qty);
        }
        // Rounded once, after the last line, so small differences from single lines don't pile up.
        return Round2(qty);
    };
    // The closures take a copy of total, which is local to this method, but that copy still refers
    // to the company and the orders dataset. Each field reads the order's lines for itself.
    orders.AddCalculated(kPieces, [total] { return total(QtyUnit::Pieces); });
    orders.AddCalculated(kMetres, [total] { return total(QtyUnit::Metres); });
    data.SetVariable("POType", finalised ? "Finalised Purchase Orders" : "Open Purchase Orders");
    // Blank for open orders, which leaves the second line of the subtitle empty.
    data.SetVariable("DateRange", finalised ? filters.Text("eFrom") + "  to  " + filters.Text("eTo") : QString());
}

// The dates count only for finalised orders.
FormLines ReportOn(FilterPanel& panel) {
    // The editors are created at this point by calling the filter on the panel, so this must come
    // before the lookup of rgReportOn below.
    FormLines lines = Filters::OneOf{.name = "rgReportOn",
                                     .title = "Report On...",
                                     .options = {{"Open Purchase Orders"}, {"Finalised Purchase Orders"}}}(panel);
    // Given no column, so the boxes appear but add no condition; Quantities applies the dates
    // itself.
    FormLines dates = Filters::DateRange{}(panel);
    Editor& choice = panel["rgReportOn"];
    // Runs on later events and keeps references to the panel and the choice, so both must still
    // exist then.
    const auto enable = [&panel, &choice] {
        const bool finalised = choice.GetValue().AsInteger() == 1;
        for (const char* name : {"eFrom", "eTo"})
            panel[name].Widget().setEnabled(finalised);
        // findChild returns null when the window has no such widget, and then there is nothing to
        // switch.
        if (auto* presets = panel.GetWindow().findChild<QWidget*>("bDates"))
            presets->setEnabled(finalised);
    };
    choice.Changed += enable;
    // Changed doesn't cover the first display, so the boxes are also set once the window is shown.
    panel.GetWindow().AfterShow += enable;
    lines.insert(lines.end(), dates.begin(), dates.end());
    return lines;
}

Design QuantitiesDesign() {
    Design design = ListDesign({
        .title = "Purchase Order Quantity Report - Pieces and Metres",
        .subtitle = "[POType]\n[DateRange]",
        .dataset = "PO",
        .groups = {{.by = "Supplier", .heading = "Supplier : [Supplier]", .totalLabel = "Totals"}},
        .columns = {TextColumn("Purchase #", "TranNo", 24), DateColumn("Order Date", "TranDate", 24),
                    DateColumn("Finalised Date", "FinalisedDate", 26), TextColumn("Staff Member", "StaffMember"),
                    NumberColumn("Pieces Total", "TotalQty_P", 26).Formatted("#,##0.##").Summed(),
                    QuantityColumn("Metres Total", "TotalQty_M", 26).Summed()},
    });
    // Asks for a supplier's heading to stay with the rows under it.
    for (Band& band : design.pages.front().bands) {
        if (band.kind == BandKind::GroupHeader)
            band.keepTogether = true;
    }
    // Drops the totals for the whole report; those for each supplier remain.
    std::erase_if(design.pages.front().bands, [](const Band& band) { return band.kind == BandKind::Summary; });
    return design;
}

// ReportOn is itself passed as a filter, a function that builds its lines when given the panel.
ReportDefinition QuantitiesReport() {
    return {
        .window = "frPurchByUnit",
        .caption = "Purchase Order Quantity Report",
        .filters = {AccountPicker{.name = kSuppliersList,
                                  .order = Creditors.iCompany,
                                  .text = [](const Dataset& supplier) { return supplier.Get(Creditors.Company); },
                                  .id = Creditors.CreditorId,
                                  .hint = "debtors"},
                    ReportOn},
        .check = CheckQuantities,
        .rows = Quantities,
        .design = QuantitiesDesign,
    };
}

}  // namespace

Reports SupplierReports() {
    // Forward is left out of the total here, and with no filters set every supplier that has a
    // balance row is listed.
    const SupplierBalances suppliers{
        .window = "frCreditors",
        .caption = "Suppliers Report",
        .dataset = "Suppliers",
        .forward = false,
        .order = "ORDER BY Creditors.Company",
        .design = SuppliersDesign,
    };
    // The total in the filter must be built with the same forward setting as the report. A
    // supplier with 100 forward and an aged total of -100 comes to 0 and is left out unless the
    // box is ticked.
    const SupplierBalances financials{
        .window = "frCredFin",
        .caption = "Suppliers Financial Report",
        .dataset = "Supplier Financials",
        .forward = true,
        .order = "ORDER BY Creditors.CreditorId",
        .design = FinancialsDesign,
        .filters = {Tick("cbZero", "Print Suppliers With Zero Balance ?").Unless(IsNotZero(OwedBy(true)))},
    };
    return {Declare(suppliers), Declare(financials), QuantitiesReport()};
}

}  // namespace kovra
