/*
 * Pins down how dates are counted, shifted by months and read from typed text. Day 0 is 30
 * December 1899, which is also what an empty Date() holds, and the fraction of a day count is the
 * time, so .75 is 18:00.
 */
#include "platform/core/date_time.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/errors.h"

namespace platform {
namespace {

TEST(Dates, CountFromTheLastDaysOf1899) {
    EXPECT_EQ(Date(1900, 1, 1).Days(), 2);
    EXPECT_EQ(Date(QDate(2024, 3, 5)).Days(), 45356);
    EXPECT_EQ(DateTime::FromDays(45356.75), DateTime(Date(2024, 3, 5), Time(18, 0)));
    EXPECT_EQ(DateTime(Date()).AddSeconds(-1), DateTime(Date(1899, 12, 29), Time(23, 59, 59)));
    EXPECT_THROW(Date(2023, 2, 29), UserError);
}

TEST(Dates, MonthsKeepTheDayWhereTheyCan) {
    // The day is cut to the length of the target month: 31 January plus one month is 29 February
    // in a leap year.
    EXPECT_EQ(Date(2024, 1, 31).AddMonths(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2024, 1, 15).AddMonths(-13), Date(2022, 12, 15));
    EXPECT_EQ(Date(2023, 12, 3).EndOfMonth(), Date(2023, 12, 31));
}

TEST(Dates, ParseWhatPeopleType) {
    // The clock supplies the year where none is typed, as in " 5/3 ".
    const FixedClock clock(Date(2024, 6, 1));
    for (const QStringView text : {u"5/3/2024", u"05-03-24", u"5 Mar 2024", u"March 5, 2024", u"2024-03-05", u" 5/3 "})
        EXPECT_EQ(ParseDate(text), Date(2024, 3, 5)) << text.toString().toStdString();
    EXPECT_EQ(ParseDate(u"1/1/85"), Date(1985, 1, 1));
    // Day comes before month and the two are never swapped to make a date fit: 5/13/2024 is
    // refused.
    for (const QStringView text : {u"", u"5", u"31/2/2024", u"5/13/2024", u"5/3/2024/1", u"x/y"})
        EXPECT_FALSE(ParseDate(text)) << text.toString().toStdString();

    EXPECT_EQ(ParseTime(u"12:30 am"), Time(0, 30));
    EXPECT_EQ(ParseTime(u"14:05:30.25"), Time(14, 5, 30, 250));
    EXPECT_FALSE(ParseTime(u"24:00"));
    EXPECT_EQ(ParseDateTime(u"5 Mar 2024 2:05 PM"), DateTime(Date(2024, 3, 5), Time(14, 5)));
}

}  // namespace
}  // namespace platform
