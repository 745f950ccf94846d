// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the seven result fields.
#pragma once

#include <array>
#include <string>

#include "model/extended_model.h"
#include "model/fields.h"
#include "model/parachute.h"
#include "model/records.h"

namespace df {

// In the order of kResultCaptions: optimal fill in litres, maximum height,
// burnout velocity, total flight time, ascent time, fall time, impact velocity.
std::array<std::string, kResultFieldCount> ResultTexts(const TFlightResults& results);

// The seven texts of a flight of the fuller model, formatted as ResultTexts
// formats the same values rounded to 32 bits.
std::array<std::string, kResultFieldCount> ExtendedResultTexts(const ExtendedFlight& flight);

// The same texts with the flight after burnout of `chute` (a canopy's):
// its apex, times and landing speed in place of the bare flight's.
std::array<std::string, kResultFieldCount> ResultTexts(const TFlightResults& results,
                                                       const ChuteFlight& chute);
std::array<std::string, kResultFieldCount> ExtendedResultTexts(const ExtendedFlight& flight,
                                                               const ChuteFlight& chute);

} // namespace df
