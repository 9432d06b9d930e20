#pragma once

#include <QString>
#include <functional>

namespace office_bench {

// Runs `work` and adds what it took to the figure of that name.
using Stopwatch = std::function<void(const char* name, const std::function<void()>& work)>;

// Starts the program on the sample company in `folder`, does each job of the counter once through its windows, and ends
// it. Throws when a window does not show what it should. The company gains one invoice and one deleted order.
void WorkAtTheCounter(const QString& folder, const Stopwatch& time);

// Starts the program again, and opens the stock information of an item that open orders hold, and its availability.
void LookUpStock(const Stopwatch& time);

// Starts the program on the company in `folder` and previews an invoice, the first preview of its run.
void PreviewTheFirstInvoice(const QString& folder, const Stopwatch& time);

}  // namespace office_bench
