// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The stopwatch fit of any flight model: the drag coefficient cw for which the
// computed total flight time equals a measured one.
#pragma once

#include <functional>
#include <optional>

namespace df {

// The plausible range of cw (no unit); the flight time falls as cw grows.
// s, the uncertainty of a hand-held stopwatch, unless the user gives another.
inline constexpr long double kHandStopwatchUncertainty = 0.1L;
inline constexpr long double kFitLeastCw = 0.05L;
inline constexpr long double kFitMostCw = 2.0L;
// cw is searched and given to four decimals.
inline constexpr long double kFitCwDecimals = 10000;

struct CwSearch {
    bool failed = false;           // a run of the model failed: nothing below is set
    std::optional<long double> cw; // the fitted cw, rounded to four decimals, when one fits
    double longest = 0;            // s, flight time at kFitLeastCw
    double shortest = 0;           // s, flight time at kFitMostCw
};

// The total flight time (s) of the model with the drag coefficient `cw` (four
// decimals), or nothing when that run fails.
using FlightTimeOfCw = std::function<std::optional<double>(long double cw)>;

// Bisects cw within [kFitLeastCw; kFitMostCw] until the flight time of the cw
// of four decimals comes nearest to `measured` (s).
CwSearch SearchCw(const FlightTimeOfCw& flightTime, double measured);

// The bisection of SearchCw alone, for a `measured` time (s) between the times
// at the range's ends: the nearest cw of four decimals, or nothing when a run
// within fails.
std::optional<long double> NearestCw(const FlightTimeOfCw& flightTime, double measured);

} // namespace df
