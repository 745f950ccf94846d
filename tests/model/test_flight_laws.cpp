// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/flight_laws.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/model_test_support.h"

namespace df {
namespace {

constexpr long double kG = 9.81L; // m/s^2

// The three reference rockets, simulated once each.
class FlightLawsTest : public ::testing::TestWithParam<test::InputTexts> {
protected:
    TRocketParameters params{};
    TFlightResults r{};
    void SetUp() override { test::ReadAndSimulate(GetParam(), params, r); }
};

// The laws join up where the phases meet: the thrust law ends at the burnout
// point, the coasting law starts there and reaches the apex at rest, the fall
// ends on the ground at the impact velocity. The expectations come from the
// simulation's results, not from the laws.
TEST_P(FlightLawsTest, PhasesJoinAtBurnoutApexAndLanding) {
    const FlightLaws laws(r);
    const float t1 = r.PhaseEndTime[1], t2 = r.PhaseEndTime[2], t3 = r.PhaseEndTime[3];
    const auto near = [](long double actual, float expected, const char* what) {
        EXPECT_NEAR(static_cast<double>(actual), expected, 2e-4 * (1 + std::fabs(expected)))
            << what;
    };
    near(laws.ThrustHeight()(t1), r.BurnoutHeight, "thrust height at burnout");
    near(laws.ThrustVelocity()(t1), r.BurnoutVelocity, "thrust velocity at burnout");
    near(laws.CoastHeight(t1), r.BurnoutHeight, "coasting height at burnout");
    near(laws.CoastVelocity(t1), r.BurnoutVelocity, "coasting velocity at burnout");
    near(laws.CoastHeight(t2), r.MaxHeight, "coasting height at the apex");
    near(laws.CoastVelocity(t2), 0, "coasting velocity at the apex");
    near(laws.DescentHeight(t2), r.MaxHeight, "falling height at the apex");
    near(laws.DescentHeight(t3), 0, "falling height at landing");
    near(laws.DescentVelocity(t3), r.ImpactVelocity, "falling velocity at landing");
}

// Midway through the coasting and the falling phase, from the equations of
// motion dv/dt = -g - (g / vT^2) v|v| solved by hand: coasting up from v_b,
// v(t) = vT tan(atan(v_b / vT) - g (t - t1) / vT); falling from the apex,
// v(t) = -vT tanh(g (t - t2) / vT).
TEST_P(FlightLawsTest, VelocitiesMidwayFollowTheEquationsOfMotion) {
    const FlightLaws laws(r);
    const long double vT = r.TerminalVelocity;
    const float t1 = r.PhaseEndTime[1], t2 = r.PhaseEndTime[2], t3 = r.PhaseEndTime[3];
    const float coast = (t1 + t2) / 2, fall = (t2 + t3) / 2;
    const long double vCoast =
        vT * std::tan(std::atan(r.BurnoutVelocity / vT) - kG * (coast - t1) / vT);
    const long double vFall = -vT * std::tanh(kG * (fall - t2) / vT);
    EXPECT_NEAR(static_cast<double>(laws.CoastVelocity(coast)), static_cast<double>(vCoast), 1e-3);
    EXPECT_NEAR(static_cast<double>(laws.DescentVelocity(fall)), static_cast<double>(vFall), 1e-3);
    // Heights: h(t) on the way up is the apex minus vT^2/g ln(1 + (v/vT)^2) / 2.
    const long double hCoast =
        r.MaxHeight - vT * vT / kG * std::log1p(vCoast * vCoast / (vT * vT)) / 2;
    EXPECT_NEAR(static_cast<double>(laws.CoastHeight(coast)), static_cast<double>(hCoast), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(ReferenceRockets, FlightLawsTest,
                         ::testing::Values(test::kDefaultInputs, test::kLargeBottleInputs,
                                           test::kLowPressureInputs));

TEST(FlightAt, PhasesAndGroundAtBothEnds) {
    TRocketParameters params{};
    TFlightResults r{};
    test::ReadAndSimulate(test::kDefaultInputs, params, r);
    // Each instant's phase, and its height (m) from that phase's law: the
    // results' burnout and apex on either side of the phase ends.
    const struct {
        float t; // s
        int phase;
        float height; // m
    } cases[] = {{0, 1, 0},
                 {r.PhaseEndTime[1], 1, r.BurnoutHeight},
                 {std::nextafter(r.PhaseEndTime[1], 9.0f), 2, r.BurnoutHeight},
                 {r.PhaseEndTime[2], 2, r.MaxHeight},
                 {std::nextafter(r.PhaseEndTime[2], 9.0f), 3, r.MaxHeight},
                 {r.PhaseEndTime[3], 3, 0}};
    for (const auto& c : cases) {
        const FlightPoint point = FlightAt(r, c.t);
        EXPECT_EQ(point.phase, c.phase) << c.t;
        EXPECT_NEAR(point.height, c.height, 2e-4 * (1 + c.height)) << c.t;
    }
    const FlightPoint launch = FlightAt(r, 0);
    EXPECT_EQ(launch.height, 0);
    EXPECT_EQ(launch.velocity, 0);
    const FlightPoint landing = FlightAt(r, r.PhaseEndTime[3]);
    EXPECT_EQ(landing.height, 0);
    EXPECT_EQ(landing.velocity, r.ImpactVelocity);

    const auto table = FlightTable(r, 492);
    ASSERT_EQ(table.size(), 493u);
    EXPECT_EQ(table.front().time, 0);
    EXPECT_EQ(table.back().time, r.PhaseEndTime[3]);
}

// A rocket that never lifted off has no thrust law: the same error as its chart.
TEST(FlightAt, NoLiftOffRaisesTheInvalidOperation) {
    TRocketParameters params{};
    TFlightResults r{};
    test::ReadAndSimulate(test::kDefaultInputs, params, r);
    test::ReadAndSimulate(test::kTooHeavyInputs, params, r);
    EXPECT_EQ(test::ErrorOf([&] { FlightAt(r, 0); }), "Ungültige Gleitkommaoperation");
}

} // namespace
} // namespace df
