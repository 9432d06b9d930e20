#pragma once

#include <vector>

#include "kovra/schema/tables.h"

namespace kovra {

// A header declared once: columns of lines, each a caption and the columns of Tran that it shows. The editor draws a
// line as its boxes, a viewer as read-only text, where an id shows the name that it stands for and a truth a tick.
//
//     {{{"Credit No", {&Tran.TranNo}}, {"Customer", {&Tran.DebCredId}}},
//      {{"Staff Id", {&Tran.StaffId}}, {"", {&Tran.Sample, &Tran.TaxExempt}}}}
//
// A column shorter than the tallest keeps its lines at the top. An empty caption on the job number takes the name that
// the company gives it.
struct HeaderLine {
    QString caption;
    std::vector<const AnyColumn*> columns;  // more than one stand side by side
};
using HeaderColumn = std::vector<HeaderLine>;
using HeaderLayout = std::vector<HeaderColumn>;

}  // namespace kovra
