/*
 * Shows a list of texts with a value kept for each row, and optionally lines up tabbed texts in
 * columns under headings. The values lie in a vector beside Qt's items and are matched by row
 * number, so rows may be added and cleared only through this class, and never sorted or moved. The
 * delegate and the headings get their columns from the same function and the same text start,
 * which keeps them aligned.
 */
#include "platform/forms/controls/list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <functional>

namespace platform {
namespace {

// Where the cells of a tabbed text go in the room for the text.
std::vector<QRect> CellPlaces(QRect room, int character, const std::vector<int>& stops) {
    // Gives one place more than there are stops, the last running to the edge of the room. With
    // the room from 10 to 199, characters 6 wide and stops 10 and 20, the cells are 13 to 70, 71
    // to 130 and 131 to 199. Stops must ascend.
    std::vector<QRect> places;
    QRect place = room.adjusted(character / 2, 0, 0, 0);
    for (std::size_t at = 0; at <= stops.size(); ++at) {
        place.setRight(at < stops.size() ? room.left() + stops[at] * character : room.right());
        places.push_back(place);
        place.setLeft(place.right() + 1);
    }
    return places;
}

class TabbedText : public QStyledItemDelegate {
public:
    TabbedText(QObject* parent, std::vector<int> stops) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle& style = *item.widget->style();
        // Measured while the item still has its text, since a style may give an item without text
        // a different place for it.
        const QRect room = style.subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        // Emptying the text lets the style draw background, selection and tick, but not the raw
        // text with its tabs; the cells are painted over that afterwards.
        const QStringList cells = std::exchange(item.text, {}).split('\t');
        style.drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

        const int character = item.fontMetrics.averageCharWidth();
        const auto role = item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        const auto places = CellPlaces(room, character, stops_);
        for (std::size_t at = 0; at < places.size(); ++at) {
            // A row with fewer cells than places gives empty texts here, and cells beyond the last
            // place are not drawn.
            const QString text = item.fontMetrics.elidedText(cells.value(at), Qt::ElideRight, places[at].width());
            style.drawItemText(painter, places[at], Qt::AlignVCenter, item.palette, item.widget->isEnabled(), text,
                               role);
        }
    }

private:
    std::vector<int> stops_;
};

class Headings : public QWidget {
public:
    Headings(QWidget* parent, std::vector<int> stops, QStringList texts, std::function<int()> left)
        : QWidget(parent), stops_(std::move(stops)), texts_(std::move(texts)), left_(std::move(left)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().mid().color());
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
        painter.setPen(palette().buttonText().color());
        // The start of the text is asked for at each painting, because it shifts when the items
        // have ticks.
        const QRect room(left_(), 0, width() - left_(), height());
        const auto places = CellPlaces(room, fontMetrics().averageCharWidth(), stops_);
        for (std::size_t at = 0; at < places.size() && at < std::size_t(texts_.size()); ++at) {
            painter.drawText(places[at], Qt::AlignVCenter,
                             fontMetrics().elidedText(texts_[at], Qt::ElideRight, places[at].width()));
        }
    }

private:
    std::vector<int> stops_;
    QStringList texts_;
    std::function<int()> left_;
};

}  // namespace

ListBox::ListBox(const QString& name) {
    setObjectName(name);
    connect(this, &QListWidget::currentRowChanged, this, Guarded([this] { Changed(); }));
    // A click on a tick would leave the keyboard where it was.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { setCurrentItem(item); });
    connect(this, &QListWidget::itemDoubleClicked, this, Guarded([this] { DoubleClicked(); }));
}

void ListBox::Add(const QString& text, const Value& value) {
    // Stored before the item is added, so that anything reacting to the new row already finds its
    // value.
    values_.push_back(value);
    addItem(text);
    // The width of 0 asks for no room sideways; only the height matters. The same height is used
    // for the headings and in TextLeft.
    item(count() - 1)->setSizeHint({0, fontMetrics().height() + 8});
}

void ListBox::Clear() {
    // Without this, Changed could be raised halfway, with items and values out of step. Callers
    // get no notice that the current item is gone.
    const QSignalBlocker quiet(this);
    clear();
    values_.clear();
}

void ListBox::SetTabStops(std::vector<int> stops, const QStringList& headings) {
    // The view does not own its delegate, so the list is made its parent. It takes a copy of the
    // stops, as the headings still need them below.
    setItemDelegate(new TabbedText(this, stops));
    if (headings.isEmpty())
        return;
    delete headings_;
    headings_ = new Headings(this, std::move(stops), headings, [this] { return TextLeft(); });
    // Keeps a strip above the items free; resizeEvent lays the headings into it.
    setViewportMargins(0, fontMetrics().height() + 8, 0, 0);
    // A child added to a window that is already visible stays hidden until it is shown.
    headings_->show();
}

int ListBox::TextLeft() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // Only the first item is looked at, as a list has ticks on all its items or on none. An empty
    // list counts as one without ticks.
    if (count() > 0 && item(0)->data(Qt::CheckStateRole).isValid())
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.rect = QRect(0, 0, viewport()->width(), fontMetrics().height() + 8);
    // Asks the style for the same element as TabbedText::paint, so that the headings start where
    // the cells do.
    return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).left();
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    if (headings_) {
        const QRect inside = contentsRect();
        headings_->setGeometry(inside.left(), inside.top(), inside.width(), viewportMargins().top());
    }
}

Value ListBox::CurrentValue() const {
    // With no current item the row is -1, which ValueAt would answer with an exception.
    return currentRow() < 0 ? Value() : ValueAt(currentRow());
}

QString ListBox::CurrentText() const {
    return currentItem() ? currentItem()->text() : QString();
}

void CheckList::Add(const QString& text, const Value& value, bool checked) {
    ListBox::Add(text, value);
    // Needed for unticked items too: an item shows a box only once it has a check state. This Add
    // hides the one of ListBox and is not virtual, so a call through a ListBox reference adds an
    // item without a box.
    SetChecked(count() - 1, checked);
}

void CheckList::SetChecked(int index, bool checked) {
    // `index` must be an existing row, since item() gives null for any other.
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::CheckAll(bool checked) {
    for (int index = 0; index < count(); ++index)
        SetChecked(index, checked);
}

Values CheckList::CheckedValues() const {
    Values checked;
    for (int index = 0; index < count(); ++index) {
        if (Checked(index))
            checked.push_back(ValueAt(index));
    }
    return checked;
}

}  // namespace platform
