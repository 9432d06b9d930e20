#pragma once

#include <vector>

#include "engine/sql/execute/accumulator.h"
#include "engine/sql/execute/projection.h"
#include "engine/sql/rows/row_set.h"

namespace dovudu {

// Gathers the rows of a grouped or single-row SELECT into its groups, in memory. A column that is neither grouped by
// nor aggregated shows its group's first row.
class Grouping {
public:
    Grouping(const PreparedSelect& select, const Execution& execution);

    // Takes in the current records of the source tables.
    void GroupRecords();
    // The visible columns of the groups that HAVING keeps.
    Rows Finish() &&;

private:
    struct Aggregate {
        std::size_t column;
        bool countsRows;
        NativeValue argument;
    };

    void AddGroup();
    Accumulator& AccumulatorOf(std::size_t group, std::size_t aggregate);
    void RunSumRecords(const std::vector<std::size_t>& runningSums);
    void CalculateGroupRecords();

    const PreparedSelect& select_;
    const Execution& execution_;
    Projection projection_;
    std::vector<Aggregate> aggregates_;
    std::vector<NativeValue> key_;
    RowSet keys_;
    Rows groups_;  // Until they are finished, their record IDs are their numbers in `keys_`.
    std::vector<Accumulator> accumulators_;
};

}  // namespace dovudu
