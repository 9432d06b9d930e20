#pragma once

#include "kovra/common/window_keys.h"

namespace kovra {

// Edits one job and links documents to it. Its id is that of the job, or null or one no job has for a new job.
inline constexpr RecordKey JobRecord{"fJobsMnt"};

void RegisterJobEditor(WindowRegistry& registry);

}  // namespace kovra
