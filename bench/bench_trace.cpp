// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A measured trace of 100 000 rows (an altimeter at 1 kHz for 100 s with 0,1 m
// of noise, decimal comma and semicolons): reading it, and fitting each model's cw to it.

#include <cstdio>
#include <random>
#include <string>
#include <variant>

#include <benchmark/benchmark.h>

#include "model/comparison.h"
#include "model/trace.h"
#include "model/trace_fit.h"

namespace {

constexpr int kRows = 100000;

const df::ModelFlights& Standard() {
    static const df::ModelFlights flights = std::get<df::ModelFlights>(
        df::FlyBothModels(df::RocketTexts{df::DefaultInputTexts(), df::DefaultExtraTexts()}));
    return flights;
}

// The standard rocket launched after 2 s, then on the ground to the end.
const std::string& TraceText() {
    static const std::string text = [] {
        const df::HeightAt height = df::ExtendedHeightAt(Standard().extended.flight);
        std::string rows = "Zeit in s;Höhe in m;Temperatur in °C\n";
        std::mt19937 random(27);
        std::normal_distribution<double> noise(0, 0.1); // m
        char row[96];
        for (int i = 0; i < kRows; ++i) {
            const double t = 0.001 * i;
            std::snprintf(row, sizeof row, "%.3f;%.3f;21,5\n", t,
                          250 + height(t - 2) + noise(random));
            rows += row;
        }
        for (char& c : rows) {
            c = c == '.' ? ',' : c;
        }
        return rows;
    }();
    return text;
}

void BM_ReadTrace(benchmark::State& state) {
    const std::string& text = TraceText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(df::ReadTrace(text));
    }
}
BENCHMARK(BM_ReadTrace)->Unit(benchmark::kMillisecond);

void BM_FitTrace(benchmark::State& state) {
    const df::MeasuredTrace trace = std::get<df::MeasuredTrace>(df::ReadTrace(TraceText()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(df::FitExtendedToTrace(Standard(), trace));
    }
}
BENCHMARK(BM_FitTrace)->Unit(benchmark::kMillisecond);

void BM_FitTraceBasic(benchmark::State& state) {
    const df::MeasuredTrace trace = std::get<df::MeasuredTrace>(df::ReadTrace(TraceText()));
    const df::RocketTexts texts{df::DefaultInputTexts(), df::DefaultExtraTexts()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(df::FitBasicToTrace(texts, Standard(), trace));
    }
}
BENCHMARK(BM_FitTraceBasic)->Unit(benchmark::kMillisecond);

} // namespace
