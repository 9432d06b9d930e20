#pragma once

// A believable company, made through the real rules and postings. The same plan gives the same company.

#include <functional>

#include "kovra/procs/company.h"
#include "platform/core/clock.h"

namespace kovra {

struct SamplePlan {
    int invoices = 600;
    int items = 120;
    int customers = 40;
    Date lastDay = Today();  // of the year of trade; the ledgers end in its month
    // The days of a month are committed in batches, each of the days up to the one on which it has taken this many
    // orders. A batch's pages are written once, not once a day, and held until then. The company is the same whatever
    // the batches. At a million invoices a year that is four days: two wrote a third more, and the year's changed
    // pages, held until each commit, are then what the peak memory is.
    int ordersOfABatch = 12000;

    Date FirstDay() const { return lastDay.StartOfMonth().AddMonths(-11); }
};

// Makes `folder`, which must hold no company yet, both a home folder and its one company. "Manager" has no password.
// `monthDone` is told the first day of each month that has been traded. Gives the connection to the company.
Connection CreateSampleCompany(const QString& folder, const SamplePlan& plan,
                               const std::function<void(Date month)>& monthDone = {});

}  // namespace kovra
