/*
 * Converts values to and from the text of import and export files, following the formats in
 * TextFormats. Both directions cut a date or time format into items with SplitFormat: writing
 * replaces the items one by one, while reading needs just the order of the letters, one separator
 * and the kind of clock, which LayoutOf gathers. Types other than dates and times go through the
 * general conversions, with the decimal separator swapped for a point on the way in and back on
 * the way out. No parsed format is kept between calls.
 */
#include "engine/base/values/text_formats.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/base/text/strings.h"
#include "engine/base/values/conversions.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/literals.h"

namespace dovudu {
namespace {

constexpr std::string_view kDateLetters = "DMY";
constexpr std::string_view kTimeLetters = "HMSZ";
constexpr int kCenturyWindow = 50;

// A format cut into runs of one letter, markers of a 12-hour clock and other characters.
struct FormatItem {
    static constexpr char kMarker = 'A';
    static constexpr char kOther = 0;

    char letter;
    std::string_view text;
};

std::size_t MarkerLength(std::string_view format) {
    // Longer markers come first: if "AM" were tried before "AMPM", the format would split into two
    // markers and the half of the day would be written twice.
    for (const std::string_view marker : {"AMPM", "AM/PM", "AM", "PM"}) {
        if (SameText(format.substr(0, marker.size()), marker)) {
            return marker.size();
        }
    }
    return 0;
}

std::vector<FormatItem> SplitFormat(std::string_view format, std::string_view letters) {
    std::vector<FormatItem> items;
    while (!format.empty()) {
        const char letter = UpperChar(format[0]);
        // Markers are looked for before letters, or the M of "AM" would count as minutes. A date
        // format has no markers.
        if (const std::size_t length = letters == kTimeLetters ? MarkerLength(format) : 0) {
            items.push_back({FormatItem::kMarker, format.substr(0, length)});
        } else if (letters.find(letter) != letters.npos) {
            // A run takes in both cases of its letter, so "Mm" is one item; its length later
            // decides the padding.
            items.push_back(
                {letter, format.substr(0, format.find_first_not_of(std::string{letter, LowerChar(letter)}))});
        } else {
            // Other characters become items of one character, which lets LayoutOf pick a single
            // separator. As no item is empty, the loop always advances.
            items.push_back({FormatItem::kOther, format.substr(0, 1)});
        }
        format.remove_prefix(items.back().text.size());
    }
    return items;
}

// What reading needs of a format.
struct Layout {
    // The letters in the order in which their parts are read, such as "YMD".
    std::string order;
    char separator = 0;
    bool twelveHours = false;
};

Layout LayoutOf(std::string_view format, std::string_view letters) {
    Layout layout;
    for (const auto& [letter, text] : SplitFormat(format, letters)) {
        if (letter == FormatItem::kMarker) {
            layout.twelveHours = true;
        } else if (letter != FormatItem::kOther) {
            // The default time format gives the order "HMSZ", the separator ':' and a 12-hour
            // clock; the later '.' is passed over because a separator is already set.
            layout.order += letter;
        } else if (layout.separator == 0 && text != " ") {
            layout.separator = text[0];
        }
    }
    // Limits the parts to three for a date and four for a time, even if a format repeats its
    // letters.
    layout.order.resize(std::min(layout.order.size(), letters.size()));
    return layout;
}

int ApplyCenturyWindow(int year) {
    // The window starts 50 years before the current year. In 2030 it starts at 1980: 80 becomes
    // 1980, while 79 becomes 1979, falls before the window and moves to 2079.
    const int firstYear = DecodeDate(DayOf(CurrentTimeStamp())).year - kCenturyWindow;
    year += firstYear / 100 * 100;
    return year < firstYear ? year + 100 : year;
}

std::optional<std::int32_t> FormatStrToDate(std::string_view text, std::string_view format) {
    const Layout layout = LayoutOf(format, kDateLetters);
    // A part whose letter is absent from the format stays zero and goes to TryEncodeDate that way.
    CalendarDate date{0, 0, 0};
    for (const char letter : layout.order) {
        const std::string_view piece = Extract(text, layout.separator);
        const int number = ReadDateTimePart(piece);
        if (letter == 'Y') {
            // The length of the piece decides, not its value: "99" gets a century, "0099" stays
            // the year 99. A negative number is left alone, so that the window cannot turn it into
            // a plausible year.
            date.year = number >= 0 && piece.size() <= 2 ? ApplyCenturyWindow(number) : number;
        } else {
            (letter == 'M' ? date.month : date.day) = number;
        }
    }
    return TryEncodeDate(date);
}

// Returns a reference, so that reading can assign the part and writing can fetch it. Z is the
// letter left over for milliseconds.
int& PartOf(ClockTime& time, char letter) {
    return letter == 'H' ? time.hour : letter == 'M' ? time.minute : letter == 'S' ? time.second : time.millisecond;
}

std::optional<std::int32_t> FormatStrToTime(std::string_view text, std::string_view format) {
    const Layout layout = LayoutOf(format, kTimeLetters);
    // The marker is handled on a copy, and before `rest` is made a view of that copy, since a
    // change to the string could invalidate the view.
    std::string digits(text);
    const int halfOfDay = layout.twelveHours ? TakeHalfOfDay(digits).value_or(0) : 0;
    std::string_view rest = digits;
    ClockTime time;
    for (const char letter : layout.order) {
        // Once the separator no longer occurs, a point divides what is left: "10:20:30.500" gives
        // 10 and 20 by ':', then 30 and 500 by '.'.
        const char separator = rest.find(layout.separator) != rest.npos ? layout.separator : '.';
        PartOf(time, letter) = ReadDateTimePart(Trim(Extract(rest, separator)));
    }
    if (layout.twelveHours) {
        time.hour = To24Hours(time.hour, halfOfDay);
    }
    // A format without any time letter has read nothing; it fails rather than passing off a
    // default ClockTime as the result.
    return layout.order.empty() ? std::nullopt : TryEncodeTime(time);
}

std::optional<std::int64_t> ReadMoment(std::string_view text, const TextFormats& formats, DataType type) {
    if (type == DataType::Date) {
        return FormatStrToDate(text, formats.dateFormat);
    }
    if (type == DataType::Time) {
        return FormatStrToTime(text, formats.timeFormat);
    }
    // The date is taken off first, up to the space, which leaves the time and its marker in
    // `text`. Both halves must convert, or there is no time stamp.
    const auto day = FormatStrToDate(Extract(text, ' '), formats.dateFormat);
    const auto time = FormatStrToTime(text, formats.timeFormat);
    return day && time ? std::optional(MakeTimeStamp(*day, *time)) : std::nullopt;
}

std::string FormatDate(std::int64_t day, std::string_view format) {
    const CalendarDate date = DecodeDate(static_cast<std::int32_t>(day));
    std::string result;
    for (const auto& [letter, text] : SplitFormat(format, kDateLetters)) {
        if (letter == FormatItem::kOther) {
            result += text;
        } else if (letter == 'Y') {
            // One or two letters write the last two digits of the year, which reading back puts
            // through the century window; longer runs write four.
            result += text.size() <= 2 ? fmt::format("{:02}", date.year % 100) : fmt::format("{:04}", date.year);
        } else {
            result += fmt::format("{:0{}}", letter == 'M' ? date.month : date.day, text.size() == 1 ? 1 : 2);
        }
    }
    return result;
}

std::string FormatTime(std::int64_t milliseconds, std::string_view format) {
    ClockTime time = DecodeTime(static_cast<std::int32_t>(milliseconds));
    // Chosen before the hour is changed below, as a 12-hour value no longer tells morning from
    // afternoon.
    const char* marker = time.hour < 12 ? "AM" : "PM";
    if (LayoutOf(format, kTimeLetters).twelveHours) {
        // Maps 0 to 12, 12 to 12 and 13 to 1.
        time.hour = (time.hour + 11) % 12 + 1;
    }
    std::string result;
    for (const auto& [letter, text] : SplitFormat(format, kTimeLetters)) {
        if (letter == FormatItem::kOther) {
            result += text;
        } else if (letter == FormatItem::kMarker) {
            result += marker;
        } else {
            // A single letter writes no leading zeros. Longer runs pad to two digits, or to three
            // for milliseconds, so 5 ms becomes "005".
            result += fmt::format("{:0{}}", PartOf(time, letter), text.size() == 1 ? 1 : letter == 'Z' ? 3 : 2);
        }
    }
    return result;
}

bool HasFraction(DataType type) {
    return type == DataType::Float || type == DataType::Bcd;
}

}  // namespace

bool ConvertFormatToValue(std::string_view text, const TextFormats& formats, NativeValue& target) {
    // An empty text skips the format: StringValue makes it a NULL, which ConvertExpression then
    // handles, instead of failing here as a malformed date.
    if (!text.empty() && IsTemporalType(target.dataType)) {
        const auto moment = ReadMoment(text, formats, target.dataType);
        moment ? target.SetInteger(*moment) : target.SetNull();
        return moment.has_value();
    }
    NativeValue source = StringValue(text);
    // Limited to types with a fraction, so that a comma inside an ordinary string is not changed
    // when ',' is the decimal separator.
    if (HasFraction(target.dataType)) {
        std::ranges::replace(source.bytes, formats.decimalSeparator, '.');
    }
    return ConvertExpression(source, target);
}

std::string ConvertValueToFormat(const NativeValue& value, const TextFormats& formats) {
    if (value.isNull) {
        return {};
    }
    switch (value.dataType) {
        case DataType::Date: return FormatDate(value.integer, formats.dateFormat);
        case DataType::Time: return FormatTime(value.integer, formats.timeFormat);
        case DataType::TimeStamp:
            // The space between the halves is where ReadMoment splits them again.
            return FormatDate(DayOf(value.integer), formats.dateFormat) + ' ' +
                   FormatTime(TimeOf(value.integer), formats.timeFormat);
        default: break;
    }
    // The integer of a BCD value is already scaled by 10,000, so it becomes the Currency as it
    // stands.
    std::string text = value.dataType == DataType::Bcd ? AnsiCurrToStr({value.integer}) : ValueToText(value);
    if (HasFraction(value.dataType)) {
        std::ranges::replace(text, '.', formats.decimalSeparator);
    }
    return text;
}

}  // namespace dovudu
