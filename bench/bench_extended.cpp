// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The fuller model: the sweep of 171 fills (on all cores, so real time) and
// the flight of one fill, of the standard rocket on a 20-cm launch tube; the
// sweep for the longest flight with a canopy.

#include <benchmark/benchmark.h>

#include "model/extended_model.h"
#include "model/sweep_goal.h"

namespace {

// 1,5 l, 214 g, 6 bar, 9 cm, 2,2 cm, cw 0,7; tube 20 cm long, 2,0 cm outer diameter.
constexpr df::ExtendedInputs kStandardOnTube{0.0015, 0.214, 6e5, 0.09, 0.022, 0.7, 0.2, 0.02, 1};

void BM_ExtendedSweep(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(df::SimulateExtended(kStandardOnTube));
    }
}
BENCHMARK(BM_ExtendedSweep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sweep for the longest flight with a 60-cm canopy opening at the apex.
void BM_ExtendedSweepFlightTime(benchmark::State& state) {
    df::SweepGoal goal;
    goal.criterion = df::Criterion::FlightTime;
    goal.parachute.diameter = 0.6; // m
    for (auto _ : state) {
        benchmark::DoNotOptimize(df::SimulateExtended(kStandardOnTube, goal));
    }
}
BENCHMARK(BM_ExtendedSweepFlightTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// The best fill of the sweep, about a third of the bottle.
void BM_ExtendedFlight(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(df::FlyExtended(kStandardOnTube, 0.0004575));
    }
}
BENCHMARK(BM_ExtendedFlight)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
