// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stopwatch.h"

#include <cmath>

#include "platform/numtext.h"

namespace df {

namespace {

constexpr long double kCwDecimals = 10000; // cw is given to four decimals

// Rounding before formatting makes each try run with the exact four-decimal text the window's
// field would hold. For example, 0.123456 times 10000 is 1234.56, which rounds to 1235 and gives
// 0.1235.
std::string CwText(long double cw) {
    return FormatGeneral(std::round(cw * kCwDecimals) / kCwDecimals);
}

// The total flight time (s) of `cw`, or the Start that failed.
struct Try {
    std::optional<float> flightTime;
    StartOutcome outcome;
};

// The texts come by value, so only this copy's cw changes. Each try starts from its own copy of
// `started`, so no try sees another's results. A flight time is set only when the Start produced
// texts and no error; otherwise `outcome` holds why it stopped.
Try FlightTime(InputTexts texts, const std::string& cw, const WindowState& started) {
    texts[Index(InputField::Cw)] = cw;
    WindowState window = started;
    NoCharts noCharts;
    Try result{std::nullopt, RunStart(texts, window, noCharts)};
    if (result.outcome.texts && !result.outcome.error) {
        result.flightTime = window.results.PhaseEndTime[3];
    }
    return result;
}

} // namespace

// Both ends of the range run first, and a failure at either returns with `failure` set and no cw.
// A measured time outside [shortest, longest] returns with only the two times filled. The negated
// test also sends a NaN `measured` there.
CwFit FitCw(const InputTexts& texts, float measured, const WindowState& started) {
    CwFit fit;
    const Try low = FlightTime(texts, CwText(kLeastCw), started);
    const Try high = FlightTime(texts, CwText(kMostCw), started);
    for (const Try* end : {&low, &high}) {
        if (!end->flightTime) {
            fit.failure = end->outcome;
            return fit;
        }
    }
    fit.longest = *low.flightTime;
    fit.shortest = *high.flightTime;
    if (!(measured <= fit.longest && measured >= fit.shortest)) {
        return fit;
    }
    // Invariant: the time at `lo` is at least the measured one, at `hi` at most.
    long double lo = kLeastCw;
    long double hi = kMostCw;
    // Halving stops at half a step of the four-decimal grid. The 1.95 wide range needs 16 halvings
    // (1.95 / 65536 ≈ 0.00003 < 0.00005), so 16 Starts.
    while (hi - lo > 0.5L / kCwDecimals) {
        const long double mid = (lo + hi) / 2;
        const Try at = FlightTime(texts, CwText(mid), started);
        if (!at.flightTime) {
            fit.failure = at.outcome;
            return fit;
        }
        (*at.flightTime >= measured ? lo : hi) = mid;
    }
    // Both bounds run once more at their rounded texts and the closer time wins. `lo` wins a tie
    // or when `hi`'s run fails; if `lo`'s run fails, `hi` is taken.
    const Try atLo = FlightTime(texts, CwText(lo), started);
    const Try atHi = FlightTime(texts, CwText(hi), started);
    const bool loCloser =
        atLo.flightTime && (!atHi.flightTime || std::fabs(*atLo.flightTime - measured) <=
                                                    std::fabs(*atHi.flightTime - measured));
    fit.cw = CwText(loCloser ? lo : hi);
    return fit;
}

// The message reads `shortest` and `longest`, so it is only meaningful after both ends ran.
std::string NoFitMessage(const CwFit& fit, float measured) {
    return "Kein cw von " + FormatGeneral(kLeastCw) + " bis " + FormatGeneral(kMostCw) +
           " passt zur gemessenen Flugzeit " + FormatFixed(measured, 0, 2) +
           " s: die berechnete Gesamtflugzeit liegt zwischen " + FormatFixed(fit.shortest, 0, 2) +
           " s (cw " + FormatGeneral(kMostCw) + ") und " + FormatFixed(fit.longest, 0, 2) +
           " s (cw " + FormatGeneral(kLeastCw) + ").";
}

} // namespace df
