#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <memory>

#include "platform/report/design/design.h"

class QTextDocument;

namespace platform::report {

// Text is measured and drawn in tenths of a point with hinting off, so that it breaks alike on every device.
inline constexpr double kDotsPerMm = 720 / 25.4;

// The room between a box and its text, in millimetres.
inline constexpr double kSidePadding = 1;
inline constexpr double kTopPadding = 0.6;

// Stands where wrapping broke a line; '\n' stands where the text itself does.
inline constexpr QChar kSoftBreak = QChar::LineSeparator;

// A style with its font made ready. Lengths are millimetres.
class Ink {
public:
    explicit Ink(Style style);

    const Style& GetStyle() const { return style_; }
    const QFont& Font() const { return font_; }
    const QFontMetricsF& Metrics() const { return metrics_; }

    double LineHeight() const { return lineHeight_; }
    double BoxHeight(qsizetype lines) const { return static_cast<double>(lines) * lineHeight_ + 2 * kTopPadding; }
    double BoxWidth(const QString& line) const;
    // How many whole lines a box of that height holds.
    qsizetype LinesIn(double boxHeight) const;

    // The text with soft breaks that fit it into a box of that width.
    QString Wrap(const QString& text, double boxWidth) const;

    // HTML laid out, in dots, for a box of that width.
    std::unique_ptr<QTextDocument> LayOutHtml(const QString& html, double boxWidth) const;

private:
    QString WrapParagraph(const QString& paragraph, double dots) const;

    Style style_;
    QFont font_;
    QFontMetricsF metrics_;
    double lineHeight_;
};

qsizetype LineCount(const QString& text);
QStringList Lines(const QString& text);
// The position of the break that ends the first `count` lines, or the length of a text that has no more.
qsizetype EndOfLines(const QString& text, qsizetype count);

}  // namespace platform::report
