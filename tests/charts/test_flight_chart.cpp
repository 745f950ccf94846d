// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/flight_chart.h"
#include "charts/primitives.h"
#include "tests/support/recording_canvas.h"

namespace df {
namespace {

using test::CallLog;
using test::RecordingCanvas;

// The worked example: a 1.5 l bottle's best fill, in s, m and m/s.
TFlightResults WorkedExample() {
    TFlightResults r;
    r.PhaseEndTime[1] = 0.0738637f;
    r.PhaseEndTime[2] = 2.66618f;
    r.PhaseEndTime[3] = 5.818f;
    r.MaxHeight = 40.72f;
    r.BurnoutVelocity = 37.21f;
    r.ImpactVelocity = -22.01f;
    r.BurnoutHeight = 1.25092f;
    r.BurnoutTime = 0.0738637f;
    r.TerminalVelocity = 26.9307f;
    return r;
}

const TChartMapping kOldMapping{1, 2, 3, 4};

class FlightChart : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    TChartMapping mapping = kOldMapping;
    Point mouse{100, 100};

    void Draw(const TFlightResults& r) { DrawFlightChart(r, canvas, mapping, mouse); }
    const CallLog& Log() const { return canvas.Log(); }
    // The log from the first entry after the axes up to the solid brush of the curves.
    std::size_t TicksBegin() const {
        return test::Find(Log(), "Polygon((40,4),(37,19),(43,19))") + 2;
    }
    std::size_t CurvesBegin() const { return test::Find(Log(), "Brush=Solid", TicksBegin()); }
    // The segments of the curve starting at the n-th MoveTo to the origin after the ticks.
    std::vector<std::pair<std::string, Point>> Curve(int n) const {
        std::size_t i = CurvesBegin();
        for (int k = 0; k <= n; ++k) {
            i = test::Find(Log(), "MoveTo(40,316)", i + 1);
        }
        std::vector<std::pair<std::string, Point>> segments;
        std::string pen;
        for (++i; i < Log().size() && !Log()[i].starts_with("MoveTo"); ++i) {
            if (Log()[i].starts_with("Pen=")) {
                pen = Log()[i].substr(4);
            } else {
                segments.emplace_back(pen, test::PointOf(Log()[i]));
            }
        }
        return segments;
    }
};

TEST_F(FlightChart, WorkedExampleMapsTheRangesOntoTheImage) {
    Draw(WorkedExample());
    EXPECT_NEAR(mapping.ScaleX, 75.97, 0.005);
    EXPECT_NEAR(mapping.ScaleY, -7.5245, 0.0005);
    EXPECT_EQ(mapping.OffsetX, 40);
    EXPECT_NEAR(mapping.OffsetY, 316.4, 0.05);
    EXPECT_EQ(Origin(mapping), (Point{40, 316}));
    EXPECT_EQ(mouse, (Point{-1, -1}));
}

TEST_F(FlightChart, WorkedExampleBackgroundTitlesAndAxes) {
    Draw(WorkedExample());
    const CallLog head(Log().begin(), Log().begin() + static_cast<std::ptrdiff_t>(TicksBegin()));
    EXPECT_EQ(
        head,
        (CallLog{"Brush=Clear", "Gradient(0,0,492,492,$C0C0C0,$FFFFFF)",
                 "TextOut(250,336,'Z E I T  [s]')", // 72 px wide, top 7 + 13 px below the axis
                 "Orientation=900",
                 "TextOut(5,417,'H Ö H E  [m]    —    G E S C H W I N D I G K E I T  [m/s]')",
                 "Orientation=0", "MoveTo(40,316)", "LineTo(492,316)", "Brush=Solid",
                 "Polygon((492,316),(477,313),(477,319))", "Brush=Clear", "MoveTo(40,482)",
                 "LineTo(40,4)", "Brush=Solid", "Polygon((40,4),(37,19),(43,19))", "Brush=Clear"}));
}

TEST_F(FlightChart, WorkedExampleTimeTicksEveryFifthOfASecondLabelledAtWholeSeconds) {
    Draw(WorkedExample());
    const auto ticks = test::TicksIn(Log(), TicksBegin(), CurvesBegin());
    ASSERT_EQ(ticks.size(), 30u + 33u);
    EXPECT_EQ(ticks[0].at, (Point{55, 316}));
    EXPECT_EQ(ticks[29].at, (Point{496, 316})); // 6.0 s, right of the image
    for (int k = 0; k < 30; ++k) {
        const bool whole = (k + 1) % 5 == 0;
        EXPECT_EQ(ticks[k].at.y, 316) << k;
        EXPECT_EQ(ticks[k].label, whole ? std::to_string((k + 1) / 5) : "") << k;
        if (whole) {
            EXPECT_EQ(ticks[k].labelAt, (Point{ticks[k].at.x - 3, 324})) << k;
        }
    }
}

TEST_F(FlightChart, WorkedExampleValueTicksEveryTwoUnitsLabelledAtTens) {
    Draw(WorkedExample());
    const auto all = test::TicksIn(Log(), TicksBegin(), CurvesBegin());
    ASSERT_EQ(all.size(), 63u);
    const std::vector<test::LoggedTick> ticks(all.begin() + 30, all.end());
    EXPECT_EQ(ticks.front().at, (Point{40, 482})); // -22 on the bottom end of the axis
    EXPECT_EQ(ticks.back().at, (Point{40, 0}));    // 42
    std::vector<std::string> labels;
    for (const auto& t : ticks) {
        EXPECT_EQ(t.at.x, 40);
        if (!t.label.empty()) {
            labels.push_back(t.label);
            // right-aligned on the end of the 8 px tick, centred on its row
            EXPECT_EQ(t.labelAt, (Point{32 - 6 * int(t.label.size()), t.at.y - 6})) << t.label;
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"-20", "-10", "0", "10", "20", "30", "40"}));
}

TEST_F(FlightChart, WorkedExampleCurvesHaveOnePointPerColumnAndThePhaseColours) {
    Draw(WorkedExample());
    const auto height = Curve(0);
    const auto velocity = Curve(1);
    ASSERT_EQ(height.size(), 492u);
    ASSERT_EQ(velocity.size(), 493u); // and the closing segment
    EXPECT_EQ(velocity[491].second, (Point{482, 482}));
    EXPECT_EQ(velocity[492], (std::pair<std::string, Point>{"$000080", {482, 316}}));
    EXPECT_EQ(Log().back(), "Pen=$000000");
    EXPECT_EQ(canvas.Brush(), BrushStyle::Solid);
    EXPECT_EQ(canvas.PenColor(), kBlack);
    // Burnout after 6.2 steps of 11.8 ms, apex after 225.5 steps.
    for (const auto* curve : {&height, &velocity}) {
        for (std::size_t k = 0; k < 492; ++k) {
            const std::string expected = k < 6 ? "$0000FF" : k < 225 ? "$FF0000" : "$000080";
            EXPECT_EQ((*curve)[k].first, expected) << k;
        }
    }
    // The last thrust point, 70.9 ms: 1.14 m and 35.4 m/s, just below the burnout values.
    EXPECT_EQ(height[5].second.y, 308);
    EXPECT_EQ(velocity[5].second.y, 50);
}

// After burnout the rocket is a constant mass under gravity and quadratic
// drag. Worked out here from the burnout state alone, with g = 9.81 m/s^2 and
// the terminal velocity vT: the coasting ascent
//   v(t) = vT tan(atan(vb / vT) - g (t - t1) / vT),
//   h(t) = hb + vT^2 / g ln(cos(atan(vb / vT) - g (t - t1) / vT) / cos(atan(vb / vT))),
// up to the apex tA = t1 + vT / g atan(vb / vT) at hMax = hb + vT^2 / 2g ln(1 + vb^2 / vT^2),
// then the descent
//   v(t) = -vT tanh(g (t - tA) / vT),  h(t) = hMax - vT^2 / g ln cosh(g (t - tA) / vT).
struct Motion {
    long double height;   // m
    long double velocity; // m/s, positive upwards
};
Motion AfterBurnout(const TFlightResults& r, long double t) {
    const long double g = 9.81L;
    const long double vT = r.TerminalVelocity;
    const long double angle0 = std::atan(r.BurnoutVelocity / vT); // rad
    const long double apex = r.BurnoutTime + vT / g * angle0;     // s
    if (t <= apex) {
        const long double angle = angle0 - g * (t - r.BurnoutTime) / vT;
        return {r.BurnoutHeight + vT * vT / g * std::log(std::cos(angle) / std::cos(angle0)),
                vT * std::tan(angle)};
    }
    const long double maxHeight =
        r.BurnoutHeight + vT * vT / (2 * g) * std::log1p(std::pow(r.BurnoutVelocity / vT, 2));
    const long double x = g * (t - apex) / vT;
    return {maxHeight - vT * vT / g * std::log(std::cosh(x)), -vT * std::tanh(x)};
}

TEST_F(FlightChart, CoastingAndFallingVerticesFollowTheLawsOfMotion) {
    const TFlightResults r = WorkedExample();
    Draw(r);
    const auto height = Curve(0);
    const auto velocity = Curve(1);
    ASSERT_EQ(height.size(), 492u);
    const long double dt = r.PhaseEndTime[3] / 492.0L; // s per column
    int checked = 0;
    for (std::size_t k = 0; k < 492; ++k) {
        const long double t = dt * static_cast<long double>(k + 1);
        if (t <= r.PhaseEndTime[1]) {
            continue; // thrust
        }
        const Motion m = AfterBurnout(r, t);
        const double column = double(t * mapping.ScaleX + mapping.OffsetX);
        const double heightRow = double(m.height * mapping.ScaleY + mapping.OffsetY);
        const double velocityRow = double(m.velocity * mapping.ScaleY + mapping.OffsetY);
        // One pixel for the rounding of the vertex and of the 32-bit results.
        EXPECT_NEAR(height[k].second.x, column, 1) << "t = " << double(t);
        EXPECT_NEAR(height[k].second.y, heightRow, 1)
            << "t = " << double(t) << " s, expected " << double(m.height) << " m";
        EXPECT_NEAR(velocity[k].second.y, velocityRow, 1)
            << "t = " << double(t) << " s, expected " << double(m.velocity) << " m/s";
        ++checked;
    }
    EXPECT_EQ(checked, 486);
}

TEST_F(FlightChart, TheFirstValueTickIsTheEvenNumberAtOrAboveTheImpactVelocity) {
    struct Case {
        float impact; // m/s
        int ticks;    // from the first one up to 42
        Point first;
    };
    const std::vector<Case> cases = {
        {-13.7f, 28, {40, 467}}, // -12, not -14
        {-14, 29, {40, 482}},    // -14 exactly: on the bottom end of the axis
        {-1.5f, 22, {40, 465}},  // 0
    };
    for (const Case& c : cases) {
        canvas.ClearLog();
        TFlightResults r = WorkedExample();
        r.ImpactVelocity = c.impact;
        Draw(r);
        const auto ticks = test::TicksIn(Log(), TicksBegin(), CurvesBegin());
        ASSERT_EQ(ticks.size(), 30u + c.ticks) << c.impact;
        EXPECT_EQ(ticks[30].at, c.first) << c.impact;
    }
}

TEST_F(FlightChart, AThrustPhaseShorterThanOneStepDrawsNoRedSegment) {
    TFlightResults r = WorkedExample();
    r.PhaseEndTime[1] = 0.005f; // s, below dt = 11.8 ms
    r.BurnoutTime = 0.005f;
    r.BurnoutHeight = 0.1f;
    Draw(r);
    EXPECT_EQ(test::Find(Log(), "Pen=$0000FF"), Log().size());
    EXPECT_EQ(Curve(0).front().first, "$FF0000");
}

TEST_F(FlightChart, TwoPhaseEndsWithinOneStepAdvanceThePhaseOncePerPoint) {
    TFlightResults r = WorkedExample();
    r.PhaseEndTime[1] = 0.05f; // s: points 4 (47 ms) and 5 (59 ms) straddle both ends
    r.PhaseEndTime[2] = 0.055f;
    Draw(r);
    const auto height = Curve(0);
    EXPECT_EQ(height[3].first, "$0000FF");
    EXPECT_EQ(height[4].first, "$FF0000");
    EXPECT_EQ(height[5].first, "$000080");
}

TEST_F(FlightChart, NoFlightTimeDividesByZeroBeforeAnythingIsDrawn) {
    TFlightResults r = WorkedExample();
    r.PhaseEndTime[3] = 0;
    EXPECT_THROW(Draw(r), ZeroDivideError);
    EXPECT_TRUE(Log().empty()) << Log().front();
    EXPECT_EQ(mapping.ScaleX, kOldMapping.ScaleX);
    EXPECT_EQ(mapping.OffsetY, kOldMapping.OffsetY);
    EXPECT_EQ(mouse, (Point{-1, -1}));
}

TEST_F(FlightChart, NoValueRangeDividesByZeroAfterTheTimeScale) {
    TFlightResults r; // a flight that never lifted off, but with a landing time
    r.PhaseEndTime[3] = 2;
    EXPECT_THROW(Draw(r), ZeroDivideError);
    EXPECT_TRUE(Log().empty()) << Log().front();
    EXPECT_EQ(mapping.ScaleX, 221); // 442 px / 2 s
    EXPECT_EQ(mapping.ScaleY, kOldMapping.ScaleY);
    EXPECT_EQ(mapping.OffsetX, kOldMapping.OffsetX);
    EXPECT_EQ(mapping.OffsetY, kOldMapping.OffsetY);
}

TEST_F(FlightChart, AFormulaErrorStopsTheCurveWhereItIs) {
    // ln(cos) of a negative cosine at the first point of the coasting ascent.
    TFlightResults r = WorkedExample();
    r.PhaseEndTime[1] = 0.001f;
    r.PhaseEndTime[2] = 1;
    r.PhaseEndTime[3] = 2;
    r.TerminalVelocity = 3; // m/s: (t - apex) * 9.81 / 3 is about -3.26 rad
    EXPECT_THROW(Draw(r), InvalidOpError);
    const std::size_t curves = CurvesBegin();
    ASSERT_LT(curves, Log().size());
    EXPECT_EQ(CallLog(Log().begin() + std::ptrdiff_t(curves), Log().end()),
              (CallLog{"Brush=Solid", "MoveTo(40,316)", "Pen=$FF0000"}));
    EXPECT_EQ(canvas.PenColor(), kBlue); // no clean-up
}

TEST_F(FlightChart, AZeroBurnoutHeightFailsAfterTheTicks) {
    TFlightResults r = WorkedExample();
    r.BurnoutHeight = 0;
    EXPECT_THROW(Draw(r), ZeroDivideError);
    EXPECT_EQ(Log().back(), "Brush=Solid");
    EXPECT_EQ(test::TicksIn(Log(), TicksBegin(), Log().size()).size(), 63u);
}

TEST_F(FlightChart, TooManyTicksAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* what;
        float landing; // s
        float impact;  // m/s
    };
    const std::vector<Case> cases = {
        {"50 000 time ticks of 0.2 s", 10000, -22.01f},
        {"15 000 value ticks of 2 m/s", 5.818f, -30000},
    };
    for (const Case& c : cases) {
        canvas.ClearLog();
        TFlightResults r = WorkedExample();
        r.PhaseEndTime[3] = c.landing;
        r.ImpactVelocity = c.impact;
        EXPECT_THROW(Draw(r), TickLimitError) << c.what;
        EXPECT_TRUE(Log().empty()) << c.what << ": " << Log().front();
        EXPECT_EQ(mapping.ScaleX, kOldMapping.ScaleX) << c.what;
        EXPECT_EQ(mapping.OffsetY, kOldMapping.OffsetY) << c.what;
        EXPECT_EQ(mouse, (Point{100, 100})) << c.what; // the old crosshair is still there
    }
}

TEST_F(FlightChart, AnImpactVelocityBeyond64BitsFailsAfterTheTimeTicks) {
    TFlightResults r = WorkedExample();
    r.ImpactVelocity = -1e20f; // m/s: trunc(v / 2) leaves the 64-bit range
    EXPECT_THROW(Draw(r), InvalidOpError);
    EXPECT_EQ(test::TicksIn(Log(), TicksBegin(), Log().size()).size(), 30u);
    EXPECT_EQ(mouse, (Point{-1, -1}));
}

} // namespace
} // namespace df
