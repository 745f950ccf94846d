// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/flight_chart.h"

#include <cstdint>
#include <string_view>

#include "charts/primitives.h"
#include "model/flight_laws.h"

namespace df {

namespace {

constexpr float kTimeStep = 0.2f;       // s, between time ticks
constexpr float kValueStep = 2;         // m or m/s, between value ticks
constexpr std::int32_t kLeft = 40;      // px, column of time 0
constexpr std::int32_t kRight = 10;     // px, margin right of the landing time
constexpr std::int32_t kTopBottom = 10; // px, margin above the top and below the impact velocity
constexpr std::int32_t kAxisTop = 4;    // px, row of the value axis' tip
constexpr std::int32_t kTitleGap = 7;   // px, between the time axis and its title's top
constexpr std::int32_t kTitleLeft = 5;  // px, column of the vertical title
constexpr std::string_view kTimeTitle = "Z E I T  [s]";
constexpr std::string_view kValueTitle =
    "H Ö H E  [m]    —    G E S C H W I N D I G K E I T  [m/s]";

CheckedArray<Color, 1, 3> MakePhaseColors() {
    CheckedArray<Color, 1, 3> colors;
    colors[1] = kRed;
    colors[2] = kBlue;
    colors[3] = kMaroon;
    return colors;
}

} // namespace

const CheckedArray<Color, 1, 3> PhaseColor = MakePhaseColors();

void DrawFlightChart(const TFlightResults& results, Canvas& canvas, TChartMapping& mapping,
                     Point& mousePos) {
    ClearFpuFlags();
    const Size image = canvas.ImageSize();
    // m or m/s: the top of the value range
    const float top =
        results.MaxHeight > results.BurnoutVelocity ? results.MaxHeight : results.BurnoutVelocity;
    const float landing = results.PhaseEndTime[3]; // s
    auto plot = [&](bool draw, float t, float v) { PlotStep(canvas, mapping, draw, t, v); };
    auto plotCurve = [&](bool draw, float t, float v) { PlotCurve(canvas, mapping, draw, t, v); };
    // A refused tick series leaves the chart, its mapping and the crosshair as they were.
    const TickPlan ticks({
        {kAxisX, [] { return kTimeStep; }, kTimeStep, [&](float t) { plot(false, t, 0); },
         [](float t) { return IsWhole(t); }, [&](float next) { return next <= landing + 0.2L; }},
        // From the first even value at or above a negative impact velocity.
        {kAxisY,
         [&] {
             return ToSingle(static_cast<long double>(
                 MulChecked<std::int64_t>(Trunc64(results.ImpactVelocity / 2.0L), 2)));
         },
         kValueStep, [&](float v) { plot(false, 0, v); },
         [](float v) { return IsWhole(v / 10.0L); },
         [&](float next) { return next <= top + 2.0L; }},
    });

    mousePos = {-1, -1};
    mapping.ScaleX = ToSingle(
        Divide(static_cast<long double>(SubChecked(SubChecked(image.cx, kLeft), kRight)), landing));
    mapping.ScaleY = ToSingle(Divide(static_cast<long double>(SubChecked(2 * kTopBottom, image.cy)),
                                     static_cast<long double>(top) - results.ImpactVelocity));
    mapping.OffsetX = kLeft;
    mapping.OffsetY = ToSingle(kTopBottom - static_cast<long double>(mapping.ScaleY) * top);
    const Point origin = Origin(mapping);

    DrawBackground(canvas);
    const Size title = canvas.TextExtent(kTimeTitle);
    canvas.TextOut(AddChecked(DivChecked(SubChecked(image.cx, title.cx), 2), origin.x),
                   AddChecked(AddChecked(origin.y, kTitleGap), title.cy), kTimeTitle);
    DrawVerticalTitle(canvas, kTitleLeft, kValueTitle);
    DrawAxisLine(canvas, kAxisX, origin, {image.cx, origin.y});
    DrawAxisLine(canvas, kAxisY, {kLeft, SubChecked(image.cy, kTopBottom)}, {kLeft, kAxisTop});
    ticks.Draw(canvas);

    canvas.SetBrush(BrushStyle::Solid);
    const FlightLaws laws(results);
    const float dt = ToSingle(static_cast<long double>(landing) / image.cx); // s per column

    // One point per column from dt on; the phase index advances at most once
    // per point, and PhaseColor range-checks an advance beyond the descent.
    auto drawCurve = [&](const PowerLaw& thrustLaw, auto coastLaw, auto descentLaw) {
        float t = dt;
        plotCurve(false, 0, 0);
        int phase = 1;
        do {
            if (t > results.PhaseEndTime[phase]) {
                ++phase;
            }
            canvas.SetPenColor(PhaseColor[phase]);
            const long double value = phase == 1   ? thrustLaw(t)
                                      : phase == 2 ? coastLaw(t)
                                                   : descentLaw(t);
            plotCurve(true, t, ToSingle(value));
            t = NextTickValue(t, dt);
        } while (t <= landing);
    };
    // Height in m.
    drawCurve(
        laws.ThrustHeight(), [&](float t) { return laws.CoastHeight(t); },
        [&](float t) { return laws.DescentHeight(t); });
    // Velocity in m/s, positive upwards: the derivative of the height.
    drawCurve(
        laws.ThrustVelocity(), [&](float t) { return laws.CoastVelocity(t); },
        [&](float t) { return laws.DescentVelocity(t); });
    plotCurve(true, landing, 0); // down to the time axis at landing
    canvas.SetPenColor(kBlack);
}

} // namespace df
