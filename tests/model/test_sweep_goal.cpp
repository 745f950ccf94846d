// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The best fill for the longest flight, the contest's limits, and the
// parachute flown after each model's thrust.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/extended_model.h"
#include "model/simulation.h"
#include "model/sweep_goal.h"
#include "model_test_support.h"

namespace df::test {
namespace {

// 1,5 l, 214 g, 6 bar, 9 cm, 2,2 cm, cw 0,7: the window's default rocket.
constexpr ExtendedInputs kStandard{0.0015, 0.214, 6e5, 0.09, 0.022, 0.7, 0, 0, 1};

Parachute Canopy(double diameter) {
    // The third member is value-initialized.
    return {diameter, kDefaultCanopyCw, {}};
}

SweepGoal Goal(Criterion criterion, Parachute parachute = {},
               double mostWater = SweepGoal{}.mostWater) {
    return {criterion, parachute, mostWater};
}

// The flight time of each sweep fill of the basic model, flown one by one.
std::vector<double> BasicFlightTimes(const TRocketParameters& params, const Parachute& parachute,
                                     std::vector<double>& water) {
    std::vector<double> times;
    for (int step = kSweepFirstStep; step <= kSweepFirstStep + kSweepLastIndex; ++step) {
        TFlightResults one;
        SimulateFill(
            params, static_cast<double>(step * static_cast<long double>(params.Volume) / 200), one);
        // The fill as stored, so the eligibility check below sees the same value the sweep kept.
        water.push_back(one.OptimalFill);
        // Each fill's landing time comes from its own burnout state flown on with the given
        // parachute.
        times.push_back(FlyAfterBurnout(params, one, parachute).landingTime);
    }
    return times;
}

struct GoalCase {
    const char* name;
    Parachute parachute;
    double mostWater; // m^3
};

void PrintTo(const GoalCase& c, std::ostream* out) {
    *out << c.name;
}

// Five cases: no canopy, a 0,6 m canopy under the default and the contest water limit, a canopy
// with the timer at 2,0 under a 0,5 l limit, and one opening at burnout.
const GoalCase kGoals[] = {
    {"Bare", {}, SweepGoal{}.mostWater},
    {"Canopy60", Canopy(0.6), SweepGoal{}.mostWater},
    {"Canopy60Contest", Canopy(0.6), kFlightTimeContest.mostWater},
    {"TimerCanopy", {0.4, 0.8, 2.0}, 0.5e-3},
    // Opens at burnout: the fill that climbs highest under the canopy, not the bare flight's.
    {"CanopyAtBurnout", {1.0, 0.8, 0.0}, SweepGoal{}.mostWater},
};

class LongestFlight : public ::testing::TestWithParam<GoalCase> {};

TEST_P(LongestFlight, BasicModelKeepsTheEligibleFillThatFliesLongest) {
    const GoalCase& c = GetParam();
    TRocketParameters params;
    TFlightResults ignored;
    // This run only fills params; its results are not used.
    ReadAndSimulate(kDefaultInputs, params, ignored);
    TFlightResults results;
    Simulate(params, Goal(Criterion::FlightTime, c.parachute, c.mostWater), results);
    std::vector<double> water;
    const std::vector<double> times = BasicFlightTimes(params, c.parachute, water);
    // Stays 0 if no fill is eligible.
    double longest = 0; // s
    for (std::size_t n = 0; n < times.size(); ++n) {
        // The relative slack of 1e-12 keeps a fill equal to the limit eligible despite rounding.
        if (water[n] <= c.mostWater * (1 + 1e-12)) {
            longest = std::max(longest, times[n]);
        }
    }
    // OptimalFill is a float, so it is held to the limit only within 1e-6.
    EXPECT_LE(results.OptimalFill, c.mostWater * (1 + 1e-6)) << results.OptimalFill * 1e3 << " l";
    // Exact equality: re-flying the kept fill must reproduce the longest per-fill landing time bit
    // for bit.
    EXPECT_EQ(FlyAfterBurnout(params, results, c.parachute).landingTime, longest)
        << results.OptimalFill * 1e3 << " l";
}

TEST_P(LongestFlight, FullerModelKeepsTheEligibleFillThatFliesLongest) {
    const GoalCase& c = GetParam();
    const ExtendedResults results =
        SimulateExtended(kStandard, Goal(Criterion::FlightTime, c.parachute, c.mostWater));
    const double best = FlyAfterBurnout(kStandard, results.flight, c.parachute).landingTime; // s
    EXPECT_LE(results.flight.water, c.mostWater * (1 + 1e-12));
    // Every eligible sweep fill, re-flown alone, must land no later than the kept one.
    for (std::size_t n = 0; n < results.sweepWater.size(); ++n) {
        if (results.sweepWater[n] > c.mostWater * (1 + 1e-12)) {
            continue;
        }
        const ExtendedFlight other = FlyExtended(kStandard, results.sweepWater[n]);
        EXPECT_LE(FlyAfterBurnout(kStandard, other, c.parachute).landingTime, best)
            << other.water * 1e3 << " l against " << results.flight.water * 1e3 << " l";
    }
}

INSTANTIATE_TEST_SUITE_P(SweepGoal, LongestFlight, ::testing::ValuesIn(kGoals),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SweepGoal, WithoutACanopyBothModelsFlyTheirOwnBareFlight) {
    TRocketParameters params;
    TFlightResults basic;
    ReadAndSimulate(kDefaultInputs, params, basic);
    const ChuteFlight bare = FlyAfterBurnout(params, basic, {});
    // The basic model's 32-bit results against the same forms in double precision.
    EXPECT_NEAR(bare.landingTime, basic.PhaseEndTime[3], 1e-5 * basic.PhaseEndTime[3]);
    EXPECT_NEAR(bare.maxHeight, basic.MaxHeight, 1e-5 * basic.MaxHeight);
    // The impact velocity is negative, so it is negated to give a positive tolerance.
    EXPECT_NEAR(bare.impactVelocity, basic.ImpactVelocity, 1e-5 * -basic.ImpactVelocity);

    const ExtendedFlight flight = SimulateExtended(kStandard).flight;
    const ChuteFlight extended = FlyAfterBurnout(kStandard, flight, {});
    // The fuller model is double throughout and must agree within 1e-12.
    EXPECT_NEAR(extended.landingTime, flight.landingTime, 1e-12 * flight.landingTime);
    EXPECT_NEAR(extended.maxHeight, flight.maxHeight, 1e-12 * flight.maxHeight);
    EXPECT_NEAR(extended.impactVelocity, flight.impactVelocity, 1e-12 * -flight.impactVelocity);
    // Without a canopy the descent rate is the model's terminal velocity.
    EXPECT_NEAR(extended.descentRate, flight.terminalVelocity, 1e-12 * flight.terminalVelocity);
}

TEST(SweepGoal, TheHeightCriterionOfTheBasicModelKeepsTheHighestApex) {
    TRocketParameters params;
    TFlightResults results;
    ReadAndSimulate(kDefaultInputs, params, results);
    Simulate(params, Goal(Criterion::Height), results);
    // The strict > keeps the first of equal apexes.
    int highest = 0; // array index of the highest apex, the first of equals
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        if (results.ApexHeights[n] > results.ApexHeights[highest]) {
            highest = n;
        }
    }
    // The fill of that index is (index + kSweepFirstStep) / 200 of the volume, compared within
    // 1e-6 because OptimalFill is a float.
    const double water = (highest + kSweepFirstStep) * static_cast<double>(params.Volume) / 200;
    EXPECT_NEAR(results.OptimalFill, water, 1e-6 * water) << results.OptimalFill * 1e3 << " l";
}

TEST(ContestLimits, NameEachBrokenLimit) {
    struct Row {
        double overpressure, volume; // Pa, m^3
        // The second and fourth rows give a fill; the first and third leave it empty and get no
        // message about water.
        std::optional<double> fill;  // m^3
        std::vector<std::string> broken;
    };
    const Row rows[] = {
        {5e5, 1.5e-3, {}, {}},
        {static_cast<float>(5e5), static_cast<float>(1.5e-3), 1e-3, {}},
        {6e5, 1.5e-3, {}, {"Der Wettbewerb verlangt 5 bar Überdruck, eingegeben sind 6 bar."}},
        {5e5,
         2e-3,
         1.2e-3,
         {"Der Wettbewerb erlaubt Flaschen bis 1,5 l, eingegeben sind 2 l.",
          "Der Wettbewerb erlaubt höchstens 1 l Wasser, gewählt sind 1,2 l."}},
    };
    for (const Row& row : rows) {
        // Each broken limit gives one message, the bottle before the water in the fourth row.
        EXPECT_EQ(BrokenLimits(kFlightTimeContest, row.overpressure, row.volume, row.fill),
                  row.broken)
            << row.overpressure << " Pa, " << row.volume << " m^3";
    }
}

} // namespace
} // namespace df::test
