#pragma once

#include "kovra/common/window_keys.h"
#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr RecordKey LabourRateRecord{"fpmsLabourRatesMnt"};
inline constexpr DialogKey<RecordArgs, QString> SummaryTypeRecord{"fpmsSummaryTypesMnt"};
}  // namespace Windows

// The masters of projects: labour rates and summary types, with their dialogs; and the problem costings.
void RegisterProjectWindows(WindowRegistry& registry);

// Its parts.
void RegisterLabourRates(WindowRegistry& registry);
void RegisterSummaryTypes(WindowRegistry& registry);

}  // namespace kovra
