#pragma once

// What the stock enquiries work out about one item: its quantities, what of it can be sold and when, and its sales.

#include <array>
#include <optional>
#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

// Over the item's shades, each sum rounded to two places.
struct ItemQtys {
    double inStock = 0;
    double onHold = 0;
    double onOrder = 0;

    double Physical() const;  // in stock and on hold: what is in the warehouse
};
ItemQtys StockQtys(Company& company, int stockId);

// One line of the availability table. The rows come in the order of their code, then of the expected date.
struct AvailabilityRow {
    QString rowId;  // "0001" ... "0012"
    QString description;
    std::optional<double> quantity;   // what the row adds or holds back
    std::optional<double> available;  // what can be sold after it
    int tranNo = 0;                   // of a purchase order
    Date expected;                    // of a purchase order; zero when it has none
    int poConfirmed = 0;              // of a purchase order: 0 not, 1 in transit, 2 arrival confirmed
};

// The physical stock less what open orders hold, then what open purchase orders bring in, band by band of their
// expected dates, with the running balance. Orders due from `today` + 90 days on count as later.
std::vector<AvailabilityRow> StockAvailability(Company& company, int stockId, Date today);

// Sales of one month, as the month grids show them.
struct MonthSales {
    double units = 0;
    double sales = 0;
    double cost = 0;
    double profit = 0;
    double margin = 0;  // per cent of the sales; 0 without sales
};
// A financial year, July to June: months[0] is July of the start year, months[11] June of the year after.
struct FinancialYearSales {
    int startYear = 0;
    std::array<std::optional<MonthSales>, 12> months;
};
// This year, last year and the year before, by the customer ledger's month.
std::array<FinancialYearSales, 3> FinancialYearsOfSales(Company& company, int stockId);

// "12.50 %"; "0.00 %" for a price of 0.
QString MarginText(double price, double cost);

// Sales and units in the last 1, 3, 6 and 12 calendar months: the months whose first day is not before `today` less
// that many months.
struct PeriodSales {
    double sales = 0;
    double units = 0;
};
std::array<PeriodSales, 4> RecentSales(Company& company, int stockId, Date today);
inline constexpr std::array kRecentMonths{1, 3, 6, 12};

}  // namespace kovra
