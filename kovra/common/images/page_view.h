#pragma once

#include <QImage>
#include <QPoint>
#include <QScrollArea>
#include <vector>

class QRubberBand;

namespace kovra {

// Pages of a picture or a PDF file, one under the other, to be zoomed, turned and moved about. A page's size at 100 %
// is its size in device-independent pixels. Turning changes the view, never the pages given.
class PageView : public QScrollArea {
public:
    enum class Tool { None, SelectionZoom, Hand };

    explicit PageView(const QString& name);

    // Shows them fitted into the view.
    void ShowPages(std::vector<QImage> pages);
    void Clear() { ShowPages({}); }
    bool HasPages() const { return !pages_.empty(); }
    // As they are shown: turned, at their own size.
    const std::vector<QImage>& Pages() const { return pages_; }

    double Zoom() const { return zoom_; }  // in per cent
    void ZoomBy(double points);            // fitting goes off
    void ActualSize();                     // 100 %, centred
    void ZoomToFit();
    void Turn(int quarters);  // clockwise; negative turns the other way
    void SetTool(Tool tool);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;

    QSizeF PageSize(const QImage& page) const;
    QSizeF ContentSize() const;  // at 100 %
    void SetZoom(double percent, std::optional<QPointF> centre = std::nullopt);
    void FitZoom();
    void ZoomToRect(const QRect& area);  // of the canvas

    std::vector<QImage> pages_;
    Canvas* canvas_;
    QRubberBand* band_;
    double zoom_ = 100;
    bool fitting_ = true;
    Tool tool_ = Tool::None;
    QPoint pressedAt_;  // on the canvas
    QPoint pressedOnScreen_;
    QPoint scrolledAt_;
    bool pressed_ = false;
};

}  // namespace kovra
