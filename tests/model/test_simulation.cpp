// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "model/result_texts.h"
#include "model_test_support.h"
#include "platform/checked.h"

namespace df::test {
namespace {

// The one sweep step whose slice bounds fall exactly on halves; every other step is expected to
// give 1000 slices, and this step gives ref.slicesAtStepWithHalves (1001 for Defaults and
// LowPressure, 1000 for LargeBottle).
constexpr int kStepWithHalves = 128; // its slice bounds fall on halves in exact arithmetic

// Slices of the fill of sweep step `step`, with the fill and slice volumes
// stored as the sweep stores them.
std::int32_t SliceCount(float volume, int step) {
    // The fill is step / 200 of the bottle, so step 128 is 0,64 of the volume; it is formed in
    // long double and narrowed once, so the bounds are computed from the same double the sweep
    // keeps.
    const double water = ToDouble(static_cast<long double>(step) * volume / 200);
    // The nominal slice is a thousandth of the fill, also narrowed from long double.
    const double sliceVolume = ToDouble(water / 1000.0L);
    // The slice range is inclusive at both ends, so first == last counts as one slice.
    const SliceRange slices = SliceBounds(volume, water, sliceVolume);
    return slices.last - slices.first + 1;
}

// std::max_element returns the first of equal maxima, so ties go to the lowest index, as the
// sweep's choice of best fill does.
int IndexOfMax(const SweepArray& values) {
    return static_cast<int>(
        std::distance(values.begin(), std::max_element(values.begin(), values.end())));
}

// A reference run; the 32-bit values as six significant digits.
struct Reference {
    const char* name;
    InputTexts inputs;
    const char* terminalVelocity;
    int bestIndex; // sweep step - 10
    const char* optimalFill;
    const char* burnoutVelocity;
    const char* burnoutHeight;
    const char* burnoutTime;
    const char* apexTime;
    const char* landingTime;
    const char* maxHeight;
    const char* impactVelocity;
    // The entries at index 0 and kSweepLastIndex pin both ends of the sweep arrays.
    const char* firstApex;
    const char* firstBurnoutVelocity;
    const char* lastApex;
    const char* lastBurnoutVelocity;
    // The highest apex need not lie at the fill with the fastest burnout (91 against 89 for
    // Defaults).
    int highestApexIndex;
    const char* highestApex;
    std::int32_t slicesAtStepWithHalves;
    // The expected ResultTexts strings, compared one by one with their caption.
    std::array<const char*, kResultFieldCount> texts;
};

// A LowPressure lastBurnoutVelocity of "0" is the case where the largest fill comes to rest before
// burnout.
const Reference kReferences[] = {
    {.name = "Defaults",
     .inputs = kDefaultInputs,
     .terminalVelocity = "26.9307",
     .bestIndex = 89,
     .optimalFill = "0.0007425",
     .burnoutVelocity = "37.2092",
     .burnoutHeight = "1.25092",
     .burnoutTime = "0.0738637",
     .apexTime = "2.66618",
     .landingTime = "5.81791",
     .maxHeight = "40.7231",
     .impactVelocity = "-22.0055",
     .firstApex = "4.99155",
     .firstBurnoutVelocity = "10.2087",
     .lastApex = "15.9437",
     .lastBurnoutVelocity = "17.2812",
     .highestApexIndex = 91,
     .highestApex = "40.7362",
     .slicesAtStepWithHalves = 1001,
     .texts = {" 0,74 l", "  40,72 m", " 37,2 m/s", "    5,82 s", "    2,67 s", "    3,15 s",
               "-22,01 m/s"}},
    {.name = "LargeBottle",
     .inputs = kLargeBottleInputs,
     .terminalVelocity = "24.0101",
     .bestIndex = 77,
     .optimalFill = "0.00087",
     .burnoutVelocity = "40.2683",
     .burnoutHeight = "1.66528",
     .burnoutTime = "0.100834",
     .apexTime = "2.62945",
     .landingTime = "5.86507",
     .maxHeight = "40.9897",
     .impactVelocity = "-20.8235",
     .firstApex = "8.81641",
     .firstBurnoutVelocity = "14.1456",
     .lastApex = "14.2942",
     .lastBurnoutVelocity = "15.3688",
     .highestApexIndex = 82,
     .highestApex = "41.0638",
     .slicesAtStepWithHalves = 1000,
     .texts = {" 0,87 l", "  40,99 m", " 40,3 m/s", "    5,87 s", "    2,63 s", "    3,24 s",
               "-20,82 m/s"}},
    // The largest fill rises at first and comes to rest before burnout.
    {.name = "LowPressure",
     .inputs = kLowPressureInputs,
     .terminalVelocity = "26.9307",
     .bestIndex = 70,
     .optimalFill = "0.0006",
     .burnoutVelocity = "8.79915",
     .burnoutHeight = "0.739593",
     .burnoutTime = "0.191619",
     .apexTime = "1.05856",
     .landingTime = "2.02493",
     .maxHeight = "4.48907",
     .impactVelocity = "-9.10702",
     .firstApex = "0.414816",
     .firstBurnoutVelocity = "2.76736",
     .lastApex = "0.0292212",
     .lastBurnoutVelocity = "0",
     .highestApexIndex = 79,
     .highestApex = "4.53415",
     .slicesAtStepWithHalves = 1001,
     .texts = {" 0,60 l", "   4,49 m", "  8,8 m/s", "    2,02 s", "    1,06 s", "    0,97 s",
               " -9,11 m/s"}},
};

// Lets gtest name a failing parameter by its name instead of dumping its bytes.
void PrintTo(const Reference& ref, std::ostream* out) {
    *out << ref.name;
}

class ReferenceRun : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferenceRun, MeetsTheReferenceValues) {
    const Reference& ref = GetParam();
    TRocketParameters params;
    TFlightResults r;
    ReadAndSimulate(ref.inputs, params, r);

    EXPECT_EQ(Six(r.TerminalVelocity), ref.terminalVelocity);
    // The best fill is the first one with the highest burnout velocity.
    const int best = IndexOfMax(r.BurnoutVelocities);
    EXPECT_EQ(best, ref.bestIndex);
    // The kept burnout velocity must be the sweep entry bit for bit, so it is compared without
    // Six.
    EXPECT_EQ(r.BurnoutVelocity, r.BurnoutVelocities[best]);
    // Only six digits are compared, not the raw floats.
    EXPECT_EQ(Six(r.MaxHeight), Six(r.ApexHeights[best]));
    EXPECT_EQ(Six(r.OptimalFill), ref.optimalFill);
    EXPECT_EQ(Six(r.BurnoutVelocity), ref.burnoutVelocity);
    EXPECT_EQ(Six(r.BurnoutHeight), ref.burnoutHeight);
    EXPECT_EQ(Six(r.BurnoutTime), ref.burnoutTime);
    // The end of phase 1 is the burnout time itself.
    EXPECT_EQ(r.PhaseEndTime[1], r.BurnoutTime);
    EXPECT_EQ(Six(r.PhaseEndTime[2]), ref.apexTime);
    EXPECT_EQ(Six(r.PhaseEndTime[3]), ref.landingTime);
    EXPECT_EQ(Six(r.MaxHeight), ref.maxHeight);
    EXPECT_EQ(Six(r.ImpactVelocity), ref.impactVelocity);
    EXPECT_EQ(Six(r.ApexHeights[0]), ref.firstApex);
    EXPECT_EQ(Six(r.BurnoutVelocities[0]), ref.firstBurnoutVelocity);
    EXPECT_EQ(Six(r.ApexHeights[kSweepLastIndex]), ref.lastApex);
    EXPECT_EQ(Six(r.BurnoutVelocities[kSweepLastIndex]), ref.lastBurnoutVelocity);
    EXPECT_EQ(IndexOfMax(r.ApexHeights), ref.highestApexIndex);
    EXPECT_EQ(Six(r.ApexHeights[ref.highestApexIndex]), ref.highestApex);

    const auto texts = ResultTexts(r);
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        // The caption names the field that differs.
        EXPECT_EQ(texts[i], ref.texts[i]) << kResultCaptions[i];
    }
}

TEST_P(ReferenceRun, EveryFillHasAThousandSlicesButTheOneOnHalves) {
    const Reference& ref = GetParam();
    TRocketParameters params;
    RecordingWarner warner;
    // Only the parameters are read; the slice counts need no simulation.
    ASSERT_TRUE(ReadParameters(ref.inputs, warner, params));
    // Both ends are inclusive, covering kSweepLastIndex + 1 steps.
    for (int step = kSweepFirstStep; step <= kSweepFirstStep + kSweepLastIndex; ++step) {
        const std::int32_t expected = step == kStepWithHalves ? ref.slicesAtStepWithHalves : 1000;
        EXPECT_EQ(SliceCount(params.Volume, step), expected) << "sweep step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(InputSets, ReferenceRun, ::testing::ValuesIn(kReferences),
                         [](const auto& run) { return std::string(run.param.name); });

// The extended evaluation gives this fill 1001 slices; 1000 would give 38.4326 and 35.0030.
TEST(Simulate, StepOnHalvesGetsTheExtraSlice) {
    TRocketParameters params;
    TFlightResults r;
    ReadAndSimulate(kDefaultInputs, params, r);
    // Array index of the step with halves.
    const int n = kStepWithHalves - kSweepFirstStep;
    EXPECT_EQ(Six(r.ApexHeights[n]), "38.5344");
    EXPECT_EQ(Six(r.BurnoutVelocities[n]), "35.0758");
}

TEST(Simulate, RocketThatNeverLiftsOffKeepsTheLastBestFill) {
    TRocketParameters params;
    TFlightResults r;
    ReadAndSimulate(kDefaultInputs, params, r);
    // No fill lifts off, so the best fill is never replaced: OptimalFill still holds the defaults'
    // 0,7425 l and every phase end time holds their burnout time, while the velocities, heights
    // and the whole sweep are zeroed.
    ReadAndSimulate(kTooHeavyInputs, params, r);

    EXPECT_EQ(Six(r.TerminalVelocity), "130.175");
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        EXPECT_EQ(r.ApexHeights[n], 0) << n;
        EXPECT_EQ(r.BurnoutVelocities[n], 0) << n;
    }
    EXPECT_EQ(r.BurnoutVelocity, 0);
    EXPECT_EQ(r.BurnoutHeight, 0);
    EXPECT_EQ(r.MaxHeight, 0);
    EXPECT_EQ(Six(r.OptimalFill), "0.0007425");
    for (int phase = 1; phase <= 3; ++phase) {
        EXPECT_EQ(Six(r.PhaseEndTime[phase]), "0.0738637") << "phase " << phase;
    }
    EXPECT_EQ(r.ImpactVelocity, 0);
    // The impact velocity must be negative zero; EXPECT_EQ alone would also accept +0, which the
    // texts would format differently.
    EXPECT_TRUE(std::signbit(r.ImpactVelocity)) << r.ImpactVelocity;
}

TEST(Simulate, IgnoresFlagsRaisedBeforeIt) {
    TRocketParameters params;
    RecordingWarner warner;
    ASSERT_TRUE(ReadParameters(kDefaultInputs, warner, params));
    // A flag pending from before the call must not be reported as an error of Simulate.
    RaiseFpuFlag(FpuFlag::DivByZero); // as an earlier 1 / 0 leaves it pending
    ASSERT_TRUE(FpuErrorPending());
    TFlightResults r;
    EXPECT_EQ(ErrorOf([&] { Simulate(params, r); }), "");
}

// The best fill so far: 1 l of water, 30 m/s.
class BestFill : public ::testing::Test {
protected:
    static constexpr double kVelocity = 30; // m/s, exact in 32 bits
    TFlightResults results_;

    // The fields are water, burnout time, burnout height and velocity, in that order, as the
    // checks below show.
    void SetUp() override { KeepIfBest({0.001, 0.05, 1.0, kVelocity}, results_); }
};

// Only a strictly faster fill replaces the kept one, so of equal velocities the smaller, earlier
// fill stays.
TEST_F(BestFill, EquallyFastLargerFillDoesNotReplaceIt) {
    KeepIfBest({0.002, 0.09, 2.0, kVelocity}, results_);
    EXPECT_EQ(results_.OptimalFill, 0.001f);
    EXPECT_EQ(results_.BurnoutTime, 0.05f);
}

TEST_F(BestFill, IsComparedAt64BitsAgainstTheStored32Bits) {
    // Faster in 64 bits, although it rounds to the same 32-bit velocity.
    const double faster = std::nextafter(kVelocity, 100.0);
    ASSERT_EQ(static_cast<float>(faster), static_cast<float>(kVelocity));
    KeepIfBest({0.002, 0.09, 2.0, faster}, results_);
    EXPECT_EQ(results_.OptimalFill, 0.002f);
    EXPECT_EQ(results_.BurnoutHeight, 2.0f);
    EXPECT_EQ(results_.BurnoutTime, 0.09f);
    // The stored velocity stays 30.0f, because the faster value rounds to it.
    EXPECT_EQ(results_.BurnoutVelocity, 30.0f);
}

// An aborted run after a run with the large bottle.
class AbortedRun : public ::testing::Test {
protected:
    TRocketParameters params_;
    TFlightResults before_;
    TFlightResults results_;

    void SetUp() override {
        ReadAndSimulate(kLargeBottleInputs, params_, before_);
        // results_ starts as a copy, so Differences shows exactly what an aborted run wrote.
        results_ = before_;
    }

    std::string SimulateWith(const InputTexts& texts) {
        RecordingWarner warner;
        // Each failing case must still pass ReadParameters; the error comes from Simulate.
        EXPECT_TRUE(ReadParameters(texts, warner, params_));
        return ErrorOf([&] { Simulate(params_, results_); });
    }
};

TEST_F(AbortedRun, DragFactorOfZeroDividesByZeroBeforeAnyWrite) {
    // A cw of 1E-44 is accepted by ReadParameters yet leaves DragFactor at 0, and the division
    // fails before any result field is written.
    EXPECT_EQ(SimulateWith(Inputs({{InputField::Cw, "1E-44"}})), "Gleitkommadivision durch Null");
    EXPECT_EQ(params_.DragFactor, 0);
    EXPECT_EQ(Differences(results_, before_), "");
}

TEST_F(AbortedRun, NozzleAreaOfZeroDividesByZeroInTheFirstSlice) {
    EXPECT_EQ(SimulateWith(Inputs({{InputField::NozzleDiameter, "1E-30"}})),
              "Gleitkommadivision durch Null");
    EXPECT_EQ(params_.NozzleArea, 0);
    // This run writes the terminal velocity and zeroes the burnout velocity and height before the
    // first slice divides by the zero area; every other field keeps the large bottle's values.
    TFlightResults expected = before_;
    expected.TerminalVelocity = results_.TerminalVelocity;
    expected.BurnoutVelocity = 0;
    expected.BurnoutHeight = 0;
    EXPECT_EQ(Six(results_.TerminalVelocity), "26.9307"); // of the default rocket
    EXPECT_EQ(Differences(results_, expected), "");
}

TEST_F(AbortedRun, TerminalVelocityBeyond32BitsOverflows) {
    // The terminal velocity of a 1E38 mass with cw 1E-40 exceeds the float range, and nothing is
    // stored.
    EXPECT_EQ(SimulateWith(Inputs({{InputField::Mass, "1E38"}, {InputField::Cw, "1E-40"}})),
              "Gleitkommaüberlauf");
    EXPECT_EQ(Differences(results_, before_), "");
}

} // namespace
} // namespace df::test
