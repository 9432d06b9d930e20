#pragma once

#include <QString>
#include <functional>

namespace office_bench {

// What one report did: how long it took, and how often its progress bar moved on the way.
using ReportTimer = std::function<void(const QString& window, double milliseconds, int progressSteps)>;

// Starts the program on the sample company in `folder` and previews each sales report once, for the year of trade up
// to its last posting. Throws when a report shows no preview. The company gains a country, which one report needs.
void PreviewTheSalesReports(const QString& folder, const ReportTimer& timer);

}  // namespace office_bench
