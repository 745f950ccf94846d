// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The two records of the flight model and their program-wide instances.
#pragma once

#include "platform/checked.h"

namespace df {

inline constexpr int kSweepFirstStep = 10;  // sweep step i of array index 0
inline constexpr int kSweepLastIndex = 170; // array index of sweep step 180

// The model inputs, SI units, all positive after a successful ReadParameters.
struct TRocketParameters {
    float DragFactor = 0;   // kg/m, drag force = DragFactor * v^2
    float Volume = 0;       // m^3, bottle volume
    float EmptyMass = 0;    // kg, rocket without water
    float NozzleArea = 0;   // m^2, nozzle cross-section
    float Overpressure = 0; // Pa, air overpressure at launch
};

// Flight phases: 1 thrust (to burnout), 2 coasting ascent (to the apex), 3 descent (to landing).
using PhaseArray = CheckedArray<float, 1, 3>;
using SweepArray = CheckedArray<float, 0, kSweepLastIndex>;

// The simulation outputs, SI units, heights and velocities positive upwards.
struct TFlightResults {
    float ImpactVelocity = 0;     // m/s, at landing, negative (downward)
    float TerminalVelocity = 0;   // m/s, of the empty rocket, positive
    float BurnoutVelocity = 0;    // m/s, of the best fill, >= 0
    float BurnoutHeight = 0;      // m, of the best fill, >= 0
    float BurnoutTime = 0;        // s, thrust duration of the best fill
    float OptimalFill = 0;        // m^3, water volume of the best fill
    PhaseArray PhaseEndTime;      // s since launch at the end of each phase
    float MaxHeight = 0;          // m, apex height of the best fill
    SweepArray ApexHeights;       // m, apex height of each sweep step's fill
    SweepArray BurnoutVelocities; // m/s, burnout velocity of each sweep step's fill
};

// The program-wide instances: zero at start, RocketParameters written only by
// ReadParameters, FlightResults only by Simulate.
extern TRocketParameters RocketParameters;
extern TFlightResults FlightResults;

} // namespace df
