/*
 * Shows a column of pages as one zoomable canvas inside a scroll area. ContentSize lays the column
 * out at 100 %, SetZoom resizes the canvas to that times the zoom, and the canvas paints the pages
 * with the same gaps and scale, so layout and painting must change together. Zoom changes go
 * through SetZoom, which also moves the scroll bars to hold a chosen point in the middle. While
 * fitting_ is on, a resize or a turn fits the pages again; zooming by hand turns it off. Mouse
 * events of the canvas pass through eventFilter, which serves the chosen tool.
 */
#include "kovra/common/images/page_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <algorithm>

namespace kovra {
namespace {

constexpr double kGap = 8;  // between pages and round them, in pixels at 100 %
constexpr double kSmallest = 5;
constexpr double kLargest = 1600;
constexpr int kClickMoves = 4;  // a press and release closer than this is a click

}  // namespace

class PageView::Canvas : public QWidget {
public:
    // The widget promises to paint all of its area itself, so Qt does not clear it first;
    // paintEvent has to fill the background before the pages.
    explicit Canvas(PageView& view) : view_(view) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double scale = view_.zoom_ / 100;
        double top = kGap * scale;
        for (const QImage& page : view_.pages_) {
            const QSizeF size = view_.PageSize(page) * scale;
            const QRectF place((width() - size.width()) / 2, top, size.width(), size.height());
            // Only pages touching the area to repaint are drawn, but top moves on for skipped
            // pages too, or the later ones would land too high.
            if (place.intersects(event->rect()))
                painter.drawImage(place, page);
            top += size.height() + kGap * scale;
        }
    }

private:
    PageView& view_;
};

// setWidget hands the canvas to the scroll area. The band becomes a child of the canvas, so its
// geometry is in canvas coordinates, as the mouse positions in eventFilter are.
PageView::PageView(const QString& name) : canvas_(new Canvas(*this)), band_(new QRubberBand(QRubberBand::Rectangle)) {
    setObjectName(name);
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    band_->setParent(canvas_);
    canvas_->installEventFilter(this);
    setMinimumSize(240, 180);
}

QSizeF PageView::PageSize(const QImage& page) const {
    return page.deviceIndependentSize();
}

// Starts with one gap and adds one after each page, then one at either side. Two pages of 100 by
// 50 give 116 wide and 8 + 58 + 58 = 124 high; no pages give 16 by 8, so the width is never zero
// as a divisor in FitZoom.
QSizeF PageView::ContentSize() const {
    QSizeF size(0, kGap);
    for (const QImage& page : pages_) {
        const QSizeF each = PageSize(page);
        size = {std::max(size.width(), each.width()), size.height() + each.height() + kGap};
    }
    return {size.width() + 2 * kGap, size.height()};
}

void PageView::ShowPages(std::vector<QImage> pages) {
    pages_ = std::move(pages);
    ZoomToFit();
}

// `centre` is a canvas point at the old zoom; without it the middle of what is now in view is
// taken. Going from 100 to 200 with centre x 300 in a viewport 400 wide moves the point to 600 and
// the scroll bar to 400.
void PageView::SetZoom(double percent, std::optional<QPointF> centre) {
    const double old = zoom_;
    zoom_ = std::clamp(percent, kSmallest, kLargest);
    const QPointF middle = centre.value_or(QPointF(horizontalScrollBar()->value() + viewport()->width() / 2.0,
                                                   verticalScrollBar()->value() + viewport()->height() / 2.0));
    // The canvas is resized before the scroll bars are set, since their ranges follow its size and
    // would cut off the new values.
    canvas_->resize((ContentSize() * zoom_ / 100).toSize().expandedTo({1, 1}));
    const QPointF moved = middle * (zoom_ / old);
    horizontalScrollBar()->setValue(qRound(moved.x() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(qRound(moved.y() - viewport()->height() / 2.0));
    canvas_->update();
}

// Takes the smaller of two scales. If the widest page with its gaps is 800, the first page with
// its gaps is 600 high and the viewport is 400 by 450, the scales are 0.5 and 0.75, so the zoom is
// 50.
void PageView::FitZoom() {
    if (pages_.empty()) {
        SetZoom(100);
        return;
    }
    // The first page whole, or the widest at its width.
    const QSizeF first = PageSize(pages_.front()) + QSizeF(2 * kGap, 2 * kGap);
    const QSizeF room = viewport()->size();
    const double across = room.width() / ContentSize().width();
    const double down = room.height() / first.height();
    SetZoom(std::min(across, down) * 100);
    // SetZoom has kept the old middle in place; fitting starts at the top of the first page
    // instead.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void PageView::ZoomBy(double points) {
    fitting_ = false;
    SetZoom(zoom_ + points);
}

void PageView::ActualSize() {
    fitting_ = false;
    SetZoom(100, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0));
}

void PageView::ZoomToFit() {
    fitting_ = true;
    FitZoom();
}

// Replaces the images held here, so quarters add up from call to call and Pages() returns the
// turned ones.
void PageView::Turn(int quarters) {
    QTransform turn;
    turn.rotate(90.0 * quarters);
    for (QImage& page : pages_) {
        const qreal ratio = page.devicePixelRatio();
        page = page.transformed(turn, Qt::SmoothTransformation);
        // PageSize divides by this ratio, so it has to survive the turn for the page to keep its
        // size at 100 %.
        page.setDevicePixelRatio(ratio);
    }
    // Even at an unchanged zoom SetZoom is needed, because width and height have changed places
    // and the canvas must be resized.
    fitting_ ? FitZoom() : SetZoom(zoom_);
}

void PageView::SetTool(Tool tool) {
    tool_ = tool;
    band_->hide();
    canvas_->setCursor(tool == Tool::Hand            ? Qt::OpenHandCursor
                       : tool == Tool::SelectionZoom ? Qt::CrossCursor
                                                     : Qt::ArrowCursor);
}

// `area` must not be empty, as its sides are divisors; eventFilter passes only those of at least
// kClickMoves each way. An area of 200 by 100 in a viewport of 600 by 400 gives the smaller of 3
// and 4, so 100 % becomes 300 %.
void PageView::ZoomToRect(const QRect& area) {
    fitting_ = false;
    const double scale =
        std::min(viewport()->width() / double(area.width()), viewport()->height() / double(area.height()));
    SetZoom(zoom_ * scale, QPointF(area.center()));
}

void PageView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (fitting_)
        FitZoom();
}

bool PageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != canvas_ || tool_ == Tool::None)
        return QScrollArea::eventFilter(watched, event);
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    // Other events, the canvas's resize among them, must reach the base class, which adjusts the
    // scroll bars to it.
    if (!mouse)
        return QScrollArea::eventFilter(watched, event);
    const QPoint at = mouse->position().toPoint();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton)
                return false;
            pressed_ = true;
            pressedAt_ = at;
            pressedOnScreen_ = mouse->globalPosition().toPoint();
            scrolledAt_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
            if (tool_ == Tool::SelectionZoom)
                band_->setGeometry(QRect(at, QSize()));
            else
                canvas_->setCursor(Qt::ClosedHandCursor);
            return true;
        case QEvent::MouseMove:
            if (!pressed_)
                return false;
            if (tool_ == Tool::Hand) {
                // On the screen, since the canvas moves under the mouse.
                const QPoint moved = mouse->globalPosition().toPoint() - pressedOnScreen_;
                // Reckoned from where the press found the bars, not from the last move: pressed at
                // 120 and dragged 30 to the right gives 90.
                horizontalScrollBar()->setValue(scrolledAt_.x() - moved.x());
                verticalScrollBar()->setValue(scrolledAt_.y() - moved.y());
            } else {
                band_->setGeometry(QRect(pressedAt_, at).normalized());
                band_->show();
            }
            return true;
        case QEvent::MouseButtonRelease: {
            if (!pressed_)
                return false;
            pressed_ = false;
            if (tool_ == Tool::Hand) {
                canvas_->setCursor(Qt::OpenHandCursor);
                return true;
            }
            band_->hide();
            const QRect area = QRect(pressedAt_, at).normalized();
            // A QRect built from two points counts both, so a press at 100 and a release at 102 is
            // 3 wide and still a click. A drag that is long one way but thin the other counts as a
            // click too.
            if (area.width() < kClickMoves || area.height() < kClickMoves) {
                fitting_ = false;
                SetZoom(zoom_ + (mouse->button() == Qt::RightButton ? -10 : 10), QPointF(at));
            } else {
                ZoomToRect(area);
            }
            return true;
        }
        default: return QScrollArea::eventFilter(watched, event);
    }
}

}  // namespace kovra
