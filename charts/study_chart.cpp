// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/study_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "charts/mapping.h"
#include "charts/primitives.h"
#include "platform/checked.h"
#include "platform/numtext.h"

namespace df {

namespace {

// px: the plot's margins; the right one of the map holds its colour scale.
constexpr std::int32_t kLeft = 70;
constexpr std::int32_t kRight = 30;
constexpr std::int32_t kMapRight = 100;
constexpr std::int32_t kTop = 25;
constexpr std::int32_t kBottom = 55;
constexpr std::int32_t kArrowRoom = 20;   // px beyond the last value, for the arrow head
constexpr std::int32_t kMarker = 2;       // px, half the width of a point's cross
constexpr int kWantedTicks = 6;           // about this many ticks on an axis
constexpr int kScaleSteps = 64;           // bands of the colour scale
constexpr std::int32_t kScaleWidth = 16;  // px
constexpr std::int32_t kLegendInset = 15; // px between the axes and the legend
constexpr std::int32_t kScaleTick = 4;    // px, the ticks of the colour scale
constexpr std::int32_t kLegendRoom = 5;   // px kept free around the legend

struct Plot {
    std::int32_t left, top, right, bottom; // px, the axes' corner is (left, bottom)
};

Plot PlotArea(Canvas& canvas, std::int32_t right) {
    const Size image = canvas.ImageSize();
    return {kLeft, kTop, SubChecked(image.cx, right), SubChecked(image.cy, kBottom)};
}

// 1, 2 or 5 times a power of ten, giving about kWantedTicks ticks over `span`.
long double NiceStep(long double span) {
    const long double raw = span / kWantedTicks;
    const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
    for (const long double factor : {1.0L, 2.0L, 5.0L}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10 * power;
}

struct Range {
    long double low;
    long double high;
};

// The range of the finite values and of `include`; a single value is widened
// so that the range is never empty, and no values give 0 to 1.
Range RangeOf(std::span<const float> values, std::optional<long double> include) {
    std::optional<Range> range;
    if (include) {
        range = Range{*include, *include};
    }
    for (const float v : values) {
        if (std::isfinite(v)) {
            range = range ? Range{std::min<long double>(range->low, v),
                                  std::max<long double>(range->high, v)}
                          : Range{v, v};
        }
    }
    if (!range) {
        return {0, 1};
    }
    if (!(range->high > range->low)) {
        const long double half = std::max(std::fabs(range->low) / 2, 0.5L);
        return {include ? range->low : range->low - half, range->high + half};
    }
    return *range;
}

// Maps [low, high] onto the pixels [from, to].
void Fit(float& scale, float& offset, Range range, std::int32_t from, std::int32_t to) {
    const long double s = (static_cast<long double>(to) - from) / (range.high - range.low);
    scale = ToSingle(s);
    offset = ToSingle(from - range.low * s);
}

void AxisTitle(Canvas& canvas, const Plot& plot, const std::string& title) {
    const Size extent = canvas.TextExtent(title);
    canvas.TextOut(DivChecked(AddChecked(plot.left, SubChecked(plot.right, extent.cx)), 2),
                   AddChecked(plot.bottom, 30), title);
}

void Axes(Canvas& canvas, const Plot& plot) {
    canvas.SetPenColor(kBlack);
    DrawAxisLine(canvas, kAxisX, {plot.left, plot.bottom}, {plot.right, plot.bottom});
    DrawAxisLine(canvas, kAxisY, {plot.left, plot.bottom}, {plot.left, plot.top});
    canvas.SetBrush(BrushStyle::Solid);
}

// Labelled ticks at the round values of `range` along `axis`.
void Ticks(Canvas& canvas, const TChartMapping& mapping, const Plot& plot, Axis axis, Range range) {
    const long double step = NiceStep(range.high - range.low);
    for (long double k = std::ceil(range.low / step); k * step <= range.high * (1 + 1E-12L); ++k) {
        const long double value = k * step;
        const Point at = axis == kAxisX ? MapToPixel(mapping, ToSingle(value), 0)
                                        : MapToPixel(mapping, 0, ToSingle(value));
        canvas.MoveTo(axis == kAxisX ? at.x : plot.left, axis == kAxisX ? plot.bottom : at.y);
        DrawTick(axis, canvas, FormatGeneral(std::fabs(value) < step / 1E6L ? 0 : value));
    }
}

void Curve(Canvas& canvas, const TChartMapping& mapping, const StudyAxis& x,
           std::span<const float> values, Color color) {
    canvas.SetPenColor(color);
    bool previous = false;
    for (std::size_t i = 0; i < x.values.size() && i < values.size(); ++i) {
        const bool valid = std::isfinite(values[i]);
        if (valid) {
            PlotStep(canvas, mapping, previous, x.values[i], values[i]);
            const Point p = canvas.PenPos();
            canvas.MoveTo(p.x - kMarker, p.y - kMarker);
            canvas.LineTo(p.x + kMarker + 1, p.y + kMarker + 1);
            canvas.MoveTo(p.x - kMarker, p.y + kMarker);
            canvas.LineTo(p.x + kMarker + 1, p.y - kMarker - 1);
            canvas.MoveTo(p.x, p.y);
        }
        previous = valid;
    }
}

void LegendLine(Canvas& canvas, std::int32_t x, std::int32_t y, Color color,
                std::string_view text) {
    canvas.SetFontColor(color);
    canvas.TextOut(x, y, text);
}

// The px edge between cell i - 1 and cell i of `count` cells from `from` to `to`.
std::int32_t CellEdge(std::int32_t from, std::int32_t to, std::size_t count, std::size_t i) {
    return static_cast<std::int32_t>(from + (static_cast<std::int64_t>(to) - from) *
                                                static_cast<std::int64_t>(i) /
                                                static_cast<std::int64_t>(count));
}

// The values of an axis of equal cells, widened by half a cell at each end,
// so that each value's cell centre is where the value lies on the axis.
Range CellRange(const StudyAxis& axis) {
    const Range values = RangeOf(axis.values, std::nullopt);
    if (axis.values.size() < 2) {
        return values;
    }
    const long double half = (values.high - values.low) / (axis.values.size() - 1) / 2;
    return {values.low - half, values.high + half};
}

struct Box {
    std::int32_t left, top, right, bottom; // px, right and bottom outside
    bool Holds(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// Whether the straight line from `a` to `b` passes through `box`.
bool Crosses(Point a, Point b, const Box& box) {
    const std::int64_t steps = std::max<std::int64_t>(
        {std::llabs(std::int64_t{b.x} - a.x), std::llabs(std::int64_t{b.y} - a.y), 1});
    for (std::int64_t k = 0; k <= steps; ++k) {
        const Point p{static_cast<std::int32_t>(a.x + (std::int64_t{b.x} - a.x) * k / steps),
                      static_cast<std::int32_t>(a.y + (std::int64_t{b.y} - a.y) * k / steps)};
        if (box.Holds(p)) {
            return true;
        }
    }
    return false;
}

// The pixels of a curve's points, in order; a gap (a failed run) as nothing.
std::vector<std::optional<Point>> CurvePoints(const TChartMapping& mapping, const StudyAxis& x,
                                              std::span<const float> values) {
    std::vector<std::optional<Point>> points;
    for (std::size_t i = 0; i < x.values.size() && i < values.size(); ++i) {
        points.push_back(std::isfinite(values[i])
                             ? std::optional(MapToPixel(mapping, x.values[i], values[i]))
                             : std::nullopt);
    }
    return points;
}

// How many of the curves' points and lines run through `box`.
int CurveHits(const std::vector<std::vector<std::optional<Point>>>& curves, const Box& box) {
    int hits = 0;
    for (const auto& curve : curves) {
        for (std::size_t i = 0; i < curve.size(); ++i) {
            if (!curve[i]) {
                continue;
            }
            const Point from = i > 0 && curve[i - 1] ? *curve[i - 1] : *curve[i];
            hits += Crosses(from, *curve[i],
                            Box{box.left - kLegendRoom, box.top - kLegendRoom,
                                box.right + kLegendRoom, box.bottom + kLegendRoom});
        }
    }
    return hits;
}

} // namespace

Color MapColor(float t) {
    // From dark violet over blue and green to yellow.
    static constexpr std::array<std::array<int, 3>, 5> kStops = {
        {{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}}};
    const float clamped = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    const float position = clamped * (kStops.size() - 1);
    const auto lower = std::min<std::size_t>(static_cast<std::size_t>(position), kStops.size() - 2);
    const float part = position - static_cast<float>(lower);
    Color color = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        const float channel = static_cast<float>(kStops[lower][c]) * (1 - part) +
                              static_cast<float>(kStops[lower + 1][c]) * part;
        color |= static_cast<Color>(std::lround(channel)) << (8 * c); // R, G, B
    }
    return color;
}

void DrawStudyChart(Canvas& canvas, const StudyAxis& x, std::span<const float> heights,
                    std::span<const float> velocities) {
    DrawBackground(canvas);
    const Plot plot = PlotArea(canvas, kRight);
    Range values = RangeOf(heights, 0);
    const Range speeds = RangeOf(velocities, 0);
    values.high = std::max(values.high, speeds.high);
    const Range across = RangeOf(x.values, std::nullopt);
    TChartMapping mapping;
    Fit(mapping.ScaleX, mapping.OffsetX, across, plot.left, SubChecked(plot.right, kArrowRoom));
    Fit(mapping.ScaleY, mapping.OffsetY, values, plot.bottom, AddChecked(plot.top, kArrowRoom));
    Axes(canvas, plot);
    Ticks(canvas, mapping, plot, kAxisX, across);
    Ticks(canvas, mapping, plot, kAxisY, values);
    AxisTitle(canvas, plot, x.title);
    DrawVerticalTitle(canvas, 5, "H in m, V in m/s");
    Curve(canvas, mapping, x, heights, kNavy);
    Curve(canvas, mapping, x, velocities, kRed);

    // The legend in the first corner of the plot where no curve runs, else
    // where the fewest do.
    constexpr std::string_view kHeightLegend = "—— Gipfelhöhe H";
    constexpr std::string_view kSpeedLegend = "—— v-Brennschluss V";
    const Size first = canvas.TextExtent(kHeightLegend);
    const Size second = canvas.TextExtent(kSpeedLegend);
    const std::int32_t width = std::max(first.cx, second.cx);
    const std::int32_t height = AddChecked(first.cy, second.cy);
    const std::int32_t inner = AddChecked(plot.left, kLegendInset);
    const std::int32_t outer = SubChecked(SubChecked(plot.right, kArrowRoom), width);
    const std::int32_t low = SubChecked(SubChecked(plot.bottom, kLegendInset), height);
    const std::vector<std::vector<std::optional<Point>>> curves = {
        CurvePoints(mapping, x, heights), CurvePoints(mapping, x, velocities)};
    std::optional<Box> legend;
    int fewest = std::numeric_limits<int>::max();
    for (const Point corner :
         {Point{inner, plot.top}, Point{outer, plot.top}, Point{outer, low}, Point{inner, low}}) {
        const Box box{corner.x, corner.y, AddChecked(corner.x, width),
                      AddChecked(corner.y, height)};
        if (const int hits = CurveHits(curves, box); hits < fewest) {
            fewest = hits;
            legend = box;
        }
    }
    LegendLine(canvas, legend->left, legend->top, kNavy, kHeightLegend);
    LegendLine(canvas, legend->left, AddChecked(legend->top, first.cy), kRed, kSpeedLegend);
    canvas.SetFontColor(kBlack);
}

void DrawStudyMap(Canvas& canvas, const StudyAxis& x, const StudyAxis& y,
                  std::span<const float> heights) {
    DrawBackground(canvas);
    const Plot plot = PlotArea(canvas, kMapRight);
    const Range range = RangeOf(heights, std::nullopt);
    const std::size_t nx = x.values.size();
    const std::size_t ny = y.values.size();
    const std::int32_t right = SubChecked(plot.right, kArrowRoom);
    const std::int32_t top = AddChecked(plot.top, kArrowRoom);
    for (std::size_t i = 0; i < nx; ++i) {
        for (std::size_t j = 0; j < ny && i * ny + j < heights.size(); ++j) {
            const float h = heights[i * ny + j];
            if (!std::isfinite(h)) {
                continue;
            }
            const Color color =
                MapColor(static_cast<float>((h - range.low) / (range.high - range.low)));
            canvas.GradientFillVertical(
                {CellEdge(plot.left, right, nx, i), CellEdge(plot.bottom, top, ny, j + 1),
                 CellEdge(plot.left, right, nx, i + 1), CellEdge(plot.bottom, top, ny, j)},
                color, color);
        }
    }
    Axes(canvas, plot);
    // Ticks at round values, where each value's cell has its centre.
    TChartMapping cells;
    const Range across = CellRange(x);
    const Range up = CellRange(y);
    Fit(cells.ScaleX, cells.OffsetX, across, plot.left, right);
    Fit(cells.ScaleY, cells.OffsetY, up, plot.bottom, top);
    Ticks(canvas, cells, plot, kAxisX, across);
    Ticks(canvas, cells, plot, kAxisY, up);
    AxisTitle(canvas, plot, x.title);
    DrawVerticalTitle(canvas, 5, y.title);

    // The colour scale: lowest height at the bottom, highest at the top.
    const std::int32_t scaleLeft = AddChecked(plot.right, 20);
    const std::int32_t scaleRight = AddChecked(scaleLeft, kScaleWidth);
    for (int band = 0; band < kScaleSteps; ++band) {
        const Color color = MapColor((static_cast<float>(band) + 0.5f) / kScaleSteps);
        canvas.GradientFillVertical({scaleLeft, CellEdge(plot.bottom, top, kScaleSteps, band + 1),
                                     scaleRight, CellEdge(plot.bottom, top, kScaleSteps, band)},
                                    color, color);
    }
    canvas.SetPenColor(kBlack);
    canvas.SetBrush(BrushStyle::Clear);
    canvas.Rectangle({scaleLeft, top, scaleRight, plot.bottom});
    canvas.SetBrush(BrushStyle::Solid);
    canvas.SetFontColor(kBlack);
    const std::int32_t half = canvas.TextExtent("0").cy / 2;
    // Labels at round heights, the lowest at the bottom.
    TChartMapping scale;
    Fit(scale.ScaleY, scale.OffsetY, range, plot.bottom, top);
    const long double step = NiceStep(range.high - range.low);
    for (long double k = std::ceil(range.low / step); k * step <= range.high + step / 1E6L; ++k) {
        const long double value = k * step;
        const std::int32_t at = MapToPixel(scale, 0, ToSingle(value)).y;
        canvas.MoveTo(scaleRight, at);
        canvas.LineTo(AddChecked(scaleRight, kScaleTick), at);
        canvas.TextOut(AddChecked(scaleRight, kScaleTick + 2), SubChecked(at, half),
                       FormatGeneral(std::fabs(value) < step / 1E6L ? 0 : value));
    }
    canvas.TextOut(scaleLeft, SubChecked(top, 3 * half), "H in m");
}

} // namespace df
