// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A measured trace's residuals: each model's height less the trace's over
// time, around a zero line, below the height chart. Any canvas size.
#pragma once

#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/comparison.h"

namespace df {

struct ResidualCurve {
    // s since launch, time ascending; the model's height less the trace's in
    // m, positive where the model flies higher.
    std::vector<HeightSample> samples;
    Color color = kBlack;
    bool dotted = false; // the basic model, told apart as in the height chart
};

// The time axis through the zero line, the value axis symmetric about it and
// titled "Modell − Messreihe in m", the curves in their colours.
void DrawResidualChart(const std::vector<ResidualCurve>& curves, Canvas& canvas);

} // namespace df
