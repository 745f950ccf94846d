// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The slowest accepted inputs known, each through the whole road of one Start
// in the window: read the six texts, simulate, write the seven result texts,
// draw both charts on 492 x 492 images. Every one must stay well below the
// 0,2 s that a click on Start may freeze the window.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdlib>
#include <string>

#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"
#include "charts/flight_chart.h"
#include "charts/mapping.h"
#include "charts/optimum_chart.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/errors.h"

namespace {

class NoWarner : public df::FieldWarner {
public:
    void Warn(df::InputField) override {}
};

// Text needs a QGuiApplication; the one of another benchmark will do.
void EnsureGui() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    static int argc = 1;
    static char name[] = "druckflieger-bench";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // Never destroyed: Qt's own clean-up at exit would come after it.
    new QGuiApplication(argc, argv);
    df::LoadProgramFonts();
}

struct SlowInput {
    const char* name;
    std::array<std::string, df::kInputFieldCount> texts; // in the order of InputField
};

// volume l, mass g, overpressure bar, rocket and nozzle diameter cm, cw
const std::array<SlowInput, 5> kSlowInputs = {{
    {"defaults", {"1,5", "214", "6,0", "9,0", "2,2", "0,7"}},
    // Flights of hours and thousands of kilometres: tick series beyond the limit.
    {"10000 l, 1 g, 1 bar, 0,011 cm, 1 cm, cw 0,01", {"10000", "1", "1", "0,011", "1", "0,01"}},
    {"10000 l, 1 g, cw 0,01", {"10000", "1", "6,0", "9,0", "2,2", "0,01"}},
    {"0,2 g at 20E5 bar", {"1,5", "0,2", "20E5", "9,0", "2,2", "0,7"}},
    // Just below the limit: about 1600 time, 9500 and 10 000 value and 9990 fill ticks.
    {"999 l, 10 g, 4800 bar, 30 cm, cw 0,1", {"999", "10", "4800", "30", "2,2", "0,1"}},
}};

void BM_SlowestStartRoad(benchmark::State& state) {
    EnsureGui();
    const SlowInput& input = kSlowInputs.at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(input.name);
    QImage flightImage(492, 492, QImage::Format_RGB32);
    QImage optimumImage(492, 492, QImage::Format_RGB32);
    flightImage.fill(Qt::white);
    optimumImage.fill(Qt::white);
    df::TChartMapping flightMapping;
    df::TChartMapping optimumMapping;
    df::Point mousePos;
    NoWarner warner;
    df::TRocketParameters params;
    df::TFlightResults results;
    for (auto _ : state) {
        // Fresh canvases, so that no text width is known yet: the first Start
        // with these inputs.
        df::QImageCanvas flightCanvas(flightImage);
        df::QImageCanvas optimumCanvas(optimumImage);
        // An error ends the Start where it arises, as in the window.
        try {
            if (!df::ReadParameters(input.texts, warner, params)) {
                state.SkipWithError("an input was rejected");
                return;
            }
            df::Simulate(params, results);
            benchmark::DoNotOptimize(df::ResultTexts(results));
            df::DrawFlightChart(results, flightCanvas, flightMapping, mousePos);
            df::DrawOptimumChart(results, params.Volume, optimumCanvas, optimumMapping);
        } catch (const df::Error&) {
        }
        benchmark::DoNotOptimize(flightImage.constBits());
        benchmark::DoNotOptimize(optimumImage.constBits());
    }
}
BENCHMARK(BM_SlowestStartRoad)
    ->DenseRange(0, static_cast<int>(kSlowInputs.size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
