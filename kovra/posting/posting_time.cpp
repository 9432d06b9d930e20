#include "kovra/posting/posting_time.h"

#include <algorithm>

namespace kovra {

using platform::Time;

Time NextPostingTime(Time time) {
    constexpr int kStep = 864;  // a hundred-thousandth of a day
    constexpr int kLastMoment = platform::kMillisecondsPerDay - 1;
    const int now = time.Milliseconds();
    return Time::FromMilliseconds(now + kStep <= kLastMoment ? now + kStep : std::min(now + 1, kLastMoment));
}

Time FreeTimeUpTo(Time wanted, const std::function<bool(Time)>& taken) {
    while (taken(wanted))
        wanted = Time::FromMilliseconds(wanted.Milliseconds() - 1);
    return wanted;
}

double RunningLedger::BalanceAt(Records& rows, DateTime moment) const {
    while (rows && MomentOf(rows) > moment)
        rows.Prior();
    if (rows)
        return rows.Get(balance);
    // What was brought forward into the first row, if earlier ones have been archived.
    rows.First();
    return rows.Get(balance) - rows.Get(amount);
}

}  // namespace kovra
