// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/result_texts.h"

#include "platform/numtext.h"

namespace df {

namespace {

// Every value of a flight that lifted off is within the 32-bit range: a
// plain rounding, no flag test.
float Single(double value) {
    return static_cast<float>(value);
}

// Copies only the four after-burnout fields from the canopy flight: apex height, apex time,
// landing time and impact velocity. The fill and burnout velocity stay those of `results`.
// `results` is taken by value, so the caller's record is left unchanged.
TFlightResults WithChute(TFlightResults results, const ChuteFlight& chute) {
    results.MaxHeight = Single(chute.maxHeight);
    results.PhaseEndTime[2] = Single(chute.apexTime);
    results.PhaseEndTime[3] = Single(chute.landingTime);
    results.ImpactVelocity = Single(chute.impactVelocity);
    return results;
}

// Fills only the six fields that ResultTexts reads, each rounded to 32 bits. The other float
// fields stay at their default 0.
TFlightResults SingleResults(const ExtendedFlight& flight) {
    TFlightResults results;
    results.OptimalFill = Single(flight.water);
    results.MaxHeight = Single(flight.maxHeight);
    results.BurnoutVelocity = Single(flight.burnoutVelocity);
    results.PhaseEndTime[2] = Single(flight.apexTime);
    results.PhaseEndTime[3] = Single(flight.landingTime);
    results.ImpactVelocity = Single(flight.impactVelocity);
    return results;
}

// The unit follows one space after the number that FormatFixed pads to `width`, so it sits outside
// that width.
std::string WithUnit(long double value, int width, int decimals, const char* unit) {
    return FormatFixed(value, width, decimals) + " " + unit;
}

} // namespace

std::array<std::string, kResultFieldCount> ResultTexts(const TFlightResults& results) {
    // The litres and the fall time stay at full width: they are shown, never stored.
    const long double fillLitres = static_cast<long double>(results.OptimalFill) * 1000;
    // The fall time is the landing time minus the apex time, subtracted in long double. For
    // example, apex 3.5 s and landing 8.25 s give 4.75 s.
    const long double fallTime =
        static_cast<long double>(results.PhaseEndTime[3]) - results.PhaseEndTime[2]; // s
    // The list's order is the field order. Swapping entries puts texts under other captions.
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
    return ResultTexts(SingleResults(flight));
}

std::array<std::string, kResultFieldCount> ResultTexts(const TFlightResults& results,
                                                       const ChuteFlight& chute) {
    return ResultTexts(WithChute(results, chute));
}

std::array<std::string, kResultFieldCount> ExtendedResultTexts(const ExtendedFlight& flight,
                                                               const ChuteFlight& chute) {
    // The chute values are laid over the rounded extended flight, so the fill and burnout velocity
    // still come from `flight`.
    return ResultTexts(WithChute(SingleResults(flight), chute));
}

} // namespace df
