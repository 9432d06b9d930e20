/*
 * Turns dates and times into text by walking a picture from left to right and replacing each run
 * of one letter. FormatDateTime does the walk and RunText supplies the text of a run; runs such as
 * "ddddd", "t" and "c" lead back into FormatDateTime with another picture. Those inner pictures
 * hold no such runs, so the recursion ends. Month and day names come from the C locale and are
 * English whatever the display settings say.
 */
#include <QLocale>

#include "platform/core/format.h"

namespace platform {
namespace {

QString Padded(int number, qsizetype width) {
    return QString::number(number).rightJustified(width, '0');
}

// The length of the "am/pm" or "a/p" that `text` starts with, or 0.
qsizetype HalfDayMark(QStringView text) {
    return text.startsWith(u"am/pm", Qt::CaseInsensitive) ? 5 : text.startsWith(u"a/p", Qt::CaseInsensitive) ? 3 : 0;
}

QString DayText(Date date, qsizetype run) {
    switch (run) {
        case 1:
        case 2: return Padded(date.Day(), run);
        case 3: return DayName(date.DayOfWeek()).left(3);
        case 4: return DayName(date.DayOfWeek());
        case 5: return DateToStr(date);
        default: return FormatDateTime("dddd, d mmmm yyyy", date);
    }
}

// Four or more letters give the whole name, since left(-1) cuts nothing.
QString MonthText(Date date, qsizetype run) {
    return run <= 2 ? Padded(date.Month(), run) : MonthName(date.Month()).left(run == 3 ? 3 : -1);
}

// The text for a run of one letter; nothing when the letter has no meaning.
std::optional<QString> RunText(char letter, qsizetype run, DateTime value, bool twelveHours) {
    const Date date = value.DatePart();
    const Time time = value.TimePart();
    const qsizetype width = std::min<qsizetype>(run, 2);
    switch (letter) {
        case 'd': return DayText(date, run);
        case 'm': return MonthText(date, run);
        case 'y': return run <= 2 ? Padded(date.Year() % 100, 2) : Padded(date.Year(), 4);
        // On the 12-hour clock 0 and 12 both show as 12, and 13 gives (13 + 11) % 12 + 1 = 1.
        case 'h': return Padded(twelveHours ? (time.Hour() + 11) % 12 + 1 : time.Hour(), width);
        case 'n': return Padded(time.Minute(), width);
        case 's': return Padded(time.Second(), width);
        case 'z': return Padded(time.Millisecond(), run == 1 ? 1 : 3);
        case 't': return run == 1 ? FormatDateTime("h:nn AM/PM", value) : TimeToStr(time);
        case 'c': return DateTimeToStr(value);
        default: return std::nullopt;
    }
}

}  // namespace

QString FormatDateTime(QStringView picture, DateTime value) {
    if (picture.isEmpty())
        return DateTimeToStr(value);
    // Settled before the walk, because the hour can stand in front of the mark that puts it on a
    // 12-hour clock.
    const bool twelveHours =
        picture.contains(u"am/pm", Qt::CaseInsensitive) || picture.contains(u"a/p", Qt::CaseInsensitive);

    QString text;
    char previous = 0;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == '"' || c == '\'') {
            while (++i < picture.size() && picture[i] != c)
                text += picture[i];
            ++i;
        } else if (const qsizetype mark = HalfDayMark(picture.mid(i))) {
            // The text is cut from the picture itself, which keeps its case. For "AM/PM" mark / 2
            // is 2, so the morning takes two letters at i and the afternoon two at i + 3.
            text += picture.mid(value.TimePart().Hour() < 12 ? i : i + mark / 2 + 1, mark / 2);
            i += mark;
        } else {
            qsizetype run = 1;
            while (i + run < picture.size() && picture[i + run].toLower() == c.toLower())
                ++run;
            char letter = c.toLower().toLatin1();
            // `previous` is the last letter that had a meaning, so the colon in "h:mm" does not
            // hide the hour. The run is then remembered as 'n', which makes a second "mm" the
            // month again.
            if (letter == 'm' && previous == 'h' && run <= 2)
                letter = 'n';
            const auto part = RunText(letter, run, value, twelveHours);
            text += part ? *part : c == '/' ? QString(run, Display().dateSeparator) : picture.mid(i, run).toString();
            previous = part ? letter : previous;
            i += run;
        }
    }
    return text;
}

QString DateToStr(Date date) {
    return FormatDateTime(Display().ShortDatePicture(), date);
}

QString TimeToStr(Time time) {
    return FormatDateTime("h:nn:ss AM/PM", DateTime({}, time));
}

QString DateTimeToStr(DateTime moment) {
    const QString date = DateToStr(moment.DatePart());
    return moment.TimePart() == Time() ? date : date + ' ' + TimeToStr(moment.TimePart());
}

QString MonthName(int month) {
    return QLocale::c().monthName(month);
}

QString DayName(int dayOfWeek) {
    // Qt counts from Monday as 1 to Sunday as 7, so Sunday (1) becomes 7 and Monday (2) becomes 1.
    return QLocale::c().dayName(dayOfWeek == 1 ? 7 : dayOfWeek - 1);
}

}  // namespace platform
