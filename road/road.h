// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The Start road of the window, without a window: read the six texts,
// simulate, the seven result texts, both charts. Qt-free, below the edges
// that turn their arguments into its inputs and its outcome into text, JSON,
// arrays or pixels: the tool (cli/), the Python module (python/).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "charts/chart_kind.h"
#include "charts/mapping.h"
#include "model/comparison.h"
#include "model/fields.h"
#include "model/parachute.h"
#include "model/records.h"
#include "model/sweep_goal.h"
#include "road/options.h"

namespace df {

using InputTexts = std::array<std::string, kInputFieldCount>;
using ResultTextArray = std::array<std::string, kResultFieldCount>;

// The model a Start computes: the window's (the basic model's best fill by
// burnout velocity, no canopy), or the fuller model, a chosen fill, a canopy,
// another criterion or the contest, for which both models fly from the same
// texts as in the window "Modell und Messung".
struct ModelChoice {
    Model model = Model::Basic;
    ExtraTexts texts = DefaultExtraTexts();
    bool chosenFill = false;
    ParachuteTexts parachute;           // read with the model fields; any other text than
                                        // the defaults leaves the window's road
    std::optional<Criterion> criterion; // empty: each model's own
    bool contest = false;               // the sweep keeps to kFlightTimeContest's water
    bool WindowModel() const;
    // The criterion that chooses the fill of `model`.
    Criterion CriterionOf() const;
};

// What the window keeps from one Start to the next: a Start in which no fill
// lifts off leaves the optimal fill and the thrust time of the one before.
struct WindowState {
    TRocketParameters params;
    TFlightResults results;
    TChartMapping flightMapping;
    TChartMapping optimumMapping;
    Point mousePos{-1, -1};
    ModelChoice choice; // the same for every Start of a run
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
    // Unless the window's model is chosen: the refused model field and its
    // reason (no texts then), or both models' flights, the texts those of the
    // chosen model and no chart drawn.
    std::optional<Refusal> refusedModelField;
    std::optional<ParachuteRefusal> refusedParachute; // the same for a canopy text
    std::optional<ModelFlights> flights;
    // With the contest: one German sentence for each limit the inputs break.
    // The flight is computed all the same, as a class may want to see it.
    std::vector<std::string> brokenLimits;
};

// What the tool and the module say of a rocket that does not lift off.
inline constexpr char kGroundedMessage[] =
    "Die Rakete hebt nicht ab: Ihr Schub ist kleiner als ihr Gewicht.";

// The tool's message for a model field that the Start road of `choice` refused.
std::string RefusedModelFieldMessage(const Refusal& refusal, const ModelChoice& choice);
// The same for a refused canopy text.
std::string RefusedParachuteMessage(const ParachuteRefusal& refusal, const ModelChoice& choice);

// One Start on `window`: ReadParameters, Simulate, the result texts, the
// flight chart, the optimisation chart; an error ends the road at its step.
// A rocket that does not lift off ends the road after its texts (the window's
// flight chart would fail on it). With another than the window's model the
// six texts are read as above (once), then the model fields, and both models
// fly; with the fuller model an error of the basic model does not end the
// road, which shows the fuller model's results or its own error.
StartOutcome RunStart(const InputTexts& texts, WindowState& window, ChartPainter& painter);

// The window after its start-up, which runs a Start with the default texts.
WindowState StartedWindow(ChartPainter& painter);

} // namespace df
