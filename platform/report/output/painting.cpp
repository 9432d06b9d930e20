/*
 * Paints the marks of a sheet with a QPainter, for the screen, pictures and PDF alike. Marks are
 * measured in millimetres, but text is laid out in a fixed unit of kDotsPerMm, so its widths and
 * line heights do not depend on the device. PaintSheet, PaintMark and SheetImage all end in
 * DrawAll, which scales those dots to the units of the device and sends each mark through Draw to
 * the function for its kind. Functions that change the transform or the clip save and restore the
 * painter.
 */
#include "platform/report/output/painting.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace platform::report {
namespace {

// A line that is too wide for its box is condensed this far before its end is cut.
constexpr double kNarrowest = 0.6;

QRectF InDots(const QRectF& box) {
    return {box.topLeft() * kDotsPerMm, box.size() * kDotsPerMm};
}

QRectF TextArea(const Mark& mark) {
    return InDots(mark.box.adjusted(kSidePadding, kTopPadding, -kSidePadding, -kTopPadding));
}

// How much of the spare room goes before the content: none, half or all.
template <typename Alignment>
double Share(Alignment alignment) {
    // Relies on the enumerators being 0, 1 and 2 in the order start, centre, end. With 30 dots to
    // spare, a centred content starts 15 dots in.
    return static_cast<int>(alignment) / 2.0;
}

QPen LinePen(const Style& style, double unitsPerMm) {
    // Qt draws a pen of width 0 as a hairline, so no width has to mean no pen. The scale is
    // kDotsPerMm for frames and 1 for paths, which are drawn in millimetres.
    if (style.lineWidth <= 0 || !style.lineColour.isValid())
        return Qt::NoPen;
    return {style.lineColour, style.lineWidth * unitsPerMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin};
}

void DrawFrame(QPainter& painter, const QRectF& box, const Style& style) {
    if (style.frame == Frame{})
        return;
    painter.setPen(LinePen(style, kDotsPerMm));
    if (style.frame.left)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (style.frame.top)
        painter.drawLine(box.topLeft(), box.topRight());
    if (style.frame.right)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (style.frame.bottom)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
}

void DrawLine(QPainter& painter, const Ink& ink, const QString& line, const QRectF& area, double baseline) {
    const double width = ink.Metrics().horizontalAdvance(line);
    // One dot of overrun is let through, so that rounding does not condense a line that was
    // measured to fit.
    if (width <= area.width() + 1) {
        painter.drawText(QPointF(area.left() + (area.width() - width) * Share(ink.GetStyle().align), baseline), line);
        return;
    }
    // A line of 200 dots in 150 is condensed to 0.75 and stays whole. One of 400 would need 0.375,
    // so it stops at 0.6 and is elided to 252 dots before scaling. The extra 2 dots keep a line
    // that just fits from losing its end.
    const double scale = std::max(area.width() / width, kNarrowest);
    painter.save();
    // The origin moves to the start of the baseline, so that scaling narrows the line without
    // shifting it.
    painter.translate(area.left(), baseline);
    painter.scale(scale, 1);
    painter.drawText(QPointF(), ink.Metrics().elidedText(line, Qt::ElideRight, area.width() / scale + 2));
    painter.restore();
}

void DrawText(QPainter& painter, const Mark& mark) {
    if (mark.text.isEmpty())
        return;
    const Ink& ink = *mark.ink;
    if (painter.font() != ink.Font())
        painter.setFont(ink.Font());
    painter.setPen(ink.GetStyle().colour);

    const QRectF area = TextArea(mark);
    const QStringList lines = Lines(mark.text);
    const double lineHeight = ink.LineHeight() * kDotsPerMm;
    // Three lines of 16 dots in an area of 60 leave 12, so centred text starts 6 dots down. If the
    // lines are taller than the area this is negative, and centred or bottom text begins above it.
    const double spare = area.height() - lineHeight * static_cast<double>(lines.size());
    // drawText takes the baseline, not the top of the line, hence the ascent.
    double baseline = area.top() + spare * Share(ink.GetStyle().verticalAlign) + ink.Metrics().ascent();
    for (const QString& line : lines) {
        DrawLine(painter, ink, line, area, baseline);
        baseline += lineHeight;
    }
}

void DrawRichText(QPainter& painter, const Mark& mark) {
    const QRectF area = TextArea(mark);
    const double skip = mark.skip * kDotsPerMm;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, mark.ink->GetStyle().colour);
    // The clip is in the coordinates of the text. With a skip of 40 and an area 100 high, the text
    // moves up by 40 and its part from 40 to 140 shows, exactly over the area.
    context.clip = QRectF(0, skip, area.width(), area.height());

    painter.save();
    painter.translate(area.left(), area.top() - skip);
    painter.setClipRect(context.clip, Qt::IntersectClip);
    // The clip in the context only lets the layout pass over blocks outside it; the painter's clip
    // cuts the lines at the edge.
    mark.ink->LayOutHtml(mark.text, mark.box.width())->documentLayout()->draw(&painter, context);
    painter.restore();
}

// In the millimetres of the box, so that it follows the box wherever the path is drawn or stretched.
QBrush GradientBrush(const GradientFill& fill, const QSizeF& size) {
    const QPointF centre(size.width() / 2, size.height() / 2);
    // A plain gradient runs from `from` to `to`; a centred one has `from` in the middle and `to`
    // at both ends. Taking a QGradient by value is enough for the linear and radial kinds, as
    // their geometry is kept in the base class.
    const auto ends = [&](QGradient gradient, bool centred) {
        gradient.setColorAt(0, centred ? fill.to : fill.from);
        gradient.setColorAt(centred ? 0.5 : 1, centred ? fill.from : fill.to);
        if (centred)
            gradient.setColorAt(1, fill.to);
        return QBrush(gradient);
    };
    switch (fill.blend) {
        case Blend::Horizontal: return ends(QLinearGradient(0, 0, size.width(), 0), false);
        case Blend::Vertical: return ends(QLinearGradient(0, 0, 0, size.height()), false);
        case Blend::HorizontalCentre: return ends(QLinearGradient(0, 0, size.width(), 0), true);
        case Blend::VerticalCentre: return ends(QLinearGradient(0, 0, 0, size.height()), true);
        case Blend::Elliptic: break;
    }
    // A circle drawn out to the ellipse of the box.
    const double radius = std::max(size.width(), size.height()) / 2;
    QBrush brush = ends(QRadialGradient(centre, radius), false);
    // Applied from the last call to the first: the centre goes to the origin, is scaled and goes
    // back. A box of 40 x 20 has radius 20 and scales by 1 and 0.5, so the circle touches all four
    // sides.
    brush.setTransform(QTransform()
                           .translate(centre.x(), centre.y())
                           .scale(size.width() / 2 / radius, size.height() / 2 / radius)
                           .translate(-centre.x(), -centre.y()));
    return brush;
}

void DrawPath(QPainter& painter, const Mark& mark) {
    const Style& style = mark.ink->GetStyle();
    painter.save();
    // Path, gradient and pen are all in millimetres from the corner of the box. A mark with a
    // gradient gets no outline.
    painter.scale(kDotsPerMm, kDotsPerMm);
    painter.translate(mark.box.topLeft());
    painter.setPen(mark.gradient ? QPen(Qt::NoPen) : LinePen(style, 1));
    if (mark.gradient)
        painter.setBrush(GradientBrush(*mark.gradient, mark.box.size()));
    else
        painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush());
    painter.drawPath(mark.path);
    painter.restore();
}

void DrawImage(QPainter& painter, const Mark& mark) {
    const Style& style = mark.ink->GetStyle();
    const QRectF box = InDots(mark.box);
    // The picture keeps its proportions: one of 200 x 100 pixels in a box of 60 x 60 dots becomes
    // 60 x 30 and, centred, starts 15 dots down.
    const QSizeF size = QSizeF(mark.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QPointF offset((box.width() - size.width()) * Share(style.align),
                         (box.height() - size.height()) * Share(style.verticalAlign));
    painter.drawImage(QRectF(box.topLeft() + offset, size), mark.image);
}

void Draw(QPainter& painter, const Mark& mark) {
    // A path brings its own fill and outline, so it skips the rectangular background and frame
    // below.
    if (mark.kind == MarkKind::Path) {
        DrawPath(painter, mark);
        return;
    }
    const Style& style = mark.ink->GetStyle();
    if (style.fill.isValid())
        painter.fillRect(InDots(mark.box), style.fill);
    if (mark.kind == MarkKind::Text)
        DrawText(painter, mark);
    else if (mark.kind == MarkKind::RichText)
        DrawRichText(painter, mark);
    else
        DrawImage(painter, mark);
    // The frame comes last so that neither the background nor a picture covers it.
    DrawFrame(painter, InDots(mark.box), style);
}

void DrawAll(QPainter& painter, std::span<const Mark> marks, double unitsPerMm, Medium medium) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    painter.scale(unitsPerMm / kDotsPerMm, unitsPerMm / kDotsPerMm);
    // The order of the marks is their stacking order: later ones cover earlier ones.
    for (const Mark& mark : marks) {
        if (medium == Medium::Screen || !mark.previewOnly)
            Draw(painter, mark);
    }
    painter.restore();
}

}  // namespace

void PaintSheet(QPainter& painter, const Sheet& sheet, double unitsPerMm, Medium medium) {
    DrawAll(painter, sheet.marks, unitsPerMm, medium);
}

void PaintMark(QPainter& painter, const Mark& mark, double unitsPerMm) {
    // Screen lets a preview-only mark through as well, so leaving such marks out is up to the
    // caller, as WriteHtml does.
    DrawAll(painter, {&mark, 1}, unitsPerMm, Medium::Screen);
}

QImage SheetImage(const Sheet& sheet, double pixelsPerMm, Medium medium) {
    QImage image((sheet.size * pixelsPerMm).toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled in before anything is
    // painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintSheet(painter, sheet, pixelsPerMm, medium);
    return image;
}

}  // namespace platform::report
