// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A chosen fill of the basic model, and the lift-off test.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "model/result_texts.h"
#include "model_test_support.h"
#include "platform/checked.h"
#include "platform/numtext.h"

namespace df::test {
namespace {

struct Rocket {
    const char* name;
    InputTexts inputs;
};

void PrintTo(const Rocket& rocket, std::ostream* out) {
    *out << rocket.name;
}

const Rocket kRockets[] = {
    {"Defaults", kDefaultInputs},
    {"LargeBottle", kLargeBottleInputs},
    {"LowPressure", kLowPressureInputs},
    {"SmallOddBottle", Inputs({{InputField::Volume, "0,33"}, {InputField::Pressure, "3,7"}})},
};

// The fill of sweep step `step` as the sweep forms it, m^3.
double GridWater(const TRocketParameters& params, int step) {
    return ToDouble(static_cast<long double>(step) * params.Volume / 200);
}

// A fill typed in litres, read like a window field and turned into m^3.
double TypedWater(const std::string& litres) {
    return ToDouble(static_cast<long double>(ToSingle(TextToFloatDef(litres, 0))) / 1000);
}

// The litres of sweep step `step` of a bottle typed as `bottleLitres`, as a
// user would type them: with a decimal comma and every digit they have.
std::string GridLitresText(const std::string& bottleLitres, int step) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f",
                  std::stod(bottleLitres.substr(0, 1) + "." + bottleLitres.substr(2)) * step / 200);
    std::string litres = text;
    litres[litres.find('.')] = ',';
    return litres;
}

class ChosenFill : public ::testing::TestWithParam<Rocket> {
protected:
    TRocketParameters params_;
    TFlightResults sweep_;

    void SetUp() override { ReadAndSimulate(GetParam().inputs, params_, sweep_); }

    TFlightResults Fly(double water) const {
        TFlightResults results = sweep_;
        SimulateFill(params_, water, results);
        return results;
    }
};

TEST_P(ChosenFill, GridFillGivesItsSweepEntryToTheBit) {
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        const int step = n + kSweepFirstStep;
        const TFlightResults chosen = Fly(GridWater(params_, step));
        EXPECT_EQ(chosen.BurnoutVelocity, sweep_.BurnoutVelocities[n]) << "sweep step " << step;
        EXPECT_NEAR(chosen.MaxHeight, sweep_.ApexHeights[n], 1e-6 * sweep_.ApexHeights[n])
            << "sweep step " << step;
        EXPECT_EQ(chosen.OptimalFill, static_cast<float>(GridWater(params_, step)));
        // The arrays stay as the sweep left them, so the best fill leaves what the sweep left.
        if (sweep_.OptimalFill == chosen.OptimalFill) {
            EXPECT_EQ(Differences(chosen, sweep_), "") << "sweep step " << step;
        }
    }
}

TEST_P(ChosenFill, TypedGridFillIsThatGridFill) {
    const std::string bottle = GetParam().inputs[Index(InputField::Volume)];
    for (int step = kSweepFirstStep; step <= kSweepFirstStep + kSweepLastIndex; ++step) {
        const std::string litres = GridLitresText(bottle, step);
        EXPECT_EQ(Differences(Fly(TypedWater(litres)), Fly(GridWater(params_, step))), "")
            << litres << " l";
    }
}

TEST_P(ChosenFill, FillBetweenTwoGridFillsFliesBetweenThem) {
    for (const int n : {0, 40, 120, 169}) {
        const int step = n + kSweepFirstStep;
        const double water = (step + 0.5) * params_.Volume / 200;
        const TFlightResults chosen = Fly(water);
        EXPECT_EQ(chosen.OptimalFill, static_cast<float>(water));
        const auto between = [](float value, float a, float b) {
            return std::fmin(a, b) <= value && value <= std::fmax(a, b);
        };
        EXPECT_TRUE(between(chosen.BurnoutVelocity, sweep_.BurnoutVelocities[n],
                            sweep_.BurnoutVelocities[n + 1]))
            << chosen.BurnoutVelocity << " at sweep step " << step << ",5";
        EXPECT_TRUE(between(chosen.MaxHeight, sweep_.ApexHeights[n], sweep_.ApexHeights[n + 1]))
            << chosen.MaxHeight << " at sweep step " << step << ",5";
    }
}

INSTANTIATE_TEST_SUITE_P(Rockets, ChosenFill, ::testing::ValuesIn(kRockets),
                         [](const auto& rocket) { return std::string(rocket.param.name); });

// Unlike the sweep's best fill, a chosen one is the chosen one even when it
// stays on the ground: its thrust time is the flight.
TEST(ChosenFill, OfARocketThatStaysOnTheGroundIsKept) {
    TRocketParameters params;
    TFlightResults results;
    ReadAndSimulate(kDefaultInputs, params, results);
    RecordingWarner warner;
    ASSERT_TRUE(ReadParameters(kTooHeavyInputs, warner, params));
    SimulateFill(params, 0.0005, results);
    EXPECT_EQ(results.OptimalFill, 0.0005f);
    EXPECT_EQ(results.BurnoutVelocity, 0);
    EXPECT_EQ(results.BurnoutHeight, 0);
    EXPECT_EQ(results.MaxHeight, 0);
    EXPECT_GT(results.BurnoutTime, 0);
    EXPECT_NE(Six(results.BurnoutTime), "0.0738637"); // not the default rocket's
    for (int phase = 1; phase <= 3; ++phase) {
        EXPECT_EQ(results.PhaseEndTime[phase], results.BurnoutTime) << "phase " << phase;
    }
}

struct LiftOffCase {
    const char* name;
    InputTexts inputs;
    bool liftsOff;
};

void PrintTo(const LiftOffCase& c, std::ostream* out) {
    *out << c.name;
}

class LiftOff : public ::testing::TestWithParam<LiftOffCase> {};

// A rocket that does not lift off shows a height of 0,00 m, at most.
TEST_P(LiftOff, AgreesWithTheSweep) {
    const LiftOffCase& c = GetParam();
    TRocketParameters params;
    TFlightResults results;
    ReadAndSimulate(c.inputs, params, results);
    EXPECT_EQ(LiftsOff(params), c.liftsOff);
    if (c.liftsOff) {
        EXPECT_GT(results.MaxHeight, 0.005);
    } else {
        EXPECT_EQ(ResultTexts(results)[1], "   0,00 m") << results.MaxHeight;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rockets, LiftOff,
    ::testing::Values(
        LiftOffCase{"Defaults", kDefaultInputs, true},
        LiftOffCase{"LargeBottle", kLargeBottleInputs, true},
        LiftOffCase{"LowPressure", kLowPressureInputs, true},
        LiftOffCase{"TooHeavy", kTooHeavyInputs, false},
        LiftOffCase{"HundredthOfABar", Inputs({{InputField::Pressure, "0,01"}}), false},
        // Around the weight of the smallest fill (0,29 kg).
        LiftOffCase{"TwentiethOfABar", Inputs({{InputField::Pressure, "0,05"}}), true},
        // The first slices stay down; the smallest fills creep up by a
        // micrometre once their water is nearly gone.
        LiftOffCase{"ThirtiethOfABar", Inputs({{InputField::Pressure, "0,03"}}), false}),
    [](const auto& c) { return std::string(c.param.name); });

// A nozzle of area 0 divides by zero in the sweep; the lift-off test says no.
TEST(LiftOff, RaisesNothingAndKeepsTheFlags) {
    TRocketParameters params;
    RecordingWarner warner;
    ASSERT_TRUE(ReadParameters(Inputs({{InputField::NozzleDiameter, "1E-30"}}), warner, params));
    ASSERT_EQ(params.NozzleArea, 0);
    ClearFpuFlags();
    bool liftsOff = true;
    EXPECT_EQ(ErrorOf([&] { liftsOff = LiftsOff(params); }), "");
    EXPECT_FALSE(liftsOff);
    EXPECT_FALSE(FpuErrorPending());
    // A flag pending before stays, as the only one.
    RaiseFpuFlag(FpuFlag::Overflow);
    EXPECT_EQ(ErrorOf([&] { LiftsOff(params); }), "");
    EXPECT_EQ(ErrorOf(CheckFpu), "Gleitkommaüberlauf");
}

} // namespace
} // namespace df::test
