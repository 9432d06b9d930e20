#pragma once

// The time of day is part of a ledger row's key, and gives the rows of one day their order.

#include <functional>

#include "kovra/procs/company/records.h"
#include "platform/core/date_time.h"

namespace kovra {

// The time of the row that is to follow one at `time`: a little later, but never on the next day.
platform::Time NextPostingTime(platform::Time time);

// `wanted`, or else the latest time before it that is not taken.
platform::Time FreeTimeUpTo(platform::Time wanted, const std::function<bool(platform::Time)>& taken);

// The columns of a ledger with a running balance.
struct RunningLedger {
    const Column<Date>& date;
    const Column<Time>& time;
    const Column<double>& amount;
    const Column<double>& balance;

    DateTime MomentOf(const Records& row) const { return {row.Get(date), row.Get(time)}; }
    // `rows` are those of one account or shade, on the last if there is any, and are left on another.
    double BalanceAt(Records& rows, DateTime moment) const;
};

}  // namespace kovra
