// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cw_fit.h"

#include <cmath>

namespace df {

namespace {

// Scales to four decimals, rounds, scales back: 0.123456 gives 1234.56, then 1235, then 0.1235.
long double Rounded(long double cw) {
    return std::round(cw * kFitCwDecimals) / kFitCwDecimals;
}

} // namespace

CwSearch SearchCw(const FlightTimeOfCw& flightTime, double measured) {
    CwSearch search;
    const std::optional<double> low = flightTime(Rounded(kFitLeastCw));
    const std::optional<double> high = flightTime(Rounded(kFitMostCw));
    if (!low || !high) {
        search.failed = true;
        return search;
    }
    search.longest = *low;
    search.shortest = *high;
    // The time falls as cw grows, so a measured time outside [shortest; longest] has no cw in
    // range: cw stays empty, and failed stays false.
    if (!(measured <= search.longest && measured >= search.shortest)) {
        return search;
    }
    const std::optional<long double> cw = NearestCw(flightTime, measured);
    // Here failed marks only a run that failed inside the bisection.
    search.failed = !cw;
    search.cw = cw;
    return search;
}

std::optional<long double> NearestCw(const FlightTimeOfCw& flightTime, double measured) {
    const auto at = [&](long double cw) { return flightTime(Rounded(cw)); };
    // Invariant: the time at `lo` is at least the measured one, at `hi` at most.
    long double lo = kFitLeastCw;
    long double hi = kFitMostCw;
    // Stops below half a fourth-decimal unit (0.00005), so lo and hi round to the same or to
    // neighbouring four-decimal values.
    while (hi - lo > 0.5L / kFitCwDecimals) {
        const long double mid = (lo + hi) / 2;
        const std::optional<double> time = at(mid);
        if (!time) {
            return std::nullopt;
        }
        (*time >= measured ? lo : hi) = mid;
    }
    const std::optional<double> atLo = at(lo);
    const std::optional<double> atHi = at(hi);
    // On a tie, or when the run at hi fails, lo wins.
    const bool loCloser =
        atLo && (!atHi || std::fabs(*atLo - measured) <= std::fabs(*atHi - measured));
    return Rounded(loCloser ? lo : hi);
}

} // namespace df
