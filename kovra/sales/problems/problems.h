#pragma once

#include "kovra/common/window_keys.h"
#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr DocumentKey ProblemCosting{"fProblemOpen"};
inline constexpr DocumentKey FinalProblemCosting{"fProblemFin"};
}  // namespace Windows

// What a customer's problem costs: the editor of live problem costings and the viewer of finalised ones.
void RegisterProblemCostingWindows(WindowRegistry& registry);

void RegisterProblemCostingEditor(WindowRegistry& registry);
void RegisterProblemCostingViewer(WindowRegistry& registry);

}  // namespace kovra
