#pragma once

#include <QLabel>

#include "platform/forms/editors/editor.h"

namespace platform {

// A text that changes: set by the program, or following a field.
class Label : public QLabel, public Editor {
public:
    explicit Label(const QString& name, const QString& text = {});
    Label(const QString& name, Field& field) : Label(name) { Bind(field); }

    QString Text() const { return text(); }
    void SetText(const QString& text) { SetValue(text); }

    Label& SetBold();
    Label& SetAlert(bool alert = true);  // in red
    Label& SetAlignRight();

protected:
    void ShowValue() override;
};

// A patch of colour and what it means: the key to a grid's colours.
QWidget* Legend(const QColor& colour, const QString& meaning);

// A picture, scaled down to fit. Its value is the bytes of a picture file.
class PictureBox : public QFrame, public Editor {
public:
    explicit PictureBox(const QString& name);
    PictureBox(const QString& name, Field& field) : PictureBox(name) { Bind(field); }

    const QPixmap& Picture() const { return picture_; }
    // Throws UserError when the file holds no picture.
    void LoadFromFile(const QString& path);
    // Asks for a file, loads it and gives its path.
    std::optional<QString> Browse(const QString& title, const QString& start = {});

    QSize sizeHint() const override { return {200, 110}; }
    QSize minimumSizeHint() const override { return {80, 60}; }

protected:
    void ShowValue() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace platform
