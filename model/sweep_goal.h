// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What makes a fill of the sweep the best one, and the contest that limits it.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/parachute.h"

namespace df {

// The basic model's default is the burnout velocity, the fuller model's the apex.
enum class Criterion { Velocity, Height, FlightTime };

struct SweepGoal {
    Criterion criterion = Criterion::Velocity;
    Parachute parachute; // flies every fill's flight after burnout, for FlightTime
    // m^3: fills above it are not eligible (a contest's water limit).
    double mostWater = std::numeric_limits<double>::infinity();

    bool Eligible(double water) const { return water <= mostWater * (1 + 1e-12); }
};

// The flight-time contest of school classes: 5 bar, a bottle of at most
// 1,5 l, at most 1 l of water, launched vertically.
struct ContestLimits {
    double overpressure = 5e5;  // Pa, required
    double mostVolume = 1.5e-3; // m^3, of the bottle
    double mostWater = 1e-3;    // m^3, filled in
};
inline constexpr ContestLimits kFlightTimeContest;

// One German sentence for each limit that the inputs break (SI units: Pa,
// m^3, m^3; `fill` empty for the best fill); nothing when all are kept.
std::vector<std::string> BrokenLimits(const ContestLimits& limits, double overpressure,
                                      double volume, std::optional<double> fill);

} // namespace df
