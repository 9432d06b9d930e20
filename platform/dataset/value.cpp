#include "platform/dataset/value.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/core/format.h"
#include "platform/dataset/dataset_error.h"

namespace platform {
namespace {

[[noreturn]] void Refuse(const Value& value, const char* what) {
    throw DatasetError(QString("'%1' is not a valid %2").arg(value.AsString().left(60), what));
}

bool IsBlank(const Value& value) {
    const QString* text = std::get_if<QString>(&value.Raw());
    return value.IsNull() || (text && QStringView(*text).trimmed().isEmpty());
}

template <typename T>
T Parsed(const std::optional<T>& parsed, const Value& value, const char* what) {
    if (!parsed)
        Refuse(value, what);
    return *parsed;
}

template <typename T>
int Order(const T& a, const T& b) {
    return (b < a) - (a < b);
}

// A list shows the same few dates in many rows running, and a date's text is worked out from the picture each time:
// the last few are kept, with the settings that they followed.
QString DateText(Date date) {
    struct Shown {
        Date date;
        QString text;
    };
    struct Kept {
        QChar separator;
        DateOrder order{};
        std::array<Shown, 4> shown;
        std::size_t next = 0;
    };
    thread_local Kept kept;
    const DisplaySettings& display = Display();
    if (kept.separator != display.dateSeparator || kept.order != display.dateOrder)
        kept = {display.dateSeparator, display.dateOrder};
    for (const Shown& shown : kept.shown) {
        if (shown.date == date && !shown.text.isNull())
            return shown.text;
    }
    Shown& taken = kept.shown[kept.next++ % kept.shown.size()];
    taken = {date, DateToStr(date)};
    return taken.text;
}

}  // namespace

bool Value::AsBoolean() const {
    if (const bool* flag = std::get_if<bool>(&value_))
        return *flag;
    if (IsBlank(*this))
        return false;
    if (!Is<QString>())
        return AsFloat() != 0;
    const QString text = AsString().trimmed().toLower();
    if (QStringView(u"true").startsWith(text) || QStringView(u"yes").startsWith(text) || text == "1")
        return true;
    if (QStringView(u"false").startsWith(text) || QStringView(u"no").startsWith(text) || text == "0")
        return false;
    Refuse(*this, "boolean value");
}

int Value::AsInteger() const {
    const qint64 number = AsLargeInt();
    if (!std::in_range<int>(number))
        Refuse(*this, "integer value");
    return static_cast<int>(number);
}

qint64 Value::AsLargeInt() const {
    if (const qint64* number = std::get_if<qint64>(&value_))
        return *number;
    if (IsBlank(*this))
        return 0;
    if (Is<QString>())
        return Parsed(ParseInt64(AsString()), *this, "integer value");
    const double number = AsFloat();
    if (!(std::abs(number) < 0x1p63))
        Refuse(*this, "integer value");
    return std::llrint(number);
}

double Value::AsFloat() const {
    if (const double* number = std::get_if<double>(&value_))
        return *number;
    if (const qint64* number = std::get_if<qint64>(&value_))
        return static_cast<double>(*number);
    if (IsBlank(*this))
        return 0;
    if (Is<bool>())
        return AsBoolean();
    if (Is<Date>() || Is<Time>() || Is<DateTime>())
        return AsDateTime().Days();
    return Parsed(ParseAmount(AsString()), *this, "floating point value");
}

QString Value::AsString() const {
    struct Text {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(bool flag) const { return flag ? "True" : "False"; }
        QString operator()(qint64 number) const { return QString::number(number); }
        QString operator()(double number) const { return FloatToStr(number); }
        QString operator()(const QString& text) const { return text; }
        QString operator()(Date date) const { return DateText(date); }
        QString operator()(Time time) const { return TimeToStr(time); }
        QString operator()(DateTime moment) const { return DateTimeToStr(moment); }
        QString operator()(const QByteArray& bytes) const { return QString::fromUtf8(bytes); }
    };
    return std::visit(Text(), value_);
}

Date Value::AsDate() const {
    const Date* date = std::get_if<Date>(&value_);
    return date ? *date : AsDateTime().DatePart();
}

Time Value::AsTime() const {
    if (const auto time = Is<QString>() ? ParseTime(AsString()) : std::nullopt)
        return *time;
    return AsDateTime().TimePart();
}

DateTime Value::AsDateTime() const {
    if (const DateTime* moment = std::get_if<DateTime>(&value_))
        return *moment;
    if (const Date* date = std::get_if<Date>(&value_))
        return *date;
    if (const Time* time = std::get_if<Time>(&value_))
        return {Date(), *time};
    if (IsBlank(*this))
        return {};
    if (IsNumber())
        return DateTime::FromDays(AsFloat());
    return Parsed(ParseDateTime(AsString()), *this, "date or time");
}

QByteArray Value::AsBytes() const {
    const QByteArray* bytes = std::get_if<QByteArray>(&value_);
    return bytes ? *bytes : AsString().toUtf8();
}

bool operator==(const Value& a, const Value& b) {
    return Compare(a, b) == 0;
}

int Compare(const Value& a, const Value& b, Qt::CaseSensitivity sensitivity) {
    if (a.IsNull() || b.IsNull())
        return Order(!a.IsNull(), !b.IsNull());
    if (a.Is<QString>() && b.Is<QString>())
        return Order(std::get<QString>(a.Raw()).compare(std::get<QString>(b.Raw()), sensitivity), 0);
    if (a.Raw().index() != b.Raw().index()) {
        if (a.IsNumber() && b.IsNumber())
            return Order(a.AsFloat(), b.AsFloat());
        if ((a.Is<Date>() && b.Is<DateTime>()) || (a.Is<DateTime>() && b.Is<Date>()))
            return Order(a.AsDateTime(), b.AsDateTime());
    }
    return Order(a.Raw(), b.Raw());
}

}  // namespace platform
