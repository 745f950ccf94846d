// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The stopwatch fit: the cw it finds and its range, against single Starts.
#include "road/stopwatch.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "model/fields.h"
#include "platform/numtext.h"
#include "road/road.h"

namespace df {
namespace {

// The fitted cw, typed into the window, gives the measured flight time.
TEST(Stopwatch, FittedCwGivesTheMeasuredTime) {
    // Each measured time must fall inside the flight times that the cw range reaches, or no cw
    // would come back from the fit.
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    for (const float measured : {4.6f, 5.0f, 5.82f, 7.0f, 7.49f}) {
        // The measured time is given with an uncertainty of 0.1 s, so any cw whose flight time
        // lies within that band counts as a fit.
        const CwFit fit = FitCw(DefaultInputTexts(), {measured, 0.1L}, started);
        ASSERT_FALSE(fit.failure);
        ASSERT_TRUE(fit.cw) << measured;
        InputTexts texts = DefaultInputTexts();
        texts[Index(InputField::Cw)] = *fit.cw;
        WindowState window = started;
        ASSERT_TRUE(RunStart(texts, window, noCharts).texts);
        // PhaseEndTime[3] is the total flight time that the fit matches, and it must come back
        // within 0.01 s.
        EXPECT_NEAR(window.results.PhaseEndTime[3], measured, 0.01) << "cw " << *fit.cw;
    }
}

// The flight time falls as cw grows, which the bisection relies on.
TEST(Stopwatch, FlightTimeFallsWithCw) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    // Starting at infinity lets the first cw pass, so each later cw is compared only with the one
    // before it.
    float previous = INFINITY;
    // The cw texts use a decimal comma and run from 0,05 to 2, the same range the fit searches.
    for (const char* cw : {"0,05", "0,2", "0,5", "0,7", "1", "1,5", "2"}) {
        InputTexts texts = DefaultInputTexts();
        texts[Index(InputField::Cw)] = cw;
        WindowState window = started;
        ASSERT_TRUE(RunStart(texts, window, noCharts).texts);
        EXPECT_LT(window.results.PhaseEndTime[3], previous) << cw;
        previous = window.results.PhaseEndTime[3];
    }
}

// The range of cw is exactly the cw whose shown flight time lies within the
// uncertainty: its ends fit, the cw one step beyond does not.
TEST(Stopwatch, RangeHoldsTheCwThatFit) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    const auto shown = [&](const std::string& cw) {
        InputTexts texts = DefaultInputTexts();
        texts[Index(InputField::Cw)] = cw;
        WindowState window = started;
        EXPECT_TRUE(RunStart(texts, window, noCharts).texts);
        // The flight time is compared in hundredths of a second, as it is shown: 5.234 s becomes
        // 523.
        return std::round(window.results.PhaseEndTime[3] * 100.0L);
    };
    const auto step = [](const std::string& cw, long double by) {
        // The step is rounded to four decimals so that adding -0.0001 to "0,3" gives 0.2999
        // exactly and not a float neighbour of it.
        return FormatGeneral(std::round((*ParseNumber(cw) + by) * 10000) / 10000);
    };
    for (const MeasuredTime measured :
         {MeasuredTime{5.2L, 0.1L}, MeasuredTime{6.0L, 0.3L}, MeasuredTime{5.0L, 0.0L}}) {
        const CwFit fit = FitCw(DefaultInputTexts(), measured, started);
        ASSERT_TRUE(fit.cw) << static_cast<double>(measured.seconds);
        // For 5.2 ± 0.1 s this gives low 510 and high 530, and an uncertainty of 0 makes both 500.
        const long double low = std::round((measured.seconds - measured.uncertainty) * 100);
        const long double high = std::round((measured.seconds + measured.uncertainty) * 100);
        // Flight time falls as cw grows, so the lowest cw gives the longest time, which must not
        // exceed high.
        EXPECT_LE(shown(fit.lowest), high) << fit.lowest;
        EXPECT_GT(shown(step(fit.lowest, -0.0001L)), high) << fit.lowest;
        EXPECT_GE(shown(fit.highest), low) << fit.highest;
        EXPECT_LT(shown(step(fit.highest, 0.0001L)), low) << fit.highest;
        EXPECT_FALSE(fit.HardlyDepends());
    }
}

TEST(Stopwatch, GroundedRocketHasNoFlightTime) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    InputTexts texts = DefaultInputTexts();
    texts[Index(InputField::Pressure)] = "0,5";
    texts[Index(InputField::Mass)] = "6000";
    // With 0,5 bar and 6000 g the rocket stays on the ground, so the fit reports grounded with
    // neither a cw nor a failure.
    const CwFit fit = FitCw(texts, {0.07L, 0.1L}, started);
    EXPECT_TRUE(fit.grounded);
    EXPECT_FALSE(fit.failure);
    EXPECT_FALSE(fit.cw);
    texts[Index(InputField::Mass)] = "0";
    // A mass of 0 is refused as input and named in the failure, not treated as grounded.
    const CwFit rejected = FitCw(texts, {5, 0.1L}, started);
    ASSERT_TRUE(rejected.failure);
    EXPECT_EQ(rejected.failure->rejected, InputField::Mass);
}

TEST(Stopwatch, NoFitSaysBetweenWhichTimes) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    // 50 s lies far above every flight time the cw range yields, so the message gives the times at
    // both ends of the range.
    const MeasuredTime measured{50, 0.1L};
    const CwFit fit = FitCw(DefaultInputTexts(), measured, started);
    EXPECT_FALSE(fit.cw);
    EXPECT_EQ(NoFitMessage(fit, measured),
              "Kein cw von 0,05 bis 2 passt zur gemessenen Flugzeit 50,00 s (±0,1 s): die "
              "berechnete Gesamtflugzeit liegt zwischen 4,59 s (cw 2) und 7,50 s (cw 0,05).");
}

} // namespace
} // namespace df
