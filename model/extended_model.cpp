// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/extended_model.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include <boost/numeric/odeint.hpp>

#include "model/all_cores.h"
#include "model/extended_physics.h"
#include "model/records.h"
#include "platform/numtext.h"

namespace df {

namespace {

namespace odeint = boost::numeric::odeint;
using namespace extended;

constexpr double kFirstStep = 1e-5;       // s, the stepper's first trial step of a phase
constexpr double kEventPrecision = 1e-12; // s, a phase end or a landing is located this closely
// A phase ends after this many steps at the latest: a guard, no rocket needs
// 1000; beyond it StepLimitError, which keeps memory and time within bounds.
constexpr int kMostStepsPerPhase = 100000;

// Time (s) in (t0, t1] at which `event` (> 0 before) first falls to 0 or below,
// by bisection on the stepper's dense output; `x` gets the state there.
template <typename Stepper, typename Event>
double LocateEvent(const Stepper& stepper, double t0, double t1, const Event& event, State& x) {
    double below = t1;
    double above = t0;
    while (below - above > kEventPrecision) {
        const double middle = above + (below - above) / 2;
        if (middle <= above || middle >= below) {
            break;
        }
        stepper.calc_state(middle, x);
        (event(x) > 0 ? above : below) = middle;
    }
    stepper.calc_state(below, x);
    return below;
}

// How a powered phase came to its end.
enum class Ending { Reached, StuckInTube, Landed };

// Integrates one powered phase from (t, x) until its end or until the rocket
// falls back onto its launch place, where the flight ends; records the knots of At().
template <typename Law>
Ending Integrate(const Law& law, double tolerance, double& t, State& x, ExtendedFlight& flight) {
    const auto system = [&law](const State& s, State& dsdt, double time) { law(s, dsdt, time); };
    // The laws do not depend on the time itself.
    const auto acceleration = [&law](const State& s) {
        State rate{};
        law(s, rate, 0);
        return rate[kVelocity];
    };
    const auto addKnot = [&](double time, const State& s) {
        flight.knots.push_back({time, s[kHeight], s[kVelocity], acceleration(s)});
    };
    const auto end = [&law](const State& s) { return law.Remaining(s); };
    const auto height = [](const State& s) { return s[kHeight]; };
    const auto velocity = [](const State& s) { return s[kVelocity]; };

    auto stepper =
        odeint::make_dense_output(tolerance, tolerance, odeint::runge_kutta_dopri5<State>());
    stepper.initialize(x, t, kFirstStep);
    addKnot(t, x);
    for (int step = 0; step < kMostStepsPerPhase; ++step) {
        const double heightBefore = x[kHeight];
        // s, the step just taken; plain names, as lambdas below capture them
        const std::pair<double, double> stepSpan = stepper.do_step(std::cref(system));
        const double t0 = stepSpan.first;
        const double t1 = stepSpan.second;
        const State& reached = stepper.current_state();
        if (law.kind == ExtendedPhase::Tube && reached[kVelocity] <= 0) {
            t = t1;
            x = reached;
            return Ending::StuckInTube;
        }
        State atEnd = reached;
        const bool ends = end(reached) <= 0;
        const double endTime = ends ? LocateEvent(stepper, t0, t1, end, atEnd) : t1;
        State atLanding = reached;
        const double landingTime = heightBefore > 0 && reached[kHeight] <= 0
                                       ? LocateEvent(stepper, t0, t1, height, atLanding)
                                       : t1;
        if (landingTime < endTime) {
            t = landingTime;
            x = atLanding;
            x[kHeight] = 0;
            addKnot(t, x);
            return Ending::Landed;
        }
        // The tops of height and of velocity within the thrust (where velocity
        // or acceleration falls through 0): knots there keep them exactly.
        const double reachedAcceleration = acceleration(reached); // m/s^2
        std::vector<std::pair<double, State>> tops;
        const auto findTop = [&](const auto& event, double before, double after) {
            State atTop = reached;
            if (before > 0 && after <= 0) {
                const double topTime = LocateEvent(stepper, t0, t1, event, atTop);
                if (topTime < endTime) {
                    tops.emplace_back(topTime, atTop);
                }
            }
        };
        findTop(velocity, x[kVelocity], reached[kVelocity]);
        findTop(acceleration, flight.knots.back().acceleration, reachedAcceleration);
        std::sort(tops.begin(), tops.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [topTime, atTop] : tops) {
            addKnot(topTime, atTop);
        }
        if (ends) {
            t = endTime;
            x = atEnd;
            addKnot(t, x);
            return Ending::Reached;
        }
        t = t1;
        x = reached;
        flight.knots.push_back({t, x[kHeight], x[kVelocity], reachedAcceleration});
    }
    throw StepLimitError();
}

// The water phase from the air in the bottle (pressure Pa, mass kg) and the
// air pulse when the water has gone before the pressure; `mass` (kg) gets
// what flies on.
Ending FlyWaterAndAirPulse(const Rocket& rocket, double pressure, double airMass, double tolerance,
                           double& t, State& x, double& mass, ExtendedFlight& flight) {
    const auto endPhase = [&](ExtendedPhase phase) {
        flight.phases.push_back({phase, t, x[kHeight], x[kVelocity]});
    };
    const WaterLaw waterLaw(rocket, pressure, airMass);
    x[kQuantity] = waterLaw.StartExit();
    x[kAirVolume] = rocket.launchAir;
    const Ending water = Integrate(waterLaw, tolerance, t, x, flight);
    endPhase(ExtendedPhase::Water);
    flight.waterEndTime = t;
    mass = waterLaw.Mass(x);
    if (water == Ending::Landed || !waterLaw.WaterGone()) {
        return water;
    }
    const AirPulseLaw pulse(rocket, waterLaw.Pressure(x), airMass);
    x[kQuantity] = pulse.StartExpansion();
    const Ending air = Integrate(pulse, tolerance, t, x, flight);
    endPhase(ExtendedPhase::AirPulse);
    flight.airPulseEndTime = t;
    mass = pulse.Mass(x);
    return air;
}

// Cubic Hermite interpolation on [t0, t1] of a value y with slope dy.
double Hermite(double t0, double y0, double dy0, double t1, double y1, double dy1, double t) {
    const double span = t1 - t0;
    const double s = (t - t0) / span;
    const double s2 = s * s;
    const double s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * span * dy0 + (-2 * s3 + 3 * s2) * y1 +
           (s3 - s2) * span * dy1;
}

} // namespace

namespace {
// Down to three significant digits: a bound that the rounding keeps.
double RoundedDown(double x) {
    const double unit = std::pow(10.0, std::floor(std::log10(x)) - 2);
    return std::floor(x / unit) * unit;
}
} // namespace

StepLimitError::StepLimitError()
    : Error("Das erweiterte Modell bricht ab: Eine Flugphase braucht mehr als 100000 "
            "Rechenschritte. Die Eingaben liegen weit außerhalb jeder Wasserrakete.") {}

std::optional<std::string> DragRefusal(const ExtendedInputs& inputs) {
    // Terminal velocity v_t = sqrt(2·m·g / (ρ·cw·A)) (quadratic drag); the
    // largest cw for v_t >= kSlowestFall.
    const double area = std::numbers::pi * inputs.rocketDiameter * inputs.rocketDiameter / 4; // m^2
    const double mostCw =
        2 * inputs.emptyMass * kGravity / (kAirDensity * area * kSlowestFall * kSlowestFall);
    if (inputs.cw <= mostCw) {
        return std::nullopt;
    }
    return "Für das erweiterte Modell zu groß: Die leere Rakete fiele langsamer als " +
           FormatFixed(kSlowestFall, 0, 1) +
           " m/s (hier höchstens cw = " + FormatGeneral(RoundedDown(mostCw)) + ")";
}

std::string_view PhaseName(ExtendedPhase phase) {
    switch (phase) {
    case ExtendedPhase::Tube:
        return "Startrohr";
    case ExtendedPhase::Water:
        return "Wasser";
    case ExtendedPhase::AirPulse:
        return "Luftstoß";
    case ExtendedPhase::Coast:
        return "Steigflug";
    case ExtendedPhase::Fall:
        return "Fall";
    }
    return {};
}

ExtendedFlight FlyExtended(const ExtendedInputs& inputs, double water, double tolerance) {
    const Rocket rocket(inputs, water);
    ExtendedFlight flight;
    flight.water = water;
    if (!rocket.LiftsOff()) {
        return flight;
    }
    flight.liftsOff = true;
    double t = 0; // s
    State x{};    // at rest on the launch place
    const auto endPhase = [&](ExtendedPhase phase) {
        flight.phases.push_back({phase, t, x[kHeight], x[kVelocity]});
    };

    // Without a tube the air stays as launched.
    double bottleAirPressure = rocket.launchPressure; // Pa
    double bottleAirMass = rocket.launchAirMass;      // kg
    if (inputs.tubeLength > 0) {
        const TubeLaw tube(rocket);
        if (Integrate(tube, tolerance, t, x, flight) == Ending::StuckInTube) {
            flight.liftsOff = false;
            flight.knots.clear();
            return flight;
        }
        endPhase(ExtendedPhase::Tube);
        bottleAirPressure = tube.PressureAtEnd();
        bottleAirMass = tube.AirMassAtEnd();
        // The air left in the tube keeps the motion and height it had.
        const double left = rocket.launchAirMass - bottleAirMass; // kg
        x[kExhaust] += left * (x[kVelocity] * x[kVelocity] / 2 + kGravity * x[kHeight]);
    }

    // A tube that spent the pressure leaves no jet: the water stays aboard.
    double mass = rocket.emptyMass + kWaterDensity * rocket.water + bottleAirMass; // kg
    flight.waterEndTime = t;
    const bool landed = bottleAirPressure > kEndPressure &&
                        FlyWaterAndAirPulse(rocket, bottleAirPressure, bottleAirMass, tolerance, t,
                                            x, mass, flight) == Ending::Landed;

    for (const ExtendedFlight::Knot& knot : flight.knots) {
        if (knot.velocity > flight.topVelocity) {
            flight.topVelocity = knot.velocity;
            flight.topVelocityTime = knot.time;
        }
    }
    flight.burnoutTime = t;
    flight.burnoutHeight = x[kHeight];
    // A rocket back on its launch place rests there.
    flight.burnoutVelocity = landed ? 0 : x[kVelocity];
    flight.energy.airWork = x[kAirWork];
    flight.energy.exhaust = x[kExhaust];
    flight.energy.dragWork = x[kDragWork];
    const double kinetic = mass * x[kVelocity] * x[kVelocity] / 2; // J
    if (landed) {
        // Back on the launch place during the thrust: the flight ends there.
        flight.energy.landingLoss = kinetic;
        flight.terminalVelocity = std::sqrt(kGravity * mass / rocket.dragFactor);
        flight.landingTime = t;
        flight.impactVelocity = x[kVelocity];
    } else {
        flight.energy.rocketKinetic = kinetic;
        flight.energy.potential = mass * kGravity * x[kHeight];
        extended::CoastAndFall(mass, rocket.dragFactor, flight);
        if (flight.burnoutVelocity > 0) {
            flight.phases.push_back({ExtendedPhase::Coast, flight.fallStartTime,
                                     flight.fallTopHeight,
                                     UnpoweredVelocity(flight, flight.fallStartTime)});
        }
        flight.phases.push_back(
            {ExtendedPhase::Fall, flight.landingTime, 0, flight.impactVelocity});
    }
    // A rocket that rose and fell back during the thrust may have been higher
    // than after it; the knots hold the tops of the thrust.
    for (const ExtendedFlight::Knot& knot : flight.knots) {
        if (knot.height > flight.maxHeight) {
            flight.maxHeight = knot.height;
            flight.apexTime = knot.time;
        }
    }
    return flight;
}

ExtendedSample ExtendedFlight::At(double time) const {
    if (!liftsOff) {
        return {};
    }
    const double t = std::clamp(time, 0.0, landingTime);
    ExtendedPhase phase = ExtendedPhase::Fall;
    for (const PhaseEnd& end : phases) {
        if (t <= end.time) {
            phase = end.phase;
            break;
        }
    }
    // Unpowered after burnout, unless the flight ended on the launch place during the thrust.
    if (t >= burnoutTime && burnoutTime < landingTime) {
        // A phase end (burnout, apex, landing) as stored, which the closed
        // forms meet only to rounding.
        for (const PhaseEnd& end : phases) {
            if (t == end.time) {
                return {t, end.height, end.velocity, phase};
            }
        }
        return {t, std::max(0.0, UnpoweredHeight(*this, t)), UnpoweredVelocity(*this, t), phase};
    }
    // The segment [k - 1, k] with knots[k - 1].time <= t < knots[k].time; of two
    // knots at one time (a phase end) the later begins the segment.
    const auto after = std::upper_bound(knots.begin(), knots.end(), t,
                                        [](double v, const Knot& k) { return v < k.time; });
    if (after == knots.end()) {
        const Knot& last = knots.back();
        return {t, last.height, last.velocity, phase};
    }
    const Knot& b = *after;
    const Knot& a = *(after - 1);
    return {t, Hermite(a.time, a.height, a.velocity, b.time, b.height, b.velocity, t),
            Hermite(a.time, a.velocity, a.acceleration, b.time, b.velocity, b.acceleration, t),
            phase};
}

std::vector<ExtendedSample> ExtendedFlight::Trajectory(int steps) const {
    std::vector<double> times;
    for (int k = 0; k <= steps; ++k) {
        times.push_back(k == steps ? landingTime : landingTime * k / steps);
    }
    for (const PhaseEnd& end : phases) {
        times.push_back(end.time);
    }
    times.push_back(topVelocityTime);
    times.push_back(apexTime);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<ExtendedSample> samples;
    samples.reserve(times.size());
    for (const double t : times) {
        samples.push_back(At(t));
    }
    return samples;
}

ExtendedResults SimulateExtended(const ExtendedInputs& inputs, std::optional<double> fill) {
    if (fill) {
        ExtendedResults results;
        results.chosenFill = true;
        results.flight = FlyExtended(inputs, *fill);
        return results;
    }
    SweepGoal highest;
    highest.criterion = Criterion::Height;
    return SimulateExtended(inputs, highest);
}

namespace {

// The rocket after burnout: kg, kg/m and its state at burnout.
struct Unpowered {
    double mass = 0;
    double drag = 0;
    Motion burnout;
};

Unpowered AfterThrust(const ExtendedInputs& inputs, const ExtendedFlight& flight) {
    const double drag = Rocket(inputs, flight.water).dragFactor; // kg/m
    // The mass after burnout from its terminal velocity v_T = sqrt(g m / k).
    const double mass = flight.terminalVelocity * flight.terminalVelocity * drag / kGravity; // kg
    return {mass, drag, {flight.burnoutTime, flight.burnoutHeight, flight.burnoutVelocity}};
}

bool FliesAfterThrust(const ExtendedFlight& flight) {
    return flight.liftsOff && flight.burnoutTime < flight.landingTime;
}

} // namespace

ChuteFlight FlyAfterBurnout(const ExtendedInputs& inputs, const ExtendedFlight& flight,
                            const Parachute& parachute) {
    if (!FliesAfterThrust(flight)) {
        return {
            flight.apexTime,        flight.maxHeight, flight.landingTime, flight.impactVelocity, {},
            flight.terminalVelocity};
    }
    const Unpowered rocket = AfterThrust(inputs, flight);
    ChuteFlight chute = FlyUnpowered(rocket.mass, rocket.drag, rocket.burnout, parachute);
    // A rocket that rose and fell back during the thrust may have been higher then.
    if (flight.maxHeight > chute.maxHeight) {
        chute.apexTime = flight.apexTime;
        chute.maxHeight = flight.maxHeight;
    }
    return chute;
}

double HeightAfterBurnout(const ExtendedInputs& inputs, const ExtendedFlight& flight,
                          const Parachute& parachute, double t) {
    if (!FliesAfterThrust(flight) || t <= flight.burnoutTime) {
        return flight.At(t).height;
    }
    const Unpowered rocket = AfterThrust(inputs, flight);
    return UnpoweredAt(rocket.mass, rocket.drag, rocket.burnout, parachute, t).height;
}

ExtendedResults SimulateExtended(const ExtendedInputs& inputs, const SweepGoal& goal) {
    ExtendedResults results;
    std::vector<ExtendedFlight> flights(kSweepFills);
    std::vector<std::exception_ptr> errors(kSweepFills);
    ForEachOnAllCores(kSweepFills, [&](int n) {
        const auto k = static_cast<std::size_t>(n);
        try {
            // The basic model's grid: step n + 10 fills (n + 10) / 200 of the bottle.
            flights[k] = FlyExtended(inputs, (n + kSweepFirstStep) * inputs.volume / 200);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    });
    // The error of the first fill that failed, as a fill-by-fill run raises it.
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    std::size_t best = 0;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (std::size_t n = 0; n < flights.size(); ++n) {
        const ExtendedFlight& f = flights[n];
        results.sweepWater.push_back(f.water);
        results.apexHeights.push_back(f.liftsOff ? f.maxHeight : 0);
        results.burnoutVelocities.push_back(f.liftsOff ? f.burnoutVelocity : 0);
        if (!goal.Eligible(f.water)) {
            continue;
        }
        double score = results.apexHeights[n]; // m
        if (goal.criterion == Criterion::Velocity) {
            score = results.burnoutVelocities[n]; // m/s
        } else if (goal.criterion == Criterion::FlightTime) {
            score = f.liftsOff ? FlyAfterBurnout(inputs, f, goal.parachute).landingTime : 0; // s
        }
        // Of equal scores the smaller fill stays.
        if (score > bestScore) {
            bestScore = score;
            best = n;
        }
    }
    results.flight = std::move(flights[best]);
    return results;
}

} // namespace df
