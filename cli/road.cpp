// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/road.h"

#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/checked.h"
#include "platform/errors.h"

namespace df {

namespace {

// The tool names the rejected field in its message instead of beeping.
class SilentWarner : public FieldWarner {
public:
    void Warn(InputField) override {}
};

} // namespace

StartOutcome RunStart(const InputTexts& texts, WindowState& window, ChartPainter& painter) {
    StartOutcome outcome;
    try {
        // As each event handler of the window: flags of earlier work are not ours.
        ClearFpuFlags();
        SilentWarner warner;
        outcome.rejected = ReadParametersRejected(texts, warner, window.params);
        if (outcome.rejected) {
            return outcome;
        }
        Simulate(window.params, window.results);
        outcome.texts = ResultTexts(window.results);
        painter.Paint(ChartKind::Flight, [&window](Canvas& canvas) {
            DrawFlightChart(window.results, canvas, window.flightMapping, window.mousePos);
        });
        painter.Paint(ChartKind::Optimum, [&window](Canvas& canvas) {
            DrawOptimumChart(window.results, window.params.Volume, canvas, window.optimumMapping);
        });
    } catch (const Error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

WindowState StartedWindow(ChartPainter& painter) {
    WindowState window;
    const StartOutcome outcome = RunStart(DefaultInputTexts(), window, painter);
    Assert(outcome.texts && !outcome.error, "Start mit den Vorgabewerten fehlgeschlagen");
    return window;
}

} // namespace df
