/*
 * Turns the items that are not running text into marks. Lines, shapes, gradients and check boxes
 * become paths measured from the corner of their mark's box, not from the item's parent. Bar codes
 * are encoded by Zint, whose rectangles are scaled into such a path, with the data as a text mark
 * beneath unless it is a QR code. Charts are laid out by an undisplayed Qt Charts view and kept as
 * an image.
 */
#include "platform/report/layout/graphics.h"

#include <zint.h>

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>
#include <ranges>

#include "platform/core/errors.h"

namespace platform::report {
namespace {

constexpr double kCornerRadius = 2;
constexpr double kCheckBoxSide = 3;

Mark PathMark(const QRectF& box, const Style& style, QPainterPath path) {
    return {.kind = MarkKind::Path, .box = box, .ink = std::make_shared<Ink>(style), .path = std::move(path)};
}

Style Unfilled(Style style) {
    style.fill = {};
    return style;
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

Symbol Encode(Symbology symbology, const QString& data) {
    // Indexed by the value of Symbology, so the two must keep the same order.
    static constexpr int kinds[] = {BARCODE_CODE128, BARCODE_CODE39, BARCODE_EANX, BARCODE_C25INTER, BARCODE_QRCODE};
    Symbol symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = kinds[static_cast<int>(symbology)];
    symbol->input_mode = UNICODE_MODE;
    // Zint's own caption is off, because BarCodeMarks sets the text in the item's font.
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    // Results below ZINT_ERROR are only warnings and pass. The rectangles belong to the symbol and
    // are freed with it, also when this throws.
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                          static_cast<int>(bytes.size()), 0) >= ZINT_ERROR)
        throw UserError(QString("\"%1\" cannot be printed as a bar code: %2").arg(data, symbol->errtxt));
    return symbol;
}

void AddPie(QChart& chart, const ChartPoints& points) {
    auto* series = new QPieSeries;
    for (const auto& [label, value] : points)
        series->append(label.toHtmlEscaped(), value);
    // Reaches only the slices that are already in the series, so it follows the loop.
    series->setLabelsVisible();
    chart.addSeries(series);
}

// The caller must hand the series to a chart, which then owns it.
QAbstractSeries* MakeSeries(ChartKind kind, const ChartPoints& points) {
    if (kind == ChartKind::Line) {
        auto* line = new QLineSeries;
        // Points stand at 0, 1, 2 and so on, which is where a category axis centres its labels.
        for (const auto& point : points)
            line->append(line->count(), point.second);
        return line;
    }
    auto* values = new QBarSet({});
    for (const auto& point : points)
        values->append(point.second);
    auto* bars = new QBarSeries;
    bars->append(values);
    return bars;
}

// Needs at least one point, as an empty range has no least or greatest value.
void AddWithAxes(QChart& chart, ChartKind kind, const ChartPoints& points) {
    QAbstractSeries* series = MakeSeries(kind, points);
    chart.addSeries(series);
    auto* labels = new QBarCategoryAxis;
    for (const auto& point : points)
        labels->append(point.first.isEmpty() ? " " : point.first.toHtmlEscaped());
    auto* scale = new QValueAxis;
    chart.addAxis(labels, Qt::AlignBottom);
    chart.addAxis(scale, Qt::AlignLeft);
    // An axis can be attached only once both it and the series are in the chart.
    series->attachAxis(labels);
    series->attachAxis(scale);
    // The scale takes in zero, and is never empty: the chart would divide by its length.
    const auto [least, most] = std::ranges::minmax(points | std::views::values);
    // Values of 3 and 7 give 0 to 7, -4 and -1 give -4 to 0, and nothing but zeros gives 0 to 1.
    scale->setRange(std::min(least, 0.0), least == 0 && most == 0 ? 1 : std::max(most, 0.0));
    scale->applyNiceNumbers();
}

}  // namespace

Mark LineMark(const Item& item) {
    const bool across = item.box.width() >= item.box.height();
    // One side of the box becomes zero: 60 by 2 turns into 60 by 0. A square box counts as across.
    const QRectF box(item.box.topLeft(), across ? QSizeF(item.box.width(), 0) : QSizeF(0, item.box.height()));
    QPainterPath path;
    path.lineTo(box.width(), box.height());
    return PathMark(box, Unfilled(item.style), path);
}

Mark ShapeMark(const Item& item) {
    const QRectF outline({0, 0}, item.box.size());
    QPainterPath path;
    switch (item.shape) {
        case Shape::Rectangle: path.addRect(outline); break;
        case Shape::Rounded: path.addRoundedRect(outline, kCornerRadius, kCornerRadius); break;
        case Shape::Ellipse: path.addEllipse(outline); break;
    }
    return PathMark(item.box, item.style, path);
}

Mark GradientMark(const Item& item) {
    Style style = item.style;
    style.lineWidth = 0;
    // Without a fill colour the blend starts from white.
    const QColor from = style.fill.isValid() ? style.fill : QColor(Qt::white);
    // What a format that has no gradients shows a text on it against.
    style.fill =
        QColor::fromRgbF((from.redF() + item.endColour.redF()) / 2, (from.greenF() + item.endColour.greenF()) / 2,
                         (from.blueF() + item.endColour.blueF()) / 2);
    QPainterPath path;
    path.addRect(QRectF(QPointF(), item.box.size()));
    Mark mark = PathMark(item.box, style, std::move(path));
    mark.gradient = GradientFill{item.blend, from, item.endColour};
    return mark;
}

Mark CheckBoxMark(const Item& item, bool checked) {
    const double side = std::min({kCheckBoxSide, item.box.width(), item.box.height()});
    // An alignment value of 0, 1 or 2 puts none, half or all of the free room before the square:
    // 0, 3.5 or 7 mm in a box 10 wide.
    const QRectF square((item.box.width() - side) * static_cast<int>(item.style.align) / 2,
                        (item.box.height() - side) * static_cast<int>(item.style.verticalAlign) / 2, side, side);
    QPainterPath path;
    path.addRect(square);
    if (checked) {
        // The tick's corners are fractions of the side, so it shrinks with the square.
        path.moveTo(square.topLeft() + QPointF(0.2, 0.55) * side);
        path.lineTo(square.topLeft() + QPointF(0.42, 0.78) * side);
        path.lineTo(square.topLeft() + QPointF(0.82, 0.22) * side);
    }
    Mark mark = PathMark(item.box, Unfilled(item.style), path);
    mark.text = checked ? "Yes" : "No";  // for the exports that hold only text
    return mark;
}

std::vector<Mark> BarCodeMarks(const Item& item, const QString& data) {
    // Empty data draws nothing and is no error.
    if (data.isEmpty())
        return {};
    const Symbol symbol = Encode(item.symbology, data);
    std::vector<Mark> marks;
    QRectF bars = item.box;
    if (item.symbology == Symbology::QrCode) {
        // The largest square that fits, kept at the top left corner of the item.
        bars.setSize(QSizeF(1, 1).scaled(bars.size(), Qt::KeepAspectRatio));
    } else {
        const auto ink = std::make_shared<Ink>(Style{
            .font = item.style.font, .size = item.style.size, .colour = item.style.colour, .align = Align::Centre});
        // The caption takes its line from the bars but leaves them at least half. If it needs 4
        // mm, a box 10 high keeps 6 for bars, and one 6 high keeps 3 rather than 2.
        bars.setHeight(std::max(bars.height() - ink->BoxHeight(1), bars.height() / 2));
        marks.push_back({.box = {bars.bottomLeft(), item.box.bottomRight()}, .ink = ink, .text = data});
    }

    const double xScale = bars.width() / symbol->vector->width;
    const double yScale = bars.height() / symbol->vector->height;
    QPainterPath path;
    // A linked list inside the symbol, which must therefore outlive this loop.
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next)
        path.addRect(bar->x * xScale, bar->y * yScale, bar->width * xScale, bar->height * yScale);
    marks.push_back(PathMark(bars, {.fill = item.style.colour, .lineWidth = 0}, path));
    return marks;
}

Mark ChartMark(const Item& item, const ChartPoints& points) {
    constexpr double kScreenPixelsPerMm = 96 / 25.4;
    constexpr int kSharpness = 3;
    // A widget, so this needs a running QApplication and its main thread.
    QChartView view;
    // Must be set before show(), which is called to have the chart laid out and would otherwise
    // open a window.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    view.setFrameShape(QFrame::NoFrame);
    view.setBackgroundBrush(Qt::white);
    view.chart()->legend()->hide();
    if (item.chart == ChartKind::Pie)
        AddPie(*view.chart(), points);
    else
        AddWithAxes(*view.chart(), item.chart, points);
    // The layout is done at screen size, so that lettering keeps its usual proportion to the
    // chart. An item 25.4 mm wide gets 96 pixels here and 288 in the image, to which render()
    // scales the view.
    view.resize((item.box.size() * kScreenPixelsPerMm).toSize());
    view.show();

    QImage image(view.size() * kSharpness, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter);
    // Ends the painting before the image is copied into the mark.
    painter.end();
    return {.kind = MarkKind::Image, .box = item.box, .ink = std::make_shared<Ink>(item.style), .image = image};
}

}  // namespace platform::report
