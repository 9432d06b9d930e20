#pragma once

#include <QLocale>
#include <QString>

namespace platform {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// How numbers, money and dates are shown and typed.
struct DisplaySettings {
    QString currencySymbol = "$";
    QChar decimalSeparator = '.';
    QChar thousandSeparator = ',';
    QChar dateSeparator = '/';
    DateOrder dateOrder = DateOrder::DayMonthYear;

    // The plain locale, which says nothing about its user, gives the defaults above.
    static DisplaySettings FromLocale(const QLocale& locale);

    QString ShortDatePicture() const;  // "dd/mm/yyyy" or its like
};

// The settings in force: those of the user's locale until they are set. Set them before other threads start.
const DisplaySettings& Display();
void SetDisplay(const DisplaySettings& settings);

}  // namespace platform
