#pragma once

// Each ledger runs in a month of its own, which only month-end ageing moves on.

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// The first day of the ledger's month. Throws VQ_Error when the company has no valid one.
Date LedgerMonth(Company& company, const AccountSide& side);
QString SystemMonthDesc(Company& company, const AccountSide& side);  // "January 2024"
bool TransactionInDebtorCurrentMonth(Company& company, Date date);

struct PostingDate {
    Date date;
    bool forward = false;  // it belongs to the month after the ledger's
};

// Today, if that lies in the ledger's month, else the nearest day that does. With `displayMessage` the user is told
// so; and when the customer ledger lags behind, may choose to post forward instead.
PostingDate DebtorSystemDate(Company& company, bool displayMessage);
Date CreditorSystemDate(Company& company, bool displayMessage);

// The columns of an aged balance, from the youngest.
enum class Age { Forward, Current, Days30, Days60, Days90 };
inline constexpr std::array kAges{Age::Forward, Age::Current, Age::Days30, Age::Days60, Age::Days90};
const Column<double>& BalanceColumn(Age age);  // of DebtorFin and of CreditorFin

Age AgeOfDate(Company& company, const AccountSide& side, Date date);
// By its finalised date. One that has none yet, or is missing, is current.
Age TransactionPeriod(Company& company, const AccountSide& side, const TranKey& document);

// The choices of the allocation windows, in their order.
enum class AllocPeriod { All, Current, Days30, Days60, Days90 };
struct DateSpan {
    Date first;
    Date last;

    bool Contains(Date date) const { return date >= first && date <= last; }
};
DateSpan GetPeriodDates(Company& company, const AccountSide& side, AllocPeriod period);

}  // namespace kovra
