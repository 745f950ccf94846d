// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/mapping.h"

#include "platform/checked.h"

namespace df {

Point MapToPixel(const TChartMapping& mapping, float h, float v) {
    // Example: h = 1.25 s, ScaleX = 10 px/s and OffsetX = 40 give 52.5, which rounds to column 52
    // because ties go to even.
    const std::int32_t column =
        Round32(static_cast<long double>(h) * mapping.ScaleX + mapping.OffsetX);
    const std::int32_t row =
        Round32(static_cast<long double>(v) * mapping.ScaleY + mapping.OffsetY);
    return {column, row};
}

Point Origin(const TChartMapping& mapping) {
    // This is the same pixel as MapToPixel(mapping, 0, 0), since a zero value leaves only the
    // offsets.
    return {Round32(mapping.OffsetX), Round32(mapping.OffsetY)};
}

void PlotStep(Canvas& canvas, const TChartMapping& mapping, bool draw, float h, float v) {
    const Point p = MapToPixel(mapping, h, v);
    if (draw) {
        canvas.LineTo(p.x, p.y);
    } else {
        canvas.MoveTo(p.x, p.y);
    }
}

void PlotCurve(Canvas& canvas, const TChartMapping& mapping, bool draw, float h, float v) {
    const Point pixel = MapToPixel(mapping, h, v);
    // Uses the same sums as MapToPixel but skips the rounding, so `exact` lies within half a pixel
    // of `pixel`.
    const PointF exact{
        static_cast<double>(static_cast<long double>(h) * mapping.ScaleX + mapping.OffsetX),
        static_cast<double>(static_cast<long double>(v) * mapping.ScaleY + mapping.OffsetY)};
    canvas.CurveTo(pixel, exact, draw);
}

} // namespace df
