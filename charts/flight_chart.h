// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The flight characteristic: height and velocity over time, from launch to
// landing, on one shared vertical scale, each curve coloured by flight phase.
#pragma once

#include "canvas/canvas.h"
#include "charts/mapping.h"
#include "model/records.h"
#include "platform/checked.h"

namespace df {

// Pen colours of the phases 1 thrust, 2 coasting ascent, 3 descent: red, blue, maroon.
extern const CheckedArray<Color, 1, 3> PhaseColor;

// Draws the chart of `results` over the whole canvas and rewrites `mapping`
// (s and m or m/s to px). `mousePos` becomes (-1, -1) first: the new drawing
// wipes out any crosshair. Leaves the brush solid and the pen black; an error
// leaves what was drawn so far. Too many ticks (TickLimitError) are refused
// before that, changing neither the canvas nor `mapping` nor `mousePos`.
void DrawFlightChart(const TFlightResults& results, Canvas& canvas, TChartMapping& mapping,
                     Point& mousePos);

} // namespace df
