#pragma once

#include <optional>

#include "platform/report/builders/look.h"

// Sheets of sticky labels, printed across and then down. A label wizard keeps the sheet in the design itself, in three
// named parts: the page "Page1", the band "MasterData1" that prints one label for each row, and the label's outline
// "LabelShape", which shows in the preview but not on paper. Its lengths are whole report units, 3.77953 to the
// millimetre (96 to the inch), and its margins whole millimetres.
namespace platform::report {

inline constexpr double kUnitsPerMm = 3.77953;

// What the user types, in millimetres.
struct LabelSheet {
    double width = 0;   // of a label
    double height = 0;  // of a label, without the gap below it
    int across = 1;
    double horizontalGap = 0;
    double verticalGap = 0;
    double leftEdge = 0;  // to the first label
    double topEdge = 0;

    bool operator==(const LabelSheet&) const = default;
};

// A built-in design. Lengths of the label are in report units, the margins in millimetres.
struct Labels {
    QString dataset;
    double width = 0;
    double height = 0;  // of a label and the gap below it
    int across = 1;
    double gap = 0;
    double margins = 0;
    Shape outline = Shape::Rectangle;
    std::vector<Item> items;  // within a label, in millimetres
};

Design LabelDesign(const Labels& labels);

// The sheet that the design prints on; none when it lacks one of its three parts.
std::optional<LabelSheet> ReadLabelSheet(const Design& design);
// Whether the design prints on that sheet, each length taken in whole units.
bool PrintsOn(const Design& design, const LabelSheet& sheet);
// Parts that the design lacks are passed over.
void WriteLabelSheet(Design& design, const LabelSheet& sheet);

}  // namespace platform::report
