/*
 * Checks the text made from numbers, dates and arguments by pictures and format strings, and the
 * parsing of typed numbers back. Separators and the currency sign come from the display settings,
 * which one test switches to a German locale and then restores.
 */
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace platform {
namespace {

TEST(Format, NumberPictures) {
    // Rounding comes before the choice of section and sign: -0.004 loses its minus, and 0.01 under
    // "0.0" becomes zero and takes the third section. In exponent form 99960 rounds from 9.996 up
    // to 10.00, so it is written 1.00E+05. With an empty picture, exponents start at 1e15.
    const std::tuple<const char*, double, const char*> cases[] = {
        {",0.00;-,0.00", 1234567.891, "1,234,567.89"},
        {",0.00;-,0.00", -0.004, "0.00"},
        {"$,0.00;-$,0.00", -999.995, "-$1,000.00"},
        {"$0.00", -2.675, "-$2.68"},
        {"##0.00 %", 12.5, "12.50 %"},
        {",0.00 m²;-,0.00 m²", 0.5, "0.50 m²"},
        {"$#,##0.##", 1200, "$1,200"},
        {"#.#", 0.25, ".3"},
        {"#", 0, ""},
        {"000-000", 1234, "001-234"},
        {"0.0;(0.0);'nil'", -3, "(3.0)"},
        {"0.0;(0.0);'nil'", 0.01, "nil"},
        {"0.00E+00", 99960, "1.00E+05"},
        {"", -0.125, "-0.125"},
        {"", 0.1 + 0.2, "0.3"},
        {"", 1e20, "1E20"},
        {"", 600, "600"},
        {"", -7, "-7"},
        {"", -0.0, "0"},
        {"", 999999999999999, "999999999999999"},
        {"", 1e15, "1E15"},
        {"", 1.5e-7, "1.5E-7"},
    };
    for (const auto& [picture, value, text] : cases)
        EXPECT_EQ(FormatFloat(picture, value).toStdString(), text) << picture;
}

TEST(Format, DatePictures) {
    const DateTime moment(Date(2024, 3, 5), Time(0, 7, 9, 45));
    // "mm" is the month except after hours, where it is minutes. Hours run to 24 unless the
    // picture has am/pm, so seven past midnight is 0:07 or 12:07 am.
    const std::pair<const char*, const char*> cases[] = {
        {"dd mmm yyyy  h:nn am/pm", "05 Mar 2024  12:07 am"},
        {"yyyy-mm-dd_hh-mm-ss", "2024-03-05_00-07-09"},
        {"ddd d/mm/yy 'at' h:nn:ss:zzz", "Tue 5/03/24 at 0:07:09:045"},
        {"DDDD MMMM", "Tuesday March"},
        {"c", "05/03/2024 12:07:09 AM"},
    };
    for (const auto& [picture, text] : cases)
        EXPECT_EQ(FormatDateTime(picture, moment).toStdString(), text);
    EXPECT_EQ(TimeToStr(Time(14, 5)), "2:05:00 PM");
}

TEST(Format, FillsInArguments) {
    EXPECT_EQ(Format("%12.2m|%2.2n|%-6.1f|%8d|%.3d|%g|%s%%", -1234.5, 1000, 1.25, 42, -7, 2.5, "x").toStdString(),
              "  -$1,234.50|1,000.00|1.3   |      42|-007|2.5|x%");
    // An index such as 0: picks an argument again, and a percent sign inside an argument is not
    // expanded.
    EXPECT_EQ(Format("%s %0:s", "%s"), "%s %s");
    EXPECT_THROW(Format("%d %d", 1), UserError);
    EXPECT_THROW(Format("%d", "text"), UserError);
    EXPECT_THROW(Format("100%", 1), UserError);
}

TEST(Format, ParsesWholeTextsOnly) {
    EXPECT_EQ(ParseFloat(u" +1.5e2 "), 150);
    EXPECT_EQ(ParseAmount(u"-$1,234.50"), -1234.5);
    // Only ParseAmount accepts currency signs, thousands separators and brackets for a negative;
    // ParseFloat refuses even "1,5".
    EXPECT_EQ(ParseAmount(u"(12.5)"), -12.5);
    for (const QStringView text : {u"", u"1x", u"nan", u"+-1", u"1,5", u"1e999"})
        EXPECT_FALSE(ParseFloat(text)) << text.toString().toStdString();
    // Above 2,147,483,647, the largest 32-bit integer.
    EXPECT_THROW(StrToInt(u"3000000000"), UserError);
}

TEST(Format, FollowsTheLocale) {
    const DisplaySettings before = Display();
    SetDisplay(DisplaySettings::FromLocale(QLocale("de_DE")));
    EXPECT_EQ(FormatMoney(1234.5), "€1.234,50");
    EXPECT_EQ(ParseAmount(u"1.234,5"), 1234.5);
    EXPECT_EQ(DateToStr(Date(2024, 3, 5)), "05.03.2024");
    // The settings outlive the test, so later tests would otherwise format the German way.
    SetDisplay(before);
}

}  // namespace
}  // namespace platform
