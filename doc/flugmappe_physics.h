// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The physics the teaching document adds to the model's results: the gas law
// with the overpressure against the one with the absolute pressure, the energy
// and impulse of the thrust phase, air alone as a propellant, and the apex
// height from a measured fall time or sighting angle.
#pragma once

#include "model/records.h"

namespace df::doc {

inline constexpr double kAmbientPressure = 101325; // Pa, as the fuller model takes it
inline constexpr double kTrueGasConstant = 287;    // J/(kg K), specific, of dry air

// kg/m^3, of dry air at ambient pressure and 20 °C.
double WarmAirDensity();

// One fill's air by the model's law (overpressure in the gas law) and by the
// right one (absolute pressure), expanding adiabatically until the water has left.
struct GasLaws {
    double airMassModel = 0;          // kg, overpressure, R_s = 285
    double airMassAbsolute = 0;       // kg, absolute pressure, R_s = 287
    double burnoutPressureModel = 0;  // Pa, overpressure that drives the last water in the model
    double burnoutPressureRight = 0;  // Pa, overpressure left at burnout by the right law
    double airWorkRight = 0;          // J, work of the air on the water up to burnout, right law
    double ambientWork = 0;           // J, of it pushing the outside air aside
    double storedEnergy = 0;          // J, internal energy given up expanding to ambient pressure
    double expandedVolume = 0;        // m^3, the air's volume at ambient pressure then
    double ambientWorkToExpanded = 0; // J, of it pushing the outside air aside
};
GasLaws CompareGasLaws(const TRocketParameters& params, double water);

// The model's thrust phase of one fill (equations (1) to (8) of the document,
// in double precision) with its energy and impulse booked slice by slice.
struct ThrustBook {
    double released = 0;        // J, internal energy the air gives up, sum of the slices'
    double rocketKinetic = 0;   // J, of the empty rocket at burnout
    double rocketPotential = 0; // J, of the empty rocket at burnout height
    double waterKinetic = 0;    // J, of the expelled water, seen from the ground
    double waterPotential = 0;  // J, of the expelled water at the height it left
    double dragWork = 0;        // J, done against the drag during the thrust
    double impulse = 0;         // N s, of the thrust, sum of slice mass times exhaust velocity
    double burnoutTime = 0;     // s
    double burnoutHeight = 0;   // m
    double burnoutVelocity = 0; // m/s
};
ThrustBook BookThrust(const TRocketParameters& params, double water);

// The full bottle with air only, at the same overpressure, blowing down
// adiabatically through the nozzle (right gas law, loss-free nozzle).
struct AirOnly {
    double startThrust = 0; // N, at the start, choked flow
    double impulse = 0;     // N s, until the pressure is ambient
    double airMass = 0;     // kg, expelled
};
AirOnly AirAlone(const TRocketParameters& params);

// m, the apex height from the time of fall `fallTime` (s) under quadratic drag
// with the terminal velocity `terminal` (m/s): the document's fall law inverted.
double HeightFromFallTime(double fallTime, double terminal);

// m/s per s: how much the height of HeightFromFallTime grows with the fall time.
double HeightPerFallTime(double fallTime, double terminal);

} // namespace df::doc
