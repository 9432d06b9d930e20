/*
 * Builds the items and the page footer from which the built-in designs are put together, as plain
 * values that the caller adds to a band. The style helpers take their style by value and return
 * the changed copy, so the shared constants in the header stay as they are.
 */
#include "platform/report/builders/look.h"

namespace platform::report::look {

Style Aligned(Style style, Align align) {
    style.align = align;
    return style;
}

Style Sized(Style style, double size) {
    style.size = size;
    return style;
}

Item Text(const QRectF& box, const QString& text, const Style& style) {
    return {.box = box, .text = text, .style = style};
}

// Wrapping is switched on in the item's own copy of the style, so a caller may pass any style and
// still get a text that breaks into lines and grows.
Item Paragraph(const QRectF& box, const QString& text, const Style& style) {
    Item item{.box = box, .text = text, .style = style, .grow = true};
    item.style.wrap = true;
    return item;
}

Item Rule(double left, double top, double width, const QColor& colour, double thickness) {
    return {
        .kind = ItemKind::Line, .box = {left, top, width, 0}, .style = {.lineColour = colour, .lineWidth = thickness}};
}

Item Panel(const QRectF& box, const QColor& fill) {
    return {.kind = ItemKind::Shape, .box = box, .style = {.fill = fill, .lineWidth = 0}};
}

Item Tick(const QRectF& box, const QString& expression) {
    return {.kind = ItemKind::CheckBox,
            .box = box,
            .text = '[' + expression + ']',
            .style = {.align = Align::Centre, .verticalAlign = VerticalAlign::Middle}};
}

// The texts begin at 3 and are 5 high, which gives the height of 8.
Band PrintedAtFooter(double width) {
    return {
        .kind = BandKind::PageFooter,
        .height = 8,
        .items = {Rule(0, 2, width), Text({0, 3, width / 2, kRowHeight}, "[Now|dd mmm yyyy     h:nn am/pm]", kQuiet),
                  Text({width / 2, 3, width / 2, kRowHeight}, kPageOfPages, Aligned(kQuiet, Align::Right))}};
}

}  // namespace platform::report::look
