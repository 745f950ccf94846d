// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc/flugmappe_physics.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <cstdint>

#include "model/simulation.h"

namespace df::doc {

namespace {

constexpr double kG = 9.81;                // m/s^2, as the model takes it
constexpr double kKappa = 1.4;             // adiabatic exponent of air
constexpr double kCv = 720;                // J/(kg K), as the model takes it
constexpr double kModelGasConstant = 285;  // J/(kg K), as the model takes it
constexpr double kLaunchTemperature = 293; // K
constexpr double kWaterDensity = 1000;     // kg/m^3
constexpr std::int32_t kSlicesPerFill = 1000;

} // namespace

double WarmAirDensity() {
    return kAmbientPressure / (kTrueGasConstant * 293.15);
}

GasLaws CompareGasLaws(const TRocketParameters& params, double water) {
    const double volume = params.Volume;                   // m^3
    const double air = volume - water;                     // m^3, at launch
    const double over = params.Overpressure;               // Pa
    const double absolute = over + kAmbientPressure;       // Pa
    const double squeeze = std::pow(air / volume, kKappa); // p(burnout) / p(launch)
    GasLaws g;
    g.airMassModel = air * over / (kModelGasConstant * kLaunchTemperature);
    g.airMassAbsolute = air * absolute / (kTrueGasConstant * kLaunchTemperature);
    g.burnoutPressureModel = over * squeeze;
    g.burnoutPressureRight = absolute * squeeze - kAmbientPressure;
    // Adiabatic work p1 V1 / (kappa - 1) * (1 - (V1 / V2)^(kappa - 1)).
    g.airWorkRight = absolute * air / (kKappa - 1) * (1 - std::pow(air / volume, kKappa - 1));
    g.ambientWork = kAmbientPressure * water;
    g.expandedVolume = air * std::pow(absolute / kAmbientPressure, 1 / kKappa);
    g.storedEnergy = absolute * air / (kKappa - 1) *
                     (1 - std::pow(kAmbientPressure / absolute, (kKappa - 1) / kKappa));
    g.ambientWorkToExpanded = kAmbientPressure * (g.expandedVolume - air);
    return g;
}

ThrustBook BookThrust(const TRocketParameters& params, double water) {
    const double launchAir = double(params.Volume) - water; // m^3
    const double airMass =                                  // kg
        launchAir * params.Overpressure / (kModelGasConstant * kLaunchTemperature);
    const double sliceVolume = water / kSlicesPerFill;      // m^3
    const double sliceMass = kWaterDensity * sliceVolume;   // kg
    double mass = params.EmptyMass + kWaterDensity * water; // kg
    const double k = params.DragFactor;                     // kg/m
    ThrustBook book;
    double t = 0; // s
    double h = 0; // m
    double v = 0; // m/s, upwards
    const SliceRange slices = SliceBounds(params.Volume, water, sliceVolume);
    for (std::int32_t j = slices.first; j <= slices.last; ++j) {
        const double airVolume = j * sliceVolume;       // m^3, once slice j has left
        mass -= sliceMass;                              // (1)
        const double temperature = kLaunchTemperature * // (2), K
                                   std::pow(launchAir / airVolume, kKappa - 1);
        const double energy = airMass * kCv * temperature * // (3), J
                              (std::pow(1 - sliceVolume / airVolume, 1 - kKappa) - 1);
        const double u = std::sqrt(2 * energy / sliceMass);              // (4), m/s
        const double dt = sliceVolume / (double(params.NozzleArea) * u); // (5), s
        const double thrust = sliceMass * u / dt;                        // (6), N
        const double v1 = std::max(0.0, v + (thrust / mass - kG - k * v * v / mass) * dt); // (7)
        const double mean = (v + v1) / 2;                                                  // m/s
        book.released += energy;
        book.impulse += sliceMass * u;
        book.waterKinetic += sliceMass * (u - v) * (u - v) / 2;
        book.waterPotential += sliceMass * kG * h;
        book.dragWork += k * mean * mean * mean * dt;
        h += mean * dt; // (8)
        t += dt;
        v = v1;
    }
    book.burnoutTime = t;
    book.burnoutHeight = h;
    book.burnoutVelocity = v;
    book.rocketKinetic = params.EmptyMass * v * v / 2;
    book.rocketPotential = params.EmptyMass * kG * h;
    return book;
}

AirOnly AirAlone(const TRocketParameters& params) {
    constexpr double kR = kTrueGasConstant;
    const double volume = params.Volume;                                       // m^3
    const double area = params.NozzleArea;                                     // m^2
    const double start = params.Overpressure + kAmbientPressure;               // Pa, absolute
    const double startDensity = start / (kR * kLaunchTemperature);             // kg/m^3
    const double critical = std::pow(2 / (kKappa + 1), kKappa / (kKappa - 1)); // p_e / p, choked
    const double flowFactor = std::pow(2 / (kKappa + 1), (kKappa + 1) / (2 * (kKappa - 1)));
    const auto density = [&](double p) { // kg/m^3 at pressure p (Pa), adiabatic
        return startDensity * std::pow(p / start, 1 / kKappa);
    };
    const auto temperature = [&](double p) { // K
        return kLaunchTemperature * std::pow(p / start, (kKappa - 1) / kKappa);
    };
    // Thrust per mass flow, m/s: the exit velocity, and when choked the exit
    // pressure's push on the nozzle area on top (standard nozzle flow).
    const auto chokedThrust = [&](double p) { // N
        const double flow = area * p * std::sqrt(kKappa / (kR * temperature(p))) * flowFactor;
        const double exit = std::sqrt(kKappa * kR * temperature(p) * 2 / (kKappa + 1));
        return flow * exit + (p * critical - kAmbientPressure) * area;
    };
    const auto chokedVelocity = [&](double p) { // m/s
        const double flow = area * p * std::sqrt(kKappa / (kR * temperature(p))) * flowFactor;
        return chokedThrust(p) / flow;
    };
    const auto subsonicVelocity = [&](double p) { // m/s, exit at ambient pressure
        return std::sqrt(2 * kKappa / (kKappa - 1) * kR * temperature(p) *
                         (1 - std::pow(kAmbientPressure / p, (kKappa - 1) / kKappa)));
    };
    // The impulse as the integral of thrust per mass flow over the mass that
    // leaves: dm = volume * d(density) = volume * density / (kappa p) dp.
    const auto perPressure = [&](double p, double velocity) {
        return velocity * volume * density(p) / (kKappa * p);
    };
    using Quadrature = boost::math::quadrature::gauss_kronrod<double, 31>;
    const double chokedBelow = kAmbientPressure / critical; // Pa
    AirOnly air;
    air.startThrust = chokedThrust(start);
    if (start > chokedBelow) {
        air.impulse += Quadrature::integrate(
            [&](double p) { return perPressure(p, chokedVelocity(p)); }, chokedBelow, start);
    }
    air.impulse +=
        Quadrature::integrate([&](double p) { return perPressure(p, subsonicVelocity(p)); },
                              kAmbientPressure, std::min(start, chokedBelow));
    air.airMass = volume * (startDensity - density(kAmbientPressure));
    return air;
}

double HeightFromFallTime(double fallTime, double terminal) {
    return terminal * terminal / kG * std::log(std::cosh(kG * fallTime / terminal));
}

double HeightPerFallTime(double fallTime, double terminal) {
    return terminal * std::tanh(kG * fallTime / terminal);
}

} // namespace df::doc
