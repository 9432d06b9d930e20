/*
 * Builds Qt layouts from nested items, each of which carries a widget, a layout or neither, the
 * last standing for a stretch. The containers build their Qt object in the constructor, so inner
 * items exist before outer ones take them in. Copies of an item share its pointers, and Qt gives a
 * widget or layout one parent: place each item once. Captions are tied to their editors on the
 * way, by rows and forms alike.
 */
#include "platform/forms/window/layout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>

#include "platform/forms/look/theme.h"

namespace platform {
namespace {

// The label of an editor.
class Caption : public QLabel {
public:
    explicit Caption(const QString& text) : QLabel(text) { setTextFormat(Qt::PlainText); }

protected:
    // Hears the events of the editor that Name ties to this label, and copies its state.
    // HideToParent and ShowToParent come only when the editor itself is hidden or shown, not when
    // its whole window is. The result is false so that the editor still gets the event.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            setEnabled(buddy() && buddy()->isEnabled());
        else if (event->type() == QEvent::HideToParent)
            hide();
        else if (event->type() == QEvent::ShowToParent && parentWidget())
            show();
        return false;
    }
};

// The second test catches a container, such as a group box, whose own policy does not expand but
// whose contents do.
bool ExpandsTo(const QWidget& widget, Qt::Orientation orientation) {
    return widget.sizePolicy().expandingDirections().testFlag(orientation) ||
           (widget.layout() && widget.layout()->expandingDirections().testFlag(orientation));
}

// Follows only the first item at each level; null when that ends in a stretch or an empty layout.
QWidget* FirstWidget(QLayout* layout) {
    QLayoutItem* first = layout ? layout->itemAt(0) : nullptr;
    if (!first)
        return nullptr;
    return first->widget() ? first->widget() : FirstWidget(first->layout());
}

}  // namespace

LayoutItem::LayoutItem(const QString& text) : widget_(new Caption(text)) {}

void LayoutItem::AttachTo(QWidget* parent) const {
    auto* outer = new QVBoxLayout(parent);
    AddTo(*outer);
    // Contents that do not expand stay at the top, and spare height is left beneath them.
    outer->setAlignment(Qt::AlignTop);
}

QWidget* LayoutItem::ToWidget() const {
    if (widget_)
        return widget_;
    auto* holder = new QWidget;
    AttachTo(holder);
    // The holder is there only to carry a layout, so it must not indent it.
    holder->layout()->setContentsMargins({});
    return holder;
}

void LayoutItem::AddTo(QBoxLayout& box, int stretch) const {
    if (widget_)
        box.addWidget(widget_, stretch);
    else if (layout_)
        box.addLayout(layout_, stretch);
    else
        box.addStretch(stretch);
}

void LayoutItem::Name(const LayoutItem& next) const {
    auto* label = qobject_cast<QLabel*>(widget_);
    QWidget* named = next.widget_ ? next.widget_ : FirstWidget(next.layout_);
    // A label that already has a buddy keeps it, and a caption never names another caption.
    if (!label || !named || label->buddy() || dynamic_cast<Caption*>(named))
        return;
    label->setBuddy(named);
    if (!dynamic_cast<Caption*>(label))
        return;
    named->installEventFilter(label);
    named->setAccessibleName(label->text().remove('&'));
    // The filter hears only later changes, so the present state is copied here.
    label->setEnabled(named->isEnabled());
    // A widget that has not been shown yet also reports itself hidden. The attribute tells whether
    // somebody hid it on purpose; without that test, captions would vanish from every new window.
    if (named->testAttribute(Qt::WA_WState_ExplicitShowHide) && named->isHidden())
        label->hide();
}

BoxItem::BoxItem(Qt::Orientation orientation, const std::vector<LayoutItem>& items, int stretch)
    : box_(new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight)) {
    layout_ = box_;
    for (size_t i = 0; i < items.size(); ++i) {
        if (orientation == Qt::Horizontal && i + 1 < items.size() && dynamic_cast<Caption*>(items[i].widget_))
            items[i].Name(items[i + 1]);
        Add(items[i], stretch);
    }
}

void BoxItem::Add(const LayoutItem& item, int stretch) {
    item.AddTo(*box_, stretch);
}

Stack::Stack(const std::vector<LayoutItem>& items) : BoxItem(Qt::Vertical, items) {
    box_->setAlignment(Qt::AlignTop);
}

Across::Across(const std::vector<LayoutItem>& items) : BoxItem(Qt::Horizontal, items) {
    box_->setAlignment(Qt::AlignLeft);
}

SideBySide::SideBySide(std::initializer_list<LayoutItem> items) : BoxItem(Qt::Horizontal, items, 1) {}

Buttons::Buttons(const std::vector<LayoutItem>& items) : BoxItem(Qt::Horizontal, items) {
    box_->setContentsMargins(0, 4, 0, 0);
    for (int i = 0; i < box_->count(); ++i) {
        // A stretch among the items means that the caller has placed the buttons; otherwise one in
        // front pushes them to the right.
        if (box_->itemAt(i)->spacerItem())
            return;
    }
    box_->insertStretch(0);
}

Form::Form(std::initializer_list<std::initializer_list<LayoutItem>> lines) : grid_(new QGridLayout) {
    layout_ = grid_;
    grid_->setAlignment(Qt::AlignTop);
    for (const auto& line : lines)
        Add(line);
}

void Form::Add(const std::vector<LayoutItem>& line) {
    // An empty QGridLayout already reports one row, so rowCount() would leave the first row blank.
    const int row = grid_->count() == 0 ? 0 : grid_->rowCount();
    const int count = static_cast<int>(line.size());
    for (int column = 0; column < count; ++column) {
        const LayoutItem& item = line[column];
        const bool last = column + 1 == count;
        // A span of -1 reaches the right edge of the grid, so a short line still fills the width
        // beside longer ones.
        const int span = last ? -1 : 1;
        // Captions stand in even columns and editors in odd ones, which share the spare width:
        // with two pairs on a line, columns 1 and 3 grow.
        if (column % 2 == 1)
            grid_->setColumnStretch(column, 1);
        if (item.layout_) {
            grid_->addLayout(item.layout_, row, column, 1, span);
        } else if (item.widget_ && column % 2 == 0 && !last) {
            const LayoutItem& next = line[column + 1];
            item.Name(next);
            // Beside a tall editor, such as a list, the caption goes level with its first line,
            // not its middle.
            const bool tall = next.widget_ && ExpandsTo(*next.widget_, Qt::Vertical);
            item.widget_->setContentsMargins(column > 0 ? 8 : 0, tall ? 4 : 0, 0, 0);
            grid_->addWidget(item.widget_, row, column, tall ? Qt::AlignTop : Qt::Alignment());
        } else if (item.widget_) {
            // A widget of fixed width would otherwise be centred in its cell.
            const bool fixed = item.widget_->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
            grid_->addWidget(item.widget_, row, column, 1, span, fixed ? Qt::AlignLeft : Qt::Alignment());
        }
    }
}

Group::Group(const QString& title, const LayoutItem& content) {
    widget_ = new QGroupBox(title);
    content.AttachTo(widget_);
}

Split::Split(Qt::Orientation orientation, std::initializer_list<LayoutItem> panes) {
    auto* splitter = new QSplitter(orientation);
    splitter->setChildrenCollapsible(false);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (const LayoutItem& pane : panes)
        splitter->addWidget(pane.ToWidget());
    widget_ = splitter;
}

Scrolled::Scrolled(const LayoutItem& content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    // Lets the content grow with the area, and scroll only when the area is smaller than its
    // minimum size.
    area->setWidgetResizable(true);
    area->setWidget(content.ToWidget());
    widget_ = area;
}

LayoutItem Paragraph(const QString& text) {
    // A plain QLabel, not a Caption, so that a row does not tie it to the item after it.
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

LayoutItem Heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(HeadingFont());
    return label;
}

}  // namespace platform
