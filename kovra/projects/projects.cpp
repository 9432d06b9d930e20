#include "kovra/projects/projects.h"

#include "kovra/projects/problems/problems.h"

namespace kovra {

void RegisterProjectWindows(WindowRegistry& registry) {
    RegisterLabourRates(registry);
    RegisterSummaryTypes(registry);
    RegisterProblemCostingWindows(registry);
    RegisterProjectList(registry);
    RegisterProjectEditor(registry);
    RegisterSectionEditor(registry);
    RegisterVariations(registry);
    RegisterProjectConversion(registry);
    RegisterProjectPrint(registry);
}

}  // namespace kovra
