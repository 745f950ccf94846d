// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The Start road of the window, without a window: read the six texts,
// simulate, the seven result texts, both charts.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "canvas/vector_canvas.h"
#include "charts/chart_kind.h"
#include "charts/mapping.h"
#include "model/fields.h"
#include "model/records.h"

namespace df {

using InputTexts = std::array<std::string, kInputFieldCount>;
using ResultTextArray = std::array<std::string, kResultFieldCount>;

// What the window keeps from one Start to the next: a Start in which no fill
// lifts off leaves the optimal fill and the thrust time of the one before.
struct WindowState {
    TRocketParameters params;
    TFlightResults results;
    TChartMapping flightMapping;
    TChartMapping optimumMapping;
    Point mousePos{-1, -1};
};

// Takes the two drawings of a Start: draws them off-screen, into the bytes of
// an output file, or not at all.
class ChartPainter {
public:
    virtual ~ChartPainter() = default;
    virtual void Paint(ChartKind kind, const DrawFunction& draw) = 0;
};

// Skips the charts: for the runs of a study or a fit, which need only numbers.
class NoCharts : public ChartPainter {
public:
    void Paint(ChartKind, const DrawFunction&) override {}
};

// How a Start ended. As in the window, what a step wrote stays when a later
// one fails: the texts stand when only a chart failed.
struct StartOutcome {
    std::optional<InputField> rejected;   // the Start stopped at this field
    bool tooLarge = false;                // the rejected field's value exceeds its number format
    std::optional<ResultTextArray> texts; // the seven results, once Simulate succeeded
    bool grounded = false;                // no fill lifts off: the texts stand, no chart follows
    std::optional<std::string> error;     // German message of an error on the road
};

// What the tool says of a rocket that does not lift off.
inline constexpr char kGroundedMessage[] =
    "Die Rakete hebt nicht ab: Ihr Schub ist kleiner als ihr Gewicht.";

// One Start on `window`: ReadParameters, Simulate, the result texts, the
// flight chart, the optimisation chart; an error ends the road at its step.
// A rocket that does not lift off ends the road after its texts (the window's
// flight chart would fail on it).
StartOutcome RunStart(const InputTexts& texts, WindowState& window, ChartPainter& painter);

// The window after its start-up, which runs a Start with the default texts.
WindowState StartedWindow(ChartPainter& painter);

} // namespace df
