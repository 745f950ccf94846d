// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/draw_list.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace df {
namespace {

// 6 px a byte, 13 px a line: a font whose widths a test can count.
Size FixedWidth(std::string_view text) {
    // The width counts bytes, not characters, so a two-byte UTF-8 letter measures 12 px.
    return {static_cast<std::int32_t>(6 * text.size()), 13};
}

// One table case: `name` labels a failure, `draw` records into a fresh list and `json` is the
// exact text Json() must return.
struct Drawing {
    const char* name;
    std::function<void(DrawList&)> draw;
    const char* json;
};

TEST(DrawList, RecordsCommandsJoiningConnectedLinesOfOneColour) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case starts from a new 100 by 100 list, so the pen begins at 0,0 in colour 0 and
    // nothing carries over.
    const std::vector<Drawing> drawings = {
        {"nothing", [](DrawList&) {}, "[]"},
        {"a polyline",
         [](DrawList& c) {
             c.MoveTo(1, 2);
             c.LineTo(10, 2);
             c.LineTo(10, 20);
         },
         R"([["L",0,1,2,10,2,10,20]])"},
        {"a new colour opens a new polyline",
         [](DrawList& c) {
             // The pen starts at 0,0, so the red line begins at 5,0, where the first one ended.
             c.LineTo(5, 0);
             c.SetPenColor(kRed);
             c.LineTo(5, 5);
         },
         R"([["L",0,0,0,5,0],["L",255,5,0,5,5]])"},
        {"a move opens a new polyline",
         [](DrawList& c) {
             c.LineTo(5, 0);
             c.MoveTo(7, 7);
             c.LineTo(8, 8);
         },
         R"([["L",0,0,0,5,0],["L",0,7,7,8,8]])"},
        {"a curve between exact points, rounded to hundredths",
         [](DrawList& c) {
             // The three pieces join into one "C" command holding only 0.60,1, 2.25,2.50 and 4,4;
             // the NaN leaves no trace.
             c.CurveTo({1, 1}, {0.6, 1.004}, false);
             c.CurveTo({2, 3}, {2.25, 2.5}, true);
             c.CurveTo({4, 4}, {nan, 4.0}, true);
         },
         R"([["C",0,0.60,1,2.25,2.50,4,4]])"},
        {"text moves the pen by its width",
         [](DrawList& c) {
             c.SetFontOrientation(900);
             // "ab" is 12 px wide here, so the pen moves from 3 to 15 and LineTo(15, 4) records a
             // line of no length.
             c.TextOut(3, 4, "ab");
             c.LineTo(15, 4);
         },
         R"([["T",3,4,0,900,"ab"],["L",0,15,4,15,4]])"},
        {"shapes in the brush and pen of their moment",
         [](DrawList& c) {
             const Point triangle[] = {{0, 0}, {4, 0}, {0, 4}};
             c.Polygon(triangle);
             c.SetBrush(BrushStyle::Clear);
             // The rectangle records this colour as 16711680; the polygon before it drew in colour
             // 0.
             c.SetPenColor(kBlue);
             c.Rectangle({1, 2, 3, 4});
             c.TextRect({0, 0, 9, 9}, "x");
             c.DrawFocusRect({1, 1, 5, 5});
             c.GradientFillVertical({0, 0, 2, 2}, kWhite, kSilver);
         },
         R"([["P",0,1,0,0,4,0,0,4],["R",16711680,0,1,2,3,4],["B",0,0,9,9,0,0,"x"],)"
         R"(["F",1,1,5,5],["G",0,0,2,2,16777215,12632256]])"},
    };
    for (const Drawing& drawing : drawings) {
        DrawList list({100, 100}, FixedWidth);
        drawing.draw(list);
        EXPECT_EQ(list.Json(), drawing.json) << drawing.name;
    }
}

TEST(DrawList, MeasuresInThePageFontButNotTheEmptyText) {
    int measured = 0;
    DrawList list({100, 100}, [&measured](std::string_view text) {
        ++measured;
        return FixedWidth(text);
    });
    // The empty text gives 0 by 0 without calling the font function, as the unchanged counter
    // shows.
    EXPECT_EQ(list.TextExtent(""), (Size{0, 0}));
    EXPECT_EQ(measured, 0);
    // "Höhe" is five bytes in UTF-8, so FixedWidth gives 6 × 5 = 30 px.
    EXPECT_EQ(list.TextExtent("Höhe"), (Size{30, 13}));
    EXPECT_EQ(list.ImageSize(), (Size{100, 100}));
}

} // namespace
} // namespace df
