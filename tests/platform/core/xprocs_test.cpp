/*
 * Checks the rounding, date and text helpers. Halves are rounded away from zero by the decimal a
 * person would write, not by the binary value just beside it.
 */
#include "platform/core/xprocs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/errors.h"

namespace kovra {
namespace {

TEST(Rounding, IsHalfAwayFromZeroAsTheNumberIsWritten) {
    // 2.675 is stored slightly below the half and 1.15 * 3 as 3.4499..., yet they give 2.68 and
    // 3.5. NaN and infinity give 0.
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {{2.675, 2, 2.68}, {1.005, 2, 1.01}, {-2.675, 2, -2.68}, {0.125, 2, 0.13}, {2.5, 0, 3},
                 {-2.5, 0, -3},    {1.25, 1, 1.3},   {1.25, 3, 1.25},    {1e-9, 2, 0},     {2.6749999, 2, 2.67},
                 {0.005, 2, 0.01}, {NAN, 2, 0},      {1.15 * 3, 1, 3.5}, {INFINITY, 2, 0}};
    for (const auto& [value, decimals, rounded] : cases)
        EXPECT_EQ(fltRound(value, decimals), rounded) << value;
    EXPECT_FALSE(std::signbit(fltRound(-0.001, 2)));

    // Half cents across a wide range: cents = 7 gives 0.075, which must become 0.08.
    for (int cents = 0; cents < 2'000'000; cents += 7)
        ASSERT_EQ(Round2((cents * 10 + 5) / 1000.0), (cents + 1) / 100.0) << cents;
}

TEST(Rounding, ToWholeNumbers) {
    EXPECT_EQ(fltWholeNumber(-7.9), -7);
    // Truncates, but a value one bit short of 3 counts as 3.
    EXPECT_EQ(fltWholeNumber(std::nextafter(3.0, 0.0)), 3);
    EXPECT_EQ(fltToInt(-7.5), -8);
    EXPECT_THROW(fltToInt(3e9), UserError);
}

TEST(Helpers, OfDatesAndTexts) {
    // The financial year runs from 1 July to 30 June.
    EXPECT_EQ(dateBeginOfFinancialYear(Date(2023, 6, 30)), Date(2022, 7, 1));
    EXPECT_EQ(dateEndOfFinancialYear(Date(2023, 7, 1)), Date(2024, 6, 30));
    // Day 2 is Monday: Friday the 15th goes back to the 11th.
    EXPECT_EQ(dateBeginOfWeek(Date(2024, 3, 15), 2), Date(2024, 3, 11));
    EXPECT_EQ(ADateStr(Date(2024, 3, 5)), "'2024-03-05'");
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(strAddExtension("report", "PDF"), "report.pdf");
    EXPECT_EQ(strAddExtension("report.Pdf", "pdf"), "report.Pdf");
    // The pair needs its leading slash and splits at the first equals sign.
    EXPECT_EQ(strPairKeyValue("/ALIAS=a=b").value, "a=b");
    EXPECT_EQ(strPairKeyValue("ALIAS=a").key, "");
}

}  // namespace
}  // namespace kovra
