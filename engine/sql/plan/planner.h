#pragma once

// Planning is done anew for each execution, since it goes by the parameters' values and the tables' sizes.

#include "engine/sql/plan/join_order.h"
#include "engine/sql/plan/plan_text.h"
#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// Each refreshes the tables, places their filters and gives the loops that read the rows. The master table of a live
// result or a simple function is left with filters that apply the whole condition.
JoinSteps PlanSelect(const PreparedSelect& select, PlanText& plan);
JoinSteps PlanChange(const Sources& sources, PlanText& plan);

// Only refreshes the tables and lists them.
void RefreshSourceTables(const Sources& sources, PlanText& plan);

}  // namespace dovudu
