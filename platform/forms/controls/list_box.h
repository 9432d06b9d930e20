#pragma once

#include <QListWidget>
#include <vector>

#include "platform/dataset/value.h"
#include "platform/forms/window/control.h"

namespace platform {

// A short list of texts, each with a value, of which one is current. Long lists belong in a grid.
class ListBox : public QListWidget, public Control {
public:
    explicit ListBox(const QString& name);

    Event<> Changed;  // another item is current
    Event<> DoubleClicked;

    void Add(const QString& text, const Value& value = {});
    void Clear();
    // Lines up the cells of texts that have tabs in them. Each stop counts average characters from the text's start.
    // Headings, where given, stand over the cells at the top of the list.
    void SetTabStops(std::vector<int> stops, const QStringList& headings = {});
    // Null or empty when no item is current.
    Value CurrentValue() const;
    QString CurrentText() const;
    const Value& ValueAt(int index) const { return values_.at(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the text of an item starts, in the viewport.
    int TextLeft();

    std::vector<Value> values_;
    QWidget* headings_ = nullptr;
};

// The same with a tick before each item.
class CheckList : public ListBox {
public:
    using ListBox::ListBox;

    void Add(const QString& text, const Value& value = {}, bool checked = false);
    bool Checked(int index) const { return item(index)->checkState() == Qt::Checked; }
    void SetChecked(int index, bool checked);
    void CheckAll(bool checked);
    Values CheckedValues() const;
};

}  // namespace platform
