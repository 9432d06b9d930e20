#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/plan/plan_text.h"
#include "engine/sql/prepare/sources.h"

namespace dovudu {

// Gives each table the conditions that are on it alone: as a filter of its cursor, where indexes can answer them, or
// as a check of each row that is read. The first pass lets the joins be ordered by the counts that are left.
class WhereFilters {
public:
    WhereFilters(const Sources& sources, PlanText& plan);

    // The filters that use an index.
    void PlaceOptimized();
    // All that is left. `asFilters` is for a caller that will use the cursor itself.
    void PlaceRest(bool asFilters);

private:
    struct TableCondition {
        TDOVUDUSourceTable* table;
        std::string text;  // Only for a plan.
        std::shared_ptr<TDOVUDUExprToken> tokens;
        bool placed = false;
    };

    void Collect(const JoinGroup& group);
    int AddFilter(const TableCondition& condition);
    void Activate(TableCondition& condition, int filter);
    void GenerateWherePlan(bool optimizedOnly);
    void PlanOuterJoinConditions();

    const Sources& sources_;
    PlanText& plan_;
    std::vector<TableCondition> conditions_;
    std::optional<std::int64_t> totalCost_;
    bool rewritten_ = false;  // Of the filter that was added last.
};

}  // namespace dovudu
