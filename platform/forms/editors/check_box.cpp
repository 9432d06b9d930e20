/*
 * Implements the tick box and the radio group as editors. Clicks do not set the buttons' state for
 * good: they go through Choose, and ShowValue then draws whatever value the editor ended up with,
 * so a refused change shows the old state again.
 */
#include "platform/forms/editors/check_box.h"

#include <QGridLayout>
#include <QRadioButton>

namespace platform {

CheckBox::CheckBox(const QString& name, const QString& caption, bool checked) : QCheckBox(caption) {
    setObjectName(name);
    SetChecked(checked);
}

void CheckBox::Enables(QWidget& widget, bool when) {
    // The handler keeps a reference to `widget`, which must therefore exist whenever the box
    // changes. It is also run once now, to match the present tick.
    const Action follow = [this, &widget, when] { widget.setEnabled(Checked() == when); };
    Changed += follow;
    follow();
}

// Replaces Qt's own turning of the tick, which would change the picture without asking the field.
void CheckBox::nextCheckState() {
    Guard([this] { Choose(!Checked()); });
}

RadioGroup::RadioGroup(const QString& name, const QString& title, Choices choices, int columns)
    : QGroupBox(title), choices_(std::move(choices)) {
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->setHorizontalSpacing(16);
    if (title.isEmpty()) {
        setContentsMargins(0, 0, 0, 0);
        grid->setContentsMargins({});
        grid->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    }
    const int count = static_cast<int>(choices_.size());
    // Rounds up, and the grid fills column by column: 5 choices in 2 columns make 3 rows, so index
    // 3 goes to row 0, column 1. `columns` must not be zero.
    const int rows = (count + columns - 1) / columns;
    for (int index = 0; index < count; ++index) {
        auto* button = new QRadioButton(choices_[index].text);
        grid->addWidget(button, index % rows, index / rows);
        buttons_.addButton(button, index);
        // `clicked` comes from the user and not from setChecked, so ShowValue does not set off
        // another Choose.
        connect(button, &QRadioButton::clicked, this, Guarded([this, index] { Choose(choices_[index].value); }));
    }
    SetIndex(0);
}

int RadioGroup::Index() const {
    const auto found = std::ranges::find(choices_, GetValue(), &Choice::value);
    return found == choices_.end() ? -1 : static_cast<int>(found - choices_.begin());
}

void RadioGroup::SetIndex(int index) {
    // An index out of range, such as the -1 saved when nothing was chosen, leaves the value alone.
    if (index >= 0 && index < std::ssize(choices_))
        SetValue(choices_[index].value);
}

void RadioGroup::ShowValue() {
    // An exclusive group does not let its ticked button be cleared, so a value matching no choice
    // could not be shown as none.
    buttons_.setExclusive(false);
    for (QAbstractButton* button : buttons_.buttons())
        button->setChecked(buttons_.id(button) == Index());
    buttons_.setExclusive(true);
}

void RadioGroup::paintEvent(QPaintEvent* event) {
    if (!title().isEmpty())
        QGroupBox::paintEvent(event);
}

}  // namespace platform
