/*
 * Checks how the charges on a container are divided over its lines. Each line gets a percentage by
 * weight, freight and agency are turned into local money by their rates and divided by that
 * percentage, and duty is divided among the lines of its own manufacturer. The sums then make up
 * the landed unit price. The tests write the rows directly, run the spread and read the lines
 * back; a last one covers the options window.
 */
#include "kovra/posting/stock/container_costs.h"

#include "fixture.h"
#include "kovra/schema/container_tables.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using ContainerCosts = StockTest;

TEST(WeightShares, EachWeightIsAPercentageToFourDecimals) {
    struct Case {
        std::vector<double> weights;
        std::vector<double> shares;
    };
    // For 10 and 7 the shares are 10/17 = 58.8235 and 7/17 = 41.1765. Three equal weights add up
    // to 99.9999, as the remainder is not handed out. When all weights are zero, every share is 0
    // and nothing is divided by the zero total.
    const Case cases[] = {
        {{10, 7}, {58.8235, 41.1765}},
        {{1, 1, 1}, {33.3333, 33.3333, 33.3333}},
        {{3, 0, 1}, {75, 0, 25}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& spread : cases)
        EXPECT_EQ(WeightShares(spread.weights), spread.shares) << spread.weights.size();
}

TEST_F(ContainerCosts, FreightAgencyAndDutyReachTheLinesByTheirSharesAndMakeTheLandedPrice) {
    company.Insert(
        Cog, {{Cog.CogNo, 1}, {Cog.Freight, 1000}, {Cog.FreightCRate, 0.8}, {Cog.Agency, 100}, {Cog.AgencyCRate, 1}});
    // Three lines of equal weight. The third has no manufacturer, so the duty row below does not
    // apply to it.
    for (const int link : {1, 2, 3})
        company.Insert(CogDetail, {{CogDetail.CogNo, 1},
                                   {CogDetail.TranNo, 9},
                                   {CogDetail.CogLink, link},
                                   {CogDetail.QtySupp, 100},
                                   {CogDetail.PcsPerBox, 10},
                                   {CogDetail.KgPerBox, 20},
                                   {CogDetail.ExchangeRate, 0.5},
                                   {CogDetail.OSPrice, 10},
                                   {CogDetail.ManCodeId, link == 3 ? 0 : basics.manufacturer}});
    company.Insert(CogManDuty, {{CogManDuty.CogNo, 1},
                                {CogManDuty.ManCodeId, basics.manufacturer},
                                {CogManDuty.Duty, 50},
                                {CogManDuty.DutyGST, 5},
                                {CogManDuty.SundryCosts, 0.01}});
    SpreadContainerCosts(company, 1);

    // Freight is 1000 / 0.8 = 1250.00, a third of which rounds to 416.67. Duty is 50 + 5 + 0.01 =
    // 55.01, halved to 27.51. The goods cost 10 / 0.5 = 20 a unit, and the charges add (416.67 +
    // 33.33 + 27.51) / 100, giving 24.78, or 24.50 where there is no duty.
    std::vector<double> freight, agency, duty, landed;
    for (const Records& line : company.Range(CogDetail, {1})) {
        freight.push_back(line.Get(CogDetail.Freight));
        agency.push_back(line.Get(CogDetail.Agency));
        duty.push_back(line.Get(CogDetail.Duty));
        landed.push_back(line.Get(CogDetail.AUUnitPrice));
    }
    EXPECT_THAT(freight, ElementsAre(416.67, 416.67, 416.67)) << "each line rounds its own share of 1250.00";
    EXPECT_THAT(agency, ElementsAre(33.33, 33.33, 33.33));
    EXPECT_THAT(duty, ElementsAre(27.51, 27.51, 0));
    EXPECT_THAT(landed, ElementsAre(24.78, 24.78, 24.5));
    EXPECT_EQ(company.Lookup(CogDetail.OnCosts, {1, 9, 1}), 33.3333);
}

TEST_F(ContainerCosts, EachLineRoundsItsOwnShareSoTheLinesNeedNotAddUpToTheCharge) {
    company.Insert(Cog, {{Cog.CogNo, 1}, {Cog.Freight, 700}, {Cog.FreightCRate, 0.7}});
    // The weights are 100 / 10 × 1 = 10 and 70 / 10 × 1 = 7. The freight is 700 / 0.7 = 1000, so
    // the shares 588.235 and 411.765 both round up.
    for (const auto& [link, qty] : {std::pair{1, 100}, {2, 70}})
        company.Insert(CogDetail, {{CogDetail.CogNo, 1},
                                   {CogDetail.TranNo, 9},
                                   {CogDetail.CogLink, link},
                                   {CogDetail.QtySupp, qty},
                                   {CogDetail.PcsPerBox, 10},
                                   {CogDetail.KgPerBox, 1}});
    SpreadContainerCosts(company, 1);

    EXPECT_EQ(company.Lookup(CogDetail.OnCosts, {1, 9, 2}), 41.1765);
    EXPECT_EQ(company.Lookup(CogDetail.Freight, {1, 9, 2}), 411.77);
    EXPECT_EQ(company.Lookup(CogDetail.Freight, {1, 9, 1}), 588.24) << "1000.01 in all";
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST_F(ContainerCosts, TheOptionsAreKeptInTheirOneRow) {
    // Cancel must drop the tick. If it were kept, the same click in the second run would turn the
    // option off again.
    Run("fcogOptions").Click("cbBoxWeight").Click("Cancel");
    EXPECT_FALSE(company.Lookup(CogOptions.cbBoxWeight, {1}));
    Run("fcogOptions").Click("cbBoxWeight").Click("cbAutoOpenAdd").Screenshot("container_options").Click("OK");
    EXPECT_TRUE(company.Lookup(CogOptions.cbBoxWeight, {1}));
    EXPECT_TRUE(company.Lookup(CogOptions.cbAutoOpenAdd, {1}));
    // The options are looked up under key 1, so saving must never add a second row.
    EXPECT_EQ(company.All(CogOptions).Count(), 1);
}

}  // namespace
}  // namespace kovra
