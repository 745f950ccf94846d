// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The fill sweep, the thrust phase of each fill and the closed-form flight after burnout.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "model/sweep_goal.h"

namespace df {

// Runs the fill sweep and the flight of the best fill and writes `results`.
// `params` must hold what a successful ReadParameters stored. ZeroDivideError
// for a DragFactor (first step) or NozzleArea (first slice) of 0,
// OverflowError for a value beyond its format; `results` then keeps the fields
// written before the error at their new values and the rest at their old ones.
// The fills are integrated on all cores and stored in fill order, so an error
// leaves exactly what a fill-by-fill run leaves.
void Simulate(const TRocketParameters& params, TFlightResults& results);
// The same sweep, the best fill chosen by `goal` among its eligible fills
// (of equal scores the first; the sweep arrays hold every fill). With the
// default goal exactly Simulate; the flight after burnout is the bare one.
void Simulate(const TRocketParameters& params, const SweepGoal& goal, TFlightResults& results);

// The flight after burnout of the best (or chosen) fill that Simulate or
// SimulateFill left in `results`, with `parachute`, in double precision.
ChuteFlight FlyAfterBurnout(const TRocketParameters& params, const TFlightResults& results,
                            const Parachute& parachute);
// The height (m) at t (s, from launch to the landing of FlyAfterBurnout) of
// that flight: the thrust by the flight laws, then the flight after burnout.
// Raises what FlightAt raises.
double HeightAfterBurnout(const TRocketParameters& params, const TFlightResults& results,
                          const Parachute& parachute, double t);

// Flies one chosen fill `water` (m^3, 0 < water < Volume) with the sweep's
// thrust-phase rules and the closed-form flight: OptimalFill is the chosen
// fill, BurnoutVelocity, BurnoutHeight and BurnoutTime its own values even
// when 0, the sweep arrays stay as they are. A fill within 2^-22 relative of
// a fill of the sweep's grid (as far as the 32-bit rounding of the entered
// litres of fill and bottle can move it) is flown as exactly that grid fill:
// its burnout values are those of its sweep entry to the bit, and the whole
// record is what Simulate leaves when that fill is the best. Errors as Simulate.
void SimulateFill(const TRocketParameters& params, double water, TFlightResults& results);

// Whether the rocket lifts off at some fill of the sweep: the first slice of
// the fill ends with a velocity above 0 as the sweep computes it, that is its
// thrust exceeds its weight. False for a rocket whose every Start would show a
// flight of height 0. Raises nothing and leaves the floating-point flags as
// they were.
bool LiftsOff(const TRocketParameters& params);

// First and last slice number of a fill; the slice j leaves the air volume
// j * sliceVolume behind it. volume: bottle, m^3; water: fill, m^3;
// sliceVolume: m^3 of water per slice.
struct SliceRange {
    std::int32_t first;
    std::int32_t last;
};
SliceRange SliceBounds(float volume, double water, double sliceVolume);

// How the thrust phase of one fill ends.
struct FillOutcome {
    double water;    // m^3, water filled in at launch
    double time;     // s, thrust duration
    double height;   // m, >= 0, at burnout
    double velocity; // m/s, >= 0, at burnout
};

// Makes `fill` the best fill when its burnout velocity is strictly greater
// than the stored one, so that of equally fast fills the first one stays.
void KeepIfBest(const FillOutcome& fill, TFlightResults& results);

// The steps of Simulate around the thrust phases, for other evaluations of the
// fills (the straightforward sweep of the benchmarks and tests):
// TerminalVelocity, and BurnoutVelocity and BurnoutHeight reset to 0;
void StartSweep(const TRocketParameters& params, TFlightResults& results);
// the apex height and burnout velocity of the fill of array index `index`, and KeepIfBest;
void StoreFill(const TRocketParameters& params, int index, const FillOutcome& fill,
               TFlightResults& results);
// the closed-form flight of the best fill.
void CoastAndFall(const TRocketParameters& params, TFlightResults& results);

} // namespace df
