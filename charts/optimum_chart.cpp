// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/optimum_chart.h"

#include <cstdint>

#include "charts/primitives.h"
#include "platform/checked.h"

namespace df {

namespace {

constexpr std::int32_t kMargin = 45;       // px, left of and below the axes
constexpr std::int32_t kFillUnits = 205;   // fill units across the plot width
constexpr std::int32_t kAxisTop = 4;       // px, row of the value axis' tip
constexpr std::int32_t kTitleBottom = 5;   // px, between the fill title and the bottom edge
constexpr std::int32_t kTitleLeft = 7;     // px, column of the vertical title
constexpr std::int32_t kLegendPadding = 5; // px, between the legend text and its frame
constexpr int kLegendRows = 5;             // text heights from the axis up to the legend's top
constexpr float kValueStep = 2;            // m or m/s, between value ticks
constexpr float kFillStep = 0.1f;          // l, between fill ticks
constexpr std::string_view kFillTitle = "W  =  W A S S E R   -   S T A R T F Ü L L U N G   [ l ]";
constexpr std::string_view kValueTitle =
    "V    B R E N N S C H L U S S  [m/s]    -     H    S T E I G H Ö H E  [m]";

} // namespace

float ArrayMax(const SweepArray& values, int& index) {
    index = SweepArray::kLow;
    float max = values[index];
    for (int k = SweepArray::kLow + 1; k <= SweepArray::kHigh; ++k) {
        if (max < values[k]) {
            index = k;
            max = values[k];
        }
    }
    return max;
}

void DrawOptimumChart(const TFlightResults& results, float volume, Canvas& canvas,
                      TChartMapping& mapping) {
    ClearFpuFlags();
    const Size image = canvas.ImageSize();
    int velocityIndex = 0;
    int heightIndex = 0;
    const float maxV = ArrayMax(results.BurnoutVelocities, velocityIndex); // m/s
    const float maxH = ArrayMax(results.ApexHeights, heightIndex);         // m
    const float yMax = ToSingle(1.05L * (maxV > maxH ? maxV : maxH));
    // fill units of the two optima
    const std::int32_t iV = AddChecked(velocityIndex, kSweepFirstStep);
    const std::int32_t iH = AddChecked(heightIndex, kSweepFirstStep);
    const std::int32_t axisRow = SubChecked(image.cy, kMargin);
    const long double litres = static_cast<long double>(volume) * 1000; // bottle volume in l
    auto plot = [&](bool draw, float x, float y) { PlotStep(canvas, mapping, draw, x, y); };
    // A refused tick series leaves the chart and its mapping as they were.
    const TickPlan ticks({
        {kAxisY, [] { return kValueStep; }, kValueStep, [&](float v) { plot(false, 0, v); },
         [](float v) { return IsWhole(v / 10.0L); }, [&](float next) { return next <= yMax; }},
        {kAxisX, [] { return kFillStep; }, kFillStep,
         [&](float w) { plot(false, ToSingle(w / litres * 200), 0); },
         [](float w) { return IsWhole(w * 2.0L); }, [&](float next) { return litres >= next; }},
    });

    mapping.ScaleX = ToSingle(static_cast<long double>(SubChecked(image.cx, kMargin)) / kFillUnits);
    mapping.OffsetX = kMargin;
    mapping.ScaleY = ToSingle(Divide(static_cast<long double>(NegChecked(axisRow)), yMax));
    mapping.OffsetY = ToSingle(axisRow);
    const Point origin = Origin(mapping);

    canvas.SetPenColor(kBlack);
    canvas.SetFontColor(kBlack);
    DrawBackground(canvas);
    const Size title = canvas.TextExtent(kFillTitle);
    canvas.TextOut(AddChecked(DivChecked(SubChecked(image.cx, title.cx), 2), kMargin),
                   SubChecked(SubChecked(image.cy, kTitleBottom), title.cy), kFillTitle);
    DrawVerticalTitle(canvas, kTitleLeft, kValueTitle);
    DrawAxisLine(canvas, kAxisX, origin, {image.cx, origin.y});
    DrawAxisLine(canvas, kAxisY, origin, {origin.x, kAxisTop});
    ticks.Draw(canvas);

    canvas.SetBrush(BrushStyle::Solid);
    Assert(iV <= iH);
    // The dotted marker: its top edge lies above the image, so it shows as the
    // two optima's columns joined just above the fill axis.
    canvas.DrawFocusRect({Round32(iV * static_cast<long double>(mapping.ScaleX) + kMargin), -1,
                          Round32(iH * static_cast<long double>(mapping.ScaleX) + kMargin),
                          Round32(mapping.OffsetY)});

    auto plotArray = [&](const SweepArray& values) {
        for (int k = SweepArray::kLow; k <= SweepArray::kHigh; ++k) {
            PlotCurve(canvas, mapping, k != SweepArray::kLow,
                      ToSingle(static_cast<long double>(AddChecked(kSweepFirstStep, k))),
                      values[k]);
        }
    };
    canvas.SetPenColor(kNavy);
    plotArray(results.ApexHeights);
    canvas.SetPenColor(kRed);
    plotArray(results.BurnoutVelocities);

    const Size legend = canvas.TextExtent(LegendH);
    const std::int32_t left = SubChecked(image.cx, DivChecked(MulChecked(3, legend.cx), 2));
    const std::int32_t top = SubChecked(axisRow, MulChecked(kLegendRows, legend.cy));
    Rect line{left, top, AddChecked(left, AddChecked(legend.cx, 2)),
              AddChecked(top, AddChecked(legend.cy, 2))};
    canvas.SetPenColor(kBlack);
    canvas.Rectangle({SubChecked(line.left, kLegendPadding), SubChecked(line.top, kLegendPadding),
                      AddChecked(line.right, kLegendPadding),
                      AddChecked(AddChecked(line.bottom, legend.cy), kLegendPadding)});
    canvas.SetFontColor(kNavy);
    canvas.TextRect(line, LegendH);
    line.top = AddChecked(line.top, legend.cy);
    line.bottom = AddChecked(line.bottom, legend.cy);
    canvas.SetFontColor(kRed);
    canvas.TextRect(line, LegendV);
}

} // namespace df
