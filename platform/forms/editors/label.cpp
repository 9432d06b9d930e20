#include "platform/forms/editors/label.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QStyle>

#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/forms/look/theme.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/prompts.h"

namespace platform {

Label::Label(const QString& name, const QString& text) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    SetText(text);
}

Label& Label::SetBold() {
    QFont bold;
    bold.setBold(true);
    setFont(bold);
    return *this;
}

Label& Label::SetAlert(bool alert) {
    QPalette colours;
    if (alert)
        colours.setColor(QPalette::WindowText, AlertColour());
    setPalette(colours);
    return *this;
}

Label& Label::SetAlignRight() {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return *this;
}

void Label::ShowValue() {
    setText(BoundField() ? BoundField()->DisplayText() : AsString());
}

QWidget* Legend(const QColor& colour, const QString& meaning) {
    auto* patch = new QLabel;
    QPixmap pixels(QSize(1, 1) * patch->fontMetrics().height());
    pixels.fill(colour);
    patch->setPixmap(pixels);
    QWidget* legend = Across{patch, meaning}.ToWidget();
    legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);  // so that it is centred beside taller controls
    return legend;
}

PictureBox::PictureBox(const QString& name) {
    setObjectName(name);
    setFrameShape(StyledPanel);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureBox::LoadFromFile(const QString& path) {
    const QByteArray bytes = ReadWholeFile(path);
    if (QImage::fromData(bytes).isNull())
        throw UserError('"' + path + "\" is not a picture.");
    SetValue(bytes);
}

std::optional<QString> PictureBox::Browse(const QString& title, const QString& start) {
    const auto path = ChooseFileToOpen(title, "Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)", start);
    if (path)
        LoadFromFile(*path);
    return path;
}

void PictureBox::ShowValue() {
    QBuffer bytes;
    bytes.setData(GetValue().AsBytes());
    QImageReader reader(&bytes);
    reader.setAutoTransform(true);  // a photograph is turned upright
    picture_ = QPixmap::fromImage(reader.read());
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect room = contentsRect().adjusted(2, 2, -2, -2);
    const QSize size = picture_.size().scaled(room.size(), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room), picture_);
}

}  // namespace platform
