#include "platform/dataset/field.h"

#include <QFile>
#include <QSaveFile>

#include "platform/core/format.h"
#include "platform/dataset/dataset.h"

namespace platform {

Field::Field(Dataset& owner, QString name, FieldType type) : owner_(owner), def_{std::move(name), type} {}

bool Field::CanModify() const {
    return kind_ == FieldKind::Data && !readOnly_ && Type() != FieldType::AutoInc && owner_.CanModify();
}

Field& Field::SetRequired(bool required) {
    required_ = required;
    return *this;
}

Field& Field::SetReadOnly(bool readOnly) {
    if (std::exchange(readOnly_, readOnly) != readOnly)
        owner_.NotifyStateChange();
    return *this;
}

Field& Field::SetDisplayLabel(QString label) {
    label_ = std::move(label);
    return *this;
}

Field& Field::SetDisplayFormat(QString picture) {
    format_ = std::move(picture);
    if (owner_.Active())
        owner_.NotifyDataChange(this);
    return *this;
}

Field& Field::SetOrigin(QString origin) {
    origin_ = std::move(origin);
    return *this;
}

Value Field::AsValue() const {
    return owner_.Read(*this);
}

Value Field::OldValue() const {
    return owner_.ReadOld(*this);
}

QString Field::DisplayText() const {
    QString text = FormatValue(AsValue(), Type(), format_);
    OnGetText(text);
    return text;
}

void Field::SetValue(const Value& value) {
    owner_.Write(*this, value);
}

void Field::LoadFromFile(const QString& path) {
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        throw UserError(QString("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    SetValue(bytes);
}

void Field::SaveToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(AsBytes()) < 0 || !file.commit())
        throw UserError(QString("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

void Field::FocusControl() {
    owner_.FocusControl(*this);
}

QString FormatValue(const Value& value, FieldType type, const QString& picture) {
    if (value.IsNull())
        return {};
    if (picture.isEmpty())
        return type == FieldType::Currency ? FormatMoney(value.AsFloat()) : value.AsString();
    if (value.IsNumber())
        return FormatFloat(picture, value.AsFloat());
    if (value.Is<Date>() || value.Is<Time>() || value.Is<DateTime>())
        return FormatDateTime(picture, value.AsDateTime());
    if (value.Is<bool>())
        return picture.section(';', value.AsBoolean() ? 0 : 1, value.AsBoolean() ? 0 : 1);
    return value.AsString();
}

}  // namespace platform
