// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "charts/crosshair.h"
#include "platform/errors.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/source_line.h"

namespace df {
namespace {

using test::CallLog;
using test::RecordingCanvas;

// The crosshair lines run out to these edges, so 800 and 600 appear as the far corners of the
// logged rectangles.
constexpr Size kWindow{800, 600}; // px, the main window's outer size

TEST(Crosshair, AMoveErasesAtTheOldPositionAndDrawsAtTheNewOne) {
    RecordingCanvas canvas;
    // The point (-1,-1) stands for a previous position just off the window, and MoveCrosshair
    // overwrites this point in place with the new position.
    Point mouse{-1, -1};
    MoveCrosshair(canvas, mouse, {100, 50}, kWindow);
    EXPECT_EQ(mouse, (Point{100, 50}));
    // The first two rectangles repeat the old position's lines and the last two draw the lines
    // through the new point, so each move costs four calls.
    EXPECT_EQ(canvas.Log(), (CallLog{"FocusRect(-1,-1,800,-1)", "FocusRect(-1,-1,-1,600)",
                                     "FocusRect(-1,-1,800,50)", "FocusRect(-1,-1,100,600)"}));
    // Clearing the log limits the second check to the second move.
    canvas.ClearLog();
    MoveCrosshair(canvas, mouse, {0, 0}, kWindow);
    EXPECT_EQ(canvas.Log(), (CallLog{"FocusRect(-1,-1,800,50)", "FocusRect(-1,-1,100,600)",
                                     "FocusRect(-1,-1,800,0)", "FocusRect(-1,-1,0,600)"}));
}

TEST(Crosshair, AClearBrushFailsTheAssertionAndDrawsNothing) {
    RecordingCanvas canvas;
    canvas.SetBrush(BrushStyle::Clear);
    canvas.ClearLog();
    Point mouse{30, 40};
    try {
        MoveCrosshair(canvas, mouse, {100, 50}, kWindow);
        FAIL() << "no assertion";
    } catch (const AssertionError& e) {
        // The expected line number is looked up in the source by its text, so the message stays
        // right when that file shifts.
        EXPECT_EQ(std::string(e.what()),
                  "Assertion fehlgeschlagen (crosshair.cpp, Zeile " +
                      std::to_string(test::SourceLineOf("charts/crosshair.cpp", "Assert(")) + ")");
    }
    // Google Test evaluates the streamed front() only when the expectation fails, which is when
    // the log is not empty.
    EXPECT_TRUE(canvas.Log().empty()) << canvas.Log().front();
    // The failed assertion leaves the stored position untouched.
    EXPECT_EQ(mouse, (Point{30, 40}));
}

} // namespace
} // namespace df
