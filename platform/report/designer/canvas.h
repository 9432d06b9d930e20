#pragma once

#include <QWidget>
#include <optional>

#include "platform/forms/window/control.h"
#include "platform/report/designer/draft.h"

namespace platform::report {

class FieldTree;

// The bands of the current page, one beneath the other, on which items are selected, dragged and resized. Edges snap
// to those of other items, else to the millimetre.
class Canvas : public QWidget, public Control {
public:
    Canvas(Draft& draft, const FieldTree& fields);

    Event<> Opened;  // the selected item, by a double click or Enter

    // A place in a band, in the pixels of this widget.
    QPoint PointOf(int band, QPointF millimetres) const;
    void SetZoom(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Gesture { None, Move, Resize, ResizeBand, Lasso };

    // What a press at some point would take hold of.
    struct Grip {
        Gesture gesture = Gesture::None;
        ItemPlace place;
        Qt::Edges edges;
    };

    void Refresh();
    QRectF BandRect(int band) const;
    QRectF ItemRect(const ItemPlace& place) const;
    int BandAt(double y) const;
    std::vector<ItemPlace> AllItems() const;
    Grip GripAt(QPointF point) const;
    double Snap(double position, Qt::Orientation orientation) const;

    void PaintBand(QPainter& painter, int band) const;
    void PaintItems(QPainter& painter, int band) const;
    void Press(QPointF point, bool extend);
    void Drag(QPointF point);
    void DragItems(QPointF distance);
    void Drop();
    void Nudge(QPointF distance, bool resize);

    Draft& draft_;
    const FieldTree& fields_;
    Subscription changed_;
    double pixelsPerMm_ = 1;

    Grip grip_;
    bool dragging_ = false;
    QPointF pressedAt_;
    QRectF lasso_;
    Page pageAtPress_;
};

}  // namespace platform::report
