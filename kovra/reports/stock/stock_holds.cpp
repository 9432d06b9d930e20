// What is reserved for open orders and what is on order, beside what is held and what has sold.
// Each is a report definition on the rows of items in stock_rows.h; reports.cpp registers them with the others.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// The design of the branch report names these two columns as text, "OnHoldQty" and "StockAvail",
// so a column renamed here must be renamed in StockHoldReports as well.
constexpr Column<double> kOnHoldQty{"OnHoldQty"};
constexpr Column<double> kStockAvail{"StockAvail"};

// Stock on hold --------------------------------------------------------------------------------------------------

void OnHoldByShades(ReportData& data) {
    // Items with nothing on hold are left out here. The StockHold tested is the same field that
    // the design prints as On Hold Level.
    QueryItems(data, data.Where(), true, "StockHold > 0");
}

// The items of the live orders, with what their lines hold in each item's own unit.
void OnHoldByOrders(ReportData& data) {
    Company& company = data.company;
    const FilterPanel& filters = data.filters;
    // A branch or manufacturer of 0 sets no limit, because both are tested for being non-zero
    // before they are compared.
    const int branch = filters["eBranch"].AsInteger();
    const int manufacturer = filters["eManCode"].AsInteger();
    const bool discontinued = filters.Checked("cbDisc");
    // Set before the test for wanted rows, because the subtitle prints [BranchDesc] whether or not
    // there are items to list.
    data.SetVariable("BranchDesc",
                     branch ? "Branch : \"" + company.Lookup(Branch.Name, {branch}) + '"' : QString("All Branches"));

    // Total held by StockId. The map also decides which items are listed, so when no rows are
    // wanted it stays empty and the filter below lets nothing through.
    std::map<int, double> held;
    if (data.WantsRows()) {
        for (const Records& order : company.Range(Tran.iTranType, {TranKind::Order})) {
            if (branch && order.Get(Tran.BranchId) != branch)
                continue;
            for (const Records& line : company.Range(TranDetail, TranKeyOf(order))) {
                // The manufacturer is compared with the one on the order line, not the one on the
                // item, so a line counts under the manufacturer it was written with.
                const int stockId = line.Get(TranDetail.StockId);
                if (stockId == kTextItem || (manufacturer && line.Get(TranDetail.ManCodeId) != manufacturer))
                    continue;
                // A line whose item is not found adds nothing. A discontinued item counts only
                // when its box is ticked, and has to be tested here because this report's tick
                // carries no condition.
                const Records item = company.Find(Stock, {stockId});
                if (!item || (!discontinued && !item.IsNull(Stock.DateDiscontinued)))
                    continue;
                // A new item starts at 0 through operator[], and rounding after every addition
                // keeps binary fractions from piling up. Lines of 5 and -5 leave an entry of 0, so
                // such an item is still listed.
                held[stockId] = Round2(held[stockId] + line.Get(TranDetail.DefQty));
            }
        }
    }

    Dataset& view = data.Table({}, Stock);
    AddStockFields(company, view);
    // The lambda keeps its own copy of the map but only a reference to the view. As at() throws
    // for an unknown key, this field may be read only for items in the map, which are those the
    // filter below accepts.
    view.AddCalculated(kOnHoldQty, [&view, held] { return held.at(view.Get(Stock.StockId)); });
    view.AddCalculated(kStockAvail,
                       [&company, &view] { return Round2(ShadeQuantities(company, view.Get(Stock.StockId)).inStock); });
    view.SetOnFilterRecord([&view, held] { return held.contains(view.Get(Stock.StockId)); });
    view.SetFiltered(true);
    MemoryDataset& stock = data.WorkRows("Stock", view);
    // The design groups by manufacturer, so the rows of one manufacturer have to stand together;
    // the description orders them within the group.
    stock.SortBy({Derived::Manufacturer, Stock.Description});
}

// One layout for both on-hold reports: the caller passes the names of the fields to print as held
// and as available, and both must exist in the dataset called "Stock".
Design OnHoldDesign(const QString& subtitle, const QString& held, const QString& available) {
    Design design = ListDesign({
        .title = "Stock Amounts On Hold Report As At [Today]",
        .subtitle = subtitle,
        .dataset = "Stock",
        .groups = {ManufacturerGroup("Manufacturer", false)},
        .columns = ItemColumns({SizeColumn(), UnitColumn(), QuantityColumn("On Hold Level", held, 24),
                                QuantityColumn("Stock Level", available, 24)}),
    });
    // The result of find is used without a test, so the first page must have a group footer. It is
    // the manufacturer group in the list above that calls for one.
    std::ranges::find(design.pages.front().bands, BandKind::GroupFooter, &Band::kind)->height = 3;
    return design;
}

// Hold and order ---------------------------------------------------------------------------------------------------

namespace Held {
// The working table behind both hold and order reports. The designs and their expressions refer to
// these columns by the quoted names, for example "InStock + OnHold", so names must agree in both
// places.
constexpr Column<int> StockId{"StockId"};
constexpr Column<QString> Description{"Description"};
constexpr Column<int> ManCodeId{"ManCodeId"};
constexpr Column<QString> Manufacturer{"Manufacturer"};
constexpr Column<QString> Size{"Size"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<double> InStock{"InStock"};
constexpr Column<double> OnHold{"OnHold"};
constexpr Column<double> OnOrder{"OnOrder"};
constexpr Column<Date> ETA{"ETA"};
constexpr Column<int> MinLevel{"MinLevel"};
// The numbers in the four sales names are only the months first offered. If the user sets the
// second box to 4, Sales3 holds four months of sales, and the heading takes its number from
// Months2.
constexpr Column<double> Sales1{"Sales1"};
constexpr Column<double> Sales3{"Sales3"};
constexpr Column<double> Sales6{"Sales6"};
constexpr Column<double> Sales12{"Sales12"};
constexpr Column<int> StockCodeId{"StockCodeId"};
constexpr Column<QString> StockGroup{"StockGroup"};
constexpr Column<QString> SuppPartNo{"SuppPartNo"};
constexpr Column<Date> DateDiscontinued{"DateDiscontinued"};
constexpr Column<QString> ManufacturerShortCode{"ManufacturerShortCode"};
constexpr Column<QString> StockGroupShortCode{"StockGroupShortCode"};
// The Req columns go by calendar months, not by days: what is required on the first of next month
// goes to Req30 even when that is tomorrow. They are in the table only for the detailed report.
constexpr Column<double> Req00{"Req00"};
constexpr Column<double> Req30{"Req30"};
constexpr Column<double> Req60{"Req60"};
constexpr Column<double> Req90{"Req90"};
constexpr Column<double> ReqOther{"ReqOther"};
}  // namespace Held

// One line of the report while it is being gathered. HoldAndOrder turns it into a row by position,
// so a new field needs a column, a member and a value at the matching place.
struct HeldItem {
    int stockId = 0;
    QString description;
    int manCodeId = 0;
    QString manufacturer;
    QString size;
    QString unit;
    double inStock = 0;
    double onHold = 0;
    double onOrder = 0;
    // The earliest required date among the item's purchase orders; without one it stays empty and
    // the column is left null.
    std::optional<Date> eta;
    int minLevel = 0;
    // In the order of the boxes eSales1 to eSales4, which is also the order of the columns Sales1,
    // Sales3, Sales6 and Sales12.
    std::array<double, 4> sales{};
    int stockCodeId = 0;
    QString stockGroup;
    QString suppPartNo;
    std::optional<Date> discontinued;
    QString manufacturerShortCode;
    QString stockGroupShortCode;
    std::array<double, 5> required{};  // this month or before, in one, two and three months, later
};

// The quantities sold in the customer ledger's month and the months before it, over each of the four periods.
std::array<double, 4> MonthlyStockSales(Company& company, int stockId, const std::array<int, 4>& months) {
    std::array<double, 4> sales{};
    // Counting starts from the month of the customer ledger, not from today's date, so step 1 is
    // the ledger month itself.
    Date month = LedgerMonth(company, kCustomers);
    for (int step = 1; step <= months[3]; ++step) {
        // Sales are stored by item, year and month. A month without a record adds nothing and the
        // walk goes on to the one before it.
        if (const Records sold = company.Find(StockSales, {stockId, month.Year(), month.Month()})) {
            for (int period = 0; period < 4; ++period) {
                // The periods overlap, so a month counts in each one that reaches back to it. With
                // periods 1, 3, 6 and 12, step 2 is added to the last three totals and step 7 only
                // to the last.
                if (step <= months[period])
                    sales[period] += sold.Get(StockSales.SalesUnit);
            }
        }
        month = month.AddMonths(-1);
    }
    for (double& total : sales)
        total = Round2(total);
    return sales;
}

// Both passes of HoldAndOrder build their items here, one from a row of the open table and the
// other from a single record found. Sales, holds, orders, the ETA and the required quantities keep
// their empty defaults for the caller to fill.
HeldItem ItemOf(Company& company, const Dataset& item) {
    const int manufacturer = item.Get(Stock.ManCodeId);
    const int group = item.Get(Stock.StockCodeId);
    return {.stockId = item.Get(Stock.StockId),
            .description = item.Get(Stock.Description),
            .manCodeId = manufacturer,
            .manufacturer = GetCodeDescription(company, manufacturer),
            .size = ProductSize(item),
            .unit = item.Get(Stock.Unit),
            .inStock = ShadeQuantities(company, item.Get(Stock.StockId)).inStock,
            .minLevel = item.Get(Stock.MinLevel),
            .stockCodeId = group,
            .stockGroup = GetCodeDescription(company, group),
            .suppPartNo = item.Get(Stock.SuppPartNo),
            .discontinued =
                item.IsNull(Stock.DateDiscontinued) ? std::nullopt : std::optional(item.Get(Stock.DateDiscontinued)),
            .manufacturerShortCode = company.Lookup(Codes.strCode, {manufacturer}),
            .stockGroupShortCode = company.Lookup(Codes.strCode, {group})};
}

// Tells the two hold and order reports apart. ByRequiredDate adds the five Req columns and changes
// what is taken from the document line for items first met there.
enum class Detail { Plain, ByRequiredDate };

// How many months from now the document is required: 0 for this month or earlier, at most 4.
int ReqPeriod(Date required) {
    const Date today = Today();
    // Years are turned into months so that the difference carries over the year's end: December to
    // the next January is 12 + 1 - 12 = 1. The day of the month plays no part.
    const int months = (required.Year() * 12 + required.Month()) - (today.Year() * 12 + today.Month());
    // The five results are the indexes of HeldItem::required, so the limits must match its size.
    // Something two months overdue gives -2 and goes to 0; seven months ahead goes to 4.
    return std::clamp(months, 0, 4);
}

// Reads the boxes that SalesPeriodBoxes made, by the same names. The cast is to a reference, so it
// throws if a control of that name is not a ComboBox.
std::array<int, 4> SalesPeriods(const FilterPanel& filters) {
    std::array<int, 4> months{};
    for (int period = 0; period < 4; ++period) {
        const auto& box = dynamic_cast<const ComboBox&>(filters[QString("eSales%1").arg(period + 1)]);
        // A box without a choice has a negative index and counts as a period of no months.
        months[period] = box.Index() < 0 ? 0 : box.AsInteger();
    }
    return months;
}

// Sets up the table, then gathers items in a map in two passes: first those with sales, then those
// on orders and purchase orders, which join an existing entry or make a new one. Only after both
// passes are the rows written, so each item gets one row.
void HoldAndOrder(ReportData& data, Detail detail) {
    std::vector<AnyColumn> columns{Held::StockId,
                                   Held::Description,
                                   Held::ManCodeId,
                                   Held::Manufacturer,
                                   Held::Size,
                                   Held::Unit,
                                   Held::InStock,
                                   Held::OnHold,
                                   Held::OnOrder,
                                   Held::ETA,
                                   Held::MinLevel,
                                   Held::Sales1,
                                   Held::Sales3,
                                   Held::Sales6,
                                   Held::Sales12,
                                   Held::StockCodeId,
                                   Held::StockGroup,
                                   Held::SuppPartNo,
                                   Held::DateDiscontinued,
                                   Held::ManufacturerShortCode,
                                   Held::StockGroupShortCode};
    // Places 0 to 14 run from StockId to Sales12, so the Req columns go in just before
    // StockCodeId. The values are inserted at the same place further down, and the two numbers
    // must change together.
    if (detail == Detail::ByRequiredDate)
        columns.insert(columns.begin() + 15, {Held::Req00, Held::Req30, Held::Req60, Held::Req90, Held::ReqOther});
    MemoryDataset& stock = data.WorkRows("Stock", columns);
    // Codes holds stock groups as well as manufacturers, so the link by ManCodeId is narrowed to
    // codes of the manufacturer kind.
    data.Detail("Manufacturers", Codes, stock, Held::ManCodeId, {Equals("CodeType", CodeKind::Manufacturer)});
    const FilterPanel& filters = data.filters;
    const QString option = filters.Text("eOptions");
    // The texts must match the options in HoldFilters letter for letter, and any other choice lets
    // everything through. A re-order level of 5 with 5 in stock is listed, with 6 it is not; what
    // is on hold is not counted in.
    stock.SetOnFilterRecord([&stock, option] {
        if (option == "Negative Stocks")
            return stock.Get(Held::InStock) < 0;
        if (option == "SOH <= Re-Order Level")
            return stock.Get(Held::MinLevel) >= stock.Get(Held::InStock);
        return true;
    });
    stock.SetFiltered(true);
    // The columns, the manufacturer link and the filter are set up by now, so the dataset has its
    // full shape even when it is left empty.
    if (!data.WantsRows())
        return;

    Company& company = data.company;
    const std::array<int, 4> months = SalesPeriods(filters);
    const int manufacturer = filters["eManCode"].AsInteger();
    const int group = filters["eStockCode"].AsInteger();
    const bool discontinued = filters.Checked("cbDisc");
    // Keyed by StockId so that the second pass can find what the first one made. The order of the
    // map does not matter, since the rows are sorted at the end.
    std::map<int, HeldItem> items;

    // Those that sold, or all of them.
    data.Status("Pass 1 of 2...");
    CompanyTable all(company, Stock);
    FilterRows(all, {AllOf(data.Where())});
    all.Open();
    for (const Dataset& item : all.Rows()) {
        // Tested row by row because the tick for discontinued lines has no condition of its own in
        // HoldFilters.
        if (!discontinued && !item.IsNull(Stock.DateDiscontinued))
            continue;
        HeldItem held = ItemOf(company, item);
        held.sales = MonthlyStockSales(company, held.stockId, months);
        // An item that sold nothing in any period is left out unless all items are asked for. It
        // can still come in through the second pass if an order or purchase order names it.
        if (std::ranges::all_of(held.sales, [](double sold) { return sold == 0; }) && !filters.Checked("cbComplete"))
            continue;
        items.emplace(held.stockId, held);
    }

    // What the open orders hold and the purchase orders bring.
    data.Status("Pass 2 of 2...");
    for (const char* kind : {TranKind::Order, TranKind::PurchaseOrder}) {
        const bool isOrder = kind == TranKind::Order;
        for (const Records& document : company.Range(Tran.iTranType, {kind})) {
            for (const Records& line : company.Range(TranDetail, TranKeyOf(document))) {
                const int stockId = line.Get(TranDetail.StockId);
                // The panel's conditions were applied only to the Stock table in the first pass,
                // so manufacturer, group and discontinued have to be tested again for items
                // reached through a document.
                if (stockId == kTextItem || (manufacturer && line.Get(TranDetail.ManCodeId) != manufacturer))
                    continue;
                const Records item = company.Find(Stock, {stockId});
                if (!item || (!discontinued && !item.IsNull(Stock.DateDiscontinued)) ||
                    (group && item.Get(Stock.StockCodeId) != group))
                    continue;
                // An item missing from the map was passed over in the first pass, so it is added
                // now and its sales stay at 0.
                auto found = items.find(stockId);
                if (found == items.end()) {
                    HeldItem held = ItemOf(company, item);
                    // Items that enter in this pass take the manufacturer code of the line, and
                    // their short codes and discontinued date are left blank.
                    held.manCodeId = line.Get(TranDetail.ManCodeId);
                    held.manufacturerShortCode.clear();
                    held.stockGroupShortCode.clear();
                    held.discontinued.reset();
                    // The detailed report also shows the manufacturer and description as written
                    // on the line. They come from the first line met for the item; later lines add
                    // only quantities and dates.
                    if (detail == Detail::ByRequiredDate) {
                        held.manufacturer = GetCodeDescription(company, held.manCodeId);
                        held.description = line.Get(TranDetail.Description);
                    }
                    found = items.emplace(stockId, held).first;
                }
                // A reference into the map, so the additions below change the stored item and not
                // a copy.
                HeldItem& held = found->second;
                const double qty = line.Get(TranDetail.DefQty);
                const Date required = document.Get(Tran.RequiredDate);
                if (isOrder) {
                    // The same quantity goes into the total and into one month, so the five Req
                    // columns add up to On Hold. An order for 6 required two months ahead adds 6
                    // to onHold and 6 to required[2], which is Req60.
                    held.onHold += qty;
                    if (detail == Detail::ByRequiredDate)
                        held.required[ReqPeriod(required)] += qty;
                } else {
                    held.onOrder += qty;
                    // Keeps the earliest date whatever order the documents come in. One without a
                    // required date adds to On Order but leaves the ETA alone.
                    if (!document.IsNull(Tran.RequiredDate) && (!held.eta || *held.eta > required))
                        held.eta = required;
                }
            }
        }
    }

    const auto date = [](const std::optional<Date>& day) { return day ? Value(*day) : Value(); };
    for (const auto& [stockId, held] : items) {
        // Values are matched to columns by position alone, so this list must keep the order of the
        // column list at the top of the method.
        Values row{held.stockId,
                   held.description,
                   held.manCodeId,
                   held.manufacturer,
                   held.size,
                   held.unit,
                   held.inStock,
                   held.onHold,
                   held.onOrder,
                   date(held.eta),
                   held.minLevel,
                   held.sales[0],
                   held.sales[1],
                   held.sales[2],
                   held.sales[3],
                   held.stockCodeId,
                   held.stockGroup,
                   held.suppPartNo,
                   date(held.discontinued),
                   held.manufacturerShortCode,
                   held.stockGroupShortCode};
        if (detail == Detail::ByRequiredDate)
            row.insert(row.begin() + 15, held.required.begin(), held.required.end());
        stock.AppendRecord(row);
    }
    // Manufacturer comes first because the design starts a group at each change of it.
    stock.SortBy({Held::Manufacturer, Held::Description});
}

// Of the first `required` periods a choice is needed; the others count as none when there is none.
FormLines SalesPeriodBoxes(FilterPanel& panel, int required) {
    // Offers every month from the given one up to 12; from 13 the list comes out empty.
    const auto choices = [](int from) {
        Choices offered;
        for (int months = from; months <= 12; ++months)
            offered.emplace_back(QString::number(months), months);
        return offered;
    };
    std::array<ComboBox*, 4> boxes{};
    FormLines lines;
    constexpr int kShown[] = {1, 3, 6, 12};
    for (int period = 0; period < 4; ++period) {
        // The first box starts at 1 month and the fourth at 4, so that each leaves room for
        // shorter periods before it.
        boxes[period] = panel.Make<ComboBox>(QString("eSales%1").arg(period + 1), choices(period + 1));
        boxes[period]->SetValue(kShown[period]);
        lines.push_back({"Sales Up To", Across{boxes[period], "(months)", Stretch}});
    }
    // Each later period is longer than the one before it.
    for (int period = 0; period < 3; ++period) {
        // A change empties every later box and refills only the next. Choosing 4 in the first lets
        // the second offer 5 to 12, while the third and fourth wait for their turn; choosing 12
        // leaves the next with nothing to offer. The captures are copies because the handler runs
        // after this method has returned.
        boxes[period]->UserChanged += [=] {
            for (int later = period + 1; later < 4; ++later)
                boxes[later]->SetChoices({});
            if (boxes[period]->Index() >= 0)
                boxes[period + 1]->SetChoices(choices(boxes[period]->AsInteger() + 1));
        };
    }
    const char* const kNames[] = {"first", "second", "third", "fourth"};
    panel.OnCheck += [boxes, kNames, required] {
        for (int period = 0; period < required; ++period) {
            if (boxes[period]->Index() < 0)
                boxes[period]->Refuse(QString("Please choose the %1 sales period.").arg(kNames[period]));
        }
    };
    return lines;
}

// The plain report needs all four periods, the detailed one the first two.
std::vector<Filter> HoldFilters(Detail detail) {
    const int required = detail == Detail::Plain ? 4 : 2;
    // Manufacturer and stock group name a column and so become conditions on the Stock table. The
    // options and both ticks have none, and HoldAndOrder reads them from the panel itself.
    return {Filters::Manufacturer("ManCodeId"),
            Filters::StockGroup("StockCodeId"),
            Filters::Combo{"eOptions", "Options", {"Negative Stocks", "SOH <= Re-Order Level"}, {}, Choice("Normal")},
            Tick("cbComplete", "Print All Stock Items")
                .Hinted("Print all stock items, except discontinued ones unless they are included"),
            Tick("cbDisc", "Include Discontinued Lines"),
            [required](FilterPanel& panel) { return SalesPeriodBoxes(panel, required); }};
}

// The frame shared by both reports: the caller's figures stand between the unit in front and the
// sales at the end. Only the second and third sales periods are printed, headed with the months
// chosen for them.
Design HoldDesign(const QString& title, std::vector<report::TableColumn> figures) {
    const std::vector<report::TableColumn> sales{QuantityColumn("Sales ([Months2]M)", "Sales3", 22),
                                                 QuantityColumn("Sales ([Months3]M)", "Sales6", 22)};
    figures.insert(figures.begin(), TextColumn("Unit", "Unit", 9).Centred());
    figures.insert(figures.end(), sales.begin(), sales.end());
    Design design = ListDesign({
        .title = title,
        .dataset = "Stock",
        .landscape = true,
        .groups = {ManufacturerGroup("Manufacturer", false)},
        .columns = ItemColumns(figures),
    });
    std::ranges::find(design.pages.front().bands, BandKind::GroupFooter, &Band::kind)->height = 3;
    return design;
}

// Total Stock is worked out by the design and is not a column of the table: with 10 in stock and 4
// on hold it prints 14.
Design HoldOrderDesign() {
    return HoldDesign("Hold & Order Stock Report As At [Today]",
                      {QuantityColumn("In Stock", "InStock"), QuantityColumn("On Hold", "OnHold"),
                       QuantityColumn("Total Stock", "InStock + OnHold"), QuantityColumn("On Order", "OnOrder"),
                       DateColumn("ETA", "ETA"), QuantityColumn("ReOrder", "MinLevel")});
}

// Needs rows gathered with Detail::ByRequiredDate, as the Req columns do not exist otherwise. Most
// figures are given a set width here, since five more of them share the landscape page.
Design HoldOrderDetailDesign() {
    return HoldDesign("Hold & Order Stock Detailed Report As At [Today]",
                      {QuantityColumn("Total Stock", "InStock + OnHold", 18), QuantityColumn("On Hold", "OnHold", 18),
                       QuantityColumn("Req'd This Mth", "Req00", 18), QuantityColumn("Req'd 1 Month", "Req30", 18),
                       QuantityColumn("Req'd 2 Month", "Req60", 18), QuantityColumn("Req'd 3 Month", "Req90", 18),
                       QuantityColumn("Req'd Other", "ReqOther", 18), QuantityColumn("In Stock", "InStock", 18),
                       QuantityColumn("On Order", "OnOrder", 18), DateColumn("ETA", "ETA"),
                       QuantityColumn("Re Order", "MinLevel", 16)});
}

}  // namespace

Reports StockHoldReports() {
    // This tick adds its condition while it is not ticked, which suits the first report because
    // its rows come straight from the panel's conditions. The others use a plain tick and test the
    // date in code.
    const Filter discontinued = Tick("cbDisc", "Include Discontinued Lines").Unless("Stock.DateDiscontinued IS NULL");
    // Links the sales boxes to the names used in headings, so that [Months2] prints the number
    // chosen in eSales2.
    const std::vector<ReportVariable> months{
        {"Months1", "eSales1"}, {"Months2", "eSales2"}, {"Months3", "eSales3"}, {"Months4", "eSales4"}};
    // The branch report passes empty conditions for manufacturer and branch, because
    // OnHoldByOrders reads those boxes itself and applies them to orders and their lines.
    return {
        {
            .window = "frStockOnHold",
            .caption = "Stock Amounts On Hold Report",
            .filters = {Filters::Manufacturer("Stock.ManCodeId"), discontinued},
            .rows = OnHoldByShades,
            .design = [] { return OnHoldDesign({}, "StockHold", "StockAvail"); },
        },
        {
            .window = "frStockOnHoldByBranch",
            .caption = "Branch Stock Amounts On Hold",
            .section = "frStockOnHold",
            .filters = {Filters::Manufacturer({}), Filters::Branch({}), Tick("cbDisc", "Include Discontinued Lines")},
            .rows = OnHoldByOrders,
            .design = [] { return OnHoldDesign("[BranchDesc]", "OnHoldQty", "StockAvail"); },
        },
        {
            .window = "frHoldOrder",
            .caption = "Stock On Hold & Order Report",
            .name = "Stock On Hold and Order Report",
            .filters = HoldFilters(Detail::Plain),
            .rows = [](ReportData& data) { HoldAndOrder(data, Detail::Plain); },
            .variables = months,
            .design = HoldOrderDesign,
            .status = "lStatus",
        },
        {
            .window = "frHoldOrderDetail",
            .caption = "Stock On Hold & Order Detailed Report",
            .name = "Stock On Hold and Order Detailed Report",
            .filters = HoldFilters(Detail::ByRequiredDate),
            .rows = [](ReportData& data) { HoldAndOrder(data, Detail::ByRequiredDate); },
            .variables = months,
            .design = HoldOrderDetailDesign,
            .status = "lStatus",
        },
    };
}

}  // namespace kovra
