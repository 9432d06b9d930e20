#include "engine/sql/plan/planner.h"

#include "engine/sql/plan/explain.h"
#include "engine/sql/plan/where_filters.h"

namespace dovudu {
namespace {

JoinSteps PlanRows(const Sources& sources, PlanText& plan, bool keepDriver) {
    WhereFilters filters(sources, plan);
    filters.PlaceOptimized();

    const bool keepOrder = sources.Hints().noJoinOptimizations;
    JoinSteps steps = OrderJoins(sources, sources.Master(), keepOrder);
    if (sources.Joined() && !keepDriver) {
        std::optional<JoinSteps> optimized = keepOrder ? std::nullopt : OptimizeJoins(sources, steps);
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
        return PlanRows(sources, plan, select.orderByIndexPos.has_value());
    }
    WhereFilters(sources, plan).PlaceRest(true);
    return OrderJoins(sources, sources.Master(), true);
}

JoinSteps PlanChange(const Sources& sources, PlanText& plan) {
    RefreshSourceTables(sources, plan);
    return PlanRows(sources, plan, false);
}

void RefreshSourceTables(const Sources& sources, PlanText& plan) {
    for (const auto& table : sources.Tables()) {
        table->Reset();
    }
    ExplainTables(plan, sources);
}

}  // namespace dovudu
