#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QChart;
class QChartView;

namespace platform {

// One series of labelled values, as bars or as a pie, a page at a time.
class Chart : public QWidget {
public:
    struct Point {
        QString label;
        double value = 0;
    };
    enum class Shape { Bars, Pie };
    enum class Marks { Value, Percent, None };

    explicit Chart(const QString& name);

    // The title may have several lines; the picture formats the values.
    void SetTexts(const QString& title, const QString& foot, const QString& valuePicture);
    void SetPoints(std::vector<Point> points);
    void SetShape(Shape shape);
    void SetMarks(Marks marks);

    // 0 puts all points on one page.
    void SetPointsPerPage(int points);
    int PageCount() const;
    int Page() const { return page_; }  // from 0
    void SetPage(int page);
    // The text over each point of the page.
    QStringList MarkTexts() const;

    void ZoomPercent(int percent);
    void UndoZoom();

    void Render(QPainter& painter, const QRectF& target) const;

private:
    std::vector<Point> PagePoints() const;
    void Redraw();
    QChart* NewBarChart() const;
    QChart* NewPieChart() const;

    QChartView* view_;
    QString title_;
    QString foot_;
    QString picture_;
    std::vector<Point> points_;
    Shape shape_ = Shape::Bars;
    Marks marks_ = Marks::Value;
    int pointsPerPage_ = 0;
    int page_ = 0;
    double zoom_ = 1;
};

}  // namespace platform
