/*
 * Raises execution errors under the database's name, and turns a count of rows into progress
 * events, whose answer sets the abort flag in the shared Execution.
 */
#include "engine/sql/execute/execution.h"

#include <algorithm>

#include "engine/base/errors.h"

namespace dovudu {

void ExecuteError(const TDOVUDUDatabaseManager& database, std::string message) {
    RaiseError(DOVUDU_SQLEXEC, {.databaseName = database.GetProperDatabaseName(), .message = std::move(message)});
}

// A total of at least 1 keeps the percentage from dividing by zero.
Progress::Progress(Execution& execution, int total) : execution_(execution), total_(std::max(total, 1)) {}

void Progress::ReportStep() {
    const int step = std::max(execution_.database.Session().GetProgressPercent(), 1);
    const int percent = static_cast<int>(std::min(done_, total_) * 100 / total_);
    if (percent >= lastPercent_ + step) {
        Report(percent);
    }
    // Rounds up to the row that reaches the next step: 30 rows in steps of 7 percent give (210 +
    // 99) / 100 = 3.
    nextReport_ = (total_ * (lastPercent_ + step) + 99) / 100;
}

void Progress::Finish() {
    if (!execution_.aborted && lastPercent_ != 100) {
        // The work is complete, so there is nothing left to abort.
        Report(100);
        execution_.aborted = false;
    }
}

void Progress::Report(int percent) {
    lastPercent_ = percent;
    if (execution_.events.onAbortProgress) {
        execution_.events.onAbortProgress(percent, execution_.aborted);
    }
}

}  // namespace dovudu
