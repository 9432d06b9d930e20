/*
 * Builds the blocks of a business document by adding items to the end of a band, placed from the
 * box or corner that the caller gives. Nothing is kept between calls, and the band's own height is
 * left to the caller. Facts and amounts share AddPair, which puts label and value on one line
 * under the same condition.
 */
#include "platform/report/builders/document_blocks.h"

#include "platform/report/expression/term.h"

namespace platform::report {
namespace {

constexpr double kFactHeight = 4.4;
constexpr double kAmountWidth = 32;

void AddPair(Band& band, const QRectF& line, double valueWidth, const Fact& fact, const Style& label,
             const Style& value) {
    const double labelWidth = line.width() - valueWidth;
    // The value goes in after the label; AddTotals counts on finding it last in the band.
    for (Item item : {look::Text(line.adjusted(0, 0, -valueWidth, 0), fact.label, label),
                      look::Text(line.adjusted(labelWidth, 0, 0, 0), fact.value, value)}) {
        item.printIf = fact.printIf;
        // A line without a condition keeps its place.
        item.collapse = !fact.printIf.isEmpty();
        band.items.push_back(std::move(item));
    }
}

}  // namespace

void AddLetterhead(Band& band, const QRectF& box, const QString& name, const QStringList& lines, Align align) {
    constexpr double kNameHeight = 8.5;
    band.items.push_back(look::Paragraph({box.topLeft(), QSizeF(box.width(), kNameHeight)}, name,
                                         look::Aligned(look::Sized(look::kTitle, 17), align)));
    Item address = look::Paragraph(box.adjusted(0, kNameHeight, 0, 0), lines.join('\n'),
                                   look::Aligned(look::Sized(look::kQuiet, 9), align));
    address.hideEmptyLines = true;
    band.items.push_back(std::move(address));
}

void AddCaptioned(Band& band, const QRectF& box, const QString& caption, const QString& text, const QString& printIf) {
    constexpr double kCaptionHeight = 4.5;
    Item heading = look::Text({box.topLeft(), QSizeF(box.width(), kCaptionHeight)}, caption, look::kCaption);
    heading.style.frame.bottom = true;
    heading.style.lineColour = look::kRule;
    // Starts half a millimetre below the caption's box, clear of the rule.
    Item body = look::Paragraph(box.adjusted(0, kCaptionHeight + 0.5, 0, 0), text, look::Sized(look::kBody, 9));
    body.hideEmptyLines = true;
    // One condition for both, so the caption does not stand without its text.
    heading.printIf = body.printIf = printIf;
    band.items.insert(band.items.end(), {heading, body});
}

void AddFacts(Band& band, const QRectF& box, double valueWidth, const std::vector<Fact>& facts) {
    const Style label = look::Aligned(look::Sized(look::kQuiet, look::kBody.size), Align::Right);
    QRectF line(box.topLeft(), QSizeF(box.width(), kFactHeight));
    for (const Fact& fact : facts) {
        AddPair(band, line, valueWidth, fact, label, look::Aligned(look::kBody, Align::Right));
        line.translate(0, kFactHeight);
    }
}

double AddTotals(Band& band, QPointF corner, double width, const std::vector<Fact>& amounts) {
    QRectF line(corner, QSizeF(width, look::kRowHeight));
    for (const Fact& amount : amounts) {
        Style style = look::Aligned(look::Sized(look::kBody, 9), Align::Right);
        // The last amount is known by its address, so the loop has to run over references: a copy
        // would not match, and equal amounts are still told apart.
        if (&amount == &amounts.back()) {
            line = {line.left(), line.top() + 0.5, width, 7.5};
            style = {.size = 11,
                     .bold = true,
                     .colour = look::kAccent,
                     .align = Align::Right,
                     .verticalAlign = VerticalAlign::Middle};
            // Added before the pair, to lie behind its texts.
            band.items.push_back(look::Panel(line));
        }
        AddPair(band, line, kAmountWidth, amount, style, style);
        // Formats the value that AddPair added last; the label keeps its plain text.
        band.items.back().format = kMoneyFormat;
        // Moves by the line's own height, as the total is taller than the rest. With rows of
        // height h, three amounts end at 2h + 0.5 + 7.5 below the corner; with no amounts the
        // corner's own height on the page comes back.
        line.translate(0, line.height());
    }
    return line.top();
}

void AddSignatureLine(Band& band, QPointF start, double width, const QString& label) {
    Item item = look::Text({start, QSizeF(width, look::kRowHeight)}, label, look::kQuiet);
    // The frame's top edge is the line to sign on.
    item.style.frame.top = true;
    band.items.push_back(std::move(item));
}

}  // namespace platform::report
