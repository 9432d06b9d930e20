/*
 * Holds one process-wide set of display settings, which starts from the system locale at first use
 * and is replaced whole by SetDisplay. Display hands out a reference to that same object, so a
 * caller that keeps the reference sees later changes.
 */
#include "platform/core/display_settings.h"

#include <algorithm>

namespace platform {
namespace {

DisplaySettings& Current() {
    static DisplaySettings settings = DisplaySettings::FromLocale(QLocale::system());
    return settings;
}

}  // namespace

DisplaySettings DisplaySettings::FromLocale(const QLocale& locale) {
    DisplaySettings settings;
    if (locale.language() == QLocale::C)
        return settings;

    if (const QString symbol = locale.currencySymbol(); !symbol.isEmpty())
        settings.currencySymbol = symbol;
    settings.decimalSeparator = locale.decimalPoint().at(0);
    if (const QString separator = locale.groupSeparator(); !separator.isEmpty())
        settings.thousandSeparator = separator.at(0);

    // Only the first letter and the first separator of the picture count: "M/d/yy" gives month
    // first and '/', while "dd.MM.yyyy" keeps the default order and gives '.'.
    const QString picture = locale.dateFormat(QLocale::ShortFormat);
    if (picture.startsWith('M'))
        settings.dateOrder = DateOrder::MonthDayYear;
    else if (picture.startsWith('y'))
        settings.dateOrder = DateOrder::YearMonthDay;
    const auto separator = std::ranges::find_if(picture, [](QChar c) { return c == '/' || c == '-' || c == '.'; });
    if (separator != picture.end())
        settings.dateSeparator = *separator;
    return settings;
}

// Written with "/" whatever the separator is, because FormatDateTime puts dateSeparator in its
// place.
QString DisplaySettings::ShortDatePicture() const {
    switch (dateOrder) {
        case DateOrder::MonthDayYear: return "mm/dd/yyyy";
        case DateOrder::YearMonthDay: return "yyyy/mm/dd";
        default: return "dd/mm/yyyy";
    }
}

const DisplaySettings& Display() {
    return Current();
}

void SetDisplay(const DisplaySettings& settings) {
    Current() = settings;
}

}  // namespace platform
