#include "platform/dataset/field.h"

#include <QFile>
#include <QSaveFile>
#include <utility>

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

// A data field of the row shown reads the same through ReadInteger, ReadFloat or ReadText where the dataset answers
// them; whatever they leave (null, another type, a calculated field, no row) goes through the Value as before.
int Field::AsInteger() const {
    const Row* row = bound_ ? owner_.ViewedRow() : nullptr;
    qint64 number = 0;
    if (row && owner_.ReadInteger(*row, *this, number) && std::in_range<int>(number))
        return static_cast<int>(number);
    return AsValue().AsInteger();
}

qint64 Field::AsLargeInt() const {
    const Row* row = bound_ ? owner_.ViewedRow() : nullptr;
    qint64 number = 0;
    return row && owner_.ReadInteger(*row, *this, number) ? number : AsValue().AsLargeInt();
}

double Field::AsFloat() const {
    const Row* row = bound_ ? owner_.ViewedRow() : nullptr;
    double number = 0;
    return row && owner_.ReadFloat(*row, *this, number) ? number : AsValue().AsFloat();
}

QString Field::AsString() const {
    const Row* row = bound_ ? owner_.ViewedRow() : nullptr;
    // The text read last is filled again in place when the caller has let go of it: a scan makes no string a row.
    if (row && owner_.ReadText(*row, *this, lastText_))
        return lastText_;
    return AsValue().AsString();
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

void Field::SetInteger(qint64 number) {
    owner_.SetInteger(*this, number);
}

void Field::SetFloat(double number) {
    owner_.SetFloat(*this, number);
}

void Field::SetString(const QString& text) {
    owner_.SetString(*this, text);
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
