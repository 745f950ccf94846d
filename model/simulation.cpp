// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/simulation.h"

#include <cmath>

#include "platform/checked.h"

namespace df {

namespace {

// Every expression is evaluated in the 80-bit format and rounded once where it
// is stored: 64-bit for the working values, 32-bit for the results.
using Extended = long double;

constexpr Extended kGravity = 9.81L; // m/s^2
// Adiabatic exponent of air minus 1, formed as the difference: one unit in the
// last place below 0.4L.
constexpr Extended kKappaMinus1 = 1.4L - 1;
constexpr Extended kLaunchTemperature = 293; // K
constexpr Extended kHeatCapacity = 720;      // J/(kg K), of air at constant volume
constexpr Extended kAirMassDivisor = 83505;  // J/kg = 285 J/(kg K) * 293 K
constexpr Extended kWaterDensity = 1000;     // kg/m^3
constexpr std::int32_t kSlicesPerFill = 1000;
constexpr std::int32_t kSweepDivisor = 200; // sweep step i fills i / 200 of the bottle

constexpr Extended Ext(double value) {
    return value;
}

// b^y for 0 < b and a non-integral y.
Extended Power(Extended base, Extended exponent) {
    return std::exp(exponent * std::log(base));
}

// Inverse hyperbolic cosine for y >= 1.
double Arcosh(double y) {
    const Extended ey = y;
    return ToDouble(std::log(ey + (ey + 1) * std::sqrt((ey - 1) / (ey + 1))));
}

// Height, m, that the empty rocket gains coasting up from the burnout velocity
// ratio * TerminalVelocity to its apex.
Extended CoastHeight(double ratio, const TRocketParameters& params) {
    return std::log(Ext(ratio) * ratio + 1) *
           (Extended{params.EmptyMass} / (2 * Extended{params.DragFactor}));
}

// Integrates the thrust phase of the fill of sweep step `step` slice by slice.
FillOutcome ThrustPhase(const TRocketParameters& params, std::int32_t step) {
    const Extended volume = params.Volume; // m^3
    const double water = ToDouble(step * volume / kSweepDivisor);
    const Extended launchAir = volume - water; // m^3, air volume at launch
    const double airMass = ToDouble(launchAir * params.Overpressure / kAirMassDivisor); // kg
    double mass = ToDouble(kWaterDensity * water + params.EmptyMass); // kg, take-off mass
    const double sliceVolume = ToDouble(Ext(water) / kSlicesPerFill); // m^3
    const double sliceMass = ToDouble(kWaterDensity * sliceVolume);   // kg
    double time = 0;                                                  // s
    double height = 0;                                                // m
    double velocity = 0;                                              // m/s, upwards

    const SliceRange slices = SliceBounds(params.Volume, water, sliceVolume);
    for (std::int32_t j = slices.first; j <= slices.last; ++j) {
        const double airVolume = ToDouble(Ext(j) * sliceVolume); // m^3, once the slice has left
        mass = ToDouble(Ext(mass) - sliceMass);
        const double temperature = // K, after expanding adiabatically to airVolume
            ToDouble(kLaunchTemperature * Power(launchAir / airVolume, kKappaMinus1));
        // All the internal energy that the air gives up in expanding by the slice
        // becomes kinetic energy of the slice.
        const double exhaust = ToDouble(std::sqrt( // m/s
            (Power(1 - sliceVolume / Ext(airVolume), -kKappaMinus1) - 1) *
            (((2 * Ext(airMass)) * kHeatCapacity) * temperature) / sliceMass));
        const double duration = // s, for the slice to leave through the nozzle
            ToDouble(sliceVolume / (Extended{params.NozzleArea} * exhaust));
        time = ToDouble(Ext(time) + duration);
        const double thrust = ToDouble((Ext(sliceMass) * exhaust) / duration); // N
        // Drag acts with the velocity at the start of the slice, on the mass after it.
        const Extended acceleration = // m/s^2, upwards
            ((thrust / Ext(mass)) - kGravity) -
            ((Ext(velocity) * velocity) * params.DragFactor) / mass;
        double next = ToDouble(acceleration * duration + velocity); // m/s, at the end of the slice
        // A rocket too heavy to rise stays on the ground; one that has slowed to 0
        // keeps its height.
        if (!(next >= 0)) {
            next = 0;
        }
        height = ToDouble(((Ext(next) + velocity) / 2) * duration + height);
        velocity = next;
    }
    return {water, time, height, velocity};
}

// The closed-form flight of the empty rocket after the best fill's burnout.
void CoastAndFall(const TRocketParameters& params, TFlightResults& results) {
    const Extended terminal = results.TerminalVelocity; // m/s
    results.PhaseEndTime[1] = results.BurnoutTime;
    const double ratio = ToDouble(Extended{results.BurnoutVelocity} / terminal);
    results.PhaseEndTime[2] =
        ToSingle(std::atan(Ext(ratio)) * (terminal / kGravity) + results.BurnoutTime);
    results.MaxHeight = ToSingle(CoastHeight(ratio, params) + results.BurnoutHeight);
    // exp(g * MaxHeight / TerminalVelocity^2), no unit, >= 1: sets the fall.
    const double fallFactor =
        ToDouble(std::exp((kGravity / (terminal * terminal)) * results.MaxHeight));
    results.PhaseEndTime[3] =
        ToSingle(Arcosh(fallFactor) * (terminal / kGravity) + results.PhaseEndTime[2]);
    // Negative (downwards); -0 when the rocket never left the ground.
    results.ImpactVelocity =
        ToSingle(std::sqrt(1 - 1 / (Ext(fallFactor) * fallFactor)) * -terminal);
}

} // namespace

SliceRange SliceBounds(float volume, double water, double sliceVolume) {
    const Extended bottle = volume;
    return {AddChecked<std::int32_t>(Round32((bottle - water) / sliceVolume), 1),
            Round32(bottle / sliceVolume)};
}

void KeepIfBest(const FillOutcome& fill, TFlightResults& results) {
    if (!(fill.velocity > results.BurnoutVelocity)) {
        return;
    }
    results.BurnoutVelocity = ToSingle(fill.velocity);
    results.BurnoutHeight = ToSingle(fill.height);
    results.BurnoutTime = ToSingle(fill.time);
    results.OptimalFill = ToSingle(fill.water);
}

void Simulate(const TRocketParameters& params, TFlightResults& results) {
    ClearFpuFlags();
    results.TerminalVelocity =
        ToSingle(std::sqrt((kGravity * params.EmptyMass) / Extended{params.DragFactor}));
    results.BurnoutVelocity = 0;
    results.BurnoutHeight = 0;
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        const FillOutcome fill = ThrustPhase(params, n + kSweepFirstStep);
        const double ratio = ToDouble(Ext(fill.velocity) / results.TerminalVelocity);
        results.ApexHeights[n] = ToSingle(CoastHeight(ratio, params) + fill.height);
        results.BurnoutVelocities[n] = ToSingle(fill.velocity);
        KeepIfBest(fill, results);
    }
    CoastAndFall(params, results);
}

} // namespace df
