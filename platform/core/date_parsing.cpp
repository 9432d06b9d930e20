/*
 * Reads typed dates and times. A pattern checks the shape, the parts are turned into numbers, and
 * TryEncode decides whether they make a real date or time. The Parse functions answer nothing for
 * text they cannot read, and the StrTo functions wrap them and throw UserError instead. Dates also
 * depend on the display setting for their order and on the clock for missing or short years.
 */
#include <QRegularExpression>
#include <QStringList>

#include "platform/core/clock.h"
#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace platform {
namespace {

// These answer 0, which no date has, for text they cannot read.
int NumberOf(const QString& text) {
    return text.size() <= 4 ? ParseInt(text).value_or(0) : 0;
}

// Takes a month's name cut to three letters or more, so "sept" gives 9, while "ju" could be two
// months and gives 0.
int MonthOf(const QString& text) {
    for (int month = 1; text.size() >= 3 && month <= 12; ++month) {
        if (MonthName(month).startsWith(text, Qt::CaseInsensitive))
            return month;
    }
    return NumberOf(text);
}

// Needs text that is not empty, which its callers make sure of.
int YearOf(const QString& text) {
    if (text.size() > 2 || !text[0].isDigit())
        return NumberOf(text);
    const int earliest = Today().Year() - 50;
    // Puts a short year within the hundred years that start fifty years ago. In 2024 the earliest
    // is 1974, so "74" gives 1974 and "73" gives 1974 + 99 = 2073. The added 100 keeps the
    // remainder from going negative.
    return earliest + (NumberOf(text) - earliest % 100 + 100) % 100;
}

template <typename T>
T OrThrow(std::optional<T> value, QStringView text, const char* kind) {
    if (!value)
        throw UserError(QString("'%1' is not a valid %2").arg(text, QString(kind)));
    return *value;
}

}  // namespace

std::optional<Date> ParseDate(QStringView text) {
    // A part is all digits or all letters, so "1st May" is refused. The third part may be missing
    // but can only be digits.
    static const QRegularExpression kShape(R"(^(\d+|[A-Za-z]+)[-/., ]+(\d+|[A-Za-z]+)(?:[-/., ]+(\d+))?$)");
    const auto match = kShape.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QString first = match.captured(1), second = match.captured(2), third = match.captured(3);

    // The display setting decides only when the text does not: a month's name or four leading
    // digits show the order by themselves.
    DateOrder order = Display().dateOrder;
    if (first[0].isLetter())
        order = DateOrder::MonthDayYear;
    else if (first.size() == 4)
        order = DateOrder::YearMonthDay;
    else if (second[0].isLetter())
        order = DateOrder::DayMonthYear;

    // With only two parts there is no year to lead, so "5/12" under this order goes on to be read
    // as month and day of the current year.
    if (order == DateOrder::YearMonthDay && !third.isEmpty())
        return Date::TryEncode(YearOf(first), MonthOf(second), NumberOf(third));
    const int year = third.isEmpty() ? Today().Year() : YearOf(third);
    if (order == DateOrder::DayMonthYear)
        return Date::TryEncode(year, MonthOf(second), NumberOf(first));
    return Date::TryEncode(year, MonthOf(first), NumberOf(second));
}

std::optional<Time> ParseTime(QStringView text) {
    static const QRegularExpression kShape(
        R"(^(\d{1,2})(?::(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})|:(\d{1,3}))?)?)? *(?:([ap])m?)?$)",
        QRegularExpression::CaseInsensitiveOption);
    const auto match = kShape.match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;

    // A part that was not typed is captured as empty and counts as 0, so "9" is nine o'clock
    // exactly.
    int hour = match.captured(1).toInt();
    if (const QString half = match.captured(6).toLower(); !half.isEmpty()) {
        if (hour > 12)
            return std::nullopt;
        // Twelve counts as 0 before the half is added, so 12 am gives 0 and 12 pm gives 12.
        hour = hour % 12 + (half == "p" ? 12 : 0);
    }
    // After a point come fractions of a second; after a colon, a count of milliseconds.
    const int millisecond = match.captured(4).leftJustified(3, '0').toInt() + match.captured(5).toInt();
    // At most one of the two forms was matched and the other adds 0: 10:15:30.5 has 500
    // milliseconds, 10:15:30:5 has 5.
    return Time::TryEncode(hour, match.captured(2).toInt(), match.captured(3).toInt(), millisecond);
}

std::optional<DateTime> ParseDateTime(QStringView text) {
    // Tried on the whole text first, or "1 May 12" would be split into 1 May at twelve o'clock
    // instead of giving a year.
    if (const auto date = ParseDate(text))
        return *date;
    // Goes back from the end, since both halves may contain spaces. In "1 May 2024 9:30 am" the
    // split before "am" fails, and the next one gives a time and a date.
    for (qsizetype split = text.size() - 1; split > 0; --split) {
        if (text[split] != ' ' && text[split] != 'T')
            continue;
        const auto time = ParseTime(text.mid(split + 1));
        if (const auto date = time ? ParseDate(text.left(split)) : std::nullopt)
            return DateTime(*date, *time);
    }
    return std::nullopt;
}

Date StrToDate(QStringView text) {
    return OrThrow(ParseDate(text), text, "date");
}

Time StrToTime(QStringView text) {
    return OrThrow(ParseTime(text), text, "time");
}

DateTime StrToDateTime(QStringView text) {
    return OrThrow(ParseDateTime(text), text, "date and time");
}

}  // namespace platform
