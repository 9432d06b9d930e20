#include "engine/sql/plan/planner.h"

#include "engine/sql/plan/explain.h"
#include "engine/sql/plan/where_filters.h"

namespace dovudu {
namespace {

// A smaller table drives instead of the master, when it loses no use of indexes. But where the master gives the rows in
// the order asked for, which leaves nothing to sort, another is worth it only when it is so small that the lookups into
// the master would all go through an index: past that, they read the whole master anyway, and the rows still need
// sorting. That choice changes nothing the statement leaves open but the order of rows with equal sort keys.
JoinSteps PlanRows(const Sources& sources, PlanText& plan, bool keepDriver, bool masterGivesOrder) {
    WhereFilters filters(sources, plan);
    filters.PlaceOptimized();

    const bool keepOrder = sources.Hints().noJoinOptimizations;
    JoinSteps steps = OrderJoins(sources, sources.Master(), keepOrder);
    if (sources.Joined() && !keepDriver) {
        const int masterCount = sources.Master().Cursor().RecordCount();
        const int fewerThan = masterGivesOrder ? masterCount / kRecordsPerSearch : masterCount;
        std::optional<JoinSteps> optimized = keepOrder ? std::nullopt : OptimizeJoins(sources, steps, fewerThan);
        ExplainJoinOrdering(plan, sources, steps, optimized ? &*optimized : nullptr);
        if (optimized) {
            steps = std::move(*optimized);
        }
    }
    filters.PlaceRest(false);
    ExplainRowReading(plan, sources, steps);
    return steps;
}

}  // namespace

JoinSteps PlanSelect(const PreparedSelect& select, PlanText& plan) {
    const Sources& sources = select.sources;
    RefreshSourceTables(sources, plan);
    ExplainResult(plan, select);
    // The order means nothing to IN or to a merge, unless TOP cuts it.
    const bool orderMatters = select.topRows || (select.subSelectType != stSubSelect && select.mergeType == mtNone);
    if (select.orderByIndexPos && orderMatters) {
        sources.Master().Cursor().SetIndexPos(*select.orderByIndexPos);
    }
    if (!select.live && !select.simpleFunction) {
        return PlanRows(sources, plan, select.orderByIndexPos.has_value(), select.masterKeyGivesOrder && orderMatters);
    }
    WhereFilters(sources, plan).PlaceRest(true);
    return OrderJoins(sources, sources.Master(), true);
}

JoinSteps PlanChange(const Sources& sources, PlanText& plan) {
    RefreshSourceTables(sources, plan);
    return PlanRows(sources, plan, false, false);
}

void RefreshSourceTables(const Sources& sources, PlanText& plan) {
    for (const auto& table : sources.Tables()) {
        table->Reset();
    }
    ExplainTables(plan, sources);
}

}  // namespace dovudu
