#pragma once

#include "platform/report/layout/numbering.h"
#include "platform/report/report.h"

namespace platform::report {

// One pass over the report's data, with sums and scripts of its own.
Document LayOut(const Report& report, const Design& design, Numbering& numbering);

}  // namespace platform::report
