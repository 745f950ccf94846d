// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "road/stopwatch.h"

#include <cmath>
#include <cstdint>

#include "model/cw_fit.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr long double kShownPerSecond = 100; // the window shows hundredths of a second
// Hundredths: the bounds of the measured time are decimal texts read in
// binary; far below a hundredth, far above their rounding.
constexpr long double kBoundAllowance = 1E-6L;

std::string CwText(long double cw) {
    return FormatGeneral(std::round(cw * kFitCwDecimals) / kFitCwDecimals);
}

// The total flight time (s) of `cw`, or the Start that failed.
struct Try {
    std::optional<float> flightTime;
    StartOutcome outcome;
};

Try FlightTime(InputTexts texts, const std::string& cw, const WindowState& started) {
    texts[Index(InputField::Cw)] = cw;
    WindowState window = started;
    NoCharts noCharts;
    Try result{std::nullopt, RunStart(texts, window, noCharts)};
    if (result.outcome.texts && !result.outcome.error && !result.outcome.grounded) {
        const auto& flights = result.outcome.flights;
        // With a canopy, its flight's landing.
        result.flightTime = !flights ? window.results.PhaseEndTime[3]
                            : started.choice.model == Model::Extended
                                ? static_cast<float>(flights->ExtendedLanding())
                                : static_cast<float>(flights->BasicLanding());
    }
    return result;
}

// The flight time in hundredths as the window shows it (half away from zero).
long double Shown(float seconds) {
    return std::round(static_cast<long double>(seconds) * kShownPerSecond);
}

// Whether a shown flight time lies within the measured time's uncertainty.
struct Window {
    long double low;  // hundredths
    long double high; // hundredths
    bool NotAbove(float seconds) const { return Shown(seconds) <= high + kBoundAllowance; }
    bool NotBelow(float seconds) const { return Shown(seconds) >= low - kBoundAllowance; }
};

// Bisects the cw grid of four decimals between `passing` and `failing` for
// the one next to the boundary on the side of `passing`: the step where
// `holds` changes, as the flight time falls with cw.
template <typename Holds>
std::optional<std::int64_t> Boundary(std::int64_t passing, std::int64_t failing, Holds holds,
                                     const InputTexts& texts, const WindowState& started,
                                     CwFit& fit) {
    while (std::llabs(passing - failing) > 1) {
        const std::int64_t mid = (passing + failing) / 2;
        const Try at = FlightTime(texts, CwText(mid / kFitCwDecimals), started);
        if (!at.flightTime) {
            fit.failure = at.outcome;
            return std::nullopt;
        }
        (holds(*at.flightTime) ? passing : failing) = mid;
    }
    return passing;
}

} // namespace

bool CwFit::HardlyDepends() const {
    return lowest == CwText(kFitLeastCw) && highest == CwText(kFitMostCw);
}

CwFit FitCw(const InputTexts& texts, const MeasuredTime& measured, const WindowState& started) {
    CwFit fit;
    const Try low = FlightTime(texts, CwText(kFitLeastCw), started);
    const Try high = FlightTime(texts, CwText(kFitMostCw), started);
    for (const Try* end : {&low, &high}) {
        if (!end->flightTime) {
            fit.grounded = end->outcome.grounded;
            if (!fit.grounded) {
                fit.failure = end->outcome;
            }
            return fit;
        }
    }
    fit.longest = *low.flightTime;
    fit.shortest = *high.flightTime;
    const Window window{(measured.seconds - measured.uncertainty) * kShownPerSecond,
                        (measured.seconds + measured.uncertainty) * kShownPerSecond};
    // The ends count as the window shows them: a time shown as 7,50 s is in reach.
    if (!window.NotAbove(fit.shortest) || !window.NotBelow(fit.longest)) {
        return fit;
    }

    const auto least = static_cast<std::int64_t>(std::lround(kFitLeastCw * kFitCwDecimals));
    const auto most = static_cast<std::int64_t>(std::lround(kFitMostCw * kFitCwDecimals));
    const auto notAbove = [&window](float t) { return window.NotAbove(t); };
    const auto notBelow = [&window](float t) { return window.NotBelow(t); };
    const auto lowest = window.NotAbove(fit.longest)
                            ? std::optional(least)
                            : Boundary(most, least, notAbove, texts, started, fit);
    const auto highest = window.NotBelow(fit.shortest)
                             ? std::optional(most)
                             : Boundary(least, most, notBelow, texts, started, fit);
    if (!lowest || !highest) {
        return fit;
    }
    fit.lowest = CwText(*lowest / kFitCwDecimals);
    fit.highest = CwText(*highest / kFitCwDecimals);

    // The closest cw, bisected on the flight time itself.
    const auto seconds = static_cast<float>(measured.seconds);
    if (seconds > fit.longest || seconds < fit.shortest) {
        fit.cw = seconds > fit.longest ? fit.lowest : fit.highest;
        return fit;
    }
    const std::optional<long double> cw = NearestCw(
        [&](long double rounded) -> std::optional<double> {
            const Try at = FlightTime(texts, FormatGeneral(rounded), started);
            if (!at.flightTime) {
                fit.failure = at.outcome;
            }
            return at.flightTime;
        },
        seconds);
    if (cw) {
        fit.cw = CwText(*cw);
    }
    return fit;
}

std::string UncertaintyText(const MeasuredTime& measured) {
    return "±" + FormatGeneral(measured.uncertainty) + " s";
}

std::string NoFitMessage(const CwFit& fit, const MeasuredTime& measured) {
    const std::string range =
        FormatFixed(fit.shortest, 0, 2) + " s (cw " + FormatGeneral(kFitMostCw) + ") und " +
        FormatFixed(fit.longest, 0, 2) + " s (cw " + FormatGeneral(kFitLeastCw) + ")";
    const std::string time =
        FormatFixed(measured.seconds, 0, 2) + " s (" + UncertaintyText(measured) + ")";
    if (fit.HardlyDepends()) {
        return "Die Flugzeit hängt kaum von cw ab: jedes cw von " + FormatGeneral(kFitLeastCw) +
               " bis " + FormatGeneral(kFitMostCw) + " passt zur gemessenen Flugzeit " + time +
               ", die berechnete Gesamtflugzeit liegt zwischen " + range +
               "; die Messung bestimmt cw nicht.";
    }
    return "Kein cw von " + FormatGeneral(kFitLeastCw) + " bis " + FormatGeneral(kFitMostCw) +
           " passt zur gemessenen Flugzeit " + time +
           ": die berechnete Gesamtflugzeit liegt zwischen " + range + ".";
}

} // namespace df
