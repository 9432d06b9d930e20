// What the lines of documents were sold for and what they cost, grouped as the user chooses.

#include <map>

#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/display_settings.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// The values are positions in kGroupings and in the rgGroupBy options built from it, so all three
// must keep the same order.
enum class GroupBy { Customer, Manufacturer, Product, StockGroup, Document };

// The caption names the choice in the filter; the other three become the headings of the first
// columns, through the variables vSortCode, vSortCodeDesc and vExtra.
struct Grouping {
    QString caption;
    QString sortCode;
    QString description;
    QString extra;
};

// The captions are the system's own, spelling and all.
const Grouping kGroupings[] = {
    {"Customer", "Customer", "Company", "Phone"},       {"Manufactuer", "Manufacturer", "Description", ""},
    {"Product", "Product", "Description", ""},          {"Stock Group", "Stock Group", "Description", ""},
    {"Invoice", "Invoice #", "Debtor Id   (Date)", ""},
};

// The sums of one printed line. The texts come from the first document line that falls into the
// group.
struct MarginRow {
    QString description;
    QString extra;
    long double sales = 0;
    long double costs = 0;
};

// Either end may be left open: an empty box adds no condition, so a start date alone gives
// everything from that day on.
Condition DateRange(const QString& column, const Editor& from, const Editor& to) {
    Conditions dates;
    if (!from.IsEmpty())
        dates << Compared(column, ">=", from.GetValue());
    if (!to.IsEmpty())
        dates << Compared(column, "<=", to.GetValue());
    return AllOf(dates);
}

// The dates are those of the kind of document, and stay out of the filters' own conditions.
Conditions MarginConditions(const ReportData& data) {
    const FilterPanel& filters = data.filters;
    const Condition documentDates = DateRange("TranDate", filters["eFrom"], filters["eTo"]);
    Conditions kinds;
    for (const auto& [tick, kind] :
         {std::pair{"cbEst", TranKind::Estimate}, {"cbOrd", TranKind::Order}, {"cbInv", TranKind::Invoice}}) {
        if (!filters.Checked(tick))
            continue;
        // An invoice is dated by when it was finalised, the other kinds by TranDate. With
        // estimates and invoices ticked and a start of 1 March, the result is (estimate and
        // TranDate from 1 March) or (invoice and FinalisedDate from 1 March).
        const Condition dates =
            kind == TranKind::Invoice ? DateRange("FinalisedDate", filters["eFrom"], filters["eTo"]) : documentDates;
        kinds << AllOf({Equals("TranType", kind), dates});
    }
    Conditions conditions = data.Where() << AnyOf(kinds);
    // Nought stands for every invoice.
    if (const int number = fltToInt(filters["eInvNo"].AsFloat()); number != 0)
        conditions << Equals("TranNo", number);
    return conditions;
}

// Reads the chosen documents, walks their lines and adds each to the row of its group, then writes
// the rows to "mdGM". The query settles which documents count; the account type and the conditions
// on lines are tested in the loops.
void GrossMargin(ReportData& data) {
    const FilterPanel& filters = data.filters;
    const auto groupBy = static_cast<GroupBy>(filters["rgGroupBy"].AsInteger());
    const Grouping& grouping = kGroupings[static_cast<int>(groupBy)];
    // The headings are set before the test for wanted rows, since the design refers to them even
    // when the list is empty.
    data.SetVariable("vSortCode", grouping.sortCode);
    data.SetVariable("vSortCodeDesc", grouping.description);
    data.SetVariable("vExtra", grouping.extra);

    std::map<QString, MarginRow> rows;
    if (data.WantsRows()) {
        Company& company = data.company;
        // A nought in any of these three stands for no choice, which is why the tests below ask
        // for the value first.
        const int manufacturer = filters["eManCode"].AsInteger();
        const int product = filters["eProduct"].AsInteger();
        const int stockGroup = filters["eStockCode"].AsInteger();
        const QString accountType = ChosenAccountType(filters);
        CustomerFacts customers(company);
        ItemFacts items(company);
        CodeNames codes(company);
        Dataset& documents = data.Query({}, "SELECT TranNo, TranType, DebCredId, TranDate, FinalisedDate FROM Tran",
                                        MarginConditions(data), "ORDER BY TranNo, TranType");
        documents.Open();
        const qint64 total = documents.RecordCount();
        qint64 done = 0;
        for (const Dataset& document : documents.Rows()) {
            data.Progress(++done, total);
            const int debtorId = document.Get(Tran.DebCredId);
            if (!customers.HasAccountType(debtorId, accountType))
                continue;
            const bool invoice = document.Get(Tran.TranType) == TranKind::Invoice;
            // The lines are walked by key, so the maker, product and group boxes are asked here.
            for (const Records& line : company.Range(TranDetail, TranKeyOf(document))) {
                const int stockId = line.Get(TranDetail.StockId);
                // A chosen manufacturer sets the product aside, in line with the EachExcludes
                // filter, while the stock group narrows the lines in either case.
                if ((manufacturer && line.Get(TranDetail.ManCodeId) != manufacturer) ||
                    (!manufacturer && product && stockId != product) ||
                    (stockGroup && items.Of(stockId).stockGroup != stockGroup))
                    continue;
                const ItemFacts::Facts& item = items.Of(stockId);
                QString key;
                MarginRow added;
                switch (groupBy) {
                    case GroupBy::Customer:
                        // The key is a text, because it is also what the first column prints and
                        // sorts by. Customers with the same company name therefore share a row.
                        key = added.description = customers.Of(debtorId).company;
                        added.extra = customers.Of(debtorId).phone;
                        break;
                    case GroupBy::Manufacturer:
                        key = added.description = codes.Of(line.Get(TranDetail.ManCodeId));
                        break;
                    case GroupBy::Product:
                        key = item.description;
                        // The unit is added to the description but not to the key, so it does not
                        // split a product into several rows.
                        added.description = key + " (" + item.unit + ')';
                        break;
                    case GroupBy::StockGroup: key = added.description = codes.Of(item.stockGroup); break;
                    case GroupBy::Document: {
                        // The keys sort as text, so the number is padded: 95 becomes 0000000095
                        // and comes before 0000000120, where plain "95" would come after "120".
                        key = QString::number(document.Get(Tran.TranNo)).rightJustified(10, '0');
                        // Shows the date by which the document was selected, so a printed day
                        // falls within the range asked for.
                        const Date day = invoice ? document.Get(Tran.FinalisedDate) : document.Get(Tran.TranDate);
                        added.description = customers.Of(debtorId).company + " (" +
                                            FormatDateTime(platform::Display().ShortDatePicture(), day) + ')';
                        break;
                    }
                }
                // An invoice counts what was supplied; estimates and orders count the quantity on
                // the line.
                const double qty = invoice ? line.Get(TranDetail.DefQtySupp) : line.Get(TranDetail.DefQty);
                const double ownCost = line.Get(TranDetail.CostPrice);
                // The cost held on the line comes first. If it rounds to nought the item's own
                // cost price stands in, so that a line without a cost does not look like pure
                // profit.
                const double unitCost = Round2(ownCost) != 0 ? ownCost : item.costPrice;
                // try_emplace leaves an existing row alone, so later lines of a group add to its
                // sums without changing its description or extra text.
                MarginRow& row = rows.try_emplace(key, added).first->second;
                row.sales += static_cast<long double>(qty) * line.Get(TranDetail.Price);
                row.costs += static_cast<long double>(qty) * unitCost;
            }
        }
    }

    MemoryDataset& margins = data.WorkRows("mdGM", {{.name = "SortCode", .type = FieldType::String, .size = 60},
                                                    {.name = "Description", .type = FieldType::String, .size = 60},
                                                    {.name = "Extra", .type = FieldType::String},
                                                    {.name = "Sales", .type = FieldType::Currency},
                                                    {.name = "Costs", .type = FieldType::Currency},
                                                    {.name = "GrossMargin", .type = FieldType::Float}});
    for (const auto& [key, row] : rows) {
        // The percentage is taken on the cost, not on the sales: sales of 120 and costs of 80 give
        // 40 / 80 * 100 = 50. A row without costs gets 0, which avoids dividing by nought.
        const double margin = row.costs == 0 ? 0 : Round2((row.sales - row.costs) / row.costs * 100);
        margins.AppendRecord(
            {key, row.description, row.extra, static_cast<double>(row.sales), static_cast<double>(row.costs), margin});
    }
    margins.SortBy({{"SortCode"}});
}

// The first three headings are variables because they change with the grouping. Sales and costs
// are summed, but the percentage is not, since percentages of different rows do not add up. Its
// expression already yields a finished text, hence the empty format.
Design GrossMarginDesign() {
    return ListDesign({
        .title = "Gross Margin Report",
        .dataset = "mdGM",
        .columns = {TextColumn("[vSortCode]", "SortCode", 28), TextColumn("[vSortCodeDesc]", "Description"),
                    TextColumn("[vExtra]", "Extra", 26), MoneyColumn("Total Sales", "Sales", 26).Summed(),
                    MoneyColumn("Total Cost", "Costs", 26).Summed(),
                    QuantityColumn("G. M. %", "Format(GrossMargin, '#,##0.00') + ' %'", 22).Formatted({})},
        .totalLabel = "Totals",
    });
}

}  // namespace

ReportDefinition GrossMarginReport() {
    // Built from kGroupings in its own order, so the number of the chosen option is the index that
    // GrossMargin casts to GroupBy.
    std::vector<Filters::OneOf::Option> groupings;
    for (const Grouping& grouping : kGroupings)
        groupings.push_back({grouping.caption, {}});
    // The boxes given a column, such as Branch with BranchId, take part in data.Where(). Those
    // without one are read by name in MarginConditions or GrossMargin, so renaming a box means
    // changing it there too.
    return {
        .window = "frGrossMargin",
        .caption = "Gross Margin Report",
        .filters =
            {
                Filters::Titled("Include...",
                                {Filters::Remembered(Filters::Kinds{
                                    .ticks = {Tick("cbEst", "Estimates").Checked(), Tick("cbOrd", "Orders").Checked(),
                                              Tick("cbInv", "Invoices").Checked()},
                                    .refusal = "Please select an order type before printing."})}),
                Filters::Titled("Date Range", {PlainDates(false)}),
                Product(),
                Filters::Number{"eInvNo", "Invoice No", "0"},
                Filters::Manufacturer({}),
                EachExcludes("eManCode", "eProduct"),
                Filters::StockGroup({}),
                Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "DebCredId"},
                Filters::Branch("BranchId"),
                Filters::Lookup{"eStaff", "Salesperson", Lists::Staff, "StaffId"},
                // The documents are read without their customers: the type is asked of each customer.
                Filters::AccountType("Account Type", {}),
                Filters::Remembered(Filters::OneOf{"rgGroupBy", "Group By...", groupings, 2}),
            },
        .rows = GrossMargin,
        .design = GrossMarginDesign,
    };
}

}  // namespace kovra
