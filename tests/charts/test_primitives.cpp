// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "charts/mapping.h"
#include "charts/primitives.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/source_line.h"

namespace df {
namespace {

using test::CallLog;
using test::RecordingCanvas;

// Checks the chart drawing primitives by reading the call log of a recording canvas, which stores
// each drawing call as text such as "LineTo(100,204)". Ticks, arrow heads, the background and the
// vertical title are compared call by call. Bad axes and pixel overflow must throw before anything
// is drawn. Label text, whole-number tests, tick stepping and the value-to-pixel mapping are
// checked with exact numbers. TickPlan is checked for building all its series before drawing, so a
// refused series leaves the canvas untouched.
struct TickCase {
    Axis axis;
    int charWidth;
    std::string text;
    CallLog expected;
    Point pen;
};

// An X tick runs 4 px down from the pen and a Y tick runs 4 px left. The label is centred under an
// X tick and right-aligned, half a line higher, beside a Y tick. For example "-20" at 6 px a
// character is 18 px wide, so it starts at 96 - 18 = 78 and at y 200 - 13/2 = 194. Writing text
// moves the pen past it, so "1" ends the pen at 97 + 7 = 104.
TEST(DrawTick, DrawsTheTickAndPlacesItsLabel) {
    const std::vector<TickCase> cases = {
        {kAxisX, 6, "", {"LineTo(100,204)", "TextOut(100,204,'')"}, {100, 204}},
        // odd width 7: the label starts 7 div 2 = 3 px left of the tick's end
        {kAxisX, 7, "1", {"LineTo(100,204)", "TextOut(97,204,'1')"}, {104, 204}},
        {kAxisY, 6, "-20", {"LineTo(96,200)", "TextOut(78,194,'-20')"}, {96, 194}},
        {kAxisY, 6, "", {"LineTo(96,200)", "TextOut(96,200,'')"}, {96, 200}},
    };
    for (const TickCase& c : cases) {
        RecordingCanvas canvas({492, 492}, c.charWidth, 13);
        canvas.MoveTo(100, 200);
        // Clearing the log leaves only the calls made by DrawTick for the comparison.
        canvas.ClearLog();
        DrawTick(c.axis, canvas, c.text);
        EXPECT_EQ(canvas.Log(), c.expected) << "text '" << c.text << "'";
        EXPECT_EQ(canvas.PenPos(), c.pen) << "text '" << c.text << "'";
    }
}

// An empty label leaves the pen at the tick's end, so the next tick starts there: 316 to 320, then
// 320 to 324.
TEST(DrawTick, ASecondTickWithoutAMoveContinuesTheFirstTo8Px) {
    RecordingCanvas canvas;
    canvas.MoveTo(55, 316);
    DrawTick(kAxisX, canvas, "");
    DrawTick(kAxisX, canvas, "1");
    EXPECT_EQ(canvas.Log(), (CallLog{"MoveTo(55,316)", "LineTo(55,320)", "TextOut(55,320,'')",
                                     "LineTo(55,324)", "TextOut(52,324,'1')"}));
}

// The arrow's base lies 15 px behind the tip and spans 3 px on each side. The brush is cleared
// again afterwards, and the pen ends back on the tip.
TEST(DrawArrowHead, FillsATriangleWithItsTipAtThePen) {
    struct Case {
        Axis axis;
        Point tip;
        std::string polygon;
    };
    const std::vector<Case> cases = {
        {kAxisX, {492, 316}, "Polygon((492,316),(477,313),(477,319))"},
        {kAxisY, {40, 4}, "Polygon((40,4),(37,19),(43,19))"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.MoveTo(c.tip.x, c.tip.y);
        canvas.ClearLog();
        DrawArrowHead(c.axis, canvas);
        EXPECT_EQ(canvas.Log(), (CallLog{"Brush=Solid", c.polygon, "Brush=Clear"}));
        EXPECT_EQ(canvas.PenPos(), c.tip);
    }
}

TEST(Primitives, AnyOtherAxisFailsTheAssertionBeforeDrawing) {
    // The expected message takes the line number of the "Invalid axis" literal in primitives.cpp,
    // so it stays right when that file's lines shift.
    const std::string expected =
        "Invalid axis (primitives.cpp, Zeile " +
        std::to_string(test::SourceLineOf("charts/primitives.cpp", "\"Invalid axis\"")) + ")";
    // Only the exact axis values pass: lowercase letters and NUL are rejected as well.
    for (const Axis axis : {u'Z', u'x', u'y', u'\0'}) {
        RecordingCanvas canvas;
        try {
            DrawTick(axis, canvas, "1");
            ADD_FAILURE() << "DrawTick accepted axis " << int(axis);
        } catch (const AssertionError& e) {
            EXPECT_EQ(e.what(), expected);
        }
        EXPECT_THROW(DrawArrowHead(axis, canvas), AssertionError);
        // front() is only evaluated when the check fails, and then the log is not empty.
        EXPECT_TRUE(canvas.Log().empty()) << canvas.Log().front();
    }
}

TEST(Primitives, PixelPositionsBeyondInt32AreIntegerOverflows) {
    RecordingCanvas canvas;
    // 4 px down from INT_MAX - 2 leaves the int range. The arrow's base 15 px left of INT_MIN + 10
    // leaves it too.
    canvas.MoveTo(0, INT_MAX - 2);
    EXPECT_THROW(DrawTick(kAxisX, canvas, ""), IntOverflowError);
    canvas.MoveTo(INT_MIN + 10, 0);
    canvas.ClearLog();
    EXPECT_THROW(DrawArrowHead(kAxisX, canvas), IntOverflowError);
    EXPECT_TRUE(canvas.Log().empty()) << canvas.Log().front(); // not even the brush
}

TEST(Primitives, WholeNumberTest) {
    struct Case {
        long double x;
        bool whole;
    };
    const std::vector<Case> cases = {
        {0, true},
        {1, true},
        {-10.0L / 10, true},
        {-0.2L, false},
        {0.5L, false},
        {1 + 0x1p-60L, true},  // 8.7E-19 off: within the tolerance
        {1 + 0x1p-52L, false}, // 2.2E-16 off
        {-3 - 0x1p-60L, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWhole(c.x), c.whole) << static_cast<double>(c.x);
    }
}

TEST(Primitives, LabelTextIsTheGeneralFormatWithTheDecimalComma) {
    EXPECT_EQ(LabelText(10), "10");
    EXPECT_EQ(LabelText(-20), "-20");
    EXPECT_EQ(LabelText(0.5f), "0,5");
    EXPECT_EQ(LabelText(1.5f), "1,5");
    // Fifteen significant digits of the float's exact value are printed, so 0.1f shows its
    // rounding error.
    EXPECT_EQ(LabelText(0.1f), "0,100000001490116"); // the float, widened exactly
}

TEST(Primitives, TickValuesAreRecomputedFromTheirIndex) {
    // The volatile step keeps the compiler from folding the loop. Four sums of 0.2f could drift
    // away from 1, but a value recomputed from its index and the step lands on it exactly.
    volatile float step = 0.2f;
    float v = step;
    for (int i = 1; i < 5; ++i) {
        v = NextTickValue(v, step);
    }
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(NextTickValue(-22, 2), -20.0f);
    EXPECT_EQ(NextTickValue(4.9f, 0.1f), 5.0f);
    volatile float huge = 1e19f;
    // 1E19 divided by a step of 1 exceeds 2^63, about 9.2E18, so the index cannot be held.
    EXPECT_THROW(NextTickValue(huge, 1), InvalidOpError); // the index exceeds 64 bits
}

TEST(MapToPixel, RoundsTiesToEvenAndRangeChecksTheColumnFirst) {
    // Worked through these numbers, the column is 1 * x + 0.5 and the row is -1 * y + 2.5. (1, -1)
    // gives 1.5 and 3.5, which round to even as 2 and 4.
    const TChartMapping mapping{1, -1, 0.5f, 2.5f};
    EXPECT_EQ(MapToPixel(mapping, 0, 0), (Point{0, 2}));
    EXPECT_EQ(MapToPixel(mapping, 1, -1), (Point{2, 4}));
    EXPECT_EQ(Origin(mapping), (Point{0, 2}));
    RecordingCanvas canvas;
    // 3E9 + 0.5 is beyond the int range, so the step throws before touching the canvas.
    EXPECT_THROW(PlotStep(canvas, mapping, true, 3e9f, 0), RangeError);
    EXPECT_THROW(PlotStep(canvas, mapping, false, 0, -3e9f), RangeError);
    EXPECT_TRUE(canvas.Log().empty()) << canvas.Log().front();
    // A step with false only moves the pen, and a step with true draws a line. Values 2 and 4 give
    // 2.5 and 4.5, which round to 2 and 4.
    PlotStep(canvas, mapping, false, 2, 0);
    PlotStep(canvas, mapping, true, 4, 1);
    EXPECT_EQ(canvas.Log(), (CallLog{"MoveTo(2,2)", "LineTo(4,2)"}));
}

// The series moves the pen to the value's column, capped at 1E9 so that 1E19 still fits an int. It
// labels multiples of 4 and continues while the next value is at most last.
TickSeries CountingSeries(RecordingCanvas& canvas, float first, float step, float last) {
    return {kAxisX,
            [first] { return first; },
            step,
            [&canvas](float v) { canvas.MoveTo(int(std::min(v, 1e9f)), 0); },
            [](float v) { return IsWhole(v / 4); },
            [last](float next) { return next <= last; }};
}

TEST(TickSeries, DrawsEachTickAndLabelsThoseOfTheRule) {
    RecordingCanvas canvas;
    TickPlan({CountingSeries(canvas, 2, 2, 6)}).Draw(canvas);
    // The labelled tick at 4 is drawn twice, the second time with its label, centred at 4 - 6/2 =
    // 1.
    EXPECT_EQ(canvas.Log(), (CallLog{"MoveTo(2,0)", "LineTo(2,4)", "TextOut(2,4,'')", //
                                     "MoveTo(4,0)", "LineTo(4,4)", "TextOut(4,4,'')", "LineTo(4,8)",
                                     "TextOut(1,8,'4')", //
                                     "MoveTo(6,0)", "LineTo(6,4)", "TextOut(6,4,'')"}));
}

TEST(TickSeries, TheFirstTickIsDrawnEvenBeyondTheEnd) {
    RecordingCanvas canvas;
    TickPlan({CountingSeries(canvas, 2, 2, 1)}).Draw(canvas);
    EXPECT_EQ(test::CountPrefix(canvas.Log(), "MoveTo"), 1u);
}

// The plan is refused when it is constructed, so no series reaches the canvas.
TEST(TickSeries, RefusesASeriesThatWouldNotEndOrTakeTooLongBeforeDrawingAnything) {
    struct Case {
        const char* what;
        float first;
        float step;
        float last;
    };
    const std::vector<Case> cases = {
        {"1E8 + 2 is 1E8 as a float: the series would never end", 1e8f, 2, 2e8f},
        {"a million ticks", 1, 1, 1e6f},
        {"one tick more than the limit", 1, 1, float(kMaxTicks + 1)},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        try {
            // The second series is refused: the first one is not drawn either.
            const TickPlan plan(
                {CountingSeries(canvas, 1, 1, 3), CountingSeries(canvas, c.first, c.step, c.last)});
            ADD_FAILURE() << c.what << " were planned";
        } catch (const TickLimitError& e) {
            EXPECT_STREQ(e.what(), "Zu viele Teilstriche: Die Achse kann für diese Werte nicht "
                                   "gezeichnet werden.");
        }
        EXPECT_TRUE(canvas.Log().empty()) << c.what << ": " << canvas.Log().front();
    }
    // Exactly the limit is still drawn.
    RecordingCanvas canvas;
    TickPlan({CountingSeries(canvas, 1, 1, float(kMaxTicks))}).Draw(canvas);
    EXPECT_EQ(test::CountPrefix(canvas.Log(), "MoveTo"), std::size_t(kMaxTicks));
}

TEST(TickSeries, AnErrorOfTheTickArithmeticComesAfterTheTicksBeforeIt) {
    RecordingCanvas canvas;
    // The index of the tick after 1E19 exceeds 64 bits; the series after it is
    // not reached, so its endless run is no reason to refuse the plan.
    const TickPlan plan({CountingSeries(canvas, 2, 2, 4), CountingSeries(canvas, 1e19f, 1, 2e19f),
                         CountingSeries(canvas, 1e8f, 2, 2e8f)});
    EXPECT_TRUE(canvas.Log().empty()) << canvas.Log().front();
    EXPECT_THROW(plan.Draw(canvas), InvalidOpError);
    EXPECT_EQ(test::CountPrefix(canvas.Log(), "MoveTo"), 3u);
    EXPECT_LT(test::Find(canvas.Log(), "MoveTo(1000000000,0)"), canvas.Log().size())
        << "the tick at 1E19 is drawn before the error";
}

TEST(Background, ClearsTheBrushAndFillsTheWholeImage) {
    RecordingCanvas canvas({300, 200});
    DrawBackground(canvas);
    // The whole 300 by 200 image receives one gradient, from silver to white.
    EXPECT_EQ(canvas.Log(), (CallLog{"Brush=Clear", "Gradient(0,0,300,200,$C0C0C0,$FFFFFF)"}));
}

TEST(VerticalTitle, IsCentredOnTheImageHeightAndReadsUpwards) {
    RecordingCanvas canvas({300, 492});
    // The text is centred on 492 and reads upwards, so it starts below the middle: 246 + 18/2 =
    // 255.
    DrawVerticalTitle(canvas, 5, "ABC"); // 18 px wide
    EXPECT_EQ(canvas.Log(), (CallLog{"Orientation=900", "TextOut(5,255,'ABC')", "Orientation=0"}));
}

} // namespace
} // namespace df
