#pragma once

#include <utility>
#include <vector>

#include "platform/report/document.h"

// The marks of the items that are not text, each at the item's own box.
namespace platform::report {

// A line runs along the top of a box that is wider than high, else down its left side.
Mark LineMark(const Item& item);
Mark ShapeMark(const Item& item);
// A rectangle filled from the item's fill colour to its end colour.
Mark GradientMark(const Item& item);
Mark CheckBoxMark(const Item& item, bool checked);
// Throws UserError when the symbology cannot hold the data.
std::vector<Mark> BarCodeMarks(const Item& item, const QString& data);

using ChartPoints = std::vector<std::pair<QString, double>>;
Mark ChartMark(const Item& item, const ChartPoints& points);

}  // namespace platform::report
