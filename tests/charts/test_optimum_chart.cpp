// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charts/optimum_chart.h"
#include "charts/primitives.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/source_line.h"

namespace df {
namespace {

using test::CallLog;
using test::RecordingCanvas;

// Sweep arrays with the burnout velocity (m/s) peaking at `velocityPeak` and
// the apex height (m) at `heightPeak`, both falling off linearly on each side.
TFlightResults Sweep(int velocityPeak, float maxV, int heightPeak, float maxH) {
    // Velocity falls by 0.1 and height by 0.2 per index away from each peak. For example,
    // Sweep(40, 37, 80, 40) gives a velocity of 33 at index 0, and heights of 24 at index 0 and 22
    // at index 170.
    TFlightResults r;
    for (int k = 0; k <= kSweepLastIndex; ++k) {
        r.BurnoutVelocities[k] = maxV - 0.1f * float(std::abs(k - velocityPeak));
        r.ApexHeights[k] = maxH - 0.2f * float(std::abs(k - heightPeak));
    }
    return r;
}

// The bottle volume as the parameter reading stores it: litres / 1000 in m^3.
float Volume(long double litres) {
    // Passing the value through a volatile long double keeps the division in long double at run
    // time, rounded once to float. The fill-tick cases depend on the float this yields, such as 5
    // l landing just below the full 0.005 m^3.
    volatile long double l = litres;
    return static_cast<float>(l / 1000);
}

// The distinct values show which fields a failing draw has already overwritten.
const TChartMapping kOldMapping{1, 2, 3, 4};

class OptimumChart : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    TChartMapping mapping = kOldMapping;

    // Each Draw clears the log first, so Log() holds exactly one drawing. The default bottle is
    // 1.5 l.
    void Draw(const TFlightResults& r, float volume = Volume(1.5L)) {
        canvas.ClearLog();
        DrawOptimumChart(r, volume, canvas, mapping);
    }
    const CallLog& Log() const { return canvas.Log(); }
    // The ticks start two entries after the arrow on top of the vertical axis, past the
    // Brush=Clear that follows it.
    std::size_t TicksBegin() const {
        return test::Find(Log(), "Polygon((45,4),(42,19),(48,19))") + 2;
    }
    // The next solid brush after the ticks ends them and begins the marker and the curves.
    std::size_t TicksEnd() const { return test::Find(Log(), "Brush=Solid", TicksBegin()); }
    // The value ticks, on column 45, and the fill ticks, on row 447.
    std::pair<std::vector<test::LoggedTick>, std::vector<test::LoggedTick>> Ticks() const {
        // Ticks on row 447 away from column 45 count as fill ticks. Everything else, including a
        // value tick that lands on the origin, counts as a value tick.
        std::pair<std::vector<test::LoggedTick>, std::vector<test::LoggedTick>> split;
        for (const auto& t : test::TicksIn(Log(), TicksBegin(), TicksEnd())) {
            (t.at.y == 447 && t.at.x != 45 ? split.second : split.first).push_back(t);
        }
        return split;
    }
};

// The fill range maps 205 units onto 447 px and the value range maps 42 onto 447 px, with the
// origin at (45, 447). Fill 10 maps to 45 + 10 * 2.18 = 66.8, rounded to 67, and fill 200, the
// full bottle, maps to 481.
TEST_F(OptimumChart, MapsTheSweepOntoA492PxImage) {
    Draw(Sweep(40, 37, 80, 40));
    EXPECT_EQ(mapping.ScaleX, 2.1804879f);
    EXPECT_EQ(mapping.OffsetX, 45);
    EXPECT_EQ(mapping.ScaleY, -447 / 42.0f);
    EXPECT_EQ(mapping.OffsetY, 447);
    EXPECT_EQ(Origin(mapping), (Point{45, 447}));
    EXPECT_EQ(MapToPixel(mapping, 10, 0).x, 67);
    EXPECT_EQ(MapToPixel(mapping, 180, 0).x, 437);
    EXPECT_EQ(MapToPixel(mapping, 200, 0).x, 481);
    // The top of the value range, 42, lands on row 0.
    EXPECT_EQ(MapToPixel(mapping, 0, 42).y, 0);
}

TEST_F(OptimumChart, BackgroundTitlesAndAxes) {
    Draw(Sweep(40, 37, 80, 40));
    const CallLog head(Log().begin(), Log().begin() + std::ptrdiff_t(TicksBegin()));
    EXPECT_EQ(
        head,
        (CallLog{"Pen=$000000", "Font=$000000", "Brush=Clear",
                 "Gradient(0,0,492,492,$C0C0C0,$FFFFFF)",
                 "TextOut(126,474,'W  =  W A S S E R   -   S T A R T F Ü L L U N G   [ l ]')",
                 "Orientation=900",
                 "TextOut(7,462,'V    B R E N N S C H L U S S  [m/s]    -     H    S T E I G H Ö H "
                 "E  [m]')",
                 "Orientation=0", "MoveTo(45,447)", "LineTo(492,447)", "Brush=Solid",
                 "Polygon((492,447),(477,444),(477,450))", "Brush=Clear", "MoveTo(45,447)",
                 "LineTo(45,4)", "Brush=Solid", "Polygon((45,4),(42,19),(48,19))", "Brush=Clear"}));
}

// Value ticks run every 2 from 2 to 42, 21 in all. The first lies at 447 - 2 * 447 / 42 = 425.7,
// row 426, and the two-digit labels start at column 37 - 12.
TEST_F(OptimumChart, ValueTicksFrom2UpToTheTopOfTheRange) {
    Draw(Sweep(40, 37, 80, 40)); // YMax = 42
    const auto ticks = Ticks().first;
    ASSERT_EQ(ticks.size(), 21u);
    EXPECT_EQ(ticks.front().at, (Point{45, 426}));
    EXPECT_EQ(ticks.back().at, (Point{45, 0}));
    std::vector<std::string> labels;
    for (const auto& t : ticks) {
        if (!t.label.empty()) {
            labels.push_back(t.label);
            EXPECT_EQ(t.labelAt, (Point{37 - 12, t.at.y - 6})) << t.label;
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"10", "20", "30", "40"}));
}

TEST_F(OptimumChart, ARangeBelow2HasOneUnlabelledTickAboveTheImage) {
    Draw(Sweep(40, 1, 80, 1)); // YMax = 1.05
    const auto ticks = Ticks().first;
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].at, (Point{45, -404}));
    EXPECT_EQ(ticks[0].label, "");
}

// There is one tick per decilitre, and every half litre is labelled with a decimal comma. For 5,
// 2.5 and 10 l the float volume falls just short of the last decilitre, which is why 2.5 l stops
// at 24 ticks with the label 2.
TEST_F(OptimumChart, FillTicksEveryDecilitreLabelledAtHalfLitres) {
    struct Case {
        long double litres;
        std::size_t ticks;
        std::string lastLabel;
    };
    const std::vector<Case> cases = {
        {1.5L, 15, "1,5"},
        {1, 10, "1"},
        {2, 20, "2"},
        {3, 30, "3"},
        // the 32-bit volume lies just below the full litres: no last tick
        {5, 49, "4,5"},
        {2.5L, 24, "2"},
        {10, 99, "9,5"},
    };
    for (const Case& c : cases) {
        Draw(Sweep(40, 37, 80, 40), Volume(c.litres));
        const auto ticks = Ticks().second;
        ASSERT_EQ(ticks.size(), c.ticks) << double(c.litres);
        std::vector<std::string> labels;
        for (const auto& t : ticks) {
            if (!t.label.empty()) {
                labels.push_back(t.label);
            }
        }
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back(), c.lastLabel) << double(c.litres);
        EXPECT_EQ(labels.front(), c.litres >= 1 ? "0,5" : "") << double(c.litres);
    }
    Draw(Sweep(40, 37, 80, 40), Volume(1.5L));
    // The full bottle is fill unit 200, at column 481.
    EXPECT_EQ(Ticks().second.back().at, (Point{481, 447})); // the full bottle
}

TEST_F(OptimumChart, ABottleBelowADecilitreHasOneFillTickBeyondTheFullBottle) {
    // The fill unit is 200 times fill over volume, so the 0.1 l tick of a 0.05 l bottle sits at
    // unit 400, column 917, off the image.
    Draw(Sweep(40, 37, 80, 40), Volume(0.05L));
    const auto ticks = Ticks().second;
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].at, (Point{917, 447})); // fill unit 400
}

TEST_F(OptimumChart, MarkerCurvesAndLegend) {
    // Velocity peaks at index 0 (fill unit 10, column 67) and height at index 170 (unit 180,
    // column 437). The marker spans those two columns from row -1 down to the axis.
    Draw(Sweep(0, 37, 170, 40));
    const std::size_t marker = TicksEnd() + 1;
    ASSERT_LT(marker, Log().size());
    EXPECT_EQ(Log()[marker], "FocusRect(67,-1,437,447)");
    EXPECT_EQ(Log()[marker + 1], "Pen=$800000");
    EXPECT_TRUE(Log()[marker + 2].starts_with("MoveTo(67,")) << Log()[marker + 2];
    // The height curve in $800000 is one MoveTo and 170 LineTo calls up to the velocity pen. Its
    // last vertex is index 170, at fill 180 and value 40.
    const std::size_t red = test::Find(Log(), "Pen=$0000FF", marker);
    EXPECT_EQ(test::CountPrefix(Log(), "LineTo", marker, red), 170u);
    EXPECT_EQ(test::PointOf(Log()[red - 1]), MapToPixel(mapping, 180, 40 - 0.0f));
    // The legend closes the log: a box framed in black, then each text in its curve's colour. The
    // last font colour is read back as kRed.
    const CallLog tail(Log().end() - 6, Log().end());
    EXPECT_EQ(tail, (CallLog{"Pen=$000000", "Rectangle(352,377,454,415)", "Font=$800000",
                             "TextRect(357,382,449,397,'  —— H (W) ——  ')", "Font=$0000FF",
                             "TextRect(357,395,449,410,'  —— V (W) ——  ')"}));
    EXPECT_EQ(test::CountPrefix(Log(), "LineTo", red, Log().size()), 170u);
    EXPECT_EQ(canvas.Brush(), BrushStyle::Solid);
    EXPECT_EQ(canvas.FontColor(), kRed);
}

TEST_F(OptimumChart, EachCurveRunsThroughItsOwnArrayAndPeaksAtItsMaximum) {
    // Velocity at its best at index 40 (fill unit 50), height at index 120.
    const TFlightResults r = Sweep(40, 37, 120, 40);
    Draw(r);
    struct Case {
        const char* pen;
        const SweepArray* values;
    };
    for (const Case& c :
         {Case{"Pen=$800000", &r.ApexHeights}, Case{"Pen=$0000FF", &r.BurnoutVelocities}}) {
        // Each pen entry is followed by the MoveTo and the 170 LineTo calls of its curve, 171
        // vertices in all.
        const std::size_t from = test::Find(Log(), c.pen, TicksEnd());
        ASSERT_LT(from + 171, Log().size()) << c.pen;
        std::vector<Point> vertices;
        for (std::size_t i = from + 1; i <= from + 171; ++i) {
            vertices.push_back(test::PointOf(Log()[i]));
        }
        for (int k = 0; k <= kSweepLastIndex; ++k) {
            EXPECT_EQ(vertices[std::size_t(k)], MapToPixel(mapping, float(k + 10), (*c.values)[k]))
                << c.pen << ", index " << k;
        }
        // The highest vertex: the largest value of the array, at its fill.
        const float* begin = &(*c.values)[0];
        // Both max_element and min_element return the first of equal elements. With a single peak
        // there is no tie.
        const float* peak = std::max_element(begin, begin + kSweepLastIndex + 1);
        const auto top = std::min_element(vertices.begin(), vertices.end(),
                                          [](Point a, Point b) { return a.y < b.y; });
        EXPECT_EQ(*top, MapToPixel(mapping, float(peak - begin + 10), *peak)) << c.pen;
    }
}

TEST_F(OptimumChart, BothOptimaAtOneFillGiveAZeroWidthMarker) {
    // Both peaks at index 60 put both edges at fill unit 70, column 45 + 70 * 2.18 = 197.6, so
    // 198.
    Draw(Sweep(60, 37, 60, 40));
    const std::size_t marker = test::Find(Log(), "FocusRect(198,-1,198,447)");
    EXPECT_LT(marker, Log().size());
}

TEST_F(OptimumChart, TheVelocityOptimumAtALargerFillFailsTheAssertionAfterTheTicks) {
    try {
        // A velocity optimum at index 81, beyond the height optimum at 80, trips Assert(iV <= iH).
        // This happens once both tick sets are drawn and before any marker.
        Draw(Sweep(81, 37, 80, 40));
        FAIL() << "no assertion";
    } catch (const AssertionError& e) {
        EXPECT_EQ(std::string(e.what()), "Assertion fehlgeschlagen (optimum_chart.cpp, Zeile " +
                                             std::to_string(test::SourceLineOf(
                                                 "charts/optimum_chart.cpp", "Assert(iV <= iH)")) +
                                             ")");
    }
    EXPECT_EQ(Log().back(), "Brush=Solid");
    EXPECT_EQ(Ticks().first.size(), 21u);
    EXPECT_EQ(Ticks().second.size(), 15u);
    EXPECT_EQ(test::CountPrefix(Log(), "FocusRect"), 0u);
}

TEST_F(OptimumChart, AllValuesZeroDivideByZeroBeforeAnythingIsDrawn) {
    // ScaleX depends only on the fill range, so it is already set when the zero value range
    // divides by zero. The Y fields keep their old values.
    EXPECT_THROW(Draw(TFlightResults{}), ZeroDivideError);
    EXPECT_TRUE(Log().empty()) << Log().front();
    EXPECT_EQ(mapping.ScaleX, 2.1804879f);
    EXPECT_EQ(mapping.OffsetX, 45);
    EXPECT_EQ(mapping.ScaleY, kOldMapping.ScaleY);
    EXPECT_EQ(mapping.OffsetY, kOldMapping.OffsetY);
}

TEST_F(OptimumChart, ARangeFarBelowTheFirstTickIsARangeError) {
    // A range of 1e-8 puts the tick at 2 so far above the image that its row cannot be converted.
    // The axes are drawn, but no tick is.
    Draw(Sweep(40, 1, 80, 1)); // fine: the tick at 2 lies on row -404
    EXPECT_THROW(Draw(Sweep(40, 1e-8f, 80, 1e-8f)), RangeError);
    EXPECT_EQ(Log()[TicksBegin() - 1], "Brush=Clear"); // the axes stand, no tick
    EXPECT_EQ(TicksBegin(), Log().size());
}

TEST_F(OptimumChart, ExtremeRangesAreRefusedBeforeAnythingIsDrawn) {
    struct Case {
        const char* what;
        TFlightResults sweep;
        float volume; // m^3
    };
    // Requests for 10 500 value ticks or 10 002 fill ticks are refused, with the log and the
    // scales untouched. Yet 10 000 fill ticks at 1000 l still draw. The mapping is reset each
    // round because Draw only clears the log.
    const std::vector<Case> cases = {
        {"10 500 value ticks", Sweep(40, 20000, 80, 20000), Volume(1.5L)},
        {"10 002 fill ticks", Sweep(40, 37, 80, 40), Volume(1000.2L)},
    };
    for (const Case& c : cases) {
        mapping = kOldMapping;
        EXPECT_THROW(Draw(c.sweep, c.volume), TickLimitError) << c.what;
        EXPECT_TRUE(Log().empty()) << c.what << ": " << Log().front();
        EXPECT_EQ(mapping.ScaleX, kOldMapping.ScaleX) << c.what;
        EXPECT_EQ(mapping.ScaleY, kOldMapping.ScaleY) << c.what;
    }
    Draw(Sweep(40, 37, 80, 40), Volume(1000)); // 21 value ticks and 10 000 fill ticks
    EXPECT_EQ(test::TicksIn(Log(), TicksBegin(), TicksEnd()).size(), 21u + 10000u);
}

// Ties yield the first index, and an all-zero array, or one whose only entry is negative, yields 0
// at index 0. The index starts at -1 to show that ArrayMax writes it.
TEST(ArrayMax, ReturnsTheMaximumAndItsFirstIndex) {
    struct Case {
        std::vector<std::pair<int, float>> set; // index, value over a zero array
        float max;
        int index;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},           {{{5, 3}, {7, 3}}, 3, 5}, // ties go to the smallest fill
        {{{170, 1}}, 1, 170}, {{{0, 2}, {170, 2}}, 2, 0}, {{{3, -1}}, 0, 0},
    };
    for (const Case& c : cases) {
        SweepArray values;
        for (const auto& [k, v] : c.set) {
            values[k] = v;
        }
        int index = -1;
        EXPECT_EQ(ArrayMax(values, index), c.max);
        EXPECT_EQ(index, c.index);
    }
}

TEST(Legend, TextsAreFifteenCharactersWithEmDashes) {
    for (const std::string_view text : {LegendH, LegendV}) {
        RecordingCanvas canvas({492, 492}, 1, 1);
        EXPECT_EQ(canvas.TextExtent(text).cx, 15) << text;
        // Each em dash takes 3 bytes in UTF-8, so bytes 2 to 7 hold the two dashes after the two
        // leading spaces.
        EXPECT_EQ(text.substr(2, 6), "\u2014\u2014");
    }
}

} // namespace
} // namespace df
