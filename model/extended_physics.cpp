// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/extended_physics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace df::extended {

namespace {

// m^2, from the diameter in m.
double CircleArea(double diameter) {
    return std::numbers::pi * diameter * diameter / 4;
}

// Nozzle flow of air at the critical pressure ratio (choked), no units. The
// constants of isentropic nozzle flow.
const double kCriticalRatio = std::pow((kKappa + 1) / 2, kKappa / (kKappa - 1)); // p / p_exit
const double kChokedFlow = std::pow(2 / (kKappa + 1), (kKappa + 1) / (2 * (kKappa - 1)));

// K, of the air expanded adiabatically from the launch state to `pressure` (Pa).
double Temperature(const Rocket& rocket, double pressure) {
    return kLaunchTemperature * std::pow(pressure / rocket.launchPressure, (kKappa - 1) / kKappa);
}

// The rates of height, velocity and drag work; the acceleration is that of
// `thrust` (N) on `mass` (kg).
void Motion(const Rocket& rocket, const State& s, double thrust, double mass, State& rate) {
    rate = State{};
    const double v = s[kVelocity];
    rate[kHeight] = v;
    rate[kVelocity] = Acceleration(rocket, s, thrust, mass);
    rate[kDragWork] = rocket.dragFactor * v * v * std::fabs(v);
}

} // namespace

Rocket::Rocket(const ExtendedInputs& inputs, double fill)
    : volume(inputs.volume), water(fill), emptyMass(inputs.emptyMass),
      // Quadratic drag with the basic model's factor.
      dragFactor(0.5 * inputs.cw * kAirDensity * CircleArea(inputs.rocketDiameter)),
      nozzleArea(CircleArea(inputs.nozzleDiameter)), discharge(inputs.dischargeCoefficient),
      tubeLength(inputs.tubeLength), tubeArea(CircleArea(inputs.tubeDiameter)),
      launchPressure(kAmbientPressure + inputs.overpressure), launchAir(inputs.volume - fill),
      // Ideal gas law at the launch temperature.
      launchAirMass(launchPressure * launchAir / (kGasConstant * kLaunchTemperature)) {}

bool Rocket::LiftsOff() const {
    const double overpressure = launchPressure - kAmbientPressure; // Pa
    // On the tube the air pushes on its cross-section; without, the water jet's
    // momentum flux rho * Q * u with u^2 = 2 * overpressure / rho.
    const double thrust =
        tubeLength > 0 ? overpressure * tubeArea : 2 * discharge * nozzleArea * overpressure;
    return thrust > (emptyMass + kWaterDensity * water + launchAirMass) * kGravity;
}

double Acceleration(const Rocket& rocket, const State& s, double thrust, double mass) {
    const double v = s[kVelocity];
    // Momentum balance with gravity and quadratic drag against the motion.
    const double a = (thrust - mass * kGravity - rocket.dragFactor * v * std::fabs(v)) / mass;
    // The launch place holds the rocket up.
    return s[kHeight] <= 0 && v <= 0 && a < 0 ? 0 : a;
}

TubeLaw::TubeLaw(const Rocket& rocket)
    : rocket_(rocket),
      mass_(rocket.emptyMass + kWaterDensity * rocket.water + rocket.launchAirMass) {}

double TubeLaw::Pressure(double height) const {
    // Adiabatic expansion of the air into the bottle and the tube above the launch place.
    return rocket_.launchPressure *
           std::pow(rocket_.launchAir / (rocket_.launchAir + rocket_.tubeArea * height), kKappa);
}

void TubeLaw::operator()(const State& s, State& rate, double) const {
    // The air's pressure above ambient on the tube's cross-section.
    const double force = (Pressure(s[kHeight]) - kAmbientPressure) * rocket_.tubeArea; // N
    Motion(rocket_, s, force, mass_, rate);
    rate[kAirWork] = force * s[kVelocity]; // (p - p_a) dV/dt
}

double TubeLaw::PressureAtEnd() const {
    return Pressure(rocket_.tubeLength);
}

double TubeLaw::AirMassAtEnd() const {
    // The air in the tube stays behind; the bottle keeps its share of the mass.
    return rocket_.launchAirMass * rocket_.launchAir /
           (rocket_.launchAir + rocket_.tubeArea * rocket_.tubeLength);
}

namespace {

// The pressure (Pa, absolute) that drives a water jet of exit velocity `exit` (m/s).
double JetPressure(double exit) {
    // Bernoulli for an incompressible jet from a wide vessel: p - p_a = rho u^2 / 2.
    return kAmbientPressure + kWaterDensity * exit * exit / 2;
}

// The exit velocity (m/s) of a water jet driven by `pressure` (Pa, absolute).
double JetExit(double pressure) {
    return std::sqrt(2 * (pressure - kAmbientPressure) / kWaterDensity);
}

// Exponent of the pressure ratio in the nozzle flow of air, no unit.
constexpr double kHeatRatio = (kKappa - 1) / kKappa;

// The air pulse's quantity sqrt(1 - (p_a / p)^((kappa - 1) / kappa)) at pressure p (Pa).
double Expansion(double pressure) {
    return std::sqrt(1 - std::pow(kAmbientPressure / pressure, kHeatRatio));
}

} // namespace

WaterLaw::WaterLaw(const Rocket& rocket, double pressure, double airMass)
    : rocket_(rocket), startPressure_(pressure), airMass_(airMass) {
    // Adiabatic expansion, p V^kappa constant, up to the whole bottle.
    const double emptied = pressure * std::pow(rocket.launchAir / rocket.volume, kKappa); // Pa
    waterGone_ = emptied > kEndPressure;
    endExit_ = JetExit(waterGone_ ? emptied : kEndPressure);
}

double WaterLaw::StartExit() const {
    return JetExit(startPressure_);
}

double WaterLaw::Pressure(const State& s) const {
    return JetPressure(s[kQuantity]);
}

double WaterLaw::Mass(const State& s) const {
    return rocket_.emptyMass + kWaterDensity * std::max(0.0, rocket_.volume - AirVolume(s)) +
           airMass_;
}

void WaterLaw::operator()(const State& s, State& rate, double) const {
    const double exit = std::max(0.0, s[kQuantity]); // m/s, relative to the rocket
    const double pressure = Pressure(s);             // Pa
    const double air = AirVolume(s);                 // m^3
    const double flow = rocket_.discharge * rocket_.nozzleArea * exit; // m^3/s, of water
    const double expelled = kWaterDensity * flow;                      // kg/s
    // Momentum flux of the jet.
    Motion(rocket_, s, expelled * exit, Mass(s), rate);
    // d(p V^kappa) = 0 with dV/dt = flow and Bernoulli's rho u du = dp.
    rate[kAirVolume] = flow;
    rate[kQuantity] =
        -kKappa * pressure * rocket_.discharge * rocket_.nozzleArea / (kWaterDensity * air);
    rate[kAirWork] = (pressure - kAmbientPressure) * flow; // (p - p_a) dV/dt
    // Kinetic energy in the ground frame and height energy of the water leaving.
    const double v = s[kVelocity];
    rate[kExhaust] = expelled * ((v - exit) * (v - exit) / 2 + kGravity * s[kHeight]);
}

const double AirPulseLaw::kEndExpansion = Expansion(kEndPressure);

AirPulseLaw::AirPulseLaw(const Rocket& rocket, double pressure, double airMass)
    : rocket_(rocket), startPressure_(pressure),
      // Adiabatic expansion in the fixed bottle, p rho^-kappa constant: m ~ p^(1/kappa).
      airMassScale_(airMass * std::pow(kAmbientPressure / pressure, 1 / kKappa)),
      temperatureScale_(Temperature(rocket, kAmbientPressure)) {}

double AirPulseLaw::StartExpansion() const {
    return Expansion(startPressure_);
}

AirPulseLaw::Ratio AirPulseLaw::RatioOf(const State& s) {
    const double q = std::max(0.0, s[kQuantity]);
    const double w = 1 - q * q;
    return {w, std::sqrt(w)};
}

double AirPulseLaw::Pressure(const Ratio& r) {
    // p_a / p = w^(kappa / (kappa - 1)) = w^(7/2)
    return kAmbientPressure / (r.w * r.w * r.w * r.root);
}

double AirPulseLaw::AirMass(const Ratio& r) const {
    // m ~ p^(1/kappa) = p_a^(1/kappa) w^(-1/(kappa - 1)) = p_a^(1/kappa) w^(-5/2)
    return airMassScale_ / (r.w * r.w * r.root);
}

void AirPulseLaw::operator()(const State& s, State& rate, double) const {
    const Ratio ratio = RatioOf(s);
    const double q = std::max(0.0, s[kQuantity]);
    const double p = Pressure(ratio);                       // Pa
    const double airMass = AirMass(ratio);                  // kg
    const double temperature = temperatureScale_ / ratio.w; // K, T ~ p^((kappa - 1) / kappa)
    double flow = 0;                                        // kg/s, of air leaving
    double flowPerQuantity = 0;                             // kg/s, flow / q
    double exit = 0;                        // m/s, jet velocity relative to the rocket
    double exitPressure = kAmbientPressure; // Pa
    if (p >= kAmbientPressure * kCriticalRatio) {
        // Isentropic nozzle flow, choked: sonic at the exit.
        flow = rocket_.discharge * rocket_.nozzleArea * p *
               std::sqrt(kKappa / (kGasConstant * temperature)) * kChokedFlow;
        flowPerQuantity = flow / q;
        exit = std::sqrt(kKappa * kGasConstant * temperature * 2 / (kKappa + 1));
        exitPressure = p / kCriticalRatio;
    } else {
        // Isentropic nozzle flow, subsonic, expanded to ambient pressure (Saint-Venant and
        // Wantzel).
        const double exitPerQuantity =
            std::sqrt(2 * kKappa / (kKappa - 1) * kGasConstant * temperature); // m/s
        exit = exitPerQuantity * q;
        // rho_e = rho (p_a / p)^(1/kappa), (p_a / p)^(1/kappa) = w^(5/2)
        const double exitDensity =
            airMass / rocket_.volume * (ratio.w * ratio.w * ratio.root); // kg/m^3
        flowPerQuantity = rocket_.discharge * rocket_.nozzleArea * exitDensity * exitPerQuantity;
        flow = flowPerQuantity * q;
    }
    // Momentum flux of the jet plus the exit pressure's excess on the jet's
    // cross-section, the nozzle's effective area mu * A_n through which the flow left.
    const double pressureForce =
        (exitPressure - kAmbientPressure) * rocket_.discharge * rocket_.nozzleArea; // N
    Motion(rocket_, s, flow * exit + pressureForce, airMass + rocket_.emptyMass, rate);
    // dp / p = kappa dm / m and the derivative of q; the flow's factor q cancels.
    rate[kQuantity] = -kHeatRatio * kKappa / 2 * ratio.w * flowPerQuantity / airMass;
    const double v = s[kVelocity];
    // The jet's kinetic energy relative to the rocket and the exit pressure's work on it.
    rate[kAirWork] = flow * exit * exit / 2 + pressureForce * v;
    // Kinetic energy in the ground frame and height energy of the air leaving.
    rate[kExhaust] = flow * ((v - exit) * (v - exit) / 2 + kGravity * s[kHeight]);
}

void CoastAndFall(double mass, double dragFactor, ExtendedFlight& flight) {
    // Constant mass under gravity and quadratic drag: v_T = sqrt(g m / k).
    const double terminal = std::sqrt(kGravity * mass / dragFactor); // m/s
    const double length = terminal * terminal / kGravity;            // m
    const double ratio = flight.burnoutVelocity / terminal;
    flight.terminalVelocity = terminal;
    if (ratio >= 0) {
        // Coasting up: v = v_T tan(atan(v_b / v_T) - g t / v_T).
        flight.apexTime = flight.burnoutTime + std::atan(ratio) * terminal / kGravity;
        flight.maxHeight = flight.burnoutHeight + length / 2 * std::log1p(ratio * ratio);
        flight.fallStartTime = flight.apexTime;
        flight.fallTopHeight = flight.maxHeight;
    } else {
        // Already falling, the fall starts at burnout.
        flight.apexTime = flight.burnoutTime;
        flight.maxHeight = flight.burnoutHeight;
        flight.fallStartTime = flight.burnoutTime;
        flight.fallTopHeight = flight.burnoutHeight;
        flight.fallStartRatio = -ratio;
    }
    // The fall from v = -r v_T (r >= 0), m dv/dt = -m g + k v^2 separated:
    // v = -v_T tanh(s + artanh r) for r < 1, -v_T coth(s + arcoth r) for r > 1,
    // s = g t / v_T; by the addition theorems both are -v_T (tanh s + r) / (1 +
    // r tanh s), continuous through r = 1, and h = H - (v_T^2 / g) ln(cosh s + r
    // sinh s). The ground is where cosh s + r sinh s = e^x, x = H g / v_T^2:
    // e^s - 1 = (e^x - 1 + (e^2x - 1) / (sqrt(e^2x - 1 + r^2) + r)) / (1 + r),
    // a sum of positive terms in expm1, which keeps its digits as x -> 0 (little drag).
    const double r = flight.fallStartRatio;
    const double x = flight.fallTopHeight / length;
    const double twice = std::expm1(2 * x);
    const double s = std::log1p((std::expm1(x) + twice / (std::sqrt(twice + r * r) + r)) / (1 + r));
    flight.landingTime = flight.fallStartTime + s * terminal / kGravity;
    flight.impactVelocity = -terminal * (std::tanh(s) + r) / (1 + r * std::tanh(s));
}

double UnpoweredHeight(const ExtendedFlight& flight, double t) {
    const double terminal = flight.terminalVelocity; // m/s
    const double length = terminal * terminal / kGravity;
    if (t < flight.fallStartTime) {
        // ln(cos(a - b) / cos a) = ln(1 - 2 sin^2(b / 2) + tan a sin b), tan a = v_b / v_T:
        // no cosine near 1 to lose the digits of little drag.
        const double b = kGravity * (t - flight.burnoutTime) / terminal;
        const double half = std::sin(b / 2);
        return flight.burnoutHeight +
               length *
                   std::log1p(flight.burnoutVelocity / terminal * std::sin(b) - 2 * half * half);
    }
    // cosh s + r sinh s = 1 + 2 sinh^2(s / 2) + r sinh s, as above.
    const double s = kGravity * (t - flight.fallStartTime) / terminal;
    const double half = std::sinh(s / 2);
    return flight.fallTopHeight -
           length * std::log1p(2 * half * half + flight.fallStartRatio * std::sinh(s));
}

double UnpoweredVelocity(const ExtendedFlight& flight, double t) {
    const double terminal = flight.terminalVelocity; // m/s
    if (t < flight.fallStartTime) {
        const double angle = std::atan(flight.burnoutVelocity / terminal);
        return terminal * std::tan(angle - kGravity * (t - flight.burnoutTime) / terminal);
    }
    const double tanh = std::tanh(kGravity * (t - flight.fallStartTime) / terminal);
    const double r = flight.fallStartRatio;
    return -terminal * (tanh + r) / (1 + r * tanh);
}

} // namespace df::extended
