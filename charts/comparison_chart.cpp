// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/comparison_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "charts/primitives.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr std::int32_t kLeft = 56;       // px, column of the value axis
constexpr std::int32_t kBottom = 42;     // px, from the time axis to the bottom edge
constexpr std::int32_t kTop = 14;        // px, above the highest value
constexpr std::int32_t kRight = 18;      // px, right of the last time
constexpr std::int32_t kAxisTip = 4;     // px, the arrow heads' distance from the edges
constexpr std::int32_t kTitleLeft = 5;   // px, column of the vertical title
constexpr std::int32_t kTitleGap = 20;   // px, from the time axis to its title's top
constexpr std::int32_t kLegendLine = 24; // px, the line sample of a legend entry
constexpr std::int32_t kPadding = 4;     // px inside the legend's frame
constexpr int kTicks = 8;                // about this many ticks per axis
constexpr double kHeadroom = 1.08;       // the value axis reaches 8 % above the highest value
constexpr int kDotOn = 4;                // px drawn of a dotted curve, then
constexpr int kDotOff = 3;               // px left out

constexpr double kLimit = 1e9; // px, a position kept well inside the int32 range the canvas takes

// A model value's pixel.
std::int32_t Pixel(double value) {
    return static_cast<std::int32_t>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

// Linear map from (time or group, value) to pixels.
struct Frame {
    double left = 0;   // px, column of horizontal value 0
    double bottom = 0; // px, row of vertical value 0
    double scaleX = 0; // px per horizontal unit
    double scaleY = 0; // px per vertical unit, > 0 upwards
    Point At(double x, double y) const {
        const PointF exact = Exact(x, y);
        return {Pixel(exact.x), Pixel(exact.y)};
    }
    // The position between pixels, for the curves.
    PointF Exact(double x, double y) const {
        return {std::clamp(left + x * scaleX, -kLimit, kLimit),
                std::clamp(bottom - y * scaleY, -kLimit, kLimit)};
    }
};

// The plot area of `image` within the margins, spanning `rangeX` and `rangeY`
// (both > 0) from the origin.
Frame FrameOf(const Size& image, double rangeX, double rangeY) {
    Frame frame;
    frame.left = kLeft;
    frame.bottom = image.cy - kBottom;
    frame.scaleX = std::max(1.0, double(image.cx - kLeft - kRight)) / rangeX;
    frame.scaleY = std::max(1.0, double(image.cy - kBottom - kTop)) / rangeY;
    return frame;
}

std::string TickText(double value) {
    return FormatGeneral(value);
}

// Axes with arrow heads, ticks every `stepX` and `stepY` (stepX 0: no time
// ticks), the two titles.
void DrawAxes(Canvas& canvas, const Frame& frame, double maxX, double stepX, double maxY,
              double stepY, std::string_view titleX, std::string_view titleY) {
    const Size image = canvas.ImageSize();
    const Point origin = frame.At(0, 0);
    canvas.SetPenColor(kBlack);
    canvas.SetFontColor(kBlack);
    DrawAxisLine(canvas, kAxisX, origin, {image.cx - kAxisTip, origin.y});
    DrawAxisLine(canvas, kAxisY, origin, {origin.x, kAxisTip});
    if (stepX > 0) {
        for (int i = 0; i * stepX <= maxX * (1 + 1e-9); ++i) {
            const Point p = frame.At(i * stepX, 0);
            canvas.MoveTo(p.x, p.y);
            DrawTick(kAxisX, canvas, TickText(i * stepX));
        }
    }
    for (int i = 0; i * stepY <= maxY * (1 + 1e-9); ++i) {
        const Point p = frame.At(0, i * stepY);
        canvas.MoveTo(p.x, p.y);
        DrawTick(kAxisY, canvas, TickText(i * stepY));
    }
    const Size title = canvas.TextExtent(titleX);
    canvas.TextOut(origin.x + (image.cx - origin.x - title.cx) / 2, origin.y + kTitleGap, titleX);
    DrawVerticalTitle(canvas, kTitleLeft, titleY);
}

PointF Between(PointF from, PointF to, double part) {
    return {from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part};
}

} // namespace

void DrawCurve(Canvas& canvas, const std::vector<PointF>& points, bool dotted) {
    if (points.empty()) {
        return;
    }
    const auto plot = [&canvas](PointF p, bool draw) {
        canvas.CurveTo({Pixel(p.x), Pixel(p.y)}, p, draw);
    };
    plot(points.front(), false);
    int walked = 0; // px along the path
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PointF from = points[i - 1];
        const PointF to = points[i];
        if (!dotted) {
            plot(to, true);
            continue;
        }
        // Steps of at most a pixel in either direction.
        const double length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        const auto steps = std::max<std::int64_t>(1, std::llround(std::ceil(length)));
        for (std::int64_t s = 1; s <= steps; ++s, ++walked) {
            plot(Between(from, to, double(s) / double(steps)),
                 walked % (kDotOn + kDotOff) < kDotOn);
        }
    }
}

namespace {

// The straight line from `from` to `to`, dotted when asked.
void DrawPath(Canvas& canvas, Point from, Point to, bool dotted) {
    DrawCurve(canvas, {{double(from.x), double(from.y)}, {double(to.x), double(to.y)}}, dotted);
}

struct LegendEntry {
    std::string text;
    Color color = kBlack;
    bool dotted = false;
};

// A framed legend in the top right corner: a line sample and a text per entry.
void DrawLegend(Canvas& canvas, const std::vector<LegendEntry>& entries) {
    if (entries.empty()) {
        return;
    }
    std::int32_t width = 0;
    std::int32_t row = 0;
    for (const LegendEntry& entry : entries) {
        const Size extent = canvas.TextExtent(entry.text);
        width = std::max(width, extent.cx);
        row = std::max(row, extent.cy);
    }
    const Size image = canvas.ImageSize();
    const std::int32_t boxWidth = kLegendLine + 3 * kPadding + width;
    const Rect box{image.cx - kRight - boxWidth, kTop, image.cx - kRight,
                   kTop + 2 * kPadding + row * static_cast<std::int32_t>(entries.size())};
    canvas.SetPenColor(kBlack);
    canvas.SetBrush(BrushStyle::Solid);
    canvas.Rectangle(box);
    canvas.SetBrush(BrushStyle::Clear);
    std::int32_t top = box.top + kPadding;
    for (const LegendEntry& entry : entries) {
        const std::int32_t middle = top + row / 2;
        canvas.SetPenColor(entry.color);
        DrawPath(canvas, {box.left + kPadding, middle}, {box.left + kPadding + kLegendLine, middle},
                 entry.dotted);
        canvas.SetFontColor(kBlack);
        canvas.TextOut(box.left + 2 * kPadding + kLegendLine, top, entry.text);
        top += row;
    }
    canvas.SetPenColor(kBlack);
    canvas.SetBrush(BrushStyle::Solid);
}

} // namespace

double NiceStep(double range, int count) {
    const double rough = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

void DrawComparisonChart(const std::vector<HeightCurve>& curves, const MeasuredMarks& marks,
                         Canvas& canvas) {
    double maxTime = marks.landingTime.value_or(0);  // s
    double maxHeight = marks.apexHeight.value_or(0); // m
    const auto span = [&](const std::vector<HeightSample>& samples) {
        for (const HeightSample& sample : samples) {
            maxTime = std::max(maxTime, sample.time);
            maxHeight = std::max(maxHeight, sample.height);
        }
    };
    for (const HeightCurve& curve : curves) {
        span(curve.samples);
    }
    span(marks.trace);
    if (!(maxTime > 0)) {
        maxTime = 1;
    }
    if (!(maxHeight > 0)) {
        maxHeight = 1;
    }
    maxHeight *= kHeadroom;
    const Frame frame = FrameOf(canvas.ImageSize(), maxTime, maxHeight);

    DrawBackground(canvas);
    DrawAxes(canvas, frame, maxTime, NiceStep(maxTime, kTicks), maxHeight,
             NiceStep(maxHeight, kTicks), "Zeit in s", "Höhe in m");

    std::vector<LegendEntry> legend;
    canvas.SetPenColor(kMeasuredColor);
    if (marks.landingTime) {
        DrawPath(canvas, frame.At(*marks.landingTime, 0), frame.At(*marks.landingTime, maxHeight),
                 false);
        legend.push_back({"gemessene Flugzeit", kMeasuredColor, false});
    }
    if (marks.apexHeight) {
        DrawPath(canvas, frame.At(0, *marks.apexHeight), frame.At(maxTime, *marks.apexHeight),
                 true);
        legend.push_back({"gemessene Gipfelhöhe", kMeasuredColor, true});
    }
    const auto draw = [&](const std::vector<HeightSample>& samples, Color color, bool dotted) {
        std::vector<PointF> points;
        points.reserve(samples.size());
        for (const HeightSample& sample : samples) {
            points.push_back(frame.Exact(sample.time, sample.height));
        }
        canvas.SetPenColor(color);
        DrawCurve(canvas, points, dotted);
    };
    for (const HeightCurve& curve : curves) {
        draw(curve.samples, curve.color, curve.dotted);
        if (!curve.label.empty()) {
            legend.push_back({curve.label, curve.color, curve.dotted});
        }
    }
    if (!marks.trace.empty()) {
        draw(marks.trace, kTraceColor, false);
        legend.push_back({"Messreihe", kTraceColor, false});
    }
    DrawLegend(canvas, legend);
}

void DrawEnergyChart(const std::vector<EnergyGroup>& groups,
                     const std::vector<EnergySeries>& series, Canvas& canvas) {
    double maxValue = 0; // J
    for (const EnergyGroup& group : groups) {
        for (const std::optional<double>& value : group.values) {
            maxValue = std::max(maxValue, value.value_or(0));
        }
    }
    if (!(maxValue > 0)) {
        maxValue = 1;
    }
    maxValue *= kHeadroom * kHeadroom;
    const double groupCount = std::max<double>(1, double(groups.size()));
    const Frame frame = FrameOf(canvas.ImageSize(), groupCount, maxValue);

    DrawBackground(canvas);
    DrawAxes(canvas, frame, groupCount, 0, maxValue, NiceStep(maxValue, kTicks), "",
             "Energie in J");

    const double barWidth = 0.7 / std::max<double>(1, double(series.size())); // groups
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const EnergyGroup& group = groups[g];
        const Point name = frame.At(double(g) + 0.5, 0);
        const Size extent = canvas.TextExtent(group.name);
        canvas.SetFontColor(kBlack);
        canvas.SetBrush(BrushStyle::Clear);
        canvas.TextOut(name.x - extent.cx / 2, name.y + kPadding, group.name);
        for (std::size_t s = 0; s < series.size() && s < group.values.size(); ++s) {
            const double left = double(g) + 0.15 + double(s) * barWidth;
            const std::optional<double>& value = group.values[s];
            const Point top = frame.At(left, value.value_or(0));
            const Point bottom = frame.At(left + barWidth, 0);
            if (value && top.y < bottom.y) {
                canvas.GradientFillVertical({top.x, top.y, bottom.x, bottom.y}, series[s].color,
                                            series[s].color);
                canvas.SetPenColor(kBlack);
                canvas.Rectangle({top.x, top.y, bottom.x + 1, bottom.y + 1});
            }
            const std::string text = value ? FormatFixed(*value, 0, 1) : "–";
            const Size label = canvas.TextExtent(text);
            canvas.SetFontColor(series[s].color);
            canvas.TextOut((top.x + bottom.x - label.cx) / 2, top.y - label.cy - 1, text);
        }
    }
    std::vector<LegendEntry> legend;
    for (const EnergySeries& entry : series) {
        legend.push_back({entry.label, entry.color, false});
    }
    DrawLegend(canvas, legend);
}

void AddModelCurves(std::vector<HeightCurve>& curves, const ModelFlights& flights, Color basic,
                    Color extended, const std::string& name) {
    curves.push_back({BasicHeights(flights, kHeightCurveSteps), basic, true,
                      name.empty() ? "Grundmodell" : name + " (Grundmodell)"});
    curves.push_back({ExtendedHeights(flights, kHeightCurveSteps), extended, false,
                      name.empty() ? "Erweitertes Modell" : name + " (erweitert)"});
}

} // namespace df
