// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A measured trace against the models: its apex and flight time, each model's
// deviations of height from it, and cw fitted to it by least squares.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "model/comparison.h"
#include "model/trace.h"
#include "platform/stop_token.h"

namespace df {

struct TraceShape {
    double apex = 0;       // m above the launch level, the highest sample
    double apexTime = 0;   // s since launch
    double flightTime = 0; // s, launch to the return to the launch level after the apex
                           // (between samples), or to the last sample
};
TraceShape ShapeOf(const MeasuredTrace& trace);

// A model's height (m, positive upwards) at t (s since launch); 0 after its landing.
// The basic model's raises what FlightLaws raises when it is formed.
using HeightAt = std::function<double(double t)>;
HeightAt BasicHeightAt(const TFlightResults& results);
HeightAt ExtendedHeightAt(const ExtendedFlight& flight);

// The model's height less the trace's over the samples from launch to the
// end of the shorter flight, in m.
struct TraceDeviation {
    double rmse = 0;    // root mean square
    double mae = 0;     // mean absolute
    double largest = 0; // the largest in absolute value, with its sign
    std::size_t points = 0;
};
// Nothing when no sample lies in the common span.
std::optional<TraceDeviation> DeviationFromTrace(const MeasuredTrace& trace, const HeightAt& model,
                                                 double landing);

// A model held against a trace: its deviations at the rocket's own cw and the
// cw (four decimals) whose heights fit the trace's in least squares, searched
// within [kFitLeastCw; kFitMostCw]; nothing where no run fits or `stop` came.
struct TraceFit {
    std::optional<TraceDeviation> deviation;
    std::optional<long double> cw;
};
TraceFit FitBasicToTrace(const RocketTexts& texts, const ModelFlights& flights,
                         const MeasuredTrace& trace, StopToken stop = {});
TraceFit FitExtendedToTrace(const ModelFlights& flights, const MeasuredTrace& trace,
                            StopToken stop = {});

} // namespace df
