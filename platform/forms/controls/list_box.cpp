#include "platform/forms/controls/list_box.h"

namespace platform {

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
