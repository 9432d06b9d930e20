// A customer's sales, costs and gross profit by month, for this financial year and the two before it.
// Not on the enquiry frame: grids of months worked out in memory, not the rows of a query.

#include "kovra/common/kovra_window.h"
#include "kovra/customers/details/details.h"
#include "kovra/customers/records/records.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {
namespace {

// The row order of kRows is a rule: Fill writes its cells by position, so both lists must change
// together.
constexpr Column<QString> RowName{"RowName"};
constexpr const char* kRows[] = {"Sales $", "Costs $", "GP $", "GP %"};
constexpr const char* kFirstHalf[] = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kSecondHalf[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};

// Six months of one calendar year, in the rows of kRows.
class HalfYear {
public:
    // The grid is built on rows, which is declared before it and so exists first. The columns hold
    // text because one month's column mixes dollar amounts with a percentage.
    HalfYear(const QString& name, int year, const char* const (&months)[6]) : grid(name, rows) {
        FieldDefs columns{{RowName.Name(), FieldType::String, 20}};
        for (const char* month : months)
            columns.push_back({month, FieldType::String, 20});
        rows.SetColumns(columns);
        for (const char* row : kRows)
            rows.AppendRecord({row});
        grid.Add(RowName, QString::number(year)).SetWidth(9);
        for (const char* month : months)
            grid.Add(QString(month), QString(month)).SetWidth(11).SetAlignment(Qt::AlignRight);
        // Sorting is off because Fill counts on the rows standing in the order of kRows.
        grid.SetTools({.sorting = false, .customising = false});
        grid.SetRowsShown(4);
        for (int n = 0; n < 6; ++n)
            months_[n] = months[n];
    }

    // `month` is 1 to 12.
    void Fill(int month, double sales, double cost) {
        // Maps either half of the year to 0 to 5: July gives (7 + 5) % 6 = 0 and December 5, while
        // January gives (1 + 5) % 6 = 0 and June 5.
        const QString column = months_[(month + 5) % 6];
        const double gp = Round2(sales - cost);
        // Sales of 200 and costs of 150 give a profit of 50 and "% 25.00". Without sales the
        // percentage is set to 0, which avoids dividing by zero.
        const double percent = sales == 0 ? 0 : Round2((sales - cost) / sales * 100);
        const QString cells[] = {Money(sales), Money(cost), Money(gp), "% " + QString::number(percent, 'f', 2)};
        rows.First();
        // Walks down the four rows, one cell in each. The cell is replaced and not added to, so a
        // second call for a month overwrites the first.
        for (const QString& cell : cells) {
            rows.Edit();
            rows.FindField(column)->SetValue(cell);
            rows.Post();
            rows.Next();
        }
        rows.First();
    }

    MemoryDataset rows;
    Grid grid;

private:
    static QString Money(double amount) { return FormatMoney(amount).trimmed(); }

    QString months_[6];
};

class GrossProfit : public KovraWindow {
public:
    GrossProfit(Office& office, int debtorId)
        : KovraWindow(office, Windows::CustomerSales.name, "Customer Gross Profit By Month"), debtorId_(debtorId) {
        const Date month = LedgerMonth(company_, kCustomers);
        // The financial year starts in July and is named here by its first calendar year. A ledger
        // month of March 2024 gives 2023, and August 2024 gives 2024. The ledger's month decides,
        // not today's date.
        const int start = month.Month() <= 6 ? month.Year() - 1 : month.Year();
        const char* pages[] = {"This Year", "Last Year", "Previous Year"};
        for (int page = 0; page < 3; ++page) {
            // Each year has its own allocation, so it stays in place when the vector grows; its
            // grids are tied to the datasets stored beside them.
            auto& year = years_.emplace_back(std::make_unique<Year>(start - page, page));
            Fill(*year, start - page);
            pcYears.Add(pages[page], Stack{year->first.grid, year->second.grid});
        }
        pcYears.setCurrentIndex(0);
        Stack{Heading("Customer : " + company_.Lookup(Debtors.Company, {debtorId})), "All dollar amounts are ex GST",
              pcYears, Buttons{Stretch, CloseButton()}}
            .AttachTo(this);
        SetPreferredSize(900, 420);
    }

private:
    struct Year {
        // The page number keeps the grid names apart: page 0 has gFirst0 and gSecond0. The second
        // half belongs to the next calendar year.
        Year(int start, int page)
            : first(QString("gFirst%1").arg(page), start, kFirstHalf),
              second(QString("gSecond%1").arg(page), start + 1, kSecondHalf) {}
        HalfYear first;
        HalfYear second;
    };

    // From July of `start` to June of the year after.
    void Fill(Year& year, int start) {
        // Reads all of the customer's months and keeps those of one financial year. With a start
        // of 2023, October 2023 goes to the first half and February 2024 to the second, while
        // February 2023 is skipped.
        for (const Records& row : company_.Range(DebtorSales, {debtorId_})) {
            const int y = row.Get(DebtorSales.Year);
            const int m = row.Get(DebtorSales.Month);
            if (y == start && m >= 7)
                year.first.Fill(m, row.Get(DebtorSales.Sales), row.Get(DebtorSales.Cost));
            else if (y == start + 1 && m <= 6)
                year.second.Fill(m, row.Get(DebtorSales.Sales), row.Get(DebtorSales.Cost));
        }
    }

    const int debtorId_;
    std::vector<std::unique_ptr<Year>> years_;
    Tabs pcYears{"pcYears"};
};

}  // namespace

void RegisterCustomerGrossProfit(WindowRegistry& registry) {
    // The window is registered and opened under the name CustomerSales.
    registry.Add(Windows::CustomerSales, [](Office& office, int debtorId) -> std::optional<Nothing> {
        GrossProfit(office, debtorId).ShowModal();
        return Nothing{};
    });
}

}  // namespace kovra
