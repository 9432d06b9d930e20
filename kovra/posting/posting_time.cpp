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

}  // namespace kovra
