#pragma once

// Rebuilding the monthly sales totals of customers and items from the documents that wrote them.

#include <functional>

#include "kovra/procs/company.h"

namespace kovra {

// The first day of the period that ends with the ledger month `ledgerMonth` and reaches `months` months back.
Date SalesRebuildStart(Date ledgerMonth, int months);

// Called with the number of documents done and the number of all.
using RebuildProgress = std::function<void(int done, int total)>;

// Deletes the totals of every month from `start` on, and adds again each invoice and finalised customer credit
// finalised since then, as finalising wrote it: a credit takes its lines back, the quantity is the one supplied, and
// what was finalised after the ledger's month counts in the month after it. One transaction: on an error the totals
// stay as they were. Gives the number of documents added.
int RebuildMonthlySales(Company& company, Date start, const RebuildProgress& progress = {});

}  // namespace kovra
