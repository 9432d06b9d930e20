/*
 * Registers the project windows by calling the register function of each group in turn, so callers
 * need just one call.
 */
#include "kovra/projects/projects.h"

namespace kovra {

void RegisterProjectWindows(WindowRegistry& registry) {
    RegisterLabourRates(registry);
    RegisterSummaryTypes(registry);
    RegisterProjectList(registry);
    RegisterProjectEditor(registry);
    RegisterSectionEditor(registry);
    RegisterVariations(registry);
    RegisterProjectConversion(registry);
    RegisterProjectPrint(registry);
}

}  // namespace kovra
