// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/primitives.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/checked.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr std::int32_t kTickLength = 4;     // px
constexpr std::int32_t kArrowLength = 15;   // px along the axis
constexpr std::int32_t kArrowHalfWidth = 3; // px on each side of the axis
constexpr long double kWholeTolerance = 1E-16L;
constexpr int kUpwards = 900; // tenths of a degree, counter-clockwise

// Only kAxisX and kAxisY pass; any other value fails the assertion before anything is drawn.
void CheckAxis(Axis axis) {
    Assert(axis == kAxisX || axis == kAxisY, "Invalid axis");
}

} // namespace

TickLimitError::TickLimitError()
    : Error("Zu viele Teilstriche: Die Achse kann für diese Werte nicht gezeichnet werden.") {}

void DrawTick(Axis axis, Canvas& canvas, std::string_view text) {
    CheckAxis(axis);
    const Point p = canvas.PenPos();
    if (axis == kAxisX) {
        canvas.LineTo(p.x, AddChecked(p.y, kTickLength));
    } else {
        canvas.LineTo(SubChecked(p.x, kTickLength), p.y);
    }
    const Point q = canvas.PenPos();
    const Size extent = canvas.TextExtent(text);
    if (axis == kAxisX) {
        canvas.TextOut(SubChecked(q.x, extent.cx / 2), q.y, text);
    } else {
        canvas.TextOut(SubChecked(q.x, extent.cx), SubChecked(q.y, extent.cy / 2), text);
    }
}

// The tip is the pen position, which DrawAxisLine leaves at the axis end; x arrows point right and
// y arrows point up, since rows grow downwards.
void DrawArrowHead(Axis axis, Canvas& canvas) {
    CheckAxis(axis);
    const Point t = canvas.PenPos();
    const std::int32_t back =
        axis == kAxisX ? SubChecked(t.x, kArrowLength) : AddChecked(t.y, kArrowLength);
    const std::array<Point, 3> corners =
        axis == kAxisX ? std::array<Point, 3>{t,
                                              {back, SubChecked(t.y, kArrowHalfWidth)},
                                              {back, AddChecked(t.y, kArrowHalfWidth)}}
                       : std::array<Point, 3>{t,
                                              {SubChecked(t.x, kArrowHalfWidth), back},
                                              {AddChecked(t.x, kArrowHalfWidth), back}};
    // The brush is solid only for the fill, so it is clear again after each arrow.
    canvas.SetBrush(BrushStyle::Solid);
    canvas.Polygon(corners);
    canvas.SetBrush(BrushStyle::Clear);
}

void DrawAxisLine(Canvas& canvas, Axis axis, Point start, Point end) {
    canvas.MoveTo(start.x, start.y);
    canvas.LineTo(end.x, end.y);
    DrawArrowHead(axis, canvas);
}

std::string LabelText(float value) {
    return FormatGeneral(value);
}

bool IsWhole(long double x) {
    return std::fabs(x - std::trunc(x)) <= kWholeTolerance;
}

// Computes step times an integer index instead of v + step, so rounding does not accumulate: v =
// 0.4 and step = 0.2 give index round(2) + 1 = 3, which returns 0.6 rounded to float.
float NextTickValue(float v, float step) {
    const std::int64_t index =
        AddChecked<std::int64_t>(Round64(static_cast<long double>(v) / step), 1);
    return ToSingle(static_cast<long double>(step) * static_cast<long double>(index));
}

// All values are computed here, before any drawing, so a TickLimitError leaves the canvas
// untouched; any other Error is kept for Draw to rethrow once the computed ticks are drawn.
TickPlan::TickPlan(std::vector<TickSeries> series) : series_(std::move(series)) {
    for (const TickSeries& s : series_) {
        std::vector<float>& values = values_.emplace_back();
        try {
            float v = s.first();
            for (;;) {
                values.push_back(v);
                const float next = NextTickValue(v, s.step);
                if (!s.goesOn(next)) {
                    break;
                }
                // If next does not exceed v, as when step is too small to change a float this
                // large, the loop would never end.
                if (values.size() == static_cast<std::size_t>(kMaxTicks) || !(next > v)) {
                    throw TickLimitError();
                }
                v = next;
            }
        } catch (const TickLimitError&) {
            throw;
        } catch (const Error&) {
            error_ = std::current_exception();
            return;
        }
    }
}

void TickPlan::Draw(Canvas& canvas) const {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const TickSeries& s = series_[i];
        for (const float v : values_[i]) {
            s.moveToTick(v);
            // Every value gets a bare tick; labelled values get a second call that adds the text.
            DrawTick(s.axis, canvas, "");
            if (s.labelled(v)) {
                DrawTick(s.axis, canvas, LabelText(v));
            }
        }
    }
    if (error_) {
        std::rethrow_exception(error_);
    }
}

void DrawBackground(Canvas& canvas) {
    canvas.SetBrush(BrushStyle::Clear);
    const Size image = canvas.ImageSize();
    canvas.GradientFillVertical({0, 0, image.cx, image.cy}, kSilver, kWhite);
}

void DrawVerticalTitle(Canvas& canvas, std::int32_t x, std::string_view title) {
    const Size extent = canvas.TextExtent(title);
    canvas.SetFontOrientation(kUpwards);
    // Turned upwards, the text runs up from its start, so (height + width) / 2 centres it: height
    // 400 and width 300 start it at row 350 and end it at row 50; orientation 0 then restores
    // horizontal text.
    canvas.TextOut(x, DivChecked(AddChecked(canvas.ImageSize().cy, extent.cx), 2), title);
    canvas.SetFontOrientation(0);
}

} // namespace df
