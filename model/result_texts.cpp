// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/result_texts.h"

#include "platform/numtext.h"

namespace df {

namespace {

std::string WithUnit(long double value, int width, int decimals, const char* unit) {
    return FormatFixed(value, width, decimals) + " " + unit;
}

} // namespace

std::array<std::string, kResultFieldCount> ResultTexts(const TFlightResults& results) {
    // The litres and the fall time stay at full width: they are shown, never stored.
    const long double fillLitres = static_cast<long double>(results.OptimalFill) * 1000;
    const long double fallTime =
        static_cast<long double>(results.PhaseEndTime[3]) - results.PhaseEndTime[2]; // s
    return {
        WithUnit(fillLitres, 5, 2, "l"),
        WithUnit(results.MaxHeight, 7, 2, "m"),
        WithUnit(results.BurnoutVelocity, 5, 1, "m/s"),
        WithUnit(results.PhaseEndTime[3], 8, 2, "s"),
        WithUnit(results.PhaseEndTime[2], 8, 2, "s"),
        WithUnit(fallTime, 8, 2, "s"),
        WithUnit(results.ImpactVelocity, 6, 2, "m/s"),
    };
}

std::array<std::string, kResultFieldCount> ExtendedResultTexts(const ExtendedFlight& flight) {
    // Every value is within the 32-bit range: a plain rounding, no flag test.
    const auto single = [](double value) { return static_cast<float>(value); };
    TFlightResults results;
    results.OptimalFill = single(flight.water);
    results.MaxHeight = single(flight.maxHeight);
    results.BurnoutVelocity = single(flight.burnoutVelocity);
    results.PhaseEndTime[2] = single(flight.apexTime);
    results.PhaseEndTime[3] = single(flight.landingTime);
    results.ImpactVelocity = single(flight.impactVelocity);
    return ResultTexts(results);
}

} // namespace df
