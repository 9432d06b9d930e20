/*
 * Checks how dates, times, decimals and formatted texts become stored values and turn back into
 * text. Most checks go through both directions, so a mistake in either one shows. The last test
 * replaces the global clock, since the meaning of a year with two digits depends on the current
 * date.
 */
#include <gtest/gtest.h>

#include "engine/base/scope_exit.h"
#include "engine/base/values/conversions.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/literals.h"
#include "engine/base/values/text_formats.h"

namespace dovudu {
namespace {

TEST(Literals, TimesReadInBothClocks) {
    const std::pair<const char*, const char*> cases[] = {
        {"10:30 pm", "22:30"}, {"12:15 AM", "00:15"}, {"12:15 PM", "12:15"}, {"1:2:3.5", "01:02:03.5"}};
    for (const auto& [text, time] : cases) {
        EXPECT_EQ(AnsiTimeToStr(StrToAnsiTime(text)), time);
    }
    // 7,250 milliseconds are 7.25 seconds after midnight, and the clock of twelve hours writes
    // hour 0 as 12 AM.
    EXPECT_EQ(AnsiTimeToStr(7'250, false), "12:00:07.250 AM");
    // A time without a date falls on 1899-12-30, the day that counts as zero in the conversions to
    // a number of days.
    EXPECT_EQ(AnsiDateTimeToStr(StrToAnsiDateTime("10:30")), "1899-12-30 10:30");
    for (const char* text : {"1030", "24:00", "13:00 PM", "2024-2-30", "2024/03/05", "2024-03", ""}) {
        EXPECT_THROW(StrToAnsiDateTime(text), EConvertError) << text;
    }
}

TEST(Calendar, WeeksAndWeekdays) {
    EXPECT_EQ(StrToAnsiDate("1-1-1"), 1);
    EXPECT_EQ(ISOWeekNumber(StrToAnsiDate("2021-1-4")), 1);
    // This Monday starts the week that holds Thursday 1 January 2026, so it already belongs to
    // week 1 of the next year.
    EXPECT_EQ(ISOWeekNumber(StrToAnsiDate("2025-12-29")), 1);
    // 3, 10 and 31 March 2026 are all Tuesdays, the first, the second and the last of the month,
    // so with 33 it is the place in the month that tells the first two apart.
    EXPECT_TRUE(IsDayofMonth(StrToAnsiDate("2026-3-10"), 33, 3));
    EXPECT_FALSE(IsDayofMonth(StrToAnsiDate("2026-3-3"), 33, 3));
    EXPECT_TRUE(IsDayofMonth(StrToAnsiDate("2026-3-31"), 36, 3));
    // 1 January 1900 is two days after 1899-12-30, and six hours add a quarter.
    EXPECT_EQ(TimeStampToDateTime(StrToAnsiDateTime("1900-1-1 6:00")), 2.25);
    // The fraction counts forward from midnight even for a negative number: -1 gives 29 December
    // and .25 gives 06:00, not 18:00 on the day before.
    EXPECT_EQ(AnsiDateTimeToStr(DateTimeToTimeStamp(-1.25)), "1899-12-29 06:00");
}

TEST(Numbers, PackedDecimalsKeepTheirLayout) {
    std::array<Byte, kBcdSize> bcd{};
    // Rounded to two places the amount is 123.46. Its five digits are packed two to a byte and
    // pushed to the right, which gives 01 23 46 in bytes 15 to 17.
    CurrToTBCD(StrToAnsiCurr("-123.456"), 2, bcd.data());
    std::array<Byte, kBcdSize> expected{32, 0x82};
    std::ranges::copy(std::array{0x01, 0x23, 0x46}, expected.begin() + 15);
    EXPECT_EQ(bcd, expected);
    EXPECT_EQ(AnsiCurrToStr(TBCDToCurr(bcd.data())), "-123.46");
    EXPECT_EQ(AnsiCurrToStr(CompToCurr(-52)), "-0.05");
}

TEST(TextFormats, ValuesReadBackAsTheyWereWritten) {
    // With the clock held in 2026, the year 25 reads as 2025 and 80 as 1980. The guard puts the
    // source back even if the test ends early.
    SetTimeStampSource([] { return StrToAnsiDateTime("2026-1-1"); });
    const ScopeExit restore([] { SetTimeStampSource(nullptr); });
    // Each case is read by its formats, compared in the neutral form and written back to the same
    // text. In the neutral form the digits after the seconds are a plain count of milliseconds, so
    // .005 becomes .5.
    const struct {
        TextFormats formats;
        DataType dataType;
        const char* text;
        const char* value;
    } cases[] = {
        {{.dateFormat = "dd/mm/yy"}, DataType::Date, "31/12/25", "2025-12-31"},
        {{.dateFormat = "M.D.YY"}, DataType::Date, "1.2.80", "1980-01-02"},
        {{}, DataType::TimeStamp, "2025-02-03 12:15:00.005 AM", "2025-02-03 00:15:00.5"},
        {{.timeFormat = "hh:mm ampm"}, DataType::Time, "01:05 PM", "13:05"},
        {{.decimalSeparator = ','}, DataType::Float, "12,5", "12.5"},
    };
    for (const auto& [formats, dataType, text, expected] : cases) {
        NativeValue value = NullValue(TypeOf(dataType));
        EXPECT_TRUE(ConvertFormatToValue(text, formats, value)) << text;
        EXPECT_EQ(ValueToText(value), expected);
        EXPECT_EQ(ConvertValueToFormat(value, formats), text);
    }
    NativeValue stamp = NullValue(TypeOf(DataType::TimeStamp));
    // A timestamp needs its time as well, so a date alone is refused.
    EXPECT_FALSE(ConvertFormatToValue("2025-02-03", {}, stamp));
}

}  // namespace
}  // namespace dovudu
