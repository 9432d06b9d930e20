// Each document of a stretch of time with its lines: customers' orders and estimates, and open purchase orders. The
// summary form prints only the documents and their values.

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/lists/list_families.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

constexpr Column<double> kLeftOwing{"LeftOwing", FieldType::Currency};

// What one list differs in from the others.
struct LineList {
    // Points at text the struct does not own, so give it a string literal.
    const char* window;
    QString caption;
    QString title;
    // Names the query's dataset and also goes into the design's Field('...') expressions, so both
    // take it from here.
    QString dataset;
    // Has to bring in the tables and aliases that the conditions and orders of the same list refer
    // to, such as StaffName.
    QString select;  // up to the WHERE clause
    Condition kind;  // the condition on the kind of document
    QString number;  // the heading's word for the document
    QString value;   // and for its value
    QString footer;  // the value's label under the lines
    // Printed in the heading, and also compared with "Customer" in Declare to choose whose system
    // date opens the form. Rewording it for a customers' list would switch that list to the
    // creditors' date.
    QString account = "Customer";
    std::vector<Filter> filters;  // after the dates and the detail tick
    // Each is an ORDER BY of the rows, which the document's number always follows.
    std::vector<std::pair<QString, QString>> orders;
    bool presetDates = true;
    bool ledgerMonth = false;  // the dates open on the ledger's current month
    bool leftOwing = false;
    bool detailFirst = false;  // the "Detailed Report" tick comes before the other filters
};

// Runs the list's query with the chosen order and adds the fields that are worked out row by row.
// Called from the rows step of the definition that Declare builds.
Dataset& Lines(const LineList& list, ReportData& data) {
    // The radio button's position is the index into the orders. Anything out of range is pulled to
    // the nearest end, so -1 gives the first order and 7 out of four gives the fourth. The list
    // must have at least one order, as the clamp needs an upper bound that is not below 0.
    const int chosen = std::clamp(data.filters["rgOrderBy"].AsInteger(), 0, int(list.orders.size()) - 1);
    // A document's lines must come together, or it would be printed and counted more than once.
    const QString order = "ORDER BY " + list.orders[chosen].second + ", Tran.TranNo ASC, TranDetail.LineNo ASC";
    // The kind of document is joined to whatever the form's filters ask for, so no choice on the
    // form can bring in other kinds.
    Dataset& lines = data.Query(list.dataset, list.select, Conditions{list.kind} << data.Where(), order);
    // The calculation reads the row the dataset stands on when it is called. It holds references
    // to the company and the dataset, so both must outlive it, but it takes nothing from the list.
    lines.AddCalculated(Derived::Size, [&company = data.company, &lines] {
        return ProductSizeFromStock(company, lines.Get(TranDetail.StockId));
    });
    // What is left owing belongs to the document and not to the line: it is worked out from the
    // document's key and total, so all lines of one document give the same figure.
    if (list.leftOwing) {
        lines.AddCalculated(kLeftOwing, [&company = data.company, &lines] {
            return LeftOwing(company, TranKeyOf(lines), lines.Get(Tran.TranTotal));
        });
    }
    return lines;
}

// Starts from the common list layout and then changes its bands: the lines and the document's
// footer become optional, and a total of the documents is added at the end.
Design LinesDesign(const LineList& list) {
    // A dataset's name may hold a space.
    const QString total = "Field('" + list.dataset + ".TranTotal')";
    // These are script expressions, not values. For the purchase orders the number becomes
    // Field('Purchase Orders.TranNo'), which is why the dataset is named inside quotes.
    const QString number = "Field('" + list.dataset + ".TranNo')";
    const QString value = "Format(" + total + ", 'Money')";
    // The heading's value appears when the lines are hidden, since the footer that otherwise
    // carries it is hidden too. For orders the last part becomes [DetailedRep ? '' : '     Ord
    // Value : ' + Format(Field('Orders.TranTotal'), 'Money')]. The label sits inside single quotes
    // in that script, so it must not contain one.
    Design design = ListDesign({
        .title = list.title,
        .dataset = list.dataset,
        .groups = {{.by = "TranNo",
                    .heading = QString("%1[TranNo]     %2 : [Company]     Date : [TranDate]"
                                       "[DetailedRep ? '' : '     %3 ' + %4]")
                                   .arg(list.number, list.account, list.value, value)}},
        .columns = {TextColumn("Product", "StockId + ' : ' + Shade", 34), TextColumn("Description", "Description"),
                    TextColumn("Size", "Size", 26), TextColumn("Unit", "Unit", 10).Centred(),
                    QuantityColumn("Qty Ordered", "Qty", 22), MoneyColumn("Unit Price", "Price", 22)},
    });
    // Each document is counted once, as its heading first prints.
    design.startScript = "var TotalValue = 0, LastCounted = null;";
    std::vector<Band>& bands = design.pages.front().bands;
    for (Band& band : bands) {
        if (band.kind == BandKind::GroupHeader) {
            // TranTotal repeats on each line of a document, so adding it per line would be too
            // much. With documents 51 (three lines, 120.00) and 52 (one line, 30.00) the total
            // goes 120.00, then 150.00. A heading printed again for 51 finds the number equal to
            // LastCounted and adds nothing. This relies on a document's rows being together.
            band.beforePrint =
                QString("if (%1 !== LastCounted) { LastCounted = %1; TotalValue += %2; }").arg(number, total);
        } else if (band.kind == BandKind::Master) {
            // The summary form still reads all the lines; they are just not printed. The headings,
            // and the total they build up, work the same in both forms.
            band.printIf = "DetailedRep";
        } else if (band.kind == BandKind::GroupFooter) {
            band.printIf = "DetailedRep";
            band.height = look::kRowHeight + 2;
            band.items = {look::Rule(0, 0.5, 190),
                          look::Text({100, 1, 90, look::kRowHeight}, list.footer + "[TranTotal|Money]",
                                     look::Aligned(look::kStrong, Align::Right))};
        }
    }
    // The summary is put in front of the page footer, or at the end if the layout has none.
    // Inserting may move the bands in memory, so references and iterators taken before it, this
    // one included, must not be used afterwards.
    const auto footer = std::ranges::find(bands, BandKind::PageFooter, &Band::kind);
    bands.insert(footer, {.kind = BandKind::Summary,
                          .height = 10,
                          .items = {look::Panel({0, 2, 190, 7}),
                                    look::Text({100, 3.2, 90, look::kRowHeight}, "Total Value : [TotalValue|Money]",
                                               look::Aligned(look::kStrong, Align::Right))}});
    return design;
}

// Sets the dates to the first and last day of the ledger's month. Like any reading of that month for posting, it sets
// the date that postings take.
Filter OpenOnLedgerMonth(bool customers) {
    // Adds nothing to the form and sets dates that are already there, so it has to come after the
    // date range in the list of filters. A system date of 14 February 2023 gives 1 to 28 February.
    return [customers](FilterPanel& panel) {
        Company& company = panel.GetOffice().Books();
        const Date day = customers ? DebtorSystemDate(company, false).date : CreditorSystemDate(company, false);
        panel["eFrom"].SetValue(day.StartOfMonth());
        panel["eTo"].SetValue(day.EndOfMonth());
        return FormLines{};
    };
}

// Turns one description into a report definition: the filters in the order they stand on the form,
// the query and the design.
ReportDefinition Declare(const LineList& list) {
    Filters::DateRange dates{"Tran.TranDate"};
    if (!list.presetDates)
        dates.presets = Filters::DateRange::Presets::None;
    std::vector<Filter> filters{dates};
    const Tick detailed("cbDetailed", "Detailed Report");
    if (list.detailFirst)
        filters.push_back(detailed);
    filters.insert(filters.end(), list.filters.begin(), list.filters.end());
    std::vector<Filters::OneOf::Option> orders;
    for (const auto& [caption, order] : list.orders)
        orders.push_back({caption});
    // Only the captions go to the form. The options must stay in the same order as the list's
    // orders, because Lines uses the chosen position to find the ORDER BY.
    filters.push_back(Filters::OneOf{.name = "rgOrderBy", .title = "Order By", .options = orders, .columns = 2});
    if (!list.detailFirst)
        filters.push_back(detailed);
    // Added last, when the date fields it fills in have been made.
    if (list.ledgerMonth)
        filters.push_back(OpenOnLedgerMonth(list.account == "Customer"));
    // The two functions run long after LineLists' vector is gone, so each keeps its own copy of
    // the list. DetailedRep is the name by which the design's scripts know the detail tick.
    return {
        .window = list.window,
        .caption = list.caption,
        .filters = filters,
        .rows = [list](ReportData& data) { Lines(list, data); },
        .variables = {{"DetailedRep", "cbDetailed"}},
        .design = [list] { return LinesDesign(list); },
    };
}

// The lists ----------------------------------------------------------------------------------------------------------

QString CustomerLinesSelect(bool staff) {
    // With staff, the required date, the staff member and his or her name are selected as well,
    // which an order by StaffName needs. The inner joins leave out a document that has no lines or
    // no matching customer; the outer joins keep one without a client, branch or staff code. All
    // five markers are filled in one call, and each inserted piece brings its own trailing comma
    // or space.
    return QString(
               "SELECT Tran.TranNo, Tran.TranType, Tran.DebCredId, Tran.ClientId, Tran.TranDate, %1"
               "Tran.BranchId, Tran.TaxTotal, Tran.TranTotal, Tran.OrderNo, Tran.DeliveryAddress, "
               "Debtors.Company, Debtors.AccountType, TranDetail.StockId, %2TranDetail.Description, %3"
               "TranDetail.Unit, TranDetail.Qty, TranDetail.Price, Clients.Company AS ClientCompany, "
               "Clients.Surname AS ClientSurname, Clients.\"First\" AS ClientFirst, "
               "Clients.Address1 AS ClientAddress1, Clients.Address2 AS ClientAddress2, "
               "Clients.Town AS ClientTown, Clients.PCode AS ClientPCode, Clients.Phone AS ClientPhone, "
               "Clients.Fax AS ClientFax, Clients.Mobile AS ClientMobile, Clients.EMail AS ClientEMail, "
               "%4Branch.Name AS BranchName, TranDetail.LineNo FROM Tran INNER JOIN Debtors ON Debtors.DebtorId = "
               "Tran.DebCredId "
               "INNER JOIN TranDetail ON TranDetail.TranNo = Tran.TranNo AND TranDetail.TranType = Tran.TranType "
               "LEFT OUTER JOIN Clients ON Clients.ClientId = Tran.ClientId %5"
               "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId")
        .arg(staff ? "Tran.RequiredDate, Tran.StaffId, " : "",
             staff ? "TranDetail.ManCodeId, TranDetail.Shade, " : "TranDetail.Shade, ",
             staff ? "" : "TranDetail.ManCodeId, ", staff ? "SCodes.Description AS StaffName, " : "",
             staff ? "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId " : "");
}

// The suppliers' counterpart: DebCredId is matched to Creditors here and to Debtors in the
// customers' query, so the kind of document must suit the join.
const QString kPurchaseLinesSelect =
    "SELECT Tran.TranNo, Tran.TranType, Tran.DebCredId, Tran.TranDate, Tran.StaffId, Tran.Reference, Tran.TaxTotal, "
    "Tran.TranTotal, Creditors.Company, TranDetail.StockId, TranDetail.Shade, TranDetail.Description, "
    "TranDetail.ManCodeId, TranDetail.Unit, TranDetail.Qty, TranDetail.Price, SCodes.Description AS StaffName, "
    "TranDetail.LineNo FROM Tran INNER JOIN Creditors ON Creditors.CreditorId = Tran.DebCredId "
    "INNER JOIN TranDetail ON TranDetail.TranNo = Tran.TranNo AND TranDetail.TranType = Tran.TranType "
    "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId";

// The caption on the form, then the ORDER BY. It names Debtors, so it is no use to the purchase
// orders, which have their own pair.
const std::pair<QString, QString> kByCustomer{"Customer", "Debtors.Company ASC"};
const std::pair<QString, QString> kByNumber{"Order No", "Tran.TranNo ASC"};

// The order here is the order in which the reports are registered. A new list needs at least a
// window, a query, a kind and one order; the other members fall back on the defaults in LineList.
std::vector<LineList> LineLists() {
    const Filter branch = Filters::Branch("Tran.BranchId");
    const Filter accountType = Filters::AccountType();
    return {
        {
            .window = "frOrdersList",
            .caption = "Orders List Report",
            .title = "Customers Orders List Report",
            .dataset = "Orders",
            .select = CustomerLinesSelect(false),
            .kind = AnyOf({Equals("Tran.TranType", TranKind::Order), Equals("Tran.TranType", TranKind::Invoice)}),
            .number = "Order No : ",
            .value = "Ord Value :",
            .footer = "Order Value : ",
            .filters = {branch, accountType},
            .orders = {kByCustomer, kByNumber},
            .presetDates = false,
            .ledgerMonth = true,
            .leftOwing = true,
        },
        {
            .window = "frEstimateList",
            .caption = "Estimate List Report",
            .title = "Customers Estimates List Report",
            .dataset = "Orders",
            .select = CustomerLinesSelect(true),
            .kind = Equals("Tran.TranType", TranKind::Estimate),
            .number = "Est No : ",
            .value = "Est Value :",
            .footer = "Estimate Value : ",
            .filters = {branch, accountType},
            .orders = {kByCustomer, kByNumber},
            .presetDates = false,
        },
        {
            .window = "frOutstandOrders",
            .caption = "Outstanding Orders Report",
            .title = "Customers Outstanding Orders Report",
            .dataset = "Orders",
            .select = CustomerLinesSelect(true),
            .kind = Equals("Tran.TranType", TranKind::Order),
            .number = "Order No : ",
            .value = "Ord Value :",
            .footer = "Order Value : ",
            .filters = {branch, accountType},
            .orders = {kByCustomer, kByNumber, {"Staff", "StaffName ASC"}, {"Date", "Tran.TranDate ASC"}},
            .ledgerMonth = true,
            .leftOwing = true,
        },
        {
            .window = "frOutstandPurch",
            .caption = "Outstanding Purchase Orders Report",
            .title = "Suppliers Outstanding Orders Report",
            .dataset = "Purchase Orders",
            .select = kPurchaseLinesSelect,
            .kind = Equals("Tran.TranType", TranKind::PurchaseOrder),
            .number = "P.O. No : ",
            .value = "Ord Value :",
            .footer = "Purchase Value : ",
            .account = "Supplier",
            .filters = {Tick("cbIncStockFin", "Include Stock Finalised Orders").Checked().Unless("Tran.AllocNo = 0")},
            .orders = {{"Supplier", "Creditors.Company ASC"}, {"Purch Order No", "Tran.TranNo ASC"}},
            .ledgerMonth = true,
            .detailFirst = true,
        },
    };
}

}  // namespace

Reports LineListReports() {
    Reports reports;
    for (const LineList& list : LineLists())
        reports.push_back(Declare(list));
    return reports;
}

}  // namespace kovra
