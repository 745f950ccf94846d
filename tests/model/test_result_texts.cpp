// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/result_texts.h"

#include <gtest/gtest.h>

#include "model_test_support.h"

namespace df {
namespace {

TEST(ResultTexts, ShowTheSignOnlyWhereTheDigitsAreNotZero) {
    const struct {
        float impact; // m/s
        const char* text;
    } cases[] = {
        {-0.0f, "  0,00 m/s"},
        {-0.004f, "  0,00 m/s"},
        {-22.0055f, "-22,01 m/s"},
    };
    for (const auto& c : cases) {
        TFlightResults r;
        r.ImpactVelocity = c.impact;
        EXPECT_EQ(ResultTexts(r)[6], c.text) << c.impact;
    }
}

TEST(ResultTexts, WriteWideValuesInFull) {
    TFlightResults r;
    r.MaxHeight = 1234.5f;
    r.PhaseEndTime[3] = 123456.0f;
    const auto texts = ResultTexts(r);
    EXPECT_EQ(texts[1], "1234,50 m");
    EXPECT_EQ(texts[3], "123456,00 s");
}

// The litres and the fall time are formatted at full width; rounding them to
// 32 bits first would move them across a rounding boundary.
TEST(ResultTexts, LitresAndFallTimeAreNotRoundedTo32Bits) {
    TFlightResults r;
    r.OptimalFill = 0.000435f;       // m^3, 1000 times it is just below 0,435, in 32 bits not
    r.PhaseEndTime[2] = 0.01f;       // s
    r.PhaseEndTime[3] = 16777216.0f; // s, 2^24: 32 bits keep no hundredths
    const auto texts = ResultTexts(r);
    EXPECT_EQ(texts[0], " 0,43 l");
    EXPECT_EQ(texts[5], "16777215,99 s");
}

// The values of a basic run carried by a flight of the fuller model.
TEST(ExtendedResultTexts, AreTheTextsOfTheSameValues) {
    for (const auto& inputs :
         {test::kDefaultInputs, test::kLargeBottleInputs, test::kLowPressureInputs}) {
        TRocketParameters params;
        TFlightResults r;
        test::ReadAndSimulate(inputs, params, r);
        ExtendedFlight flight;
        flight.water = r.OptimalFill;
        flight.maxHeight = r.MaxHeight;
        flight.burnoutVelocity = r.BurnoutVelocity;
        flight.apexTime = r.PhaseEndTime[2];
        flight.landingTime = r.PhaseEndTime[3];
        flight.impactVelocity = r.ImpactVelocity;
        EXPECT_EQ(ExtendedResultTexts(flight), ResultTexts(r)) << inputs[0];
    }
}

// A double just below a rounding boundary rounds onto it in 32 bits, as the
// window's values do.
TEST(ExtendedResultTexts, RoundTheValuesTo32BitsFirst) {
    ExtendedFlight flight;
    flight.burnoutVelocity = 37.25 - 1e-9; // m/s; 37,25 exactly in 32 bits
    flight.maxHeight = 40.125 - 1e-9;      // m; 40,125 exactly in 32 bits
    const auto texts = ExtendedResultTexts(flight);
    EXPECT_EQ(texts[2], " 37,3 m/s");
    EXPECT_EQ(texts[1], "  40,13 m");
}

} // namespace
} // namespace df
