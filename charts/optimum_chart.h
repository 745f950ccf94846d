// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The optimisation chart: apex height and burnout velocity over the water fill
// of every sweep step, with a marker between the two optima and a legend.
#pragma once

#include <string_view>

#include "canvas/canvas.h"
#include "charts/mapping.h"
#include "model/records.h"

namespace df {

// The legend lines, 15 characters each with em dashes (UTF-8).
inline constexpr std::string_view LegendH = "  —— H (W) ——  ";
inline constexpr std::string_view LegendV = "  —— V (W) ——  ";

// The largest value; `index` becomes the position of its first occurrence, so
// ties go to the smallest fill.
float ArrayMax(const SweepArray& values, int& index);

// Draws the chart of the sweep arrays of `results` for a bottle of `volume`
// (m^3) over the whole canvas and rewrites `mapping` (fill units, where 200
// are the full bottle, and m or m/s to px). Leaves the brush solid, the pen
// black and the font red; an error leaves what was drawn so far. Too many
// ticks (TickLimitError) are refused before anything is drawn or `mapping`
// changes.
void DrawOptimumChart(const TFlightResults& results, float volume, Canvas& canvas,
                      TChartMapping& mapping);

} // namespace df
