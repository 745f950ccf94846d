// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The road of a click on Start, step by step and as a whole: reading the
// fields, the simulation (against the straightforward sweep), the result texts,
// the two charts on the window's 492 x 492 bitmaps, and a crosshair move.
// Real time throughout: Simulate runs on all cores.

#include <array>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "bench/straightforward_sweep.h"
#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"
#include "charts/crosshair.h"
#include "charts/flight_chart.h"
#include "charts/mapping.h"
#include "charts/optimum_chart.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "model/sweep_goal.h"

namespace {

constexpr int kChartSide = 492;                          // px, both chart bitmaps are square
constexpr df::Size kWindowOuterSize{743 + 16, 524 + 39}; // px, beyond the bitmap on every side

class NoWarner : public df::FieldWarner {
public:
    void Warn(df::InputField) override {}
};

df::TRocketParameters DefaultParameters() {
    NoWarner warner;
    df::TRocketParameters params;
    df::ReadParameters(df::DefaultInputTexts(), warner, params);
    return params;
}

df::TFlightResults DefaultResults() {
    df::TFlightResults results;
    df::Simulate(DefaultParameters(), results);
    return results;
}

QImage ChartBitmap() {
    QImage image(kChartSide, kChartSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BM_Simulate(benchmark::State& state) {
    const df::TRocketParameters params = DefaultParameters();
    df::TFlightResults results;
    for (auto _ : state) {
        df::Simulate(params, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_Simulate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sweep for the longest flight, each fill flown after burnout with a
// 60-cm canopy that opens at the apex.
void BM_SimulateFlightTime(benchmark::State& state) {
    const df::TRocketParameters params = DefaultParameters();
    df::SweepGoal goal;
    goal.criterion = df::Criterion::FlightTime;
    goal.parachute.diameter = 0.6; // m
    df::TFlightResults results;
    for (auto _ : state) {
        df::Simulate(params, goal, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SimulateFlightTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulateStraightforward(benchmark::State& state) {
    const df::TRocketParameters params = DefaultParameters();
    df::TFlightResults results;
    for (auto _ : state) {
        df::reference::SimulateStraightforward(params, results, df::reference::Stores::Plain);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_SimulateStraightforward)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawFlightChart(benchmark::State& state) {
    const df::TFlightResults results = DefaultResults();
    QImage image = ChartBitmap();
    df::QImageCanvas canvas(image);
    df::TChartMapping mapping;
    df::Point mousePos;
    for (auto _ : state) {
        df::DrawFlightChart(results, canvas, mapping, mousePos);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawFlightChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawOptimumChart(benchmark::State& state) {
    const df::TRocketParameters params = DefaultParameters();
    const df::TFlightResults results = DefaultResults();
    QImage image = ChartBitmap();
    df::QImageCanvas canvas(image);
    df::TChartMapping mapping;
    for (auto _ : state) {
        df::DrawOptimumChart(results, params.Volume, canvas, mapping);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawOptimumChart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mouse goes back and forth between two points of the drawn flight chart.
void BM_CrosshairMove(benchmark::State& state) {
    const df::TFlightResults results = DefaultResults();
    QImage image = ChartBitmap();
    df::QImageCanvas canvas(image);
    df::TChartMapping mapping;
    df::Point mousePos;
    df::DrawFlightChart(results, canvas, mapping, mousePos);
    const std::array<df::Point, 2> stops = {{{150, 200}, {320, 260}}};
    std::size_t stop = 0;
    for (auto _ : state) {
        df::MoveCrosshair(canvas, mousePos, stops[stop], kWindowOuterSize);
        stop = 1 - stop;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CrosshairMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Six field texts read, Simulate, the seven result texts, both charts drawn.
void BM_StartRoad(benchmark::State& state) {
    const std::array<std::string, df::kInputFieldCount> texts = df::DefaultInputTexts();
    NoWarner warner;
    df::TRocketParameters params;
    df::TFlightResults results;
    QImage flightImage = ChartBitmap();
    QImage optimumImage = ChartBitmap();
    df::QImageCanvas flightCanvas(flightImage);
    df::QImageCanvas optimumCanvas(optimumImage);
    df::TChartMapping flightMapping;
    df::TChartMapping optimumMapping;
    df::Point mousePos;
    for (auto _ : state) {
        if (!df::ReadParameters(texts, warner, params)) {
            state.SkipWithError("the default inputs were rejected");
            break;
        }
        df::Simulate(params, results);
        benchmark::DoNotOptimize(df::ResultTexts(results));
        df::DrawFlightChart(results, flightCanvas, flightMapping, mousePos);
        df::DrawOptimumChart(results, params.Volume, optimumCanvas, optimumMapping);
        benchmark::DoNotOptimize(flightImage.constBits());
        benchmark::DoNotOptimize(optimumImage.constBits());
    }
}
BENCHMARK(BM_StartRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The charts' texts need a QGuiApplication and the program's fonts; without a
// display the offscreen platform serves.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    df::LoadProgramFonts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
