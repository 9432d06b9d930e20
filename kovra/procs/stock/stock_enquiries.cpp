/*
 * Works out the figures of the stock enquiries by reading an item's shades, its document lines and
 * its monthly sales rows; nothing is written. StockAvailability is the largest part: it sorts the
 * document lines into stock held by orders and stock coming in, builds coded rows from them, sorts
 * these by code and date, and only then runs the balance through them. The sales functions each
 * read the monthly rows on their own and share no state with it. Sums are gathered in long double
 * and rounded once at the end, so that rounding errors do not add up line by line.
 */
#include "kovra/procs/stock/stock_enquiries.h"

#include <algorithm>
#include <map>

#include "kovra/procs/documents/deliveries.h"
#include "kovra/schema/tables.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr int kWithinThreeMonths = 90;

// The rows of the availability table that the running balance passes through, besides the first.
bool CarriesBalance(const QString& rowId) {
    // Row "0007" supplies the opening balance and "0007.1" is a blank spacer. Orders without an
    // expected date have the code "0012", so they are shown but never raise the balance.
    return rowId.startsWith("0007.") && rowId != "0007.1";
}

// The band of a purchase order's expected date, and the state of its shipment.
AvailabilityRow IncomingRow(int tranNo, Date expected, int confirmed, double qty, Date today) {
    AvailabilityRow row{.quantity = qty, .tranNo = tranNo, .expected = expected, .poConfirmed = confirmed};
    if (expected.IsZero()) {
        row.rowId = "0012";
        row.description = "Stock On Order - pending shipment or production date";
        return row;
    }
    const int days = expected - today;
    // The limits are inclusive, and an overdue date gives negative days and so falls into the
    // first band. The digit added below tells the shipment's state: an order expected in 45 days
    // and in transit gets "0007.4" + "2" = "0007.42".
    const auto [band, suffix] = days <= 30   ? std::pair{"0007.2", "Within The Month"}
                                : days <= 60 ? std::pair{"0007.4", "Within 2 Months"}
                                : days <= 90 ? std::pair{"0007.6", "Within 3 Months"}
                                             : std::pair{"0007.8", "More Than 3 Months"};
    if (confirmed == 2) {
        row.rowId = QString(band) + "1";
        row.description = QString("Stock Available For Immediate Delivery/Pickup - ") + suffix;
    } else if (confirmed == 1) {
        row.rowId = QString(band) + "2";
        row.description = QString("Estimated Date for Delivery - Shipment in Transit - ") + suffix;
    } else {
        row.rowId = QString(band) + "3";
        row.description = QString("Unconfirmed Pending Shipments with no shipment date - ") + suffix;
    }
    return row;
}

struct HeldByOrders {
    long double confirmed = 0;
    long double withinThreeMonths = 0;
    long double later = 0;
};

struct Incoming {
    int tranNo;
    long double qty = 0;
};

}  // namespace

double ItemQtys::Physical() const {
    return Round2(inStock + onHold);
}

ItemQtys StockQtys(Company& company, int stockId) {
    long double inStock = 0;
    long double onHold = 0;
    long double onOrder = 0;
    for (const Records& shade : company.Range(Shades, {stockId})) {
        inStock += shade.Get(Shades.InStock);
        onHold += shade.Get(Shades.OnHold);
        onOrder += shade.Get(Shades.OnOrder);
    }
    return {Round2(inStock), Round2(onHold), Round2(onOrder)};
}

std::vector<AvailabilityRow> StockAvailability(Company& company, int stockId, Date today) {
    const double physical = StockQtys(company, stockId).Physical();

    // The item's lines of open orders and of purchase orders whose stock has not come in, read once by the item.
    HeldByOrders held;
    std::vector<Incoming> incoming;
    std::map<int, bool> liveOrders;  // purchase order number: whether it still brings stock in
    // Walks the item's lines in documents of every kind; lines that are neither orders nor
    // purchase orders fall through both branches.
    for (const Records& line : company.Range(TranDetail.iStockId, {stockId})) {
        const QString kind = line.Get(TranDetail.TranType);
        const int tranNo = line.Get(TranDetail.TranNo);
        const double qty = line.Get(TranDetail.DefQty);
        if (kind == TranKind::Order) {
            const Records order = company.Find(Tran, {tranNo, kind});
            if (!order)
                continue;
            const Date required = order.Get(Tran.RequiredDate);
            // The order of the tests matters. An order without a date counts as later even if its
            // delivery is confirmed, and a confirmed one counts as confirmed however far off its
            // date is. Of the rest, a date 89 days ahead, or one already past, is within three
            // months, while one 90 days ahead is later.
            if (required.IsZero())
                held.later += qty;
            else if (order.Get(Tran.ReqExpDateIndicator) == "DC" || DeliveryIsConfirmed(company, tranNo))
                held.confirmed += qty;
            else if (required < today + kWithinThreeMonths)
                held.withinThreeMonths += qty;
            else
                held.later += qty;
        } else if (kind == TranKind::PurchaseOrder) {
            // A purchase order can have several lines for the item. Its header is looked at only
            // for the first of them, and the answer is kept for the others.
            auto [live, added] = liveOrders.try_emplace(tranNo, false);
            if (added) {
                const int stage = company.Lookup(Tran.AllocNo, {tranNo, kind});
                live->second = company.Exists(Tran, {tranNo, kind}) && (stage == 0 || stage == kSupplierPosted);
                if (live->second)
                    incoming.push_back({tranNo});
            }
            // The search cannot fail, because an order is put into `incoming` at the moment it is
            // marked live.
            if (live->second)
                std::ranges::find(incoming, tranNo, &Incoming::tranNo)->qty += qty;
        }
    }
    const double confirmed = Round2(held.confirmed);
    const double withinThreeMonths = Round2(held.withinThreeMonths);

    // With 100 physical, 20 confirmed and 15 within three months, row "0005" shows 35 held and row
    // "0007" shows 65 available. The available figure may go below zero; later orders do not
    // reduce it.
    std::vector<AvailabilityRow> rows{
        {.rowId = "0001", .description = "Total Current Stock  (Please also check Shades above)", .quantity = physical},
        {.rowId = "0002", .description = "Less:"},
        {.rowId = "0003", .description = "Orders With Confirmed Delivery Dates", .quantity = confirmed},
        {.rowId = "0004", .description = "Orders With Required Dates Within 3 Months", .quantity = withinThreeMonths},
        {.rowId = "0005",
         .description = "Confirmed Stock Sold To Be Held For Clients",
         .quantity = confirmed + withinThreeMonths},
        {.rowId = "0006"},
        {.rowId = "0007",
         .description = "Stock Available For Immediate Delivery/Pickup - Ex Stock",
         .available = physical - (withinThreeMonths + confirmed)},
        {.rowId = "0007.1"},
    };
    for (const Incoming& order : incoming) {
        const double qty = Round2(order.qty);
        // An order whose lines cancel out to 0 gets no row.
        if (qty == 0)
            continue;
        const Records header = company.Find(Tran, {order.tranNo, TranKind::PurchaseOrder});
        rows.push_back(
            IncomingRow(order.tranNo, header.Get(Tran.RequiredDate), header.Get(Tran.POConfirmed), qty, today));
    }
    rows.push_back({.rowId = "0008"});
    rows.push_back({.rowId = "0009", .description = "Extra Information:"});
    rows.push_back({.rowId = "0010"});
    rows.push_back({.rowId = "0011",
                    .description = "Balance of Client Orders Required After 3 Months",
                    .quantity = Round2(held.later)});
    // Codes are compared as text, which puts "0007.21" after "0007.1" and before "0008", so the
    // incoming rows land inside the table although some are dated and "0012" comes last. Orders
    // with equal code and date keep the order in which their lines were read.
    std::ranges::stable_sort(rows, [](const AvailabilityRow& a, const AvailabilityRow& b) {
        return std::tie(a.rowId, a.expected) < std::tie(b.rowId, b.expected);
    });

    // This must follow the sort, since each balance builds on the row above. From 65 available, an
    // incoming 40 gives 105 and a further 10 gives 115. Rows with no quantity, or one not above 0,
    // leave the balance alone and show none.
    double balance = 0;
    for (AvailabilityRow& row : rows) {
        if (row.rowId == "0007") {
            balance = *row.available;
        } else if (CarriesBalance(row.rowId) && row.quantity && Round2(*row.quantity) > 0) {
            balance = Round2(*row.quantity + balance);
            row.available = balance;
        }
    }
    return rows;
}

std::array<FinancialYearSales, 3> FinancialYearsOfSales(Company& company, int stockId) {
    const int month = company.Setting(System.CurrMonth);
    const int year = company.Setting(System.CurrYear);
    // The financial year starts in July, so month 3 of 2024 belongs to the year that started in
    // 2023, and month 7 of 2024 to the one started in 2024.
    const int thisYear = month < 7 ? year - 1 : year;
    std::array<FinancialYearSales, 3> years;
    for (int back = 0; back < 3; ++back) {
        FinancialYearSales& sales = years[back];
        sales.startYear = thisYear - back;
        // The walk runs from the latest month back, and ends before July of the start year.
        Records row = company.Last(StockSales, {stockId});
        for (bool more = static_cast<bool>(row); more; more = row.Prior()) {
            const int y = row.Get(StockSales.Year);
            const int m = row.Get(StockSales.Month);
            if (y < sales.startYear || (y == sales.startYear && m <= 6))
                break;
            // July to December of the start year take slots 0 to 5, and January to June of the
            // next year slots 6 to 11. Months after that June keep -1 and are skipped, which
            // happens when an earlier year is being filled.
            int slot = -1;
            if (y == sales.startYear && m > 6)
                slot = m - 7;
            else if (y == sales.startYear + 1 && m <= 6)
                slot = m + 5;
            if (slot < 0)
                continue;
            const double s = row.Get(StockSales.Sales);
            const double k = row.Get(StockSales.Cost);
            // A month without a row stays empty, which differs from a month with sales of 0. Sales
            // of 200 at a cost of 150 give a profit of 50 and a margin of 25; without sales the
            // margin is set to 0 to avoid dividing by zero.
            sales.months[slot] = MonthSales{.units = row.Get(StockSales.SalesUnit),
                                            .sales = s,
                                            .cost = k,
                                            .profit = Round2(s - k),
                                            .margin = s == 0 ? 0 : fltRound((s - k) / s * 100, 2)};
        }
    }
    return years;
}

QString MarginText(double price, double cost) {
    if (price == 0)
        return "0.00 %";
    // The margin is a share of the price, not of the cost: a price of 80 and a cost of 70 give
    // "12.50 %".
    return FormatFixed(fltRound((price - cost) / price * 100, 2), 2) + " %";
}

std::array<PeriodSales, 4> RecentSales(Company& company, int stockId, Date today) {
    std::array<PeriodSales, 4> periods;
    std::array<Date, 4> starts;
    for (std::size_t k = 0; k < kRecentMonths.size(); ++k)
        starts[k] = today.AddMonths(-kRecentMonths[k]);
    std::array<long double, 4> sales{};
    std::array<long double, 4> units{};
    // The last start is the earliest, as kRecentMonths ascends, so reading from its year covers
    // all four periods. Months of that year before the start are read too, but dropped by the date
    // test below.
    for (const Records& row : company.Range(StockSales, {stockId, starts.back().Year()}, {stockId, 9999})) {
        // A row whose year and month make no valid date is left out.
        const std::optional<Date> first = Date::TryEncode(row.Get(StockSales.Year), row.Get(StockSales.Month), 1);
        if (!first)
            continue;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            // On 15 June the three-month period starts on 15 March, so March is out and April, May
            // and June count. The periods overlap: a row of June adds to all four.
            if (*first >= starts[k]) {
                sales[k] += row.Get(StockSales.Sales);
                units[k] += row.Get(StockSales.SalesUnit);
            }
        }
    }
    for (std::size_t k = 0; k < periods.size(); ++k)
        periods[k] = {Round2(sales[k]), Round2(units[k])};
    return periods;
}

}  // namespace kovra
