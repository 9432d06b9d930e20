#pragma once

#include "bench/office/counter.h"

namespace office_bench {

// Starts the program on the company in `folder`, opens the customer ledger enquiry, and turns it to the customer with
// the most ledger rows, first in the ledger's month and then over all dates. It changes nothing.
void LookUpTheBusiestLedger(const QString& folder, const Stopwatch& time);

}  // namespace office_bench
