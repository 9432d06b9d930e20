#pragma once

#include <QByteArray>

#include "platform/report/design/design.h"

namespace platform::report {

// The one stored form of a design: versioned JSON that leaves out every property at its default.
QByteArray ToJson(const Design& design);

// Throws UserError for anything that is not a design of this version or an earlier one.
Design FromJson(const QByteArray& json);

}  // namespace platform::report
