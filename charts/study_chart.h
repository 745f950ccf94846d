// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of a parameter study: apex height and burnout velocity over one
// varied input, or a colour map of the apex height over two.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace df {

// One varied input: its axis title and its values, ascending, with their texts.
struct StudyAxis {
    std::string title;               // "Überdruck in bar"
    std::vector<float> values;       // at least one
    std::vector<std::string> labels; // the text of each value
};

// Apex heights (m, navy) and burnout velocities (m/s, red) over `x` on one
// vertical scale, with a legend; a NaN entry (a failed run) leaves a gap.
void DrawStudyChart(Canvas& canvas, const StudyAxis& x, std::span<const float> heights,
                    std::span<const float> velocities);

// A cell per pair of values, coloured by the apex height (m) of
// heights[i * y.values.size() + j] for x value i and y value j, with a colour
// scale; a NaN cell (a failed run) stays empty.
void DrawStudyMap(Canvas& canvas, const StudyAxis& x, const StudyAxis& y,
                  std::span<const float> heights);

// The colour of `t` from 0 (lowest) to 1 (highest) on the map's scale.
Color MapColor(float t);

} // namespace df
