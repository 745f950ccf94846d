// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The laws of the fuller model's phases: what the integrator of the powered
// phases evaluates, and the closed forms of coasting and falling.
#pragma once

#include <array>

#include "model/extended_model.h"

namespace df::extended {

inline constexpr double kAmbientPressure = 101325; // Pa, absolute
inline constexpr double kKappa = 1.4;              // adiabatic exponent of air, no unit
inline constexpr double kGasConstant = 287;        // J/(kg K), of air
inline constexpr double kLaunchTemperature = 293;  // K
inline constexpr double kWaterDensity = 1000;      // kg/m^3
inline constexpr double kGravity = 9.81;           // m/s^2
inline constexpr double kAirDensity = 1.3;         // kg/m^3, of the drag law
// Pa, absolute: the water phase and the air pulse end when the pressure in the
// bottle has fallen to the ambient one within 1e-7 relative.
inline constexpr double kEndPressure = kAmbientPressure * (1 + 1e-7);

inline constexpr int kSweepFills = 171; // sweep fills 10/200 to 180/200 of the bottle

// The integrated state of a powered phase. Heights in m above the launch
// place, velocities in m/s upwards; the three energies (J) accumulate from
// launch. The quantity describes the air in the bottle by what tends linearly
// to its end value: the exit velocity of the water jet (m/s) in the water
// phase, sqrt(1 - (p_a / p)^((kappa - 1) / kappa)) (no unit, proportional to
// the subsonic jet's velocity) in the air pulse; unused on the tube. The air
// volume or mass itself would approach its end value with a vanishing rate,
// which no step size control can locate to the time precision needed. The air
// volume (m^3) is integrated besides in the water phase, where it saves a power
// per evaluation.
enum Slot { kHeight, kVelocity, kQuantity, kAirVolume, kAirWork, kExhaust, kDragWork };
using State = std::array<double, 7>;

// The rocket of one fill and what it launches with.
struct Rocket {
    Rocket(const ExtendedInputs& inputs, double fill);

    double volume;         // m^3, bottle
    double water;          // m^3, filled in
    double emptyMass;      // kg
    double dragFactor;     // kg/m, drag force = dragFactor * v * |v| against the motion
    double nozzleArea;     // m^2
    double discharge;      // discharge coefficient of the nozzle, no unit
    double tubeLength;     // m, 0: no tube
    double tubeArea;       // m^2, of the tube's outer diameter
    double launchPressure; // Pa, absolute
    double launchAir;      // m^3, air volume at launch
    double launchAirMass;  // kg

    // Whether the thrust at the start (N, upwards) exceeds the weight with water and air.
    bool LiftsOff() const;
};

// The acceleration (m/s^2, upwards) of a rocket of `mass` (kg) under the
// force `thrust` (N, upwards), gravity and drag; never downwards while it
// rests on the launch place.
double Acceleration(const Rocket& rocket, const State& s, double thrust, double mass);

// Phase laws: the rates of the state, the mass (kg) and what remains of the
// phase (> 0 while it goes on, falls to 0 at its end).
class TubeLaw {
public:
    static constexpr ExtendedPhase kind = ExtendedPhase::Tube;
    explicit TubeLaw(const Rocket& rocket);
    void operator()(const State& s, State& rate, double t) const;
    double Mass(const State&) const { return mass_; }
    double Remaining(const State& s) const { return rocket_.tubeLength - s[kHeight]; }
    double PressureAtEnd() const; // Pa, of the air left in the bottle
    double AirMassAtEnd() const;  // kg, of the air left in the bottle

private:
    const Rocket& rocket_;
    double mass_; // kg
    double Pressure(double height) const;
};

class WaterLaw {
public:
    static constexpr ExtendedPhase kind = ExtendedPhase::Water;
    // From the air in the bottle (pressure Pa, mass kg) as the tube left it.
    WaterLaw(const Rocket& rocket, double pressure, double airMass);
    void operator()(const State& s, State& rate, double t) const;
    double Mass(const State& s) const;
    double Remaining(const State& s) const { return s[kQuantity] - endExit_; }
    double StartExit() const; // m/s, the jet's exit velocity at the start
    double Pressure(const State& s) const;
    double AirVolume(const State& s) const { return s[kAirVolume]; } // m^3
    // Whether the phase ends with the water gone rather than the pressure spent.
    bool WaterGone() const { return waterGone_; }

private:
    const Rocket& rocket_;
    double startPressure_; // Pa
    double airMass_;       // kg
    bool waterGone_;
    double endExit_; // m/s, the jet's exit velocity at the end of the phase
};

class AirPulseLaw {
public:
    static constexpr ExtendedPhase kind = ExtendedPhase::AirPulse;
    // From the air in the emptied bottle (pressure Pa, mass kg).
    AirPulseLaw(const Rocket& rocket, double pressure, double airMass);
    void operator()(const State& s, State& rate, double t) const;
    double Mass(const State& s) const { return rocket_.emptyMass + AirMass(RatioOf(s)); }
    double Remaining(const State& s) const { return s[kQuantity] - kEndExpansion; }
    double StartExpansion() const; // the quantity at the start

private:
    // 1 - q^2 = (p_a / p)^((kappa - 1) / kappa) and its square root, no unit:
    // with kappa = 7/5 every power of the pressure ratio is a product of them.
    struct Ratio {
        double w;
        double root;
    };
    static const double kEndExpansion; // the quantity at the end pressure
    const Rocket& rocket_;
    double startPressure_;    // Pa
    double airMassScale_;     // kg, the air mass at 1 - q^2 = 1
    double temperatureScale_; // K, the temperature at 1 - q^2 = 1

    static Ratio RatioOf(const State& s);
    static double Pressure(const Ratio& r); // Pa
    double AirMass(const Ratio& r) const;   // kg
};

// The unpowered flight after burnout, constant mass (kg) under gravity and
// drag: sets terminalVelocity, apexTime, maxHeight (of the coast),
// fallStartTime, fallTopHeight, landingTime and impactVelocity of `flight`
// from its burnout state.
void CoastAndFall(double mass, double dragFactor, ExtendedFlight& flight);
// Height (m) and velocity (m/s) at time t (s, from burnout to landing).
double UnpoweredHeight(const ExtendedFlight& flight, double t);
double UnpoweredVelocity(const ExtendedFlight& flight, double t);

} // namespace df::extended
