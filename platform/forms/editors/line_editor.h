#pragma once

#include <QLineEdit>

#include "platform/forms/editors/editor.h"

namespace platform {

// What all one-line editors share. Esc puts back the value, and Enter commits; both then go on to the window.
class LineEditor : public QLineEdit, public Editor {
public:
    // What stands in the box now, committed or not.
    QString Text() const { return text(); }

    // Makes the box wide enough for so many characters, and no wider.
    LineEditor& SetWidth(int characters);
    LineEditor& SetHint(const QString& hint);
    // A button inside the box, which `key` presses too. Unlike other buttons it leaves the typed text uncommitted.
    QAction& AddButton(const QString& icon, const QString& hint, QKeyCombination key, Action action);

    void SetInPlace() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit LineEditor(const QString& name);

    void ShowEditable(bool editable) override;
    // The user has changed the text, and the row is in edit.
    virtual void TextTyped() {}
    // True when the editor has used the key.
    virtual bool HandleKey(const KeyPress& press);
    void ShowText(const QString& text);
    // Turns what is typed into capitals as it is typed.
    void TypeInUpperCase();
    void SetUsualWidth(int characters) { characters_ = characters; }
    int UsualWidth() const { return characters_; }

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<QKeyCombination, QAction*>> buttons_;
    int characters_ = 16;
};

}  // namespace platform
