// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Invariants of the fuller model: what its physics and its integration must
// keep, whatever the rocket.
#include "model/extended_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "model/extended_physics.h"

namespace df {
namespace {

constexpr double kGravity = 9.81; // m/s^2

// 1,5 l, 214 g, 6 bar, 9 cm, 2,2 cm, cw 0,7, no tube, discharge coefficient 1.
constexpr ExtendedInputs kStandard{0.0015, 0.214, 6e5, 0.09, 0.022, 0.7, 0, 0, 1};

ExtendedInputs WithTube(ExtendedInputs inputs, double length = 0.2, double diameter = 0.02) {
    inputs.tubeLength = length;
    inputs.tubeDiameter = diameter;
    return inputs;
}

ExtendedInputs With(ExtendedInputs inputs, double ExtendedInputs::*field, double value) {
    inputs.*field = value;
    return inputs;
}

// A rocket with a fill, as fraction of its bottle.
struct Case {
    const char* name;
    ExtendedInputs inputs;
    double fillShare;

    ExtendedFlight Fly(double tolerance = kExtendedTolerance) const {
        return FlyExtended(inputs, fillShare * inputs.volume, tolerance);
    }
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Rockets that reach every phase, or miss the air pulse, or fall back during the thrust.
const Case kCases[] = {
    {"Standard35", kStandard, 0.35},
    {"Standard5", kStandard, 0.05},
    {"Standard90", kStandard, 0.90},
    {"Tube35", WithTube(kStandard), 0.35},
    {"LongThinTube60", WithTube(kStandard, 0.5, 0.01), 0.60},
    {"Discharge09", With(kStandard, &ExtendedInputs::dischargeCoefficient, 0.9), 0.35},
    {"LargeBottle", {0.002, 0.15, 4e5, 0.1, 0.022, 0.5, 0, 0, 1}, 0.45},
    // The pressure is spent before the water has left: no air pulse.
    {"HalfABar90", With(kStandard, &ExtendedInputs::overpressure, 0.5e5), 0.90},
    {"HalfABarShortTube80",
     WithTube(With(kStandard, &ExtendedInputs::overpressure, 0.5e5), 0.05, 0.02), 0.80},
};

double Relative(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

class Invariant : public ::testing::TestWithParam<Case> {};

TEST_P(Invariant, HalvingTheToleranceChangesTheResultsByLessThanAMillionth) {
    const ExtendedFlight coarse = GetParam().Fly();
    const ExtendedFlight fine = GetParam().Fly(kExtendedTolerance / 2);
    ASSERT_TRUE(coarse.liftsOff);
    EXPECT_LT(Relative(coarse.maxHeight, fine.maxHeight), 1e-6) << coarse.maxHeight;
    EXPECT_LT(Relative(coarse.landingTime, fine.landingTime), 1e-6) << coarse.landingTime;
    EXPECT_LT(Relative(coarse.burnoutVelocity, fine.burnoutVelocity), 1e-6)
        << coarse.burnoutVelocity;
}

TEST_P(Invariant, EnergyOfTheThrustPhasesBalances) {
    const ExtendedFlight flight = GetParam().Fly();
    const EnergyBudget& e = flight.energy;
    EXPECT_LT(std::fabs(e.Imbalance()), 1e-6 * e.airWork)
        << "air " << e.airWork << " J, rocket " << e.rocketKinetic << " + " << e.potential
        << " J, exhaust " << e.exhaust << " J, drag " << e.dragWork << " J, landing "
        << e.landingLoss << " J";
    EXPECT_GT(e.exhaust, 0);
    EXPECT_GT(e.dragWork, 0);
}

TEST_P(Invariant, WithoutDragTheApexIsTheBurnoutHeightPlusTheKineticHeight) {
    Case frictionless = GetParam();
    frictionless.inputs.cw = 1e-12;
    const ExtendedFlight flight = frictionless.Fly();
    if (flight.burnoutVelocity <= 0) {
        // Fell back during the thrust: its top lies within the thrust.
        EXPECT_LT(flight.apexTime, flight.burnoutTime);
        return;
    }
    const double expected =
        flight.burnoutHeight + flight.burnoutVelocity * flight.burnoutVelocity / (2 * kGravity);
    EXPECT_LT(Relative(flight.maxHeight, expected), 1e-6) << flight.maxHeight << " m";
}

TEST_P(Invariant, TrajectoryHoldsThePhaseEndsAndPeaksAtBurnout) {
    const ExtendedFlight flight = GetParam().Fly();
    constexpr int kSteps = 200;
    const std::vector<ExtendedSample> samples = flight.Trajectory(kSteps);
    ASSERT_GE(samples.size(), kSteps + 1U);
    EXPECT_EQ(samples.front().time, 0);
    EXPECT_EQ(samples.back().time, flight.landingTime);
    for (std::size_t k = 1; k < samples.size(); ++k) {
        EXPECT_LT(samples[k - 1].time, samples[k].time) << "sample " << k;
    }
    for (const PhaseEnd& end : flight.phases) {
        const auto at = std::find_if(samples.begin(), samples.end(),
                                     [&](const ExtendedSample& s) { return s.time == end.time; });
        ASSERT_NE(at, samples.end()) << PhaseName(end.phase) << " at " << end.time << " s";
        EXPECT_EQ(at->phase, end.phase) << PhaseName(end.phase);
        EXPECT_NEAR(at->height, end.height, 1e-9) << PhaseName(end.phase);
        EXPECT_NEAR(at->velocity, end.velocity, 1e-9) << PhaseName(end.phase);
    }
    // The thrust of the air pulse's (or the spent water's) tail falls below
    // weight and drag before it ends: the top velocity comes before burnout.
    const auto fastest =
        std::max_element(samples.begin(), samples.end(),
                         [](const auto& a, const auto& b) { return a.velocity < b.velocity; });
    EXPECT_EQ(fastest->time, flight.topVelocityTime) << fastest->velocity << " m/s";
    EXPECT_EQ(fastest->velocity, flight.topVelocity);
    EXPECT_GE(flight.topVelocity, flight.burnoutVelocity);
    EXPECT_LE(flight.topVelocityTime, flight.burnoutTime);
    // The top is a turning point of the velocity: no sample of the thrust lies above it.
    for (const double t : {flight.topVelocityTime - 1e-6, flight.topVelocityTime + 1e-6}) {
        EXPECT_LE(flight.At(t).velocity, flight.topVelocity) << t << " s";
    }
}

TEST_P(Invariant, FlightIsContinuousAtThePhaseEnds) {
    const ExtendedFlight flight = GetParam().Fly();
    constexpr double kMoment = 1e-9; // s
    for (const PhaseEnd& end : flight.phases) {
        const ExtendedSample at = flight.At(end.time);
        for (const double t : {end.time - kMoment, end.time + kMoment}) {
            const ExtendedSample near = flight.At(t);
            // Within what a moment of the fastest flight moves and accelerates.
            EXPECT_NEAR(near.height, at.height, 1e-7) << PhaseName(end.phase) << " at " << t;
            EXPECT_NEAR(near.velocity, at.velocity, 1e-5) << PhaseName(end.phase) << " at " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rockets, Invariant, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ExtendedModel, PhasesOccurAsThePhysicsSays) {
    const struct {
        Case rocket;
        std::vector<ExtendedPhase> phases;
    } cases[] = {
        {kCases[0],
         {ExtendedPhase::Water, ExtendedPhase::AirPulse, ExtendedPhase::Coast,
          ExtendedPhase::Fall}},
        {kCases[3],
         {ExtendedPhase::Tube, ExtendedPhase::Water, ExtendedPhase::AirPulse, ExtendedPhase::Coast,
          ExtendedPhase::Fall}},
        // Falling back onto the launch place before the pressure is spent.
        {kCases[7], {ExtendedPhase::Water, ExtendedPhase::Fall}},
    };
    for (const auto& c : cases) {
        const ExtendedFlight flight = c.rocket.Fly();
        std::vector<ExtendedPhase> phases;
        for (const PhaseEnd& end : flight.phases) {
            phases.push_back(end.phase);
        }
        EXPECT_EQ(phases, c.phases) << c.rocket.name;
        EXPECT_EQ(flight.airPulseEndTime.has_value(),
                  std::count(phases.begin(), phases.end(), ExtendedPhase::AirPulse) == 1)
            << c.rocket.name;
    }
}

// A tube of length 0 is no tube, and a very short tube is almost none.
TEST(ExtendedModel, TubeOfLengthZeroIsNoTube) {
    for (const double share : {0.1, 0.35, 0.8}) {
        const ExtendedFlight none = FlyExtended(kStandard, share * kStandard.volume);
        // A tube this thin could never lift the rocket.
        const ExtendedFlight zero =
            FlyExtended(WithTube(kStandard, 0, 0.001), share * kStandard.volume);
        ASSERT_TRUE(zero.liftsOff) << share;
        EXPECT_EQ(zero.maxHeight, none.maxHeight) << share;
        EXPECT_EQ(zero.landingTime, none.landingTime) << share;
        EXPECT_EQ(zero.phases.size(), none.phases.size()) << share;
        // The tube adds sqrt(2 a L) to the velocity: 2 micrometres per second here.
        const ExtendedFlight shortest =
            FlyExtended(WithTube(kStandard, 1e-14), share * kStandard.volume);
        EXPECT_LT(Relative(shortest.maxHeight, none.maxHeight), 1e-6) << share;
        EXPECT_LT(Relative(shortest.burnoutVelocity, none.burnoutVelocity), 1e-6) << share;
    }
}

TEST(ExtendedModel, StandardRocketFliesBestWithAThirdOfItsBottle) {
    const ExtendedResults results = SimulateExtended(kStandard);
    const double share = results.flight.water / kStandard.volume;
    EXPECT_GE(share, 0.30);
    EXPECT_LE(share, 0.40);
}

// The sweep on all cores stores each fill's own flight in fill order and keeps
// the first of the highest apexes.
TEST(ExtendedModel, SweepHoldsEveryFillInOrderAndTheHighestApex) {
    const ExtendedInputs inputs = WithTube(kStandard);
    const ExtendedResults results = SimulateExtended(inputs);
    ASSERT_EQ(results.sweepWater.size(), 171U);
    ASSERT_EQ(results.apexHeights.size(), 171U);
    ASSERT_EQ(results.burnoutVelocities.size(), 171U);
    EXPECT_FALSE(results.chosenFill);
    for (const int n : {0, 57, 170}) {
        const double water = (n + 10) * inputs.volume / 200;
        EXPECT_EQ(results.sweepWater[n], water) << n;
        const ExtendedFlight flight = FlyExtended(inputs, water);
        EXPECT_EQ(results.apexHeights[n], flight.maxHeight) << n;
        EXPECT_EQ(results.burnoutVelocities[n], flight.burnoutVelocity) << n;
    }
    const auto best = std::max_element(results.apexHeights.begin(), results.apexHeights.end());
    EXPECT_EQ(results.flight.maxHeight, *best);
    EXPECT_EQ(results.flight.water, results.sweepWater[best - results.apexHeights.begin()]);
}

TEST(ExtendedModel, ChosenFillIsFlownAlone) {
    const ExtendedResults results = SimulateExtended(kStandard, 0.0004);
    EXPECT_TRUE(results.chosenFill);
    EXPECT_TRUE(results.sweepWater.empty());
    EXPECT_TRUE(results.apexHeights.empty());
    EXPECT_EQ(results.flight.water, 0.0004);
    EXPECT_EQ(results.flight.maxHeight, FlyExtended(kStandard, 0.0004).maxHeight);
}

// The most work (J) the launch air can give: its adiabatic expansion from the
// launch state (p0 absolute, Pa; V0 m^3) to ambient pressure less the work of
// pushing the atmosphere aside (exergy of a closed ideal gas, adiabatic).
double MostAirWork(const ExtendedInputs& inputs, double water) {
    constexpr double kAmbient = 101325; // Pa
    constexpr double kKappa = 1.4;
    const double p0 = kAmbient + inputs.overpressure;
    const double v0 = inputs.volume - water;
    const double vEnd = v0 * std::pow(p0 / kAmbient, 1 / kKappa);
    return p0 * v0 / (kKappa - 1) * (1 - std::pow(kAmbient / p0, (kKappa - 1) / kKappa)) -
           kAmbient * (vEnd - v0);
}

// A worse nozzle lets the same jet (its exit velocity depends on the air's
// state alone) out more slowly: it can create no work, and without drag the
// longer burn only loses more to gravity. With drag a slower burn may win: the
// rocket off a tube, fast already, loses less to drag (53,5 m at mu 1, 55,7 m
// at mu 0,1).
TEST(ExtendedModel, AirWorkStaysWithinTheLaunchAirsAndAWorseNozzleFliesLower) {
    const double discharges[] = {1, 0.9, 0.5, 0.1, 0.01};
    const ExtendedInputs tube = WithTube(kStandard, 0.3, 0.02);
    const struct {
        const char* name;
        ExtendedInputs inputs;
        bool lowerWithWorseNozzle;
    } rockets[] = {
        {"Standard", kStandard, true},
        {"StandardWithoutDrag", With(kStandard, &ExtendedInputs::cw, 1e-9), true},
        {"Tube", tube, false},
        {"TubeWithoutDrag", With(tube, &ExtendedInputs::cw, 1e-9), true},
    };
    for (const auto& rocket : rockets) {
        for (const double share : {0.05, 0.2, 0.333, 0.6}) {
            const double water = share * rocket.inputs.volume;
            double higher = INFINITY; // m, with the better nozzle before
            for (const double mu : discharges) {
                // One that does not lift off has neither work nor height.
                const ExtendedFlight flight = FlyExtended(
                    With(rocket.inputs, &ExtendedInputs::dischargeCoefficient, mu), water);
                EXPECT_LE(flight.energy.airWork, MostAirWork(rocket.inputs, water))
                    << rocket.name << ", mu " << mu << ", fill " << share;
                if (rocket.lowerWithWorseNozzle) {
                    EXPECT_LE(flight.maxHeight, higher)
                        << rocket.name << ", mu " << mu << ", fill " << share;
                }
                higher = flight.maxHeight;
            }
        }
    }
}

// Every number a flight reports.
std::vector<double> NumbersOf(const ExtendedFlight& f) {
    const EnergyBudget& e = f.energy;
    std::vector<double> numbers = {
        f.water,         f.burnoutTime,     f.burnoutHeight,    f.burnoutVelocity,
        f.topVelocity,   f.topVelocityTime, f.apexTime,         f.maxHeight,
        f.landingTime,   f.impactVelocity,  f.terminalVelocity, f.waterEndTime,
        f.fallStartTime, f.fallTopHeight,   e.airWork,          e.rocketKinetic,
        e.exhaust,       e.dragWork,        e.potential,        e.landingLoss};
    for (const PhaseEnd& end : f.phases) {
        numbers.insert(numbers.end(), {end.time, end.height, end.velocity});
    }
    for (const ExtendedSample& s : f.Trajectory(100)) {
        numbers.insert(numbers.end(), {s.time, s.height, s.velocity});
    }
    return numbers;
}

// A tube whose expansion leaves the bottle at or below ambient pressure drives
// no water out: the rocket coasts from the tube's end with its water aboard.
// Tubes far longer still hold it: the air's pull stops it within.
TEST(ExtendedModel, TubeThatSpendsThePressureLeavesTheWaterAboard) {
    const ExtendedInputs wideNozzle = With(kStandard, &ExtendedInputs::nozzleDiameter, 0.09);
    const struct {
        const char* name;
        ExtendedInputs inputs;
        double fillShare;
        bool liftsOff;
    } cases[] = {
        {"Tube9m50", WithTube(kStandard, 9.5), 1.0 / 3, true},
        {"Tube1m50Fill89", WithTube(kStandard, 1.5), 0.895, true},
        {"Tube1m50Fill95", WithTube(kStandard, 1.5), 0.95, true},
        {"WideTube50cm", WithTube(wideNozzle, 0.5, 0.09), 1.0 / 3, true},
        {"WideTube50cmFill80", WithTube(wideNozzle, 0.5, 0.09), 0.8, false},
        {"Tube1km", WithTube(kStandard, 1e3), 1.0 / 3, false},
        {"Tube1e12m", WithTube(kStandard, 1e12), 0.05, false},
        {"Tube1e300m", WithTube(kStandard, 1e300), 0.5, false},
    };
    for (const auto& c : cases) {
        const ExtendedFlight flight = FlyExtended(c.inputs, c.fillShare * c.inputs.volume);
        for (const double number : NumbersOf(flight)) {
            ASSERT_TRUE(std::isfinite(number)) << c.name << ": " << number;
        }
        ASSERT_EQ(flight.liftsOff, c.liftsOff) << c.name;
        if (!flight.liftsOff) {
            EXPECT_TRUE(flight.phases.empty()) << c.name;
            continue;
        }
        ASSERT_GE(flight.phases.size(), 2U) << c.name;
        const PhaseEnd& tubeEnd = flight.phases.front();
        EXPECT_EQ(tubeEnd.phase, ExtendedPhase::Tube) << c.name;
        EXPECT_EQ(flight.phases[1].phase, ExtendedPhase::Coast) << c.name;
        EXPECT_NEAR(tubeEnd.height, c.inputs.tubeLength, 1e-9) << c.name;
        EXPECT_EQ(flight.burnoutTime, tubeEnd.time) << c.name;
        EXPECT_GE(flight.apexTime, 0) << c.name;
        EXPECT_GT(flight.landingTime, flight.apexTime) << c.name;
        // Gravity and drag alone after the tube's end.
        const double dragFree =
            c.inputs.tubeLength + tubeEnd.velocity * tubeEnd.velocity / (2 * kGravity); // m
        EXPECT_LE(flight.maxHeight, dragFree) << c.name;
        EXPECT_GT(flight.maxHeight, c.inputs.tubeLength) << c.name;
        // Water and air aboard: the energy of the coast is the tube's.
        EXPECT_LT(std::fabs(flight.energy.Imbalance()), 1e-6 * flight.energy.airWork) << c.name;
    }
}

// Rockets with nozzles too narrow to climb far: they reach their top during
// the thrust and fall back, onto the launch place before the thrust ends or
// in the air after it.
TEST(ExtendedModel, HopEndsAtItsFirstTouchdownAndPeaksWhereTheTrajectoryDoes) {
    const auto rocket = [](double mass, double overpressure, double nozzle) {
        return ExtendedInputs{0.0015, mass, overpressure, 0.09, nozzle, 0.7, 0, 0, 1};
    };
    const Case cases[] = {
        {"LandsInTheAirPulse", rocket(1, 6e5, 0.004), 0.15},
        {"LandsInTheWater", rocket(1, 6e5, 0.004), 0.3},
        {"FallsAfterTheAirPulse", rocket(0.5, 6e5, 0.004), 0.4},
        {"CoastsAfterAFirstTop", rocket(0.5, 6e5, 0.004), 0.3},
        {"Heavy06", rocket(1.5, 6e5, 0.006), 0.2},
        {"OneBar05", rocket(0.214, 1e5, 0.005), 0.1},
        {"OnATube", WithTube(rocket(0.5, 6e5, 0.004), 0.05, 0.004), 0.1},
    };
    for (const Case& c : cases) {
        const ExtendedFlight flight = c.Fly();
        ASSERT_TRUE(flight.liftsOff) << c.name;
        const std::vector<ExtendedSample> samples = flight.Trajectory(2000);
        const auto top =
            std::max_element(samples.begin(), samples.end(),
                             [](const auto& a, const auto& b) { return a.height < b.height; });
        EXPECT_EQ(top->time, flight.apexTime) << c.name << ": top " << top->height << " m";
        EXPECT_EQ(top->height, flight.maxHeight) << c.name;
        // Nothing between the samples above the top either.
        for (const double t : {flight.apexTime - 1e-4, flight.apexTime + 1e-4}) {
            EXPECT_LT(flight.At(t).height, flight.maxHeight) << c.name << " at " << t << " s";
        }
        // Off the ground from the first sample above it to the last, the landing.
        const auto off = std::find_if(samples.begin(), samples.end(),
                                      [](const ExtendedSample& s) { return s.height > 0; });
        const auto down = std::find_if(off, samples.end() - 1,
                                       [](const ExtendedSample& s) { return s.height <= 0; });
        EXPECT_EQ(down, samples.end() - 1) << c.name << ": down at " << down->time << " s";
        EXPECT_EQ(samples.back().time, flight.landingTime) << c.name;
        EXPECT_NEAR(samples.back().height, 0, 1e-9) << c.name;
        EXPECT_NEAR(samples.back().velocity, flight.impactVelocity, 1e-9) << c.name;
        EXPECT_LT(flight.impactVelocity, 0) << c.name;
        EXPECT_GT(flight.landingTime, flight.apexTime) << c.name;
        EXPECT_EQ(flight.phases.back().time, flight.landingTime) << c.name;
        EXPECT_LT(std::fabs(flight.energy.Imbalance()), 1e-6 * flight.energy.airWork)
            << c.name << ": " << flight.energy.Imbalance() << " J";
    }
}

// As drag vanishes the flight approaches the drag-free one from below:
// apex h_b + v_b^2 / (2 g), the fall from it in sqrt(2 H / g).
TEST(ExtendedModel, VanishingDragApproachesTheDragFreeFlight) {
    const struct {
        double cw;
        double relative; // of the drag-free values, at most
    } cases[] = {{1e-8, 1e-6}, {1e-12, 1e-9}, {1e-16, 1e-9}, {1e-20, 1e-9}};
    for (const double share : {0.05, 0.35, 0.9}) {
        double lower = 0;   // m, apex with the larger cw before
        double earlier = 0; // s, landing with the larger cw before
        for (const auto& c : cases) {
            const ExtendedFlight f =
                FlyExtended(With(kStandard, &ExtendedInputs::cw, c.cw), share * kStandard.volume);
            const double apex =
                f.burnoutHeight + f.burnoutVelocity * f.burnoutVelocity / (2 * kGravity); // m
            const double landing =
                f.burnoutTime + f.burnoutVelocity / kGravity + std::sqrt(2 * apex / kGravity); // s
            EXPECT_LT(Relative(f.maxHeight, apex), c.relative)
                << "cw " << c.cw << ", fill " << share << ": " << f.maxHeight << " m";
            EXPECT_LT(Relative(f.landingTime, landing), c.relative)
                << "cw " << c.cw << ", fill " << share << ": " << f.landingTime << " s";
            EXPECT_LT(Relative(-f.impactVelocity, std::sqrt(2 * kGravity * apex)), c.relative)
                << "cw " << c.cw << ", fill " << share << ": " << f.impactVelocity << " m/s";
            // Monotone up to the integration tolerance of the burnout state.
            EXPECT_GE(f.maxHeight, lower * (1 - 1e-9)) << "cw " << c.cw << ", fill " << share;
            EXPECT_GE(f.landingTime, earlier * (1 - 1e-9)) << "cw " << c.cw << ", fill " << share;
            lower = f.maxHeight;
            earlier = f.landingTime;
            // The trajectory's own closed forms: back on the ground at the landing.
            EXPECT_NEAR(f.At(f.landingTime - 1e-9).height, 0, 1e-6)
                << "cw " << c.cw << ", fill " << share;
            EXPECT_NEAR(f.At(f.apexTime).height, f.maxHeight, 1e-9 * f.maxHeight)
                << "cw " << c.cw << ", fill " << share;
        }
    }
}

// A rocket that falls at burnout: from faster than its terminal velocity it
// slows towards it, from slower it speeds up towards it, never crossing it;
// the height is the integral of the velocity, and the fall goes continuously
// through a start at the terminal velocity itself.
TEST(ExtendedModel, FallApproachesTheTerminalVelocityFromEitherSide) {
    constexpr double kMass = 0.25;       // kg
    constexpr double kDragFactor = 0.01; // kg/m: v_T = sqrt(g m / k) = 15,66 m/s
    const double terminal = std::sqrt(kGravity * kMass / kDragFactor); // m/s
    ExtendedFlight at;                                                 // from exactly v_T
    at.burnoutTime = 1;
    at.burnoutHeight = 60;
    at.burnoutVelocity = -terminal;
    extended::CoastAndFall(kMass, kDragFactor, at);
    EXPECT_NEAR(at.landingTime, 1 + 60 / terminal, 1e-12) << "steady fall at v_T";
    for (const double ratio : {0.5, 1 - 1e-9, 1 + 1e-9, 1.5, 3.0, 30.0}) {
        ExtendedFlight f;
        f.burnoutTime = 1;    // s
        f.burnoutHeight = 60; // m
        f.burnoutVelocity = -ratio * terminal;
        extended::CoastAndFall(kMass, kDragFactor, f);
        const std::string where = "|v_b| / v_T = " + std::to_string(ratio);
        EXPECT_EQ(f.terminalVelocity, terminal) << where;
        EXPECT_EQ(f.maxHeight, 60) << where;
        ASSERT_GT(f.landingTime, f.burnoutTime) << where;
        EXPECT_NEAR(extended::UnpoweredVelocity(f, f.burnoutTime), f.burnoutVelocity,
                    1e-12 * terminal)
            << where;
        EXPECT_NEAR(extended::UnpoweredHeight(f, f.landingTime), 0, 1e-9) << where;
        EXPECT_NEAR(extended::UnpoweredVelocity(f, f.landingTime), f.impactVelocity,
                    1e-9 * terminal)
            << where;
        const bool faster = ratio > 1;
        double before = ratio * terminal; // m/s, the speed at the step before
        constexpr int kSteps = 64;
        for (int i = 1; i <= kSteps; ++i) {
            const double t = f.burnoutTime + (f.landingTime - f.burnoutTime) * i / kSteps; // s
            const double speed = -extended::UnpoweredVelocity(f, t);                       // m/s
            const double slack = 1e-12 * terminal; // m/s, rounding
            EXPECT_TRUE(faster ? speed <= before + slack && speed >= terminal - slack
                               : speed >= before - slack && speed <= terminal + slack)
                << where << ", t " << t << " s: " << speed << " m/s after " << before;
            before = speed;
            // The height falls at the velocity: a central difference of 1 ms.
            const double dt = 1e-3; // s
            if (t + dt < f.landingTime) {
                const double slope =
                    (extended::UnpoweredHeight(f, t + dt) - extended::UnpoweredHeight(f, t - dt)) /
                    (2 * dt); // m/s
                EXPECT_NEAR(slope, -speed, 1e-4 * speed) << where << ", t " << t << " s";
            }
        }
        // Within a millionth of v_T of the start at v_T, the same landing.
        if (std::fabs(ratio - 1) < 1e-6) {
            EXPECT_NEAR(f.landingTime, at.landingTime, 1e-8) << where;
            EXPECT_NEAR(f.impactVelocity, -terminal, 1e-8 * terminal) << where;
        }
    }
}

// Start thrust against the weight of the smallest fill (0,289 kg and its air).
TEST(ExtendedModel, RocketTooHeavyForItsThrustDoesNotLiftOff) {
    const ExtendedInputs heavy =
        With(With(kStandard, &ExtendedInputs::emptyMass, 5), &ExtendedInputs::overpressure, 0.5e5);
    const struct {
        const char* name;
        ExtendedInputs inputs;
        bool liftsOff;
    } cases[] = {
        {"TooHeavy", heavy, false},
        {"TooHeavyOnATube", WithTube(heavy), false},
        // 2 * 3,8 cm^2 * 3700 Pa = 2,81 N against 2,84 N
        {"JustTooWeak", With(kStandard, &ExtendedInputs::overpressure, 3700), false},
        {"JustStrongEnough", With(kStandard, &ExtendedInputs::overpressure, 3800), true},
    };
    for (const auto& c : cases) {
        const ExtendedFlight flight = FlyExtended(c.inputs, 0.05 * c.inputs.volume);
        EXPECT_EQ(flight.liftsOff, c.liftsOff) << c.name;
    }
    const ExtendedResults sweep = SimulateExtended(heavy);
    EXPECT_FALSE(sweep.flight.liftsOff);
    EXPECT_EQ(*std::max_element(sweep.apexHeights.begin(), sweep.apexHeights.end()), 0);
}

} // namespace
} // namespace df

namespace df {
namespace {

// The default rocket's bound: 2·m·g / (ρ·A·v²) with A = π·(4,5 cm)², ρ = 1,3 kg/m³: 50 768.
TEST(DragRefusal, RefusesOnlyADragThatWouldLetTheEmptyRocketFloat) {
    const double bound = 2 * 0.214 * kGravity / (1.3 * M_PI * 0.045 * 0.045 * 0.01);
    const struct {
        double cw;
        bool refused;
    } cases[] = {{0.7, false}, {bound * 0.999, false}, {bound * 1.001, true}, {1e30, true}};
    for (const auto& c : cases) {
        const std::optional<std::string> reason =
            DragRefusal(With(kStandard, &ExtendedInputs::cw, c.cw));
        EXPECT_EQ(reason.has_value(), c.refused) << c.cw << ": " << reason.value_or("");
    }
    EXPECT_EQ(DragRefusal(With(kStandard, &ExtendedInputs::cw, 1e30)).value_or(""),
              "Für das erweiterte Modell zu groß: Die leere Rakete fiele langsamer als 0,1 m/s "
              "(hier höchstens cw = 50700)");
}

// Just within the bound the flight needs few steps and lands in finite time.
TEST(DragRefusal, TheLargestAcceptedDragStillFlies) {
    const double bound = 2 * 0.214 * kGravity / (1.3 * M_PI * 0.045 * 0.045 * 0.01);
    const ExtendedFlight flight =
        FlyExtended(With(kStandard, &ExtendedInputs::cw, bound * 0.999), 0.35 * kStandard.volume);
    ASSERT_TRUE(flight.liftsOff);
    EXPECT_TRUE(std::isfinite(flight.landingTime)) << flight.landingTime;
    EXPECT_LT(flight.knots.size(), 10000U);
}

// A rocket far outside any bottle rocket (a bottle of 10⁻³³ m³) stops with the
// step limit's German error instead of a flight cut short or memory exhausted.
TEST(StepLimit, RaisesItsGermanErrorInsteadOfACutFlight) {
    try {
        FlyExtended(With(kStandard, &ExtendedInputs::volume, 1e-33), 1e-34);
        FAIL() << "no error";
    } catch (const StepLimitError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Das erweiterte Modell bricht ab", 0), 0U)
            << e.what();
    }
}

} // namespace
} // namespace df
