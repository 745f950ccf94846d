// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The study charts on the recording canvas: cells, gaps and the colour scale.
#include "charts/study_chart.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/recording_canvas.h"

namespace df {
namespace {

using test::CountPrefix;
using test::RecordingCanvas;

constexpr float kGap = NAN; // a failed run

std::string Hex(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(color));
    return text;
}

TEST(StudyMap, ColoursEachCellByItsHeightAndLeavesFailedRunsEmpty) {
    RecordingCanvas canvas;
    const StudyAxis x{"Überdruck in bar", {2, 4}, {"2", "4"}};
    const StudyAxis y{"Widerstandsbeiwert cw", {0.5f, 1}, {"0,5", "1"}};
    DrawStudyMap(canvas, x, y, std::vector<float>{10, kGap, 20, 30});
    const auto& log = canvas.Log();
    // The background, three cells, the 64 bands of the scale.
    EXPECT_EQ(CountPrefix(log, "Gradient("), 1u + 3u + 64u);
    const auto filled = [&log](Color color) {
        const std::string fill = Hex(color) + "," + Hex(color) + ")";
        std::size_t n = 0;
        for (const std::string& entry : log) {
            n += entry.rfind("Gradient(", 0) == 0 && entry.ends_with(fill);
        }
        return n;
    };
    // Each cell and the band of the scale at its height.
    EXPECT_EQ(filled(MapColor(0)), 1u);    // 10 m, the lowest: a cell, no band at exactly 0
    EXPECT_EQ(filled(MapColor(0.5f)), 1u); // 20 m
    EXPECT_EQ(filled(MapColor(1)), 1u);    // 30 m, the highest
}

TEST(StudyMap, ScaleRunsFromDarkToBright) {
    EXPECT_EQ(MapColor(0), 0x540144u);    // RGB 68, 1, 84 as $BBGGRR
    EXPECT_EQ(MapColor(1), 0x25E7FDu);    // RGB 253, 231, 37
    EXPECT_EQ(MapColor(-1), MapColor(0)); // clamped
    EXPECT_EQ(MapColor(2), MapColor(1));
}

// A failed run breaks both curves: the point after it is moved to, not drawn to.
TEST(StudyChart, FailedRunLeavesAGap) {
    RecordingCanvas canvas;
    const StudyAxis x{"Überdruck in bar", {1, 2, 3}, {"1", "2", "3"}};
    DrawStudyChart(canvas, x, std::vector<float>{10, kGap, 30}, std::vector<float>{15, kGap, 25});
    const auto& log = canvas.Log();
    for (const char* pen : {"Pen=$800000", "Pen=$0000FF"}) { // navy heights, red velocities
        const std::size_t from = test::Find(log, pen);
        ASSERT_LT(from, log.size()) << pen;
        std::size_t to = from + 1;
        while (to < log.size() && log[to].rfind("Pen=", 0) != 0) {
            ++to;
        }
        // Two crosses of two lines each, and no line from the first point to the third.
        EXPECT_EQ(CountPrefix(log, "LineTo(", from, to), 4u) << pen;
    }
}

} // namespace
} // namespace df
