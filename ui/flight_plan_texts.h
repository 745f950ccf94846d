// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A rocket's flight plan as the window keeps it: the canopy's texts as the
// core reads them, the sweep's criterion and the contest preset.
#pragma once

#include <optional>
#include <variant>

#include "model/comparison.h"
#include "model/parachute.h"
#include "model/sweep_goal.h"

namespace df {

struct PlanTexts {
    // "apex" (kApexOpening) for the apex: the window shows its own word.
    ParachuteTexts parachute;
    std::optional<Criterion> criterion; // empty: each model's own
    bool contest = false;               // the flight-time contest's water limit
    bool operator==(const PlanTexts& other) const;
};

// The plan of `texts`, or the first refused canopy text with its reason.
std::variant<FlightPlan, ParachuteRefusal> ReadPlan(const PlanTexts& texts);

} // namespace df
