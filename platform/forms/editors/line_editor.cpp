#include "platform/forms/editors/line_editor.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

#include "platform/forms/look/theme.h"

namespace platform {
namespace {

class UpperCaser : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int&) const override {
        text = text.toUpper();
        return Acceptable;
    }
};

}  // namespace

LineEditor::LineEditor(const QString& name) {
    setObjectName(name);
    setTextMargins(2, 0, 2, 0);
    Typing += [this] { TextTyped(); };
    connect(this, &QLineEdit::textEdited, this, Guarded([this] { NoteTyping(); }));
}

void LineEditor::TypeInUpperCase() {
    setValidator(new UpperCaser(this));
}

LineEditor& LineEditor::SetWidth(int characters) {
    characters_ = characters;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    return *this;
}

LineEditor& LineEditor::SetHint(const QString& hint) {
    setToolTip(hint);
    return *this;
}

QAction& LineEditor::AddButton(const QString& icon, const QString& hint, QKeyCombination key, Action action) {
    QAction* button = addAction(ThemeIcon(icon), TrailingPosition);
    button->setToolTip(hint);
    connect(button, &QAction::triggered, this, Guarded(std::move(action)));
    buttons_.emplace_back(key, button);
    updateGeometry();
    return *button;
}

void LineEditor::SetInPlace() {
    setFrame(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

QSize LineEditor::sizeHint() const {
    constexpr int kPadding = 16;
    constexpr int kButtonWidth = 26;
    const int buttons = static_cast<int>(buttons_.size()) * kButtonWidth;
    return {fontMetrics().horizontalAdvance('0') * characters_ + kPadding + buttons, QLineEdit::sizeHint().height()};
}

QSize LineEditor::minimumSizeHint() const {
    return sizeHint().boundedTo({fontMetrics().horizontalAdvance('0') * 12, QWIDGETSIZE_MAX});
}

void LineEditor::ShowEditable(bool editable) {
    if (isReadOnly() == editable)
        setReadOnly(!editable);
}

void LineEditor::ShowText(const QString& shown) {
    if (shown == text())
        return;
    setText(shown);
    if (hasFocus())
        selectAll();
    else
        setCursorPosition(0);
}

bool LineEditor::HandleKey(const KeyPress& press) {
    for (const auto& [key, button] : buttons_) {
        if (press.Is(key)) {
            button->trigger();
            return true;
        }
    }
    if (press.Is(Qt::Key_Escape) && Modified())
        Discard();
    else if (press.Is(Qt::Key_Return))
        Commit();
    return false;
}

void LineEditor::keyPressEvent(QKeyEvent* event) {
    bool used = true;
    Guard([&] { used = HandleKey(KeyPress(*event)); });
    if (used)
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

void LineEditor::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!isReadOnly() || !isEnabled() || testAttribute(Qt::WA_SetPalette))
        return;
    QColor shade = palette().color(QPalette::Mid);
    shade.setAlpha(36);
    QPainter(this).fillRect(rect().adjusted(1, 1, -1, -1), shade);
}

}  // namespace platform
