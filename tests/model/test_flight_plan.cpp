// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Both models under a flight plan: a canopy after burnout in the table, the
// curves and the stopwatch fit; the sweep's criterion and the contest's water.
#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/fields.h"
#include "model/trace.h"
#include "model/trace_fit.h"

namespace df {
namespace {

RocketTexts Standard() {
    return {DefaultInputTexts(), DefaultExtraTexts()};
}

ModelFlights Fly(const FlightPlan& plan, RocketTexts texts = Standard()) {
    auto flown = FlyBothModels(texts, plan);
    EXPECT_TRUE(std::holds_alternative<ModelFlights>(flown));
    return std::get<ModelFlights>(std::move(flown));
}

FlightPlan Canopy(double diameter) {
    FlightPlan plan;
    plan.parachute.diameter = diameter; // m
    return plan;
}

double Number(const std::string& text) {
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    return std::stod(dotted);
}

TEST(FlightPlan, ACanopyAtTheApexKeepsTheAscentAndLengthensTheFall) {
    const ModelFlights bare = Fly({});
    const ModelFlights chute = Fly(Canopy(0.6));
    const MeasuredFlight none;
    const ComparisonTable plain = CompareWithMeasurement(bare, none);
    const ComparisonTable table = CompareWithMeasurement(chute, none);
    for (int model = 0; model < 2; ++model) {
        SCOPED_TRACE(model);
        for (std::size_t row : {0, 1, 2, 4}) { // fill, apex, burnout velocity, ascent time
            EXPECT_EQ(table[row][model], plain[row][model]) << "row " << row;
        }
        // The canopy's steady descent, sqrt(m g / k_total), is far below the bare impact.
        EXPECT_GT(Number(table[kTotalTimeRow][model]), 2 * Number(plain[kTotalTimeRow][model]))
            << table[kTotalTimeRow][model];
        EXPECT_LT(std::abs(Number(table[6][model])), 5.0) << table[6][model];
        EXPECT_GT(std::abs(Number(plain[6][model])), 10.0) << plain[6][model];
    }
    ASSERT_TRUE(chute.basicChute && chute.extendedChute);
    EXPECT_EQ(chute.BasicLanding(), chute.basicChute->landingTime);
    EXPECT_FALSE(bare.basicChute || bare.extendedChute);
}

TEST(FlightPlan, TheCurvesFollowTheCanopyFromLaunchToLanding) {
    const ModelFlights chute = Fly(Canopy(0.6));
    const ModelFlights bare = Fly({});
    constexpr int kSteps = 400;
    const struct {
        const char* model;
        std::vector<HeightSample> heights;
        double landing; // s
        double apex;    // m
    } curves[] = {
        {"basic", BasicHeights(chute, kSteps), chute.BasicLanding(), chute.basicChute->maxHeight},
        {"extended", ExtendedHeights(chute, kSteps), chute.ExtendedLanding(),
         chute.extendedChute->maxHeight},
    };
    for (const auto& curve : curves) {
        SCOPED_TRACE(curve.model);
        ASSERT_EQ(curve.heights.size(), std::size_t{kSteps + 1});
        EXPECT_EQ(curve.heights.back().time, curve.landing);
        EXPECT_NEAR(curve.heights.back().height, 0, 1e-6);
        double highest = 0;
        for (std::size_t i = 1; i < curve.heights.size(); ++i) {
            const HeightSample& a = curve.heights[i - 1];
            const HeightSample& b = curve.heights[i];
            // No jump at burnout or at the opening: the speed between samples
            // stays below the burnout velocity's order (m/s).
            EXPECT_LT(std::abs(b.height - a.height) / (b.time - a.time), 60.0) << "at " << b.time;
            highest = std::max(highest, b.height);
        }
        EXPECT_LE(highest, curve.apex * (1 + 1e-9));
        EXPECT_GT(highest, curve.apex * 0.999);
    }
    // Before the apex the canopy is closed: the bare curve's heights.
    const std::vector<HeightSample> plain = BasicHeights(bare.basic, kSteps);
    const double apexTime = bare.basic.PhaseEndTime[2];
    for (double t : {0.1, 0.5, 1.0, 2.0}) {
        ASSERT_LT(t, apexTime);
        EXPECT_NEAR(chute.BasicHeightAt(t), bare.BasicHeightAt(t), 1e-4) << "at " << t;
    }
}

TEST(FlightPlan, TheStopwatchFitFliesTheCanopy) {
    // A measured time of the canopy's own flight gives back the entered cw
    // only when the fit flies every cw with the canopy.
    const ModelFlights chute = Fly(Canopy(0.4));
    const CwSearch basic = FitBasicCw(Standard(), chute, chute.BasicLanding());
    const CwSearch extended = FitExtendedCw(chute, chute.ExtendedLanding());
    ASSERT_TRUE(basic.cw && extended.cw);
    const double entered = Number(Standard().six[Index(InputField::Cw)]);
    EXPECT_NEAR(static_cast<double>(*basic.cw), entered, 2e-4);
    EXPECT_NEAR(static_cast<double>(*extended.cw), entered, 2e-4);
}

TEST(FlightPlan, TheTraceFitFliesTheCanopy) {
    // An altimeter's trace of a canopy flight at 20 Hz, flown with the
    // entered cw: a rocket of another cw under the same canopy fits it back.
    const ModelFlights truth = Fly(Canopy(0.4));
    RocketTexts other = Standard();
    other.six[Index(InputField::Cw)] = "0,45";
    const ModelFlights guess = Fly(Canopy(0.4), other);
    const double entered = Number(Standard().six[Index(InputField::Cw)]);
    const struct {
        const char* model;
        std::optional<HeightLaw> curve;
        bool extended;
    } rows[] = {{"basic", BasicCurve(truth), false}, {"extended", ExtendedCurve(truth), true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        ASSERT_TRUE(row.curve);
        MeasuredTrace trace;
        trace.noise = 0.01; // m
        for (double t = -0.5; t < row.curve->landing + 1; t += 0.05) {
            trace.points.push_back({t, row.curve->height(t)});
        }
        const TraceFit fit =
            row.extended ? FitExtendedToTrace(guess, trace) : FitBasicToTrace(other, guess, trace);
        ASSERT_TRUE(fit.cw && fit.deviation);
        EXPECT_NEAR(static_cast<double>(*fit.cw), entered, 0.01 * entered);
        EXPECT_GT(fit.deviation->rmse, 1.0); // the guessed cw misses by metres
    }
}

TEST(FlightPlan, TheCriterionAndTheContestChooseTheFill) {
    FlightPlan contest = Canopy(0.6);
    contest.criterion = Criterion::FlightTime;
    contest.contest = true;
    FlightPlan byTime = Canopy(0.6);
    byTime.criterion = Criterion::FlightTime;
    // A 4-l bottle, whose best fill lies above the contest's litre of water.
    RocketTexts big = Standard();
    big.six[Index(InputField::Volume)] = "4";
    const ModelFlights limited = Fly(contest, big);
    const ModelFlights free = Fly(byTime, big);
    const ModelFlights ownCriterion = Fly(Canopy(0.6), big);
    const struct {
        const char* model;
        double limitedFill, freeFill;      // m^3
        double freeTime, ownCriterionTime; // s
    } rows[] = {
        {"basic", limited.basic.OptimalFill, free.basic.OptimalFill, free.BasicLanding(),
         ownCriterion.BasicLanding()},
        {"extended", limited.extended.flight.water, free.extended.flight.water,
         free.ExtendedLanding(), ownCriterion.ExtendedLanding()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        EXPECT_LE(row.limitedFill, 1e-3 * (1 + 1e-6));
        EXPECT_GT(row.freeFill, 1e-3);
        EXPECT_GE(row.freeTime, row.ownCriterionTime);
    }
}

} // namespace
} // namespace df
