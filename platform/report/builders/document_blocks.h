#pragma once

#include <vector>

#include "platform/report/builders/look.h"

// The parts of a business document. Each adds ordinary items to a band; all texts may hold [expressions].
namespace platform::report {

// A label with its value. While `printIf` does not hold, the lines beneath it close up.
struct Fact {
    QString label;
    QString value;
    QString printIf;
};

// The sender: a name in large type over its address lines, of which the empty ones are left out.
void AddLetterhead(Band& band, const QRectF& box, const QString& name, const QStringList& lines,
                   Align align = Align::Left);

// A caption over a rule, and beneath it a text that grows and leaves out its empty lines.
void AddCaptioned(Band& band, const QRectF& box, const QString& caption, const QString& text,
                  const QString& printIf = {});

// Lines of label and value from the top of `box`; the values take `valueWidth` at its right.
void AddFacts(Band& band, const QRectF& box, double valueWidth, const std::vector<Fact>& facts);

// Amounts of money, the last of them standing out as the total. Gives their bottom.
double AddTotals(Band& band, QPointF corner, double width, const std::vector<Fact>& amounts);

// A line to write on, with its label beneath.
void AddSignatureLine(Band& band, QPointF start, double width, const QString& label);

}  // namespace platform::report
