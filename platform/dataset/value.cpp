/*
 * Converts a value to the kind a caller asks for and compares values of like or unlike kinds. The
 * conversions lean on each other: whole numbers go through AsFloat, dates and times through
 * AsDateTime, and what remains is read from its text. Each returns a value of its own kind at
 * once, then deals with null and blank text, and ends in Refuse when nothing fits. Equality and
 * sorting share Compare.
 */
#include "platform/dataset/value.h"

#include <cmath>
#include <limits>

#include "platform/core/format.h"
#include "platform/dataset/dataset_error.h"

namespace platform {
namespace {

[[noreturn]] void Refuse(const Value& value, const char* what) {
    // Long content is cut to 60 characters in the message.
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
    // Needs nothing but <: for 2 and 5 it is 0 - 1 = -1.
    return (b < a) - (a < b);
}

// The parts of a date in the order that the display's picture gives them, when it is one of the usual ones.
enum class DateLayout { Other, DayMonthYear, MonthDayYear, YearMonthDay };

// A list shows a date in each of its rows, and working its text out from the picture costs more than the rest of the
// row: the usual pictures are written straight.
QString DateText(Date date) {
    struct Kept {
        QChar separator;
        DateOrder order{};
        DateLayout layout = DateLayout::Other;
    };
    thread_local Kept kept;
    const DisplaySettings& display = Display();
    // The picture is asked for and compared again when the separator or the order differs from the
    // last call on this thread.
    if (kept.separator != display.dateSeparator || kept.order != display.dateOrder) {
        const QString picture = display.ShortDatePicture();
        kept = {display.dateSeparator, display.dateOrder,
                picture == "dd/mm/yyyy"   ? DateLayout::DayMonthYear
                : picture == "mm/dd/yyyy" ? DateLayout::MonthDayYear
                : picture == "yyyy/mm/dd" ? DateLayout::YearMonthDay
                                          : DateLayout::Other};
    }
    const int day = date.Day();
    const int month = date.Month();
    const int year = date.Year();
    // The straight way has two places for day and month and four for the year; other dates and
    // pictures go to DateToStr.
    if (kept.layout == DateLayout::Other || day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 9999)
        return DateToStr(date);

    // Starts as ten separators, and the digits overwrite all but two of them. With the day first
    // and "/", 7 March 2024 puts 07 at 0, 03 at 3 and 2024 at 6: "07/03/2024".
    QString text(10, kept.separator);
    const auto put = [&](qsizetype at, int number, int digits) {
        // Works from the last digit back, which pads short numbers with zeros.
        for (int i = digits - 1; i >= 0; --i, number /= 10)
            text[at + i] = QChar(u'0' + number % 10);
    };
    const bool yearFirst = kept.layout == DateLayout::YearMonthDay;
    const bool dayFirst = kept.layout == DateLayout::DayMonthYear;
    put(yearFirst ? 8 : dayFirst ? 0 : 3, day, 2);
    put(yearFirst ? 5 : dayFirst ? 3 : 0, month, 2);
    put(yearFirst ? 0 : 6, year, 4);
    return text;
}

}  // namespace

bool Value::AsBoolean() const {
    if (const bool* flag = std::get_if<bool>(&value_))
        return *flag;
    // Must come before the prefix tests below, since "true" starts with an empty text too.
    if (IsBlank(*this))
        return false;
    if (!Is<QString>())
        return AsFloat() != 0;
    const QString text = AsString().trimmed().toLower();
    // Any beginning of the word will do: "t", "tr" and "Y" are true.
    if (QStringView(u"true").startsWith(text) || QStringView(u"yes").startsWith(text) || text == "1")
        return true;
    if (QStringView(u"false").startsWith(text) || QStringView(u"no").startsWith(text) || text == "0")
        return false;
    Refuse(*this, "boolean value");
}

int Value::AsInteger() const {
    const qint64 number = AsLargeInt();
    // A number such as 3000000000 is refused rather than wrapped.
    if (!std::in_range<int>(number))
        Refuse(*this, "integer value");
    return static_cast<int>(number);
}

qint64 Value::AsLargeInt() const {
    if (const qint64* number = std::get_if<qint64>(&value_))
        return *number;
    if (IsBlank(*this))
        return 0;
    // Text does not take the way through double, which cannot hold every whole number above 2^53.
    if (Is<QString>())
        return Parsed(ParseInt64(AsString()), *this, "integer value");
    const double number = AsFloat();
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    // What passes fits llrint's result.
    if (!(std::abs(number) < 0x1p63))
        Refuse(*this, "integer value");
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    return std::llrint(number);
}

double Value::AsFloat() const {
    if (const double* number = std::get_if<double>(&value_))
        return *number;
    if (const qint64* number = std::get_if<qint64>(&value_))
        return static_cast<double>(*number);
    if (IsBlank(*this))
        return 0;
    // Without this step a flag would reach the parser below as the text "True".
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
        // Bytes are taken as UTF-8, which matches what AsBytes writes for other kinds.
        QString operator()(const QByteArray& bytes) const { return QString::fromUtf8(bytes); }
    };
    return std::visit(Text(), value_);
}

// A moment loses its time here, and a time alone gives a default Date.
Date Value::AsDate() const {
    const Date* date = std::get_if<Date>(&value_);
    return date ? *date : AsDateTime().DatePart();
}

Time Value::AsTime() const {
    // Text is tried as a time alone first; if that fails, it is read as a date and time, of which
    // the time is kept.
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
    // A number counts days, the reverse of what AsFloat gives for a date or time.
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
    // Null against 3 compares false with true, which gives -1; two nulls give 0.
    if (a.IsNull() || b.IsNull())
        return Order(!a.IsNull(), !b.IsNull());
    // QString's compare may return any number, and ordering it against 0 reduces it to -1, 0 or 1.
    if (a.Is<QString>() && b.Is<QString>())
        return Order(std::get<QString>(a.Raw()).compare(std::get<QString>(b.Raw()), sensitivity), 0);
    if (a.Raw().index() != b.Raw().index()) {
        // This makes the whole number 1 equal to 1.0, though they are different alternatives of
        // the variant.
        if (a.IsNumber() && b.IsNumber())
            return Order(a.AsFloat(), b.AsFloat());
        if ((a.Is<Date>() && b.Is<DateTime>()) || (a.Is<DateTime>() && b.Is<Date>()))
            return Order(a.AsDateTime(), b.AsDateTime());
    }
    // Two values of one kind compare directly. Kinds with no common reading go by their position
    // in Variant, so the number 5 comes before the text "3".
    return Order(a.Raw(), b.Raw());
}

}  // namespace platform
