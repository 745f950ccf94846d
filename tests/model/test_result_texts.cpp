// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/result_texts.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace df
