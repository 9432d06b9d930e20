#pragma once

#include "bench/office/counter.h"

namespace office_bench {

// Opens the company in `folder` as the main window does before its logon dialog, and closes it again.
void OpenTheCompany(const QString& folder, const Stopwatch& time);

}  // namespace office_bench
