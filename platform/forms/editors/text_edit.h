#pragma once

#include <QPlainTextEdit>

#include "platform/forms/editors/line_editor.h"

namespace platform {

// One line of text. Bound, it takes no more characters than its field holds.
class TextEdit : public LineEditor {
public:
    explicit TextEdit(const QString& name) : LineEditor(name) {}
    TextEdit(const QString& name, Field& field) : TextEdit(name) { Bind(field); }

    TextEdit& SetUpperCase();
    TextEdit& SetPassword();
    // Refuses each key that would make the text stop matching the regular expression.
    TextEdit& SetPattern(const QString& pattern);

protected:
    void ShowValue() override;
    Value TypedValue() override;
};

// Lines of text. Tab leaves it, and Enter starts a line.
class MemoEdit : public QPlainTextEdit, public Editor {
public:
    explicit MemoEdit(const QString& name);
    MemoEdit(const QString& name, Field& field) : MemoEdit(name) { Bind(field); }

    QString Text() const { return toPlainText(); }
    // The height that it asks for.
    MemoEdit& SetLines(int lines);

    void SetInPlace() override { setFrameShape(NoFrame); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void ShowValue() override;
    void ShowEditable(bool editable) override { setReadOnly(!editable); }
    Value TypedValue() override;

private:
    int lines_ = 4;
    bool showing_ = false;
};

}  // namespace platform
