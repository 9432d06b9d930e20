/*
 * Draws one page of labelled values as a bar or pie chart. The setters store their part of the
 * state and end in Redraw, which builds a whole new QChart from that state and swaps it into the
 * view, so nothing in an existing chart is ever updated. Changes to the points or the page size go
 * through SetPage, which keeps page_ within PageCount; PagePoints relies on that.
 */
#include "platform/forms/controls/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QGraphicsLayout>
#include <QPieSeries>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/format.h"
#include "platform/forms/look/theme.h"

namespace platform {
namespace {

// Qt's own bar labels take no picture.
class MarkedBars : public QChart {
public:
    // `texts` may be empty, when no marks are wanted, but must not be longer than `points`, as
    // both are read by the same index.
    void Mark(const std::vector<Chart::Point>& points, const QStringList& texts) {
        for (int index = 0; index < texts.size(); ++index) {
            auto* mark = new QGraphicsSimpleTextItem(texts[index], this);
            mark->setBrush(QColor(Qt::black));
            mark->setZValue(100);
            // Pixel places are known only once the chart is laid out, and change with its size, so
            // each mark is placed anew whenever the plot area changes. A bar's category index
            // serves as its x value.
            connect(this, &QChart::plotAreaChanged, this, [this, mark, top = QPointF(index, points[index].value)] {
                const QSizeF size = mark->boundingRect().size();
                const QPointF place = mapToPosition(top);
                // Centres the mark on the bar's end. With a text 14 high, it starts 16 above the
                // end of a positive bar, or 2 below that of a negative one.
                mark->setPos(place - QPointF(size.width() / 2, top.y() < 0 ? -2 : size.height() + 2));
                // Zooming in can push the end of a bar out of the plot; its mark is then hidden
                // rather than drawn over the title or the axis.
                mark->setVisible(plotArea().contains(place));
            });
        }
    }
};

// 1, 2 or 5 times a power of ten, such that about six steps span `range`.
double RoundStep(double range) {
    // `range` must be above zero. For 100 the power is 10 and `steps` 10, which gives a step of
    // 20; for 250 they are 10 and 25, which gives 50; for 400 they are 10 and 40, which gives 100.
    const double power = std::pow(10, std::floor(std::log10(range / 6)));
    const double steps = range / power;
    return power * (steps > 30 ? 10 : steps > 12 ? 5 : 2);
}

QCategoryAxis* NewValueAxis(double least, double most, const QString& picture) {
    const double step = RoundStep(most - least);
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(least, most);
    // The first category begins a step below the range, so that a label exactly on `least` still
    // closes a category of some width.
    axis->setStartValue(least - step);
    // Multiplying a whole tick avoids the rounding errors that adding up steps would gather. From
    // 0 to 112 the step is 20 and the labels stand at 0, 20 and so on to 100.
    for (double tick = std::ceil(least / step); tick * step <= most; ++tick)
        axis->append(FormatFloat(picture, tick * step), tick * step);
    return axis;
}

}  // namespace

Chart::Chart(const QString& name) : view_(new QChartView) {
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(this))->addWidget(view_);
    layout()->setContentsMargins({});
}

void Chart::SetTexts(const QString& title, const QString& foot, const QString& valuePicture) {
    title_ = title;
    foot_ = foot;
    picture_ = valuePicture;
    Redraw();
}

void Chart::SetPoints(std::vector<Point> points) {
    points_ = std::move(points);
    // The old page may not exist among the new points, so the view goes back to the first, which
    // also redraws.
    SetPage(0);
}

void Chart::SetShape(Shape shape) {
    shape_ = shape;
    Redraw();
}

void Chart::SetMarks(Marks marks) {
    marks_ = marks;
    Redraw();
}

void Chart::SetPointsPerPage(int points) {
    pointsPerPage_ = std::max(points, 0);
    SetPage(0);
}

int Chart::PageCount() const {
    // 20 points at 10 a page make 19 / 10 + 1 = 2 pages, and 21 make 3. Without points there is
    // still one page, so that SetPage has a valid range; the test also keeps size() - 1 from
    // wrapping around.
    return pointsPerPage_ == 0 || points_.empty() ? 1 : static_cast<int>(points_.size() - 1) / pointsPerPage_ + 1;
}

void Chart::SetPage(int page) {
    page_ = std::clamp(page, 0, PageCount() - 1);
    Redraw();
}

void Chart::ZoomPercent(int percent) {
    // Works on the present zoom: 150 twice gives 1.5 and then 2.25. The limits keep zoom_ above
    // zero, as NewBarChart divides by it.
    zoom_ = std::clamp(zoom_ * percent / 100, 0.1, 100.0);
    Redraw();
}

void Chart::UndoZoom() {
    zoom_ = 1;
    Redraw();
}

void Chart::Render(QPainter& painter, const QRectF& target) const {
    view_->render(&painter, target);
}

std::vector<Chart::Point> Chart::PagePoints() const {
    if (pointsPerPage_ == 0)
        return points_;
    const auto first = points_.begin() + page_ * pointsPerPage_;
    // The last page may be short: with 25 points at 10 a page, page 2 starts at 20 and takes 5.
    return {first, first + std::min<std::ptrdiff_t>(pointsPerPage_, points_.end() - first)};
}

QStringList Chart::MarkTexts() const {
    double total = 0;
    // The total covers all pages, so percentages do not change with the page size. Values 30 and
    // -10 add up to 40 and give 75 and -25.
    for (const Point& point : points_)
        total += std::abs(point.value);
    QStringList texts;
    for (const Point& point : marks_ == Marks::None ? std::vector<Point>() : PagePoints()) {
        const QString figure = marks_ == Marks::Value
                                   ? FormatFloat(picture_, point.value)
                                   : FormatFloat("0.## %", total > 0 ? 100 * point.value / total : 0);
        texts << (shape_ == Shape::Pie ? point.label + ' ' + figure : figure);
    }
    return texts;
}

QChart* Chart::NewBarChart() const {
    const std::vector<Point> points = PagePoints();
    auto* values = new QBarSet({});
    auto* labels = new QBarCategoryAxis;
    // Starting from 0 and 1 keeps the zero line in the picture and the range above zero, even
    // without points or with zeros only.
    double least = 0;
    double most = 1;
    for (const Point& point : points) {
        values->append(point.value);
        labels->append(point.label);
        least = std::min(least, point.value);
        most = std::max(most, point.value);
    }
    values->setColor(palette().color(QPalette::Highlight));
    labels->setTitleText(foot_);
    labels->setGridLineVisible(false);
    labels->setLabelsAngle(points.size() > 12 ? -90 : 0);
    auto* series = new QBarSeries;
    series->append(values);

    auto* chart = new MarkedBars;
    chart->addSeries(series);
    const double roomForMarks = 0.12 * (most - least);
    // Values from 0 to 100 leave 12 for the marks, so the scale ends at 112, or at 56 with a zoom
    // of 2, where taller bars are cut off.
    least = (least < 0 ? least - roomForMarks : 0) / zoom_;
    most = (most + roomForMarks) / zoom_;
    QCategoryAxis* scale = NewValueAxis(least, most, picture_);
    chart->addAxis(labels, Qt::AlignBottom);
    chart->addAxis(scale, Qt::AlignLeft);
    // A series can be attached only to axes that the chart already has, and the chart must have
    // the series too.
    series->attachAxis(labels);
    series->attachAxis(scale);
    scale->setRange(least, most);
    chart->Mark(points, MarkTexts());
    return chart;
}

QChart* Chart::NewPieChart() const {
    const QStringList marks = MarkTexts();
    auto* series = new QPieSeries;
    // count() is the number of slices so far and thus the index of the next one's mark; value()
    // gives an empty text when there are no marks. A slice has no sign, so its size is the
    // absolute value.
    for (const Point& point : PagePoints())
        series->append(marks.value(series->count()), std::abs(point.value));
    series->setLabelsVisible(!marks.isEmpty());
    series->setPieSize(0.65 * zoom_);
    auto* chart = new QChart;
    chart->addSeries(series);
    return chart;
}

void Chart::Redraw() {
    QChart* chart = shape_ == Shape::Bars ? NewBarChart() : NewPieChart();
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectMode);
    background.setStops({{0, Qt::white}, {1, NativeScheme().body}});
    chart->setBackgroundBrush(background);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Escaping comes first, or the line breaks put in here would be escaped as well.
    chart->setTitle("<center>" + title_.toHtmlEscaped().replace('\n', "<br>") + "</center>");
    chart->setTitleFont(HeadingFont());
    chart->legend()->hide();
    const QChart* previous = view_->chart();
    view_->setChart(chart);
    // setChart hands the old chart back to the caller, so it must be deleted here, and only after
    // the view has let go of it.
    delete previous;
}

}  // namespace platform
