/*
 * Watches the mouse on one grid's viewport and runs an action when a row is dropped on another. A
 * left press on a row starts it, moves show by the cursor whether a release would drop, and the
 * release ends it.
 */
#include "platform/forms/grid/row_drag.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

RowDrag::RowDrag(Grid& from, Grid& onto, Action dropped) : from_(from), onto_(onto), dropped_(std::move(dropped)) {
    from_.viewport()->installEventFilter(this);
}

bool RowDrag::IsOverTarget(const QPoint& place) const {
    // The two grids have separate coordinates, so the place goes through the screen's.
    return onto_.rect().contains(onto_.mapFromGlobal(from_.viewport()->mapToGlobal(place)));
}

// The widget in which the button went down gets the mouse until it comes up again.
bool RowDrag::eventFilter(QObject*, QEvent* event) {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
        from_.HasRowAt(mouse->pos())) {
        pressedAt_ = mouse->pos();
    } else if (event->type() == QEvent::MouseMove && pressedAt_) {
        if ((mouse->pos() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance())
            from_.viewport()->setCursor(IsOverTarget(mouse->pos()) ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
    } else if (event->type() == QEvent::MouseButtonRelease && std::exchange(pressedAt_, std::nullopt)) {
        from_.viewport()->unsetCursor();
        if (IsOverTarget(mouse->pos()))
            Guard(dropped_);
    }
    // The event is never swallowed, so the viewport still handles it.
    return false;
}

}  // namespace platform
