/*
 * Adds up the lines of finalised invoices and credits into two maps of sums, one by manufacturer
 * and one for text lines and document charges, then copies them into the work rows "Sales" and
 * "Summary". The constructor turns the filters into a period and a list of groups, Read walks the
 * documents and passes each amount to Add, and AddRows and SetVariables publish the result.
 * Reading has to come first, as the rows and the report variables are both taken from the finished
 * sums. Credits count against invoices in the line amounts.
 */
#include "kovra/reports/sales/analysis_rows.h"

#include <array>
#include <map>

#include "kovra/procs/lookups.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The rows of the summary, by key.
constexpr int kTextLines = kTextItem;
constexpr int kDelivery = -2;
constexpr int kDiscounts = -3;
constexpr int kHandling = -4;

// Run looks labels up with at(), which throws for a missing key, so each key used in summary_
// needs an entry.
const std::map<int, QString> kSummaryLabels{{kTextLines, "Text Items"},
                                            {kDelivery, "Delivery Charges"},
                                            {kDiscounts, "Discounts Given"},
                                            {kHandling, "Handling Charges"}};

constexpr int kTotal = kGroupColumns;  // the index of the total column
constexpr int kNoColumn = -1;

// The values index both kMeasureNames and Sums. The month measures come first so that a loop over
// the first two leaves the year out.
enum Measure { kSalesMonth, kCostMonth, kSalesYear, kCostYear };
constexpr const char* kMeasureNames[] = {"SMTD", "CMTD", "SYTD", "CYTD"};

using Sums = std::array<std::array<long double, kGroupColumns + 1>, 4>;

class Analysis {
public:
    Analysis(ReportData& data, bool yearToDate) : data_(data), company_(data.company), yearToDate_(yearToDate) {
        const FilterPanel& filters = data.filters;
        for (const Filters::TickedRow& group : Filters::TickedRows(filters, "lbDebCode"))
            groups_.push_back(group);
        month_ = Date(filters["eYear"].AsInteger(), filters["eMonth"].AsInteger(), 1);
        // For the month analysis the period is the month alone. With yearToDate it starts earlier:
        // if the financial year begins in July, March 2024 is read from 1 July 2023 to 31 March
        // 2024.
        start_ = yearToDate ? dateBeginOfFinancialYear(month_) : month_;
        manufacturer_ = filters["eManCode"].AsInteger();
        branch_ = filters["eBranch"].AsInteger();
        accountType_ = ChosenAccountType(filters);
    }

    MemoryDataset& Run() {
        // When no rows are wanted the datasets and variables are still made, just empty or nought,
        // so the design finds the names it uses.
        if (data_.WantsRows())
            Read();
        MemoryDataset& sales = AddRows("Sales", sales_, [this](int key) { return GetCodeDescription(company_, key); });
        AddRows("Summary", summary_, [](int key) { return kSummaryLabels.at(key); });
        SetVariables();
        return sales;
    }

private:
    // The 1-based column of the customer's group, if it has one.
    int ColumnOf(int debtorId) {
        const int group = customers_.Of(debtorId).group;
        // Ticked groups past the ninth have no column, so their customers are treated like those
        // whose group is not ticked.
        for (size_t i = 0; i < groups_.size() && i < kGroupColumns; ++i) {
            if (groups_[i].key == group)
                return static_cast<int>(i) + 1;
        }
        return kNoColumn;
    }

    void Read() {
        Records documents = company_.Range(Tran.iFinDate, {start_}, {month_.EndOfMonth()});
        const qint64 total = documents.Count();
        qint64 done = 0;
        for (const Records& document : documents) {
            data_.Progress(++done, total);
            const QString kind = document.Get(Tran.TranType);
            if (!IsOneOf(kind, {TranKind::Invoice, TranKind::FinalCustomerCredit}) ||
                (branch_ && document.Get(Tran.BranchId) != branch_) ||
                !customers_.HasAccountType(document.Get(Tran.DebCredId), accountType_))
                continue;
            const int column = ColumnOf(document.Get(Tran.DebCredId));
            const Date day = document.Get(Tran.FinalisedDate);
            // A credit takes back what an invoice gave: an invoice line of 100 and a credit line
            // of 30 leave 70, and the cost follows the same sign.
            const int sign = kind == TranKind::Invoice ? 1 : -1;
            for (const Records& line : company_.Range(TranDetail, TranKeyOf(document))) {
                if (manufacturer_ && line.Get(TranDetail.ManCodeId) != manufacturer_)
                    continue;
                const int item = line.Get(TranDetail.StockId);
                const long double sale = sign * static_cast<long double>(line.Get(TranDetail.LinePrice));
                const long double cost = sign * Round2(costs_.Of(item) * line.Get(TranDetail.DefQtySupp));
                if (item == kTextItem)
                    Add(summary_[kTextLines], column, sale, cost, day);
                else
                    Add(sales_[line.Get(TranDetail.ManCodeId)], column, sale, cost, day);
            }
            // Charges belong to the document, so the manufacturer filter does not touch them. They
            // go in without the sign: the DeliveryCharge of a credit counts as handling income,
            // not as delivery taken back. A nought is skipped so that summary_[key] does not
            // create an empty row.
            const auto charge = [&](int key, const Column<double>& amount) {
                if (const double value = document.Get(amount); value != 0)
                    Add(summary_[key], column, value, 0, day);
            };
            if (kind == TranKind::Invoice) {
                charge(kDelivery, Tran.DeliveryCharge);
                charge(kDiscounts, Tran.Discount);
            } else {
                charge(kHandling, Tran.DeliveryCharge);
            }
        }
    }

    // A customer with a column counts there and in the total. One without a column counts in the
    // total alone with yearToDate, and nowhere in the month analysis. A sale of 50 in column 2
    // goes to indexes 1 and 9; with column -1 it goes to index 9 or is dropped.
    void Add(Sums& sums, int column, long double sale, long double cost, Date day) const {
        // No upper bound is needed, because Read stops at the end of the month.
        const bool inMonth = day >= month_;
        const bool grouped = column >= 1 && column <= kGroupColumns;
        const auto add = [&](Measure salesMeasure, Measure costMeasure) {
            if (grouped) {
                sums[salesMeasure][column - 1] += sale;
                sums[costMeasure][column - 1] += cost;
            }
            if (grouped || yearToDate_) {
                sums[salesMeasure][kTotal] += sale;
                sums[costMeasure][kTotal] += cost;
            }
        };
        if (inMonth)
            add(kSalesMonth, kCostMonth);
        if (yearToDate_)
            add(kSalesYear, kCostYear);
    }

    // AddRows appends its values by position, so this order must match its own: the key, the name
    // if there is one, then ten sums for each measure. That makes 21 fields for the month and 42
    // with the year.
    FieldDefs Columns() const {
        FieldDefs columns{{.name = "ManCodeId", .type = FieldType::Integer}};
        if (yearToDate_)
            columns.push_back({.name = "Manufacturer", .type = FieldType::String, .size = 50});
        for (int measure = 0; measure < (yearToDate_ ? 4 : 2); ++measure) {
            for (int column = 0; column <= kGroupColumns; ++column) {
                const QString suffix = column == kTotal ? "T" : QString::number(column + 1);
                columns.push_back({.name = kMeasureNames[measure] + suffix, .type = FieldType::Float});
            }
        }
        return columns;
    }

    MemoryDataset& AddRows(const QString& name, const std::map<int, Sums>& rows,
                           const std::function<QString(int)>& label) {
        MemoryDataset& dataset = data_.WorkRows(name, Columns());
        for (const auto& [key, sums] : rows) {
            Values values{key};
            if (yearToDate_)
                values.emplace_back(label(key));
            for (int measure = 0; measure < (yearToDate_ ? 4 : 2); ++measure) {
                for (const long double sum : sums[measure])
                    values.emplace_back(static_cast<double>(sum));
            }
            dataset.AppendRecord(values);
        }
        dataset.First();
        return dataset;
    }

    // Adds the total column over the rows, or over the one row with the key. A key that has no row
    // gives nought, so a month without discounts needs no special case.
    long double Total(const std::map<int, Sums>& rows, Measure measure, std::optional<int> key = {}) const {
        long double total = 0;
        for (const auto& [rowKey, sums] : rows) {
            if (!key || rowKey == *key)
                total += sums[measure][kTotal];
        }
        return total;
    }

    void SetVariables() {
        for (int n = 1; n <= kGroupColumns; ++n) {
            const size_t index = static_cast<size_t>(n) - 1;
            data_.SetVariable("DebCode" + QString::number(n), index < groups_.size() ? groups_[index].text : QString());
        }
        data_.SetVariable("saYear", FormatDateTime("yyyy", month_));
        data_.SetVariable("saMonth", FormatDateTime("mmmm", month_));
        const QString branch = data_.filters.Text("eBranch");
        data_.SetVariable("xBranch", branch);
        const auto set = [&](const QString& prefix, Measure sales, Measure costs) {
            data_.SetVariable(prefix + "Sales", Round2(Total(sales_, sales)));
            data_.SetVariable(prefix + "Costs", Round2(Total(sales_, costs)));
            data_.SetVariable(prefix + "Text", Round2(Total(summary_, sales, kTextLines)));
            data_.SetVariable(prefix + "Hand", Round2(Total(summary_, sales, kHandling)));
            data_.SetVariable(prefix + "Del", Round2(Total(summary_, sales, kDelivery)));
            data_.SetVariable(prefix + "Disc", Round2(Total(summary_, sales, kDiscounts)));
        };
        set("sm", kSalesMonth, kCostMonth);
        if (yearToDate_) {
            set("sy", kSalesYear, kCostYear);
            data_.SetVariable("Branch", branch);
        }
    }

    ReportData& data_;
    // Must stay above customers_ and costs_, whose initialisers use it; members are initialised in
    // the order they are declared.
    Company& company_;
    const bool yearToDate_;
    std::vector<Filters::TickedRow> groups_;
    Date month_;
    Date start_;
    int manufacturer_ = 0;
    int branch_ = 0;
    QString accountType_;
    CustomerFacts customers_{company_};
    ItemCosts costs_{company_};
    // operator[] creates a missing entry with its sums at nought, so Add can go straight to
    // adding.
    std::map<int, Sums> sales_;
    std::map<int, Sums> summary_;
};

}  // namespace

MemoryDataset& AnalyseSales(ReportData& data, bool yearToDate) {
    return Analysis(data, yearToDate).Run();
}

}  // namespace kovra
