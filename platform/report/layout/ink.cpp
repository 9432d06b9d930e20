/*
 * Measures and breaks text for boxes given in millimetres, working inside in dots of a tenth of a
 * point. Plain text is wrapped by putting soft breaks into the string itself, so the line
 * functions at the end can count, split and cut it without a font. Rich text is laid out by a
 * QTextDocument set to the same dots.
 */
#include "platform/report/layout/ink.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace platform::report {
namespace {

QFont MakeFont(const Style& style) {
    QFont font(style.font);
    // One pixel is one dot, so 10.5 points become 105.
    font.setPixelSize(static_cast<int>(std::lround(style.size * 10)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

// Gives the point sizes of a rich text their size in dots.
QPaintDevice* DotDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMm * 1000)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        return image;
    }();
    return &device;
}

double TextDots(double boxWidth) {
    // Both side paddings come off, but at least 1 mm stays, so that a very narrow box still has a
    // width to wrap to.
    return std::max(boxWidth - 2 * kSidePadding, 1.0) * kDotsPerMm;
}

bool IsBreak(QChar character) {
    return character == '\n' || character == kSoftBreak;
}

}  // namespace

Ink::Ink(Style style)
    : style_(std::move(style)),
      font_(MakeFont(style_)),
      metrics_(font_),
      lineHeight_(metrics_.lineSpacing() / kDotsPerMm) {}

double Ink::BoxWidth(const QString& line) const {
    return metrics_.horizontalAdvance(line) / kDotsPerMm + 2 * kSidePadding;
}

qsizetype Ink::LinesIn(double boxHeight) const {
    // Only the top padding is taken off, so a last line may use the bottom one. The 0.01 makes up
    // for rounding: with lines of 4 mm, a box of 8.6 gives 2.01 and holds two. A box lower than
    // its padding holds none.
    return std::max<qsizetype>(static_cast<qsizetype>((boxHeight - kTopPadding) / lineHeight_ + 0.01), 0);
}

QString Ink::Wrap(const QString& text, double boxWidth) const {
    QStringList paragraphs = text.split('\n');
    for (QString& paragraph : paragraphs)
        paragraph = WrapParagraph(paragraph, TextDots(boxWidth));
    return paragraphs.join('\n');
}

QString Ink::WrapParagraph(const QString& paragraph, double dots) const {
    // Counting each character as wide as the font size spares short texts the slower measuring.
    const bool plainlyFits = static_cast<double>(paragraph.size()) * font_.pixelSize() <= dots;
    if (plainlyFits || metrics_.horizontalAdvance(paragraph) <= dots)
        return paragraph;

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, font_);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(dots);
        lines << paragraph.mid(line.textStart(), line.textLength());
        // The soft break takes the place of the space at which the line was broken.
        if (lines.back().endsWith(' '))
            lines.back().chop(1);
    }
    layout.endLayout();
    return lines.join(kSoftBreak);
}

std::unique_ptr<QTextDocument> Ink::LayOutHtml(const QString& html, double boxWidth) const {
    QFont font = font_;
    // Replaces the pixel size, so that the default font and the point sizes in the HTML are both
    // scaled by the dot device.
    font.setPointSizeF(style_.size);
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(DotDevice());
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    document->setIndentWidth(20);
    document->setHtml(html);
    document->setTextWidth(TextDots(boxWidth));
    return document;
}

qsizetype LineCount(const QString& text) {
    // An empty text counts as one line, as it does in Lines.
    return 1 + std::ranges::count_if(text, IsBreak);
}

QStringList Lines(const QString& text) {
    return QString(text).replace(kSoftBreak, '\n').split('\n');
}

qsizetype EndOfLines(const QString& text, qsizetype count) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In "ab\ncd\nef" a count of 2 gives 5, the second break. A count of 0 never meets this
        // test and gives the full length, so Divide handles that case itself.
        if (IsBreak(text[i]) && --count == 0)
            return i;
    }
    return text.size();
}

}  // namespace platform::report
