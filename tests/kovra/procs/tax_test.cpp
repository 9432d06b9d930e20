/*
 * Checks adding tax to an amount and taking it out again, to the cent. A table of worked cases
 * fixes the rounding, and a sweep over amounts then checks that the two parts of a price with tax
 * make up the whole.
 */
#include "kovra/procs/tax.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kovra {
namespace {

TEST(Tax, IsAddedAndTakenOutToTheCentWithAHalfCentAwayFromZero) {
    struct Case {
        double (*sum)(double, double);
        double amount, rate, expected;
    };
    // 0.15 at 10 per cent comes to 0.165 and goes up to 0.17, while -0.05 comes to -0.055 and goes
    // down to -0.06.
    const Case cases[] = {
        {WithTax, 100, 10, 110},        {WithoutTax, 110, 10, 100},    {TaxWithin, 110, 10, 10},
        {WithTax, 0.05, 10, 0.06},      {WithTax, -0.05, 10, -0.06},   {WithTax, 0.15, 10, 0.17},
        {WithoutTax, 0.17, 10, 0.15},   {TaxWithin, 0.17, 10, 0.02},   {WithoutTax, 0.05, 100, 0.03},
        {TaxWithin, -0.05, 100, -0.03}, {WithTax, 19.99, 0, 19.99},    {WithoutTax, 19.99, 0, 19.99},
        {TaxWithin, 19.99, 0, 0},       {WithTax, 39.95, 12.5, 44.94}, {WithoutTax, 44.94, 12.5, 39.95},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.amount << " at " << test.rate << " %");
        EXPECT_EQ(test.sum(test.amount, test.rate), test.expected);
    }
}

// What a price with tax holds splits into the price without it and the tax, with no cent lost or gained.
TEST(Tax, WithinAndWithoutAddUpToTheAmount) {
    for (const double rate : {10.0, 12.5, 15.0}) {
        for (int cents = -1000; cents <= 100000; ++cents) {
            const double amount = cents / 100.0;
            // A sum of two doubles need not be exact, so it is compared in whole cents: 0.17 at 10
            // per cent gives 0.15 + 0.02, which is 17.
            ASSERT_EQ(std::llround((WithoutTax(amount, rate) + TaxWithin(amount, rate)) * 100), cents)
                << amount << " at " << rate << " %";
        }
    }
}

}  // namespace
}  // namespace kovra
