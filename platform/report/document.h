#pragma once

#include <QImage>
#include <QPainterPath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dataset/value.h"
#include "platform/report/layout/ink.h"

namespace platform::report {

enum class MarkKind { Text, RichText, Path, Image };

struct GradientFill {
    Blend blend = Blend::Horizontal;
    QColor from;
    QColor to;
};

// One thing drawn on a sheet. Every kind of item comes down to marks.
struct Mark {
    MarkKind kind = MarkKind::Text;
    QRectF box;  // millimetres from the corner of the sheet
    std::shared_ptr<const Ink> ink;
    QString text;       // broken into lines (see Ink::Wrap), or the HTML of a rich text
    Value value;        // what the text shows, when that is one expression and nothing else
    QPainterPath path;  // from the corner of the box
    QImage image;
    double skip = 0;                       // how much of a rich text stands on earlier sheets
    std::optional<GradientFill> gradient;  // fills a path in place of the ink's fill
    bool previewOnly = false;

    // The text as it reads, without markup or the breaks that wrapping made.
    QString PlainText() const;
};

struct Sheet {
    QSizeF size;
    std::vector<Mark> marks;
};

struct OutlineEntry {
    QString text;
    int level = 0;
    int sheet = 0;
    double top = 0;
};

// A prepared report: at least one sheet, and no tie to the data or the design it came from.
struct Document {
    QString title;
    std::vector<Sheet> sheets;
    std::vector<OutlineEntry> outline;
};

}  // namespace platform::report
