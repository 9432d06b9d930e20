#pragma once

#include <optional>

#include "platform/report/design/design.h"

namespace platform::report {

// Lets the user change the size, orientation and margins of the paper. Nothing when cancelled.
std::optional<Paper> AskForPaper(const Paper& paper);

}  // namespace platform::report
