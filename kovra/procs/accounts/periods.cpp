/*
 * Relates dates to the month in which a ledger runs, which LedgerMonth reads from the settings at
 * each call. From that month follow the date to post on, the balance column that a date falls in
 * and the span of dates that a period covers. AgeOfDate and GetPeriodDates both count whole months
 * back from it, so that columns and periods agree.
 */
#include "kovra/procs/accounts/periods.h"

#include <algorithm>
#include <cassert>

#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

constexpr char kAlreadyAged[] =
    "Your system has already been aged. You may continue, but the first day of next month will be used as the "
    "finalise date.";
constexpr char kNotAged[] =
    "Your system has not been aged. You may continue, but the last day of last month will be used as the finalise "
    "date.";

// Numbers months without a break at the year's end: December 2023 is 24288 and January 2024 is
// 24289.
int MonthNumber(Date date) {
    return date.Year() * 12 + date.Month();
}

// `month` must be a first day. For January, 10 February gives 31 January, and 20 December before
// it gives 1 January.
Date NearestDayIn(Date month, Date today) {
    return std::clamp(today, month, month.EndOfMonth());
}

}  // namespace

Date LedgerMonth(Company& company, const AccountSide& side) {
    const Records settings = company.All(System);
    if (const auto month = Date::TryEncode(settings.Get(side.year), settings.Get(side.month), 1))
        return *month;
    throw VQ_Error(QString("The current month and year of the %1 ledger are not valid. Please set them in the options.")
                       .arg(side.noun));
}

QString SystemMonthDesc(Company& company, const AccountSide& side) {
    return FormatDateTime("mmmm yyyy", LedgerMonth(company, side));
}

bool TransactionInDebtorCurrentMonth(Company& company, Date date) {
    return date.StartOfMonth() == LedgerMonth(company, kCustomers);
}

// The assertion is there because ForwardMonth needs an answer at once, which must not happen while
// a transaction shuts out other writers. Without `displayMessage` the result is the nearest day,
// never forward.
PostingDate DebtorSystemDate(Company& company, bool displayMessage) {
    assert(!displayMessage || !company.InTransaction());
    const Date today = Today();
    const Date month = LedgerMonth(company, kCustomers);
    const Date date = NearestDayIn(month, today);
    if (displayMessage && date > today)
        company.Information(kAlreadyAged);
    if (displayMessage && date < today && company.Prompts().ForwardMonth(today, month))
        return {today, true};
    return {date, false};
}

Date CreditorSystemDate(Company& company, bool displayMessage) {
    const Date today = Today();
    const Date date = NearestDayIn(LedgerMonth(company, kSuppliers), today);
    if (displayMessage && date != today)
        company.Information(date > today ? kAlreadyAged : kNotAged);
    return date;
}

const Column<double>& BalanceColumn(Age age) {
    // In the order of Age, whose value is the index.
    static constexpr std::array kColumns{&DebtorFin.Forward, &DebtorFin.Out00, &DebtorFin.Out30, &DebtorFin.Out60,
                                         &DebtorFin.Out90};
    return *kColumns[static_cast<std::size_t>(age)];
}

// For a ledger in March 2024, a January date is 2 months back and gives kAges[3], Days60. Later
// months all become Forward, and 3 or more months back Days90.
Age AgeOfDate(Company& company, const AccountSide& side, Date date) {
    const int monthsBack = MonthNumber(LedgerMonth(company, side)) - MonthNumber(date);
    return kAges[std::clamp(monthsBack, -1, 3) + 1];
}

Age TransactionPeriod(Company& company, const AccountSide& side, const TranKey& document) {
    const Date finalised = company.Lookup(Tran.FinalisedDate, document);
    return finalised.IsZero() ? Age::Current : AgeOfDate(company, side, finalised);
}

DateSpan GetPeriodDates(Company& company, const AccountSide& side, AllocPeriod period) {
    const Date beginning(1900, 1, 1);
    if (period == AllocPeriod::All)
        return {beginning, Today() + 1000};
    // Current gives 0 and Days60 gives 2. Days90 ends 3 months back and has no start of its own,
    // as that column gathers everything older.
    const int monthsBack = static_cast<int>(period) - static_cast<int>(AllocPeriod::Current);
    const Date month = LedgerMonth(company, side).AddMonths(-monthsBack);
    return {period == AllocPeriod::Days90 ? beginning : month, month.EndOfMonth()};
}

}  // namespace kovra
