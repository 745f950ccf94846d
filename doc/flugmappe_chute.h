// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The chapter "Fallschirm und Flugzeit": the runs of both models with a
// canopy that it reports, and the texts it fills in from them.
#pragma once

#include <QString>
#include <map>

#include "model/comparison.h"

namespace df::doc {

inline constexpr double kCanopyDiameter = 0.6; // m, the chapter's canopy, laid flat
inline constexpr double kSmallCanopy = 0.3;    // m, the smaller canopy of the early opening
inline constexpr double kEggLandingSpeed = 3;  // m/s, a landing that an egg passenger survives
inline constexpr double kEggMass = 0.06;       // kg, of the egg that the task's rocket carries

// One canopy opened at the apex and at burnout, the basic model's standard rocket.
struct EarlyOpening {
    double diameter = 0;   // m
    ChuteFlight atApex;    // opens at the apex
    ChuteFlight atBurnout; // opens at burnout
};

struct ChuteRuns {
    ModelFlights bare;      // the standard rocket, each model's own best fill, no canopy
    ModelFlights canopy;    // the same with kCanopyDiameter opening at the apex
    double eggDiameter = 0; // m, the canopy for kEggLandingSpeed of the standard rocket
    // The contest rocket (the standard one at the contest's pressure) with
    // kCanopyDiameter at the apex, the contest's water limit, the best fill
    // by apex height and by flight time.
    ModelFlights contestHeight;
    ModelFlights contestTime;
    EarlyOpening small; // kSmallCanopy
    EarlyOpening large; // kCanopyDiameter
    // The task: the standard rocket with kEggMass more, kCanopyDiameter.
    ModelFlights egg;           // the canopy opening at the apex
    ChuteFlight eggAtBurnout;   // the same canopy opening at burnout, basic model
    double eggTaskDiameter = 0; // m, for kEggLandingSpeed
};

// Flies the chapter's rockets. Raises std::runtime_error when a run is refused
// or when the model contradicts what the chapter teaches.
ChuteRuns MakeChuteRuns();

// The chapter's placeholders and their texts, every number from `runs`.
std::map<QString, QString> ChuteValues(const ChuteRuns& runs);

} // namespace df::doc
