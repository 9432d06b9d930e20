#pragma once

#include <map>
#include <optional>

#include "platform/dataset/value.h"
#include "platform/report/design/design.h"

namespace platform::report {

// Shows each dialog page of the design in turn, modally, with its controls where the design put them. Gives the value
// of every named edit (text), check box (true or false) and drop-down (the text chosen), or none when the user
// cancelled. A page without a button of its own gets OK and Cancel.
std::optional<std::map<QString, Value>> AskDialogPages(const Design& design, const QString& caption);

}  // namespace platform::report
