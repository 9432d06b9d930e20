#pragma once

#include "platform/report/document.h"

namespace platform::report {

// How an item looks in the designer, where there are no values: texts show their expressions.
std::vector<Mark> SampleMarks(const Item& item);

// A new item of that kind, in the look of the built-in designs.
Item NewItem(ItemKind kind);

}  // namespace platform::report
