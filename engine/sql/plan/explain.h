#pragma once

// The sections of a plan's text. Each does nothing when no plan is wanted.

#include <span>
#include <string>

#include "engine/sql/plan/join_order.h"
#include "engine/sql/plan/plan_text.h"
#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// "Stock table (S)"
std::string TableText(const TDOVUDUSourceTable& table);
// The conditions joined by AND.
std::string ConditionsText(std::span<const Condition* const> conditions);

void ExplainTables(PlanText& plan, const Sources& sources);
void ExplainResult(PlanText& plan, const PreparedSelect& select);
// What a reader must know about the figures of conditions with TEXTSEARCH or NOT.
void ExplainNotes(PlanText& plan, std::span<const TDOVUDUExprToken* const> conditions);
// `optimized` is null when the declared order stays.
void ExplainJoinOrdering(PlanText& plan, const Sources& sources, const JoinSteps& declared, const JoinSteps* optimized);
// The scan expression, the joins and the sub-selects.
void ExplainRowReading(PlanText& plan, const Sources& sources, const JoinSteps& steps);

}  // namespace dovudu
