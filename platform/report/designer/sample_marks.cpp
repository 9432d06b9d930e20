/*
 * Turns one design item into the marks that stand for it on the designer's canvas, and makes the
 * item a user starts with when adding one. A switch on the item's kind picks the mark. Kinds that
 * can be drawn without data get a real one, while bar codes, charts, cross tables and pictures
 * still empty leave the switch and get a tinted box naming their kind. Texts, placeholders and
 * controls share one helper that fits the text to its box.
 */
#include "platform/report/designer/sample_marks.h"

#include <QCache>

#include "platform/report/builders/look.h"
#include "platform/report/design/properties.h"
#include "platform/report/layout/graphics.h"

namespace platform::report {
namespace {

// The text is wrapped only when the style asks for it, then cut to the lines that fit the height.
// One line is kept even in a box lower than a line, so a flattened item does not lose its text.
Mark TextMark(const QRectF& box, const QString& text, const Style& style) {
    const auto ink = std::make_shared<Ink>(style);
    const QString lines = style.wrap ? ink->Wrap(text, box.width()) : text;
    return {.box = box,
            .ink = ink,
            .text = lines.left(EndOfLines(lines, std::max<qsizetype>(ink->LinesIn(box.height()), 1)))};
}

Mark Placeholder(const Item& item) {
    const Style style{.size = 8,
                      .colour = look::kMuted,
                      .fill = look::kTint,
                      .align = Align::Centre,
                      .verticalAlign = VerticalAlign::Middle};
    // The kind indexes the list of names, so that list must keep the order of the enum. Trimming
    // drops the line break when the item has neither text nor file.
    return TextMark(item.box, (ItemKindNames()[static_cast<int>(item.kind)] + '\n' + item.text + item.file).trimmed(),
                    style);
}

// A label as it reads; any other control framed, with its kind and what it starts with.
Mark ControlSample(const Item& item) {
    // Indexed by the control's kind, so the order must follow the enum.
    static const QStringList kinds{"Label", "Edit", "Check box", "Drop-down", "Button"};
    if (item.control == ControlKind::Label)
        return TextMark(item.box, item.text, item.style);
    Style style{.size = 8, .fill = Qt::white, .verticalAlign = VerticalAlign::Middle, .frame = kFullFrame};
    style.align = item.control == ControlKind::Button ? Align::Centre : Align::Left;
    // An edit named "From" with the text "1" reads "From 1". A check box or button without text
    // shows its kind instead, so it is never blank.
    return TextMark(item.box,
                    item.control == ControlKind::Edit || item.control == ControlKind::DropDown
                        ? QString("%1 %2").arg(item.name, item.text).trimmed()
                    : item.text.isEmpty() ? kinds[static_cast<int>(item.control)]
                                          : item.text,
                    style);
}

// Every step of a drag paints the canvas again.
QImage Decoded(const QByteArray& bytes) {
    // Holds eight pictures, each at the default cost of one, and drops the least recently used.
    // The key is the whole file content, so a replaced picture gets an entry of its own.
    static QCache<QByteArray, QImage> decoded(8);
    if (!decoded.contains(bytes))
        decoded.insert(bytes, new QImage(QImage::fromData(bytes)));
    // The copy shares its pixels with the cached image and stays valid after the cache drops that
    // entry.
    return *decoded[bytes];
}

}  // namespace

std::vector<Mark> SampleMarks(const Item& item) {
    const auto ink = std::make_shared<Ink>(item.style);
    switch (item.kind) {
        case ItemKind::Text: return {TextMark(item.box, item.text, item.style)};
        case ItemKind::RichText: return {{.kind = MarkKind::RichText, .box = item.box, .ink = ink, .text = item.text}};
        case ItemKind::Line: return {LineMark(item)};
        case ItemKind::Shape: return {ShapeMark(item)};
        case ItemKind::Gradient: return {GradientMark(item)};
        case ItemKind::Control: return {ControlSample(item)};
        case ItemKind::CheckBox: return {CheckBoxMark(item, true)};
        case ItemKind::Picture:
            if (!item.picture.isEmpty())
                return {{.kind = MarkKind::Image, .box = item.box, .ink = ink, .image = Decoded(item.picture)}};
            break;
        case ItemKind::BarCode:
        case ItemKind::Chart:
        case ItemKind::CrossTable: break;
    }
    return {Placeholder(item)};
}

// Text, line and check box come ready from the built-in looks and return at once. The others start
// as 40 by 20 millimetres in the body style and change only what their kind needs.
Item NewItem(ItemKind kind) {
    Item item{.kind = kind, .box = {0, 0, 40, 20}, .style = look::kBody};
    switch (kind) {
        case ItemKind::Text: return look::Text({0, 0, 30, look::kRowHeight}, "Text");
        case ItemKind::Line: return look::Rule(0, 2, 40, Qt::black);
        case ItemKind::CheckBox: return look::Tick({0, 0, 6, look::kRowHeight}, "true");
        case ItemKind::RichText: item.text = "<b>Rich</b> text"; break;
        case ItemKind::Chart:
        case ItemKind::CrossTable: item.box = {0, 0, 120, 60}; break;
        case ItemKind::Control: item.box = {0, 0, 40, look::kRowHeight + 1}; break;
        case ItemKind::Gradient: item.style.fill = QColor(0x9d, 0xb9, 0xe6); break;
        case ItemKind::Shape:
        case ItemKind::Picture:
        case ItemKind::BarCode: break;
    }
    return item;
}

}  // namespace platform::report
