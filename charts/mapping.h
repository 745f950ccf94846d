// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The linear mapping of one chart from model values to pixels, and the plot
// step that moves or draws to a mapped point.
#pragma once

#include "canvas/canvas.h"

namespace df {

// Rewritten at the start of each drawing of its chart, kept until the next one.
struct TChartMapping {
    float ScaleX = 0;  // px per unit of the horizontal quantity
    float ScaleY = 0;  // px per unit of the vertical quantity, negative: rows grow downwards
    float OffsetX = 0; // px, column of the horizontal value 0
    float OffsetY = 0; // px, row of the vertical value 0
};

// Column Round(h * ScaleX + OffsetX), row Round(v * ScaleY + OffsetY), formed in
// extended precision, ties to even; RangeError outside int32, column first.
Point MapToPixel(const TChartMapping& mapping, float h, float v);

// The pixel of the values (0, 0).
Point Origin(const TChartMapping& mapping);

// LineTo the pixel of (h, v) if `draw`, else MoveTo it.
void PlotStep(Canvas& canvas, const TChartMapping& mapping, bool draw, float h, float v);

// PlotStep for a point of a curve: the canvas also gets the point's exact
// position, h * ScaleX + OffsetX and v * ScaleY + OffsetY, to draw the curve
// smooth where it resolves finer than its pixels.
void PlotCurve(Canvas& canvas, const TChartMapping& mapping, bool draw, float h, float v);

} // namespace df
