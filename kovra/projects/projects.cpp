#include "kovra/projects/projects.h"

namespace kovra {

void RegisterProjectWindows(WindowRegistry& registry) {
    RegisterLabourRates(registry);
    RegisterSummaryTypes(registry);
}

}  // namespace kovra
