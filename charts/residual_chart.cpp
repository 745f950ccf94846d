// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/residual_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "charts/comparison_chart.h"
#include "charts/primitives.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr std::int32_t kLeft = 56;     // px, column of the value axis, as in the height chart
constexpr std::int32_t kRight = 18;    // px, right of the last time
constexpr std::int32_t kMargin = 10;   // px, above and below the largest residual
constexpr std::int32_t kAxisTip = 4;   // px, the arrow heads' distance from the edges
constexpr std::int32_t kTitleLeft = 5; // px, column of the vertical title
constexpr int kTicks = 4;              // about this many ticks each side of the zero line
constexpr double kHeadroom = 1.08;     // the value axis reaches 8 % beyond the largest residual
constexpr double kLimit = 1e9;         // px, positions kept well inside the canvas's int32 range

} // namespace

void DrawResidualChart(const std::vector<ResidualCurve>& curves, Canvas& canvas) {
    double maxTime = 0;     // s
    double maxResidual = 0; // m, in absolute value
    for (const ResidualCurve& curve : curves) {
        for (const HeightSample& sample : curve.samples) {
            maxTime = std::max(maxTime, sample.time);
            maxResidual = std::max(maxResidual, std::abs(sample.height));
        }
    }
    if (!(maxTime > 0)) {
        maxTime = 1;
    }
    if (!(maxResidual > 0)) {
        maxResidual = 1;
    }
    maxResidual *= kHeadroom;
    const Size image = canvas.ImageSize();
    const double zero = image.cy / 2.0; // px, row of the residual 0
    const double scaleX = std::max(1, image.cx - kLeft - kRight) / maxTime; // px/s
    const double scaleY = std::max(1.0, zero - kMargin) / maxResidual;      // px/m
    const auto exact = [&](double time, double residual) {
        return PointF{std::clamp(kLeft + time * scaleX, -kLimit, kLimit),
                      std::clamp(zero - residual * scaleY, -kLimit, kLimit)};
    };
    const auto at = [&](double time, double residual) {
        const PointF p = exact(time, residual);
        return Point{static_cast<std::int32_t>(std::lround(p.x)),
                     static_cast<std::int32_t>(std::lround(p.y))};
    };

    DrawBackground(canvas);
    canvas.SetPenColor(kBlack);
    canvas.SetFontColor(kBlack);
    const Point origin = at(0, 0);
    DrawAxisLine(canvas, kAxisX, origin, {image.cx - kAxisTip, origin.y});
    const Point bottom = at(0, -maxResidual);
    canvas.MoveTo(bottom.x, bottom.y);
    DrawAxisLine(canvas, kAxisY, bottom, {origin.x, kAxisTip});
    const double stepX = NiceStep(maxTime, 2 * kTicks);
    for (int i = 1; i * stepX <= maxTime * (1 + 1e-9); ++i) {
        const Point p = at(i * stepX, 0);
        canvas.MoveTo(p.x, p.y);
        DrawTick(kAxisX, canvas, FormatGeneral(i * stepX));
    }
    const double stepY = NiceStep(maxResidual, kTicks);
    for (int i = -int(maxResidual / stepY); i * stepY <= maxResidual * (1 + 1e-9); ++i) {
        const Point p = at(0, i * stepY);
        canvas.MoveTo(p.x, p.y);
        DrawTick(kAxisY, canvas, FormatGeneral(i * stepY));
    }
    DrawVerticalTitle(canvas, kTitleLeft, "Modell − Messreihe in m");

    for (const ResidualCurve& curve : curves) {
        std::vector<PointF> points;
        points.reserve(curve.samples.size());
        for (const HeightSample& sample : curve.samples) {
            points.push_back(exact(sample.time, sample.height));
        }
        canvas.SetPenColor(curve.color);
        DrawCurve(canvas, points, curve.dotted);
    }
    canvas.SetPenColor(kBlack);
}

} // namespace df
