#pragma once

#include <cstdint>
#include <string>

#include "engine/sql/plan/plan_text.h"
#include "engine/sql/statement_manager.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

// What all the queries of a statement share during one run of it.
struct Execution {
    TDOVUDUDatabaseManager& database;
    const StatementEvents& events;
    PlanText plan;
    int maxNumOfRows = -1;
    bool aborted = false;  // The progress event has asked to stop. Nothing more is read or written.
};

// Raises DOVUDU_SQLEXEC.
[[noreturn]] void ExecuteError(const TDOVUDUDatabaseManager& database, std::string message);

// Reports the way through a number of rows, in the session's steps.
class Progress {
public:
    Progress(Execution& execution, int total);

    // Counts one row. False once the execution is aborted.
    bool Step() {
        if (++done_ >= nextReport_) {
            ReportStep();
        }
        return !execution_.aborted;
    }
    // Reports 100, unless that is done or the execution is aborted.
    void Finish();

private:
    void ReportStep();
    void Report(int percent);

    Execution& execution_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    std::int64_t nextReport_ = 0;
    int lastPercent_ = 0;
};

}  // namespace dovudu
