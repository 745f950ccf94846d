// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The parachute's closed forms against an integration of the same law, and
// what a canopy must never do to a flight.
#include "model/parachute.h"

#include <array>
#include <cmath>
#include <ostream>

#include <boost/numeric/odeint.hpp>
#include <gtest/gtest.h>

namespace df {
namespace {

constexpr double kGravity = 9.81;   // m/s^2
constexpr double kMass = 0.214;     // kg, the standard rocket empty
constexpr double kDrag = 0.0028944; // kg/m, its k: ½·1,3·0,7·π·(9 cm)²/4
// s, m, m/s: a burnout a standard rocket reaches.
constexpr Motion kBurnout{0.12, 4.5, 38.0};

Parachute Canopy(double diameter, std::optional<double> openAt = {}) {
    return {diameter, kDefaultCanopyCw, openAt};
}

struct Case {
    const char* name;
    Motion burnout;
    Parachute parachute;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case kCases[] = {
    {"None", kBurnout, {}},
    {"AtApex", kBurnout, Canopy(0.6)},
    {"TimerInAscent", kBurnout, Canopy(0.6, 1.0)},
    // Falls faster than the canopy's terminal velocity when it opens: slows towards it.
    {"TimerInFall", kBurnout, Canopy(0.6, 4.5)},
    {"TimerInThrust", kBurnout, Canopy(0.3, 0.05)},
    // Terminal velocity below 0,4 m/s: the fall's forms past their large-argument limit.
    {"HugeCanopyAtApex", kBurnout, Canopy(4.0)},
    {"HugeCanopyInFall", kBurnout, Canopy(4.0, 4.5)},
    {"SmallCanopyLate", kBurnout, Canopy(0.1, 5.8)},
    // Already falling at burnout, faster than its terminal velocity.
    {"FallingAtBurnout", {0.3, 20.0, -30.0}, Canopy(0.6, 0.5)},
};

using State = std::array<double, 2>; // height m, velocity m/s upwards

// m dv/dt = -m g - k v |v| from `from` to time t1 by Dormand–Prince, far tighter than checked.
State Integrate(State from, double t0, double t1, double drag) {
    namespace odeint = boost::numeric::odeint;
    const auto law = [drag](const State& s, State& rate, double) {
        rate[0] = s[1];
        rate[1] = -kGravity - drag / kMass * s[1] * std::fabs(s[1]);
    };
    if (t1 > t0) {
        odeint::integrate_adaptive(
            odeint::make_controlled(1e-14, 1e-14, odeint::runge_kutta_dopri5<State>()), law, from,
            t0, t1, 1e-4);
    }
    return from;
}

// The flight integrated to time t: the rocket's drag up to the opening, then with the canopy.
State Integrated(const Case& c, const ChuteFlight& flight, double t) {
    const State start{c.burnout.height, c.burnout.velocity};
    if (!flight.opening || t <= flight.opening->time) {
        return Integrate(start, c.burnout.time, t, kDrag);
    }
    const State opened = Integrate(start, c.burnout.time, flight.opening->time, kDrag);
    return Integrate(opened, flight.opening->time, t, kDrag + c.parachute.DragFactor());
}

class Law : public ::testing::TestWithParam<Case> {};

TEST_P(Law, ClosedFormsMatchTheIntegratedLaw) {
    const Case& c = GetParam();
    const ChuteFlight flight = FlyUnpowered(kMass, kDrag, c.burnout, c.parachute);
    const State landing = Integrated(c, flight, flight.landingTime);
    EXPECT_NEAR(landing[0], 0, 1e-9) << "m at the landing, " << flight.landingTime << " s";
    EXPECT_NEAR(landing[1], flight.impactVelocity, 1e-9);
    if (c.burnout.velocity > 0) {
        const State apex = Integrated(c, flight, flight.apexTime);
        EXPECT_NEAR(apex[0], flight.maxHeight, 1e-9);
        EXPECT_NEAR(apex[1], 0, 1e-9);
    }
    // And in between, on both sides of the opening.
    for (const double share : {0.1, 0.35, 0.6, 0.95}) {
        const double t = c.burnout.time + share * (flight.landingTime - c.burnout.time);
        const Motion closed = UnpoweredAt(kMass, kDrag, c.burnout, c.parachute, t);
        const State integrated = Integrated(c, flight, t);
        EXPECT_NEAR(closed.height, integrated[0], 1e-9) << t << " s";
        EXPECT_NEAR(closed.velocity, integrated[1], 1e-9) << t << " s";
    }
}

TEST_P(Law, ALargerCanopyNeverShortensTheFlightNorHitsHarder) {
    const Case& c = GetParam();
    // A canopy that opens while the rocket still rises trades height for a
    // slower fall: opened at burnout, a large one shortens the flight. From
    // the apex on it only ever slows the fall.
    const double apex = FlyUnpowered(kMass, kDrag, c.burnout, {}).apexTime; // s
    if (c.parachute.openAt && *c.parachute.openAt < apex) {
        GTEST_SKIP() << "opens " << apex - *c.parachute.openAt << " s before the apex";
    }
    Parachute smaller = c.parachute;
    ChuteFlight before = FlyUnpowered(kMass, kDrag, c.burnout, smaller);
    for (const double grow : {0.01, 0.05, 0.2, 1.0, 3.0}) {
        Parachute larger = smaller;
        larger.diameter += grow;
        const ChuteFlight after = FlyUnpowered(kMass, kDrag, c.burnout, larger);
        EXPECT_GE(after.landingTime, before.landingTime) << larger.diameter << " m";
        EXPECT_GE(after.impactVelocity, before.impactVelocity) << larger.diameter << " m";
        smaller = larger;
        before = after;
    }
}

INSTANTIATE_TEST_SUITE_P(Parachute, Law, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Parachute, OpeningAtTheApexKeepsApexAndAscentTime) {
    const ChuteFlight bare = FlyUnpowered(kMass, kDrag, kBurnout, {});
    const ChuteFlight chute = FlyUnpowered(kMass, kDrag, kBurnout, Canopy(0.6));
    EXPECT_EQ(chute.apexTime, bare.apexTime);
    EXPECT_EQ(chute.maxHeight, bare.maxHeight);
    ASSERT_TRUE(chute.opening);
    EXPECT_EQ(chute.opening->time, bare.apexTime);
    EXPECT_EQ(chute.opening->height, bare.maxHeight);
    EXPECT_GT(chute.FallTime(), 2 * bare.FallTime()) << chute.FallTime() << " s";
}

TEST(Parachute, ATimerAfterTouchdownChangesNothing) {
    const ChuteFlight bare = FlyUnpowered(kMass, kDrag, kBurnout, {});
    for (const double late : {bare.landingTime, bare.landingTime + 1e-9, 100.0}) {
        const ChuteFlight chute = FlyUnpowered(kMass, kDrag, kBurnout, Canopy(0.6, late));
        EXPECT_FALSE(chute.opening) << late << " s";
        EXPECT_EQ(chute.landingTime, bare.landingTime) << late << " s";
        EXPECT_EQ(chute.impactVelocity, bare.impactVelocity) << late << " s";
        EXPECT_EQ(chute.maxHeight, bare.maxHeight) << late << " s";
    }
}

TEST(Parachute, ALongFallEndsAtTheSteadyDescentRate) {
    const ChuteFlight chute = FlyUnpowered(kMass, kDrag, kBurnout, Canopy(0.6));
    const double rate = std::sqrt(kMass * kGravity / (kDrag + Canopy(0.6).DragFactor()));
    EXPECT_NEAR(chute.descentRate, rate, 1e-12);
    EXPECT_NEAR(-chute.impactVelocity, rate, 1e-6 * rate) << chute.impactVelocity;
}

TEST(Parachute, TheRequiredDiameterGivesBackItsLandingSpeed) {
    for (const double speed : {0.5, 2.0, 3.5, 8.0}) {
        const double diameter = RequiredDiameter(kMass, kDrag, kDefaultCanopyCw, speed);
        const double rate = std::sqrt(kMass * kGravity / (kDrag + Canopy(diameter).DragFactor()));
        EXPECT_NEAR(rate, speed, 1e-12 * speed) << diameter << " m";
    }
    // The rocket alone falls at about 27 m/s: slower than that needs no canopy.
    EXPECT_EQ(RequiredDiameter(kMass, kDrag, kDefaultCanopyCw, 40), 0);
}

TEST(Parachute, TextsAreReadAsTheFieldsReadThem) {
    struct Row {
        ParachuteTexts texts;
        double diameter;              // m
        std::optional<double> openAt; // s
    };
    const Row read[] = {
        {{}, 0, {}},
        {{"60", "0,8", "apex"}, 0.6, {}},
        {{"45,5", "1,2", "3,5"}, 0.455, 3.5},
        {{"60", "0,8", "0"}, 0.6, 0.0},
    };
    for (const Row& row : read) {
        const auto result = ReadParachute(row.texts);
        ASSERT_TRUE(std::holds_alternative<Parachute>(result)) << row.texts.diameter;
        const Parachute& p = std::get<Parachute>(result);
        EXPECT_NEAR(p.diameter, row.diameter, 1e-15) << row.texts.diameter;
        EXPECT_EQ(p.openAt, row.openAt) << row.texts.opens;
    }
    struct Refused {
        ParachuteTexts texts;
        ParachuteField field;
        std::string reason;
    };
    const Refused refused[] = {
        {{"60.5", "0,8", "apex"}, ParachuteField::Diameter, "Dezimalkomma statt Punkt verwenden"},
        {{"-1", "0,8", "apex"}, ParachuteField::Diameter, "Wert darf nicht negativ sein"},
        {{"60", "0", "apex"}, ParachuteField::Cw, "Wert muss größer als 0 sein"},
        {{"60", "viel", "apex"}, ParachuteField::Cw, "Zahl erwartet"},
        {{"60", "0,8", "Scheitel"}, ParachuteField::Opens, "Zahl erwartet oder »apex«"},
        {{"60", "0,8", "-2"}, ParachuteField::Opens, "Wert darf nicht negativ sein"},
    };
    for (const Refused& row : refused) {
        const auto result = ReadParachute(row.texts);
        ASSERT_TRUE(std::holds_alternative<ParachuteRefusal>(result)) << row.reason;
        EXPECT_EQ(std::get<ParachuteRefusal>(result).field, row.field) << row.reason;
        EXPECT_EQ(std::get<ParachuteRefusal>(result).reason, row.reason);
    }
}

} // namespace
} // namespace df
