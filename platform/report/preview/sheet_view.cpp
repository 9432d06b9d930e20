/*
 * Lays the sheets out in one column, paints those in view and keeps track of the current one.
 * Arrange turns the zoom into pixels per millimetre and the top of each sheet, and painting, jumps
 * and the search for the current sheet build on these figures. Show, SetZoom and a resize
 * therefore run it again; it ends with GoTo, so the current sheet stays current. Scrolling and
 * GoTo both raise Scrolled.
 */
#include "platform/report/preview/sheet_view.h"

#include <QPainter>
#include <QScrollBar>

#include "platform/forms/window/guard.h"
#include "platform/report/output/painting.h"

namespace platform::report {
namespace {

constexpr int kGap = 14;
constexpr int kScrollStep = 40;
const QColor kDesk(0x8A, 0x90, 0x99);
const QColor kFound(255, 210, 0, 110);

}  // namespace

SheetView::SheetView() {
    setObjectName("Sheets");
    // A bar that came and went would change the width of the view, and with it the scale of a fit
    // to the width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

void SheetView::Show(const Document& document) {
    document_ = &document;
    current_ = 0;
    pointedSheet_ = -1;
    Arrange();
}

void SheetView::SetZoom(Fit fit, int percent) {
    fit_ = fit;
    percent_ = percent;
    Arrange();
}

void SheetView::GoTo(int sheet, double top) {
    sheet = std::clamp(sheet, 0, static_cast<int>(tops_.size()) - 1);
    verticalScrollBar()->setValue(tops_[sheet] + qRound(top * pixelsPerMm_) - kGap);
    // The last sheets may be unable to reach the top of the view.
    current_ = sheet;
    // Raised again after setValue, which raises nothing when the position stays the same and
    // otherwise reports the sheet worked out from the position.
    Scrolled();
}

// The box is in millimetres from the sheet's corner. Up to 30 mm of its surroundings stay in view
// to the left and above.
void SheetView::Point(int sheet, const QRectF& box) {
    constexpr double kContext = 30;
    pointedSheet_ = sheet;
    pointedBox_ = box;
    horizontalScrollBar()->setValue(qRound((box.left() - kContext) * pixelsPerMm_));
    GoTo(sheet, std::max(box.top() - kContext, 0.0));
    viewport()->update();
}

void SheetView::Arrange() {
    if (!document_)
        return;
    QSizeF largest(0, 0);
    for (const Sheet& sheet : document_->sheets)
        largest = largest.expandedTo(sheet.size);
    const QSizeF room = viewport()->size().shrunkBy({kGap, kGap, kGap, kGap}).expandedTo({50, 50});
    const double toWidth = room.width() / largest.width();
    pixelsPerMm_ = fit_ == Fit::Width       ? toWidth
                   : fit_ == Fit::WholePage ? std::min(toWidth, room.height() / largest.height())
                                            : logicalDpiX() / 25.4 * percent_ / 100;

    // setRange below may move the scroll bar, and scrollContentsBy then overwrites current_. It
    // also reads tops_, so the tops must be complete before the ranges are set.
    const int sheetShown = current_;
    tops_.clear();
    int bottom = kGap;
    for (const Sheet& sheet : document_->sheets) {
        // Two sheets of 297 mm at 2 pixels a millimetre start at 14 and 622 (14 + 594 + 14), and
        // bottom ends at 1230.
        tops_.push_back(bottom);
        bottom += qRound(sheet.size.height() * pixelsPerMm_) + kGap;
    }
    contentWidth_ = qRound(largest.width() * pixelsPerMm_) + 2 * kGap;
    verticalScrollBar()->setRange(0, bottom - viewport()->height());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(contentWidth_ - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    GoTo(sheetShown);
    viewport()->update();
}

QRect SheetView::SheetRect(int sheet) const {
    const QSize size = (document_->sheets[sheet].size * pixelsPerMm_).toSize();
    const int left = (std::max(contentWidth_, viewport()->width()) - size.width()) / 2;
    return {QPoint(left - horizontalScrollBar()->value(), tops_[sheet] - verticalScrollBar()->value()), size};
}

void SheetView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kDesk);
    for (int sheet = 0; sheet < std::ssize(tops_); ++sheet) {
        const QRect rect = SheetRect(sheet);
        if (!rect.intersects(viewport()->rect()))
            continue;
        painter.fillRect(rect.translated(2, 2), kDesk.darker(130));
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.setClipRect(rect);
        painter.translate(rect.topLeft());
        PaintSheet(painter, document_->sheets[sheet], pixelsPerMm_, Medium::Screen);
        if (sheet == pointedSheet_)
            painter.fillRect(QRectF(pointedBox_.topLeft() * pixelsPerMm_, pointedBox_.size() * pixelsPerMm_), kFound);
        painter.restore();
    }
}

void SheetView::resizeEvent(QResizeEvent*) {
    Guard([this] { Arrange(); });
}

void SheetView::scrollContentsBy(int, int) {
    // The current sheet is the last one that starts at or above a line a third of the way down.
    // With tops at 14 and 622 and a view 600 high, sheet 1 takes over at scroll position 422.
    const auto after = std::ranges::upper_bound(tops_, verticalScrollBar()->value() + viewport()->height() / 3);
    current_ = std::max(static_cast<int>(after - tops_.begin()) - 1, 0);
    viewport()->update();
    Guard([this] { Scrolled(); });
}

}  // namespace platform::report
