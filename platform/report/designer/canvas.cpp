/*
 * Shows the bands of the draft's current page and turns mouse, keyboard and drop events into
 * changes of that draft. A press decides through GripAt what is held and copies the page; moves
 * then compute from that copy, and the release finishes the drag and clears the grip. Layout is
 * not cached: BandRect derives it from the page and the zoom on each call, and painting and hit
 * testing share it. Boxes and band heights are in millimetres, relative to their band, while
 * events and rectangles on the widget are in pixels.
 */
#include "platform/report/designer/canvas.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <cmath>

#include "platform/forms/window/guard.h"
#include "platform/report/design/properties.h"
#include "platform/report/designer/field_tree.h"
#include "platform/report/designer/sample_marks.h"
#include "platform/report/output/painting.h"

namespace platform::report {
namespace {

constexpr int kBorder = 12;
constexpr int kCaptionHeight = 19;
constexpr double kReach = 3;  // pixels around an edge that take hold of it
// In millimetres, unlike kReach, so the pull of an edge covers more pixels at a higher zoom.
constexpr double kSnapDistance = 0.8;
// Shared by the steps of a drag and by the drop that ends it; Press calls EndSeries before a new
// one starts.
const QString kDragSeries = "drag";
const QColor kSelected(0x1E, 0x6F, 0xD9);
const QColor kOutline(0xC8, 0xCC, 0xD2);

QString CaptionOf(const Band& band) {
    QStringList parts{BandKindNames()[static_cast<int>(band.kind)], band.dataset, band.groupBy};
    if (!band.printIf.isEmpty())
        parts << "if " + band.printIf;
    // Drops the parts that are empty, so a band without a dataset or group shows no stray
    // separators.
    parts.removeAll(QString());
    return parts.join("  ·  ");
}

// Gives the edges, or the corner, within kReach of the point. A rectangle without width has no
// left or right edge to take, and one without height no top or bottom, so a line can only be made
// longer or shorter.
Qt::Edges EdgesNear(const QRectF& rect, QPointF point) {
    Qt::Edges edges;
    if (!rect.adjusted(-kReach, -kReach, kReach, kReach).contains(point))
        return edges;
    if (rect.width() > 0) {
        // Right is tested before left, and bottom before top. In an item 4 pixels wide the middle
        // is within reach of both sides, and the right one wins.
        edges.setFlag(Qt::RightEdge, std::abs(point.x() - rect.right()) <= kReach);
        edges.setFlag(Qt::LeftEdge, !edges && std::abs(point.x() - rect.left()) <= kReach);
    }
    if (rect.height() > 0 && std::abs(point.y() - rect.bottom()) <= kReach)
        edges |= Qt::BottomEdge;
    else if (rect.height() > 0 && std::abs(point.y() - rect.top()) <= kReach)
        edges |= Qt::TopEdge;
    return edges;
}

Qt::CursorShape CursorFor(Qt::Edges edges) {
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (edges.testAnyFlags(Qt::LeftEdge | Qt::RightEdge))
        return edges.testAnyFlags(Qt::TopEdge | Qt::BottomEdge) ? Qt::SizeBDiagCursor : Qt::SizeHorCursor;
    return edges ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

// Those edges of `box` moved by `distance`, but never past the opposite ones.
QRectF Resized(QRectF box, Qt::Edges edges, QPointF distance) {
    // In millimetres. With a box from 10 to 30, moving the left edge by 25 gives min(35, 29), so
    // it stops at 29.
    constexpr double kLeast = 1;
    if (edges & Qt::LeftEdge)
        box.setLeft(std::min(box.left() + distance.x(), box.right() - kLeast));
    if (edges & Qt::RightEdge)
        box.setRight(std::max(box.right() + distance.x(), box.left() + kLeast));
    if (edges & Qt::TopEdge)
        box.setTop(std::min(box.top() + distance.y(), box.bottom() - kLeast));
    if (edges & Qt::BottomEdge)
        box.setBottom(std::max(box.bottom() + distance.y(), box.top() + kLeast));
    return box;
}

}  // namespace

Canvas::Canvas(Draft& draft, const FieldTree& fields)
    : draft_(draft), fields_(fields), changed_(draft.Changed.Subscribe([this] { Refresh(); })) {
    setObjectName("Canvas");
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the cursor could not show
    // what lies under the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    SetZoom(100);
}

void Canvas::SetZoom(int percent) {
    // There are 25.4 millimetres to the inch, so 96 dots per inch at 100 percent give about 3.78
    // pixels per millimetre.
    pixelsPerMm_ = logicalDpiX() / 25.4 * percent / 100;
    Refresh();
}

// Runs on every change of the draft and of the zoom, as the size of the widget depends on both.
// The extra room beneath the last band is a place to click or start a lasso outside the bands.
void Canvas::Refresh() {
    const Page& page = draft_.CurrentPage();
    const double bottom = page.bands.empty() ? 0 : BandRect(static_cast<int>(page.bands.size()) - 1).bottom();
    resize(qRound(page.paper.PrintArea().width() * pixelsPerMm_) + 2 * kBorder, qRound(bottom) + 10 * kBorder);
    update();
}

QPoint Canvas::PointOf(int band, QPointF millimetres) const {
    return (BandRect(band).topLeft() + millimetres * pixelsPerMm_).toPoint();
}

// Adds up the bands above, each with its caption. Their heights are rounded so that each band
// starts on a whole pixel. At 4 pixels per millimetre the first band starts at 12 + 19 = 31, and
// below a first band of 10 mm the second starts at 31 + 40 + 19 = 90. The band must exist on the
// current page.
QRectF Canvas::BandRect(int band) const {
    const Page& page = draft_.CurrentPage();
    double top = kBorder + kCaptionHeight;
    for (const Band& above : std::span(page.bands).first(band))
        top += std::round(above.height * pixelsPerMm_) + kCaptionHeight;
    return {kBorder, top, page.paper.PrintArea().width() * pixelsPerMm_, page.bands[band].height * pixelsPerMm_};
}

QRectF Canvas::ItemRect(const ItemPlace& place) const {
    const QRectF& box = draft_.ItemAt(place).box;
    return {BandRect(place.band).topLeft() + box.topLeft() * pixelsPerMm_, box.size() * pixelsPerMm_};
}

// A band owns its caption. Beneath the last band there is none.
int Canvas::BandAt(double y) const {
    // The first band whose bottom is not above the point wins, so a point above the first caption
    // also counts as band 0.
    for (int band = 0; band < std::ssize(draft_.CurrentPage().bands); ++band) {
        if (y <= BandRect(band).bottom())
            return band;
    }
    return -1;
}

std::vector<ItemPlace> Canvas::AllItems() const {
    std::vector<ItemPlace> places;
    const std::vector<Band>& bands = draft_.CurrentPage().bands;
    for (int band = 0; band < std::ssize(bands); ++band) {
        for (int item = 0; item < std::ssize(bands[band].items); ++item)
            places.push_back({band, item});
    }
    return places;
}

// The order of the tests is the order of precedence. Edges of selected items come first, so they
// can be taken even where another item covers them; then come items, then the bottoms of bands.
// What remains starts a lasso, whose band is -1 beneath the last band.
Canvas::Grip Canvas::GripAt(QPointF point) const {
    for (const ItemPlace& place : draft_.Selected().items) {
        if (const Qt::Edges edges = EdgesNear(ItemRect(place), point))
            return {Gesture::Resize, place, edges};
    }
    const std::vector<ItemPlace> places = AllItems();
    // Later items are painted over earlier ones, so going backwards finds the one on top.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        const QRectF rect = ItemRect(*place);
        // A line has an empty rectangle that contains no point, so it gets a margin to be hit by.
        if ((rect.isEmpty() ? rect.adjusted(-kReach, -kReach, kReach, kReach) : rect).contains(point))
            return {Gesture::Move, *place};
    }
    for (int band = 0; band < std::ssize(draft_.CurrentPage().bands); ++band) {
        if (std::abs(point.y() - BandRect(band).bottom()) <= kReach)
            return {Gesture::ResizeBand, {band}, Qt::BottomEdge};
    }
    return {Gesture::Lasso, {BandAt(point.y())}};
}

// Columns line up through all bands, rows within one.
double Canvas::Snap(double position, Qt::Orientation orientation) const {
    // Positions count from the corner of a band. The bands share their left side, so columns
    // compare across them, but a row means something only in the band that is held.
    const bool across = orientation == Qt::Horizontal;
    double best = std::round(position);
    double distance = kSnapDistance;
    for (const ItemPlace& place : AllItems()) {
        // Selected items move along with the drag, so their edges are no fixed target.
        if (draft_.Selected().Has(place) || (!across && place.band != grip_.place.band))
            continue;
        const QRectF& box = draft_.ItemAt(place).box;
        for (const double edge : {across ? box.left() : box.top(), across ? box.right() : box.bottom()}) {
            // An edge in range beats the whole millimetre even if that is nearer: 10.0 with an
            // edge at 10.7 gives 10.7. Of several edges the nearest wins.
            if (std::abs(edge - position) < distance) {
                distance = std::abs(edge - position);
                best = edge;
            }
        }
    }
    return best;
}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int bands = static_cast<int>(draft_.CurrentPage().bands.size());
    // The bodies of the bands are filled before any item is drawn; otherwise the next band would
    // cover an item that hangs out of its own.
    for (int band = 0; band < bands; ++band)
        PaintBand(painter, band);
    for (int band = 0; band < bands; ++band)
        PaintItems(painter, band);

    painter.setPen(kSelected);
    for (const ItemPlace& place : draft_.Selected().items) {
        const QRectF rect = ItemRect(place);
        painter.drawRect(rect);
        for (const QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
            painter.fillRect(QRectF(corner - QPointF(kReach, kReach), QSizeF(2 * kReach, 2 * kReach)), kSelected);
    }
    if (dragging_ && grip_.gesture == Gesture::Lasso) {
        painter.setPen(QPen(kSelected, 1, Qt::DashLine));
        painter.drawRect(lasso_);
    }
}

void Canvas::PaintBand(QPainter& painter, int band) const {
    const QRectF body = BandRect(band);
    const QRectF caption(body.left(), body.top() - kCaptionHeight, body.width(), kCaptionHeight);
    const bool selected = draft_.Selected().band == band;
    painter.fillRect(caption, selected ? kSelected : QColor(0xD5, 0xDA, 0xE1));
    painter.setPen(selected ? Qt::white : Qt::black);
    painter.drawText(caption.adjusted(6, 0, 0, 0), Qt::AlignVCenter, CaptionOf(draft_.CurrentPage().bands[band]));
    painter.fillRect(body, Qt::white);
}

void Canvas::PaintItems(QPainter& painter, int band) const {
    painter.save();
    painter.translate(BandRect(band).topLeft());
    painter.setPen(QPen(kOutline, 1, Qt::DotLine));
    for (const Item& item : draft_.CurrentPage().bands[band].items) {
        painter.drawRect(QRectF(item.box.topLeft() * pixelsPerMm_, item.box.size() * pixelsPerMm_));
        for (const Mark& mark : SampleMarks(item))
            PaintMark(painter, mark, pixelsPerMm_);
    }
    painter.restore();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    const bool extend = event->modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier);
    if (event->button() == Qt::LeftButton)
        Guard([&] { Press(event->position(), extend); });
}

void Canvas::Press(QPointF point, bool extend) {
    grip_ = GripAt(point);
    pressedAt_ = point;
    // Drags compute from this copy and not from the last step, so rounding and snapping do not add
    // up, and moving the pointer back restores the old box.
    pageAtPress_ = draft_.CurrentPage();
    draft_.EndSeries();
    if (grip_.gesture == Gesture::Lasso || grip_.gesture == Gesture::ResizeBand)
        return draft_.SelectBand(grip_.place.band);

    std::vector<ItemPlace> items = draft_.Selected().items;
    // A plain press on an unselected item replaces the selection, and an extending one adds to it.
    // A plain press on a selected item leaves the selection alone, so that several items can be
    // dragged together.
    if (!draft_.Selected().Has(grip_.place)) {
        items.resize(extend ? items.size() : 0);
        items.push_back(grip_.place);
    } else if (extend) {
        std::erase(items, grip_.place);
        // The item has just left the selection, so there is nothing to drag; without a gesture,
        // further moves only set the cursor.
        grip_ = {};
    }
    draft_.SelectItems(std::move(items));
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    if (grip_.gesture == Gesture::None)
        return setCursor(CursorFor(GripAt(event->position()).edges));
    // Stays set once the pointer has gone further than kReach, so a click with a slight tremor
    // moves nothing, yet a drag may return to its start.
    dragging_ |= (event->position() - pressedAt_).manhattanLength() > kReach;
    if (dragging_)
        Guard([&] { Drag(event->position()); });
}

void Canvas::Drag(QPointF point) {
    const QPointF distance = (point - pressedAt_) / pixelsPerMm_;
    if (grip_.gesture == Gesture::Lasso) {
        lasso_ = QRectF(pressedAt_, point).normalized();
        std::vector<ItemPlace> caught = AllItems();
        // QRectF finds no intersection with an empty rectangle, so the added pixel lets the lasso
        // catch lines too.
        std::erase_if(caught,
                      [&](const ItemPlace& place) { return !lasso_.intersects(ItemRect(place).adjusted(0, 0, 1, 1)); });
        draft_.SelectItems(std::move(caught));
        update();
    } else if (grip_.gesture == Gesture::ResizeBand) {
        const Band& before = pageAtPress_.bands[grip_.place.band];
        double height = std::max(std::round(before.height + distance.y()), 0.0);
        // The items hold the band open: at 20 mm with an item ending at 12.5, dragging up by 15
        // gives 5 and then 12.5.
        for (const Item& item : before.items)
            height = std::max(height, item.box.bottom());
        draft_.Change([&](Draft::State& state) { state.BandAt(grip_.place.band).height = height; }, kDragSeries);
    } else {
        DragItems(distance);
    }
}

// The edges that are held snap, and the rest of the selection goes as far as they do.
void Canvas::DragItems(QPointF distance) {
    // Places index the copied page, so items must not change their band or order before the drop.
    const auto before = [this](const ItemPlace& place) { return pageAtPress_.bands[place.band].items[place.item].box; };
    const QRectF held = before(grip_.place);
    const QPointF corner(grip_.edges & Qt::RightEdge ? held.right() : held.left(),
                         grip_.edges & Qt::BottomEdge ? held.bottom() : held.top());
    // This is the distance after snapping, which the whole selection shares. A left edge at 10.3
    // dragged by 4.5 comes to 14.8; an edge at 15.2 pulls it there, and every selected item moves
    // by 4.9. A vertical movement below kSnapDistance counts as none, so that a sideways drag
    // keeps its row.
    const QPointF snapped =
        QPointF(Snap(corner.x() + distance.x(), Qt::Horizontal),
                std::abs(distance.y()) < kSnapDistance ? corner.y() : Snap(corner.y() + distance.y(), Qt::Vertical)) -
        corner;
    draft_.Change(
        [&](Draft::State& state) {
            for (const ItemPlace& place : state.selection.items) {
                state.ItemAt(place).box =
                    grip_.edges ? Resized(before(place), grip_.edges, snapped) : before(place).translated(snapped);
            }
        },
        kDragSeries);
}

void Canvas::mouseReleaseEvent(QMouseEvent*) {
    // A plain click, a lasso or a resized band has nothing to drop. The grip is cleared after
    // Drop, which still reads its edges.
    if (dragging_ && (grip_.gesture == Gesture::Move || grip_.gesture == Gesture::Resize))
        Guard([this] { Drop(); });
    grip_ = {};
    dragging_ = false;
    update();
}

// An item that was dragged over another band moves into it.
void Canvas::Drop() {
    draft_.Change(
        [this](Draft::State& state) {
            const std::vector<ItemPlace>& selected = state.selection.items;
            const auto landsIn = [&](int band, const Item& item) {
                // Looks slightly below the top of the item, so one whose top sits on the bottom of
                // a band counts for the next. Beneath the last band, or when resizing, the item
                // stays in its band.
                const int under = BandAt(PointOf(band, item.box.topLeft()).y() + kReach);
                return under < 0 || grip_.edges ? band : under;
            };
            const bool changesBand = std::ranges::any_of(selected, [&](const ItemPlace& place) {
                return landsIn(place.band, state.ItemAt(place)) != place.band;
            });
            if (!changesBand)
                return KeepSelectedInside(state);
            for (auto& [band, item] : TakeSelectedItems(state)) {
                const int target = landsIn(band, item);
                // Keeps the place on the screen, to the nearest millimetre, by converting between
                // the tops of the two bands. At 4 pixels per millimetre with tops at 31 and 90, an
                // item at 16 comes to 16 - 14.75 = 1.25 and so to 1.
                item.box.moveTop(
                    std::round(item.box.top() + (BandRect(band).top() - BandRect(target).top()) / pixelsPerMm_));
                PutItem(state, target, std::move(item));
            }
        },
        kDragSeries);
}

void Canvas::mouseDoubleClickEvent(QMouseEvent*) {
    if (!draft_.Selected().items.empty())
        Guard([this] { Opened(); });
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    static const std::map<int, QPointF> directions{
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    const bool items = !draft_.Selected().items.empty();
    // Arrows without selected items fall through to QWidget, which leaves them to the parent
    // widget.
    if (const auto direction = directions.find(event->key()); items && direction != directions.end())
        Guard([&] { Nudge(direction->second, event->modifiers().testFlag(Qt::ShiftModifier)); });
    else if (items && event->key() == Qt::Key_Return)
        Guard([this] { Opened(); });
    else if (event->matches(QKeySequence::SelectAll))
        Guard([this] { draft_.SelectItems(AllItems()); });
    else
        QWidget::keyPressEvent(event);
}

void Canvas::Nudge(QPointF distance, bool resize) {
    draft_.Change(
        [&](Draft::State& state) {
            for (const ItemPlace& place : state.selection.items) {
                QRectF& box = state.ItemAt(place).box;
                // Shift with an arrow moves the right or bottom edge. Resized keeps 1 mm: a box
                // from 10 to 12 shrinks to 11 and then stays.
                const Qt::Edge edge = distance.x() != 0 ? Qt::RightEdge : Qt::BottomEdge;
                box = resize ? Resized(box, edge, distance) : box.translated(distance);
            }
            KeepSelectedInside(state);
        },
        "nudge");
}

void Canvas::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(fields_.model()->mimeTypes().front()) && fields_.CurrentItem())
        event->acceptProposedAction();
}

void Canvas::dropEvent(QDropEvent* event) {
    const int band = BandAt(event->position().y());
    // The item comes from the field tree's current entry, not from the dragged data.
    std::optional<Item> item = fields_.CurrentItem();
    if (band < 0 || !item)
        return;
    // Dropping onto a band of one line does not make it taller.
    const QPointF at = (event->position() - BandRect(band).topLeft()) / pixelsPerMm_;
    // The highest value for the top at which the item still ends inside the band, later rounded
    // down to a whole millimetre. A band of 5 mm and an item of 4.5 leave 0.5, so a drop at 3
    // lands at 0.
    const double lowest = draft_.CurrentPage().bands[band].height - item->box.height();
    item->box.moveTo(Snap(at.x(), Qt::Horizontal), std::min(std::round(at.y()), std::floor(lowest)));
    Guard([&] { draft_.AddItems(band, {*item}); });
    // Lets the arrow keys nudge on the canvas right after the drop.
    setFocus();
    event->acceptProposedAction();
}

}  // namespace platform::report
