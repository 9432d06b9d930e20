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

    Date FirstDay() const { return lastDay.StartOfMonth().AddMonths(-11); }
};

// Makes `folder`, which must hold no company yet, both a home folder and its one company. "Manager" has no password.
// `monthDone` is told the first day of each month that has been traded. Gives the connection to the company.
Connection CreateSampleCompany(const QString& folder, const SamplePlan& plan,
                               const std::function<void(Date month)>& monthDone = {});

}  // namespace kovra
