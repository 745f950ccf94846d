// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Simulate (tables, one flag test per fill, all cores) held against the
// straightforward sweep: every slice with its powers through expl and logl.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bench/straightforward_sweep.h"
#include "model/result_texts.h"
#include "model_test_support.h"

namespace df::test {
namespace {

using reference::SimulateStraightforward;
using reference::Stores;

// Units in the last place between two floats; different zeros count as 1.
std::int64_t UlpsApart(float a, float b) {
    const auto ordered = [](float f) -> std::int64_t {
        const std::int32_t bits = __builtin_bit_cast(std::int32_t, f);
        return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFF) : bits;
    };
    if (__builtin_bit_cast(std::int32_t, a) == __builtin_bit_cast(std::int32_t, b)) {
        return 0;
    }
    return std::max<std::int64_t>(1, std::abs(ordered(a) - ordered(b)));
}

struct InputSet {
    const char* name;
    InputTexts inputs;
};

void PrintTo(const InputSet& set, std::ostream* out) {
    *out << set.name;
}

class ReferenceInputs : public ::testing::TestWithParam<InputSet> {};

// Sweep step 128 gets 1001 slices with the defaults and the low pressure.
TEST_P(ReferenceInputs, StoreEveryFloatOfTheStraightforwardSweep) {
    TRocketParameters params;
    RecordingWarner warner;
    ASSERT_TRUE(ReadParameters(GetParam().inputs, warner, params));
    TFlightResults fast;
    TFlightResults straightforward;
    Simulate(params, fast);
    SimulateStraightforward(params, straightforward, Stores::Plain);
    EXPECT_EQ(Differences(fast, straightforward), "");
}

INSTANTIATE_TEST_SUITE_P(InputSets, ReferenceInputs,
                         ::testing::Values(InputSet{"Defaults", kDefaultInputs},
                                           InputSet{"LargeBottle", kLargeBottleInputs},
                                           InputSet{"LowPressure", kLowPressureInputs}),
                         [](const auto& set) { return std::string(set.param.name); });

// Texts as a user would type them, within the ranges of real bottle rockets.
InputTexts RandomRealisticInputs(std::mt19937& random) {
    // A number drawn from [low, high].
    const auto draw = [&random](std::uint32_t low, std::uint32_t high) {
        return low + static_cast<std::uint32_t>(random() % (high - low + 1));
    };
    // n / 10^decimals with a decimal comma.
    const auto text = [](std::uint32_t n, std::size_t decimals) {
        std::string digits = std::to_string(n);
        if (decimals > 0) {
            if (digits.size() <= decimals) {
                digits.insert(0, decimals + 1 - digits.size(), '0');
            }
            digits.insert(digits.size() - decimals, ",");
        }
        return digits;
    };
    // Litres, grams, bar, the two diameters in centimetres (drawn in
    // millimetres, the nozzle 1 cm narrower than the rocket at least), cw.
    const std::uint32_t rocketDiameter = draw(50, 150);
    return {text(draw(30, 300), 2),
            text(draw(50, 500), 0),
            text(draw(5, 100), 1),
            text(rocketDiameter, 1),
            text(draw(5, std::min<std::uint32_t>(30, rocketDiameter - 10)), 1),
            text(draw(20, 120), 2)};
}

struct Comparison {
    InputTexts inputs;
    TFlightResults fast;
    TFlightResults straightforward;
};

// Both evaluations of every input set, the straightforward ones on all cores.
std::vector<Comparison> RunBoth(const std::vector<InputTexts>& inputs) {
    std::vector<Comparison> runs(inputs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < inputs.size(); k = next++) {
            Comparison& run = runs[k];
            run.inputs = inputs[k];
            TRocketParameters params;
            RecordingWarner warner;
            if (ReadParameters(run.inputs, warner, params)) {
                Simulate(params, run.fast);
                SimulateStraightforward(params, run.straightforward, Stores::Plain);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < std::max(1U, std::thread::hardware_concurrency()); ++k) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return runs;
}

TEST(RandomRealisticInputs, SameTextsAndAtMostOneFloatIn100000OneUlpApart) {
    constexpr int kInputSets = 2000;
    std::mt19937 random(20261217);
    std::vector<InputTexts> inputs;
    for (int k = 0; k < kInputSets; ++k) {
        inputs.push_back(RandomRealisticInputs(random));
    }
    std::int64_t floats = 0;
    std::int64_t oneUlpApart = 0;
    for (const Comparison& run : RunBoth(inputs)) {
        const std::string where = "inputs " + ::testing::PrintToString(run.inputs);
        EXPECT_EQ(ResultTexts(run.fast), ResultTexts(run.straightforward)) << where;
        ForEachStoredFloat(run.fast, run.straightforward, [&](const char* name, float a, float b) {
            ++floats;
            const std::int64_t ulps = UlpsApart(a, b);
            EXPECT_LE(ulps, 1) << name << " is " << a << ", expected " << b << "; " << where;
            oneUlpApart += ulps == 1 ? 1 : 0;
        });
    }
    EXPECT_LE(oneUlpApart * 100000, floats) << oneUlpApart << " of " << floats << " floats";
    RecordProperty("OneUlpApart", std::to_string(oneUlpApart) + " of " + std::to_string(floats));
}

// A failing run after one with the large bottle: the error and what it leaves.
struct FailingRun {
    const char* name;
    InputTexts inputs;
    const char* error; // empty: none
};

void PrintTo(const FailingRun& run, std::ostream* out) {
    *out << run.name;
}

class FailingInputs : public ::testing::TestWithParam<FailingRun> {};

TEST_P(FailingInputs, RaiseTheErrorOfTheCheckedSweepAndLeaveWhatItLeaves) {
    const FailingRun& run = GetParam();
    TRocketParameters params;
    TFlightResults before;
    ReadAndSimulate(kLargeBottleInputs, params, before);
    RecordingWarner warner;
    ASSERT_TRUE(ReadParameters(run.inputs, warner, params));

    TFlightResults fast = before;
    TFlightResults checked = before;
    EXPECT_EQ(ErrorOf([&] { Simulate(params, fast); }), run.error);
    EXPECT_EQ(ErrorOf([&] { SimulateStraightforward(params, checked, Stores::Checked); }),
              run.error);
    EXPECT_EQ(Differences(fast, checked), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingInputs,
    ::testing::Values(
        FailingRun{"NoLiftOff", kTooHeavyInputs, ""},
        FailingRun{"DragFactorOfZero", Inputs({{InputField::Cw, "1E-44"}}),
                   "Gleitkommadivision durch Null"},
        FailingRun{"NozzleAreaOfZero", Inputs({{InputField::NozzleDiameter, "1E-30"}}),
                   "Gleitkommadivision durch Null"},
        // The fourth fill's apex height leaves the 32-bit range.
        FailingRun{"VolumeOverflowsInTheFourthFill",
                   Inputs({{InputField::Volume, "1E36"}, {InputField::Pressure, "1E28"}}),
                   "Gleitkommaüberlauf"},
        // The rocket's mass goes negative in the slices of the sixteenth fill.
        FailingRun{"AbsurdlyLightRocket", Inputs({{InputField::Mass, "1E-30"}}),
                   "Ungültige Gleitkommaoperation"},
        FailingRun{"AbsurdBottle", Inputs({{InputField::Volume, "1E38"}}),
                   "Ungültige Gleitkommaoperation"},
        // Every fill is stored; the fall overflows.
        FailingRun{"LightRocketOverflowsTheFall",
                   Inputs({{InputField::Mass, "1E-9"}, {InputField::Pressure, "1E29"}}),
                   "Gleitkommaüberlauf"}),
    [](const auto& run) { return std::string(run.param.name); });

} // namespace
} // namespace df::test
