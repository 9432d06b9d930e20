#pragma once

#include <cstdint>
#include <memory>

#include "engine/sql/execute/execution.h"
#include "engine/sql/execute/row_source.h"
#include "engine/sql/plan/join_order.h"

namespace dovudu {

// Runs the loops of a plan. Each row that satisfies all conditions is left in the records of the source tables.
class JoinReader {
public:
    // `progress` may be null. It counts the driver's records, and ends the reading when the execution is aborted.
    // `driverRecords` is how many the driver has, when all of them are to be read; else 0.
    JoinReader(const Sources& sources, const JoinSteps& steps, Progress* progress, std::int64_t driverRecords = 0);

    bool NextRecordRead() { return loops_->Next(); }

private:
    Evaluator evaluator_;
    std::unique_ptr<RowSource> loops_;
};

}  // namespace dovudu
