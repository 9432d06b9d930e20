#include "platform/forms/controls/list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace platform {
namespace {

class TabbedText : public QStyledItemDelegate {
public:
    TabbedText(QObject* parent, std::vector<int> stops) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle& style = *item.widget->style();
        const QRect room = style.subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        const QStringList cells = std::exchange(item.text, {}).split('\t');
        style.drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

        const int character = item.fontMetrics.averageCharWidth();
        const auto role = item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        QRect place = room.adjusted(character / 2, 0, 0, 0);
        for (std::size_t at = 0; at <= stops_.size(); ++at) {
            place.setRight(at < stops_.size() ? room.left() + stops_[at] * character : room.right());
            const QString text = item.fontMetrics.elidedText(cells.value(at), Qt::ElideRight, place.width());
            style.drawItemText(painter, place, Qt::AlignVCenter, item.palette, item.widget->isEnabled(), text, role);
            place.setLeft(place.right() + 1);
        }
    }

private:
    std::vector<int> stops_;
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
    values_.push_back(value);
    addItem(text);
    item(count() - 1)->setSizeHint({0, fontMetrics().height() + 8});
}

void ListBox::Clear() {
    const QSignalBlocker quiet(this);
    clear();
    values_.clear();
}

void ListBox::SetTabStops(std::vector<int> stops) {
    setItemDelegate(new TabbedText(this, std::move(stops)));
}

Value ListBox::CurrentValue() const {
    return currentRow() < 0 ? Value() : ValueAt(currentRow());
}

QString ListBox::CurrentText() const {
    return currentItem() ? currentItem()->text() : QString();
}

void CheckList::Add(const QString& text, const Value& value, bool checked) {
    ListBox::Add(text, value);
    SetChecked(count() - 1, checked);
}

void CheckList::SetChecked(int index, bool checked) {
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
