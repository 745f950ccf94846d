// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/simulation.h"

namespace {

class NoWarner : public df::FieldWarner {
public:
    void Warn(df::InputField) override {}
};

// One Start's simulation with the default inputs: 171 fills of about 1000 slices.
void BM_Simulate(benchmark::State& state) {
    NoWarner warner;
    df::TRocketParameters params;
    if (!df::ReadParameters(df::DefaultInputTexts(), warner, params)) {
        state.SkipWithError("the default inputs were rejected");
        return;
    }
    df::TFlightResults results;
    for (auto _ : state) {
        df::Simulate(params, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_Simulate)->Unit(benchmark::kMillisecond);

} // namespace
