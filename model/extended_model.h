// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The fuller flight model ("erweitertes Modell"): absolute pressure in the gas
// law, a launch tube, nozzle losses and the air pulse after the water, in
// double precision, integrated with an error-controlled library method.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/sweep_goal.h"
#include "platform/errors.h"

namespace df {

// The inputs of the fuller model, SI units. The first six are the window's
// fields; the model expects them validated (all > 0).
struct ExtendedInputs {
    double volume = 0;               // m^3, bottle volume V, > 0
    double emptyMass = 0;            // kg, rocket without water m_e, > 0
    double overpressure = 0;         // Pa, air overpressure at launch p_ü, > 0
    double rocketDiameter = 0;       // m, D, > 0
    double nozzleDiameter = 0;       // m, d, > 0
    double cw = 0;                   // drag coefficient, no unit, > 0
    double tubeLength = 0;           // m, launch tube length L, >= 0 (0: no tube)
    double tubeDiameter = 0;         // m, launch tube outer diameter d_R, 0 < d_R <= d when L > 0
    double dischargeCoefficient = 1; // nozzle discharge coefficient μ, 0 < μ <= 1
};

// The phases in the order in which they occur; Tube and AirPulse may be
// absent, and Water when the tube spent the pressure.
enum class ExtendedPhase { Tube, Water, AirPulse, Coast, Fall };

// "Startrohr", "Wasser", "Luftstoß", "Steigflug", "Fall".
std::string_view PhaseName(ExtendedPhase phase);

struct PhaseEnd {
    ExtendedPhase phase;
    double time;     // s since launch
    double height;   // m above the launch place
    double velocity; // m/s, positive upwards
};

// The energy of the thrust phases (tube, water, air pulse), J.
struct EnergyBudget {
    // Work of the expanding air: its pressure above ambient times the volume
    // it gains (tube, water phase), and in the air pulse the kinetic energy its
    // jet gains relative to the rocket plus the power of the exit pressure's
    // excess on the nozzle.
    double airWork = 0;
    double rocketKinetic = 0; // kinetic energy of the rocket at burnout, 0 after a landing
    // Carried away by the expelled water and air: their kinetic energy in the
    // ground frame and their height energy where they left the rocket.
    double exhaust = 0;
    double dragWork = 0;  // work done against drag during the thrust
    double potential = 0; // potential energy of the rocket at burnout (height * weight)
    // Kinetic energy with which the rocket fell back onto its launch place
    // during the thrust, where the flight ended.
    double landingLoss = 0;
    // airWork less all the rest: 0 up to the integration error.
    double Imbalance() const {
        return airWork - rocketKinetic - potential - exhaust - dragWork - landingLoss;
    }
};

// One instant of a flight.
struct ExtendedSample {
    double time = 0;     // s since launch
    double height = 0;   // m above the launch place, >= 0
    double velocity = 0; // m/s, positive upwards
    ExtendedPhase phase = ExtendedPhase::Water;
};

// The flight of one fill.
struct ExtendedFlight {
    double water = 0; // m^3, filled in at launch
    // False when the start thrust does not exceed the weight (water and air
    // included), or the rocket comes to rest on its launch tube: nothing below is set.
    bool liftsOff = false;
    // The phases that occurred, in order; the last is Fall, or the powered
    // phase in which the rocket fell back onto its launch place (the flight
    // ends at that first touchdown). No Steigflug when the rocket no longer
    // rises at burnout.
    std::vector<PhaseEnd> phases;
    double burnoutTime = 0;                // s, end of the last powered phase, or the touchdown
    double burnoutHeight = 0;              // m
    double burnoutVelocity = 0;            // m/s, < 0 falling back in the thrust, 0 on the ground
    double topVelocity = 0;                // m/s, the highest velocity upwards, >= burnoutVelocity
    double topVelocityTime = 0;            // s, when it is reached: before burnout when the thrust
                                           // falls below weight and drag before it ends
    double apexTime = 0;                   // s, of the highest point, in the thrust or after
    double maxHeight = 0;                  // m, apex height
    double landingTime = 0;                // s, total flight time: the first touchdown
    double impactVelocity = 0;             // m/s, <= 0, at the first touchdown
    double terminalVelocity = 0;           // m/s, > 0, of the mass after burnout
    double waterEndTime = 0;               // s, end of the water phase (none: the tube's end)
    std::optional<double> airPulseEndTime; // s, end of the air pulse, if there was one
    EnergyBudget energy;
    // The fall in closed form: from fallTopHeight (m) at fallStartTime (s),
    // falling at fallStartRatio * terminalVelocity (no unit, >= 0); the coast's
    // top at rest, or the burnout state of a rocket already falling then, also
    // faster than terminalVelocity. 0 when it landed during the thrust.
    double fallStartTime = 0;
    double fallTopHeight = 0;
    double fallStartRatio = 0;

    // The flight at time t (s, clamped to [0, landingTime]): the powered
    // phases by cubic Hermite interpolation between the knots (height with its
    // velocity, velocity with its acceleration), coasting and fall in closed
    // form; every phase end as stored.
    ExtendedSample At(double t) const;
    // `steps` equal time steps from launch to landing (steps + 1 samples), the
    // exact phase ends, the apex and the instant of the top velocity, in time
    // order, each time once.
    std::vector<ExtendedSample> Trajectory(int steps) const;

    // The powered phases for At(), time ascending: every accepted integrator
    // step, every phase end, the tops of height and velocity and touchdowns;
    // at a phase end or a touchdown two knots share the time (before, after).
    // Filled by FlyExtended.
    struct Knot {
        double time, height, velocity, acceleration; // s, m, m/s, m/s^2
    };
    std::vector<Knot> knots;
};

// The sweep of the fuller model (171 fills of 5 % to 90 %, as the basic model)
// or one chosen fill, and the flight of the best (or chosen) fill.
struct ExtendedResults {
    ExtendedFlight flight;                 // of the best fill, or of the chosen one
    bool chosenFill = false;               // true: the sweep arrays are empty
    std::vector<double> sweepWater;        // m^3, 171 entries
    std::vector<double> apexHeights;       // m, 171 entries
    std::vector<double> burnoutVelocities; // m/s, 171 entries
};

// Integration accuracy: the relative and absolute error per step (the tests
// halve it to check convergence).
inline constexpr double kExtendedTolerance = 1e-9;

// The slowest fall the fuller model computes, m/s (> 0): an empty rocket
// whose drag would let it fall slower than this (cw in the tens of thousands)
// needs the integrator's steps by the million.
inline constexpr double kSlowestFall = 0.1;

// The German reason why the fuller model refuses the drag coefficient of
// `inputs`, or nothing.
std::optional<std::string> DragRefusal(const ExtendedInputs& inputs);

// A flight phase needed more integrator steps than any rocket the model
// accepts: raised instead of a flight cut short.
class StepLimitError : public Error {
public:
    StepLimitError();
};

// Flies one fill `water` (m^3, 0 < water < volume). A rocket that does not
// lift off gives liftsOff = false, not an error.
ExtendedFlight FlyExtended(const ExtendedInputs& inputs, double water,
                           double tolerance = kExtendedTolerance);

// The sweep (best fill: highest apex; of equal apexes the smaller fill) when
// `fill` is empty, else the one fill (m^3). Fills run on all cores.
ExtendedResults SimulateExtended(const ExtendedInputs& inputs, std::optional<double> fill = {});
// The sweep, the best fill chosen by `goal` among its eligible fills (of equal
// scores the smaller fill); with the criterion Height and no limit exactly the
// sweep above. The flight stays the bare one.
ExtendedResults SimulateExtended(const ExtendedInputs& inputs, const SweepGoal& goal);

// The flight after burnout of `flight` with `parachute`; a flight that ended
// on its launch place during the thrust keeps its landing, no canopy opens.
ChuteFlight FlyAfterBurnout(const ExtendedInputs& inputs, const ExtendedFlight& flight,
                            const Parachute& parachute);
// The height (m) at t (s, from launch to the landing of FlyAfterBurnout) of
// that flight: the thrust as flown, then the flight after burnout.
double HeightAfterBurnout(const ExtendedInputs& inputs, const ExtendedFlight& flight,
                          const Parachute& parachute, double t);

} // namespace df
