// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing primitives both charts share: ticks, arrow heads, axis lines,
// tick series with their labels, the background and the rotated title.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "platform/errors.h"

namespace df {

// 'X' for the horizontal axis, 'Y' for the vertical one; anything else fails
// the assertion "Invalid axis".
using Axis = char16_t;
inline constexpr Axis kAxisX = u'X';
inline constexpr Axis kAxisY = u'Y';

// A tick series that would need more than kMaxTicks ticks, or whose next tick
// value no longer grows (the 32-bit value has run out of digits), is refused
// before its chart draws anything, instead of drawing for seconds or for ever.
// 10 000 ticks are 1000 l of bottle, 2000 s of flight or 20 km (or km/s) of
// value range: far beyond any water rocket, and 20 ticks to a pixel already.
inline constexpr int kMaxTicks = 10000;
class TickLimitError : public Error {
public:
    TickLimitError();
};

// A 4 px tick from the pen position (down on 'X', left on 'Y'), then `text`
// beside its end; the pen ends behind the text, or at the tick's end for "".
void DrawTick(Axis axis, Canvas& canvas, std::string_view text);

// A white-filled arrow head, 15 px long and 6 px wide, with its tip at the pen
// position, pointing right on 'X' and up on 'Y'; leaves the brush clear.
void DrawArrowHead(Axis axis, Canvas& canvas);

// A line from `start` to `end` with the arrow head of `axis` at `end`.
void DrawAxisLine(Canvas& canvas, Axis axis, Point start, Point end);

// The general decimal format of the tick value: "10", "-20", "0,5".
std::string LabelText(float value);

// |x - trunc(x)| <= 1E-16, in extended precision.
bool IsWhole(long double x);

// step * (Round(v / step) + 1): the tick after v, recomputed from its index so
// that no error accumulates; IntOverflowError if the index overflows.
float NextTickValue(float v, float step);

struct TickSeries {
    Axis axis = kAxisX;
    std::function<float()> first; // the first tick value, worked out when the plan is made
    float step = 0;
    std::function<void(float v)> moveToTick; // the plot step, not drawing, to the tick of v
    std::function<bool(float v)> labelled;   // whether the tick of v gets its label
    std::function<bool(float next)> goesOn;  // whether the series goes on to `next`
};

// The tick series of one chart with their values worked out before the chart
// draws anything, so that a refused series leaves the canvas as it was.
class TickPlan {
public:
    // Works out the values of each series in turn, as drawing them would:
    // TickLimitError for a refused series. Any other error of this arithmetic
    // is kept with the values before it; the series after it are not reached.
    explicit TickPlan(std::vector<TickSeries> series);

    // Draws each series in turn, then raises the kept error, so that it comes
    // after the same ticks as without a plan. Each tick is a 4 px tick,
    // continued by a second one with the label where `labelled` holds; the
    // first tick of a series is always drawn.
    void Draw(Canvas& canvas) const;

private:
    std::vector<TickSeries> series_;
    std::vector<std::vector<float>> values_; // per series reached
    std::exception_ptr error_;
};

// Brush clear, then the silver-to-white gradient over the whole image.
void DrawBackground(Canvas& canvas);

// `title` reading upwards from (x, (image height + its width) div 2), so that
// it is centred on the image height; the orientation is back at 0 afterwards.
void DrawVerticalTitle(Canvas& canvas, std::int32_t x, std::string_view title);

} // namespace df
