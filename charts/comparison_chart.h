// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Model against measurement: the height over time of several flights on one
// pair of axes, the measured flight time and apex height marked, a legend;
// and the energy budget of the thrust as grouped bars. Any canvas size.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/comparison.h"

namespace df {

// Time steps of each height curve, and its colours: each model's for the
// rocket of the inputs, one per kept rocket in the order they were kept.
inline constexpr int kHeightCurveSteps = 400;
inline constexpr Color kBasicModelColor = kBlue;
inline constexpr Color kExtendedModelColor = kRed;
inline constexpr std::array<Color, 6> kKeptRocketColors = {0x0080FF, 0x800080, 0x808000,
                                                           0x004080, 0xFF00FF, 0x808080};

struct HeightCurve {
    std::vector<HeightSample> samples; // time ascending
    Color color = kBlack;
    bool dotted = false; // the basic model's curves, told apart from the fuller model's
    std::string label;   // the legend's text; empty: not listed
};

// Appends both models' curves of one rocket, in its colours: the rocket of
// the inputs has no `name`, a kept one is named in the legend.
void AddModelCurves(std::vector<HeightCurve>& curves, const ModelFlights& flights, Color basic,
                    Color extended, const std::string& name);

// The measured flight, each mark drawn only when given.
struct MeasuredMarks {
    std::optional<double> landingTime;    // s
    std::optional<double> apexHeight;     // m
    std::vector<HeightSample> trace = {}; // a measured trace from its launch on, time ascending
};

inline constexpr Color kMeasuredColor = 0x008000; // green: the measurement's marks
inline constexpr Color kTraceColor = 0x00A0A0;    // olive: a measured trace

// A polyline through positions between pixels, smooth where the canvas
// resolves finer than its pixels; dotted when asked, counted along the path
// so that steep parts are dotted too.
void DrawCurve(Canvas& canvas, const std::vector<PointF>& points, bool dotted);

// A step of 1, 2 or 5 times a power of ten that divides `range` (> 0) into
// at most about `count` parts.
double NiceStep(double range, int count);

// The curves over the whole canvas, axes "Zeit in s" and "Höhe in m" from 0,
// the marks and the legend; the pen ends black.
void DrawComparisonChart(const std::vector<HeightCurve>& curves, const MeasuredMarks& marks,
                         Canvas& canvas);

// One group of bars: a quantity and its value in each model (J); an empty
// value is a model that does not give it.
struct EnergyGroup {
    std::string name;
    std::vector<std::optional<double>> values; // J, >= 0, one per series
};

struct EnergySeries {
    std::string label;
    Color color = kBlack;
};

// The groups side by side, one bar per series in its colour, its value in J
// above it ("–" where a model gives none), a legend of the series.
void DrawEnergyChart(const std::vector<EnergyGroup>& groups,
                     const std::vector<EnergySeries>& series, Canvas& canvas);

} // namespace df
