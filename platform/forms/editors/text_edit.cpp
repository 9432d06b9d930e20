#include "platform/forms/editors/text_edit.h"

#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

namespace platform {
namespace {

Value TextOrNull(const QString& text) {
    return text.isEmpty() ? Value() : Value(text);
}

}  // namespace

TextEdit& TextEdit::SetUpperCase() {
    TypeInUpperCase();
    return *this;
}

TextEdit& TextEdit::SetPassword() {
    setEchoMode(Password);
    return *this;
}

TextEdit& TextEdit::SetPattern(const QString& pattern) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    return *this;
}

void TextEdit::ShowValue() {
    const Field* field = BoundField();
    const QString shown = field ? field->DisplayText() : AsString();
    if (field && IsText(field->Type()) && field->Size() > 0 && maxLength() != field->Size()) {
        const QSignalBlocker quiet(this);
        setMaxLength(field->Size());
    }
    ShowText(shown);
}

Value TextEdit::TypedValue() {
    return TextOrNull(text());
}

MemoEdit::MemoEdit(const QString& name) {
    setObjectName(name);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, Guarded([this] {
                if (!showing_)
                    NoteTyping();
            }));
}

MemoEdit& MemoEdit::SetLines(int lines) {
    lines_ = lines;
    updateGeometry();
    return *this;
}

QSize MemoEdit::sizeHint() const {
    return {fontMetrics().horizontalAdvance('0') * 30, fontMetrics().lineSpacing() * lines_ + 12};
}

QSize MemoEdit::minimumSizeHint() const {
    return {sizeHint().width() / 2, fontMetrics().lineSpacing() * std::min(lines_, 2) + 12};
}

void MemoEdit::ShowValue() {
    const QString shown = AsString().replace("\r\n", "\n");
    const QScopedValueRollback showing(showing_, true);
    if (shown != toPlainText())
        setPlainText(shown);
}

// Stored memos end their lines with CR LF.
Value MemoEdit::TypedValue() {
    return TextOrNull(toPlainText().replace('\n', "\r\n"));
}

}  // namespace platform
