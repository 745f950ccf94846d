// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/straightforward_sweep.h"

#include <cmath>
#include <cstdint>

#include "model/simulation.h"
#include "platform/checked.h"

namespace df::reference {

namespace {

using Extended = long double;

template <Stores S> double Store(Extended x) {
    if constexpr (S == Stores::Checked) {
        return ToDouble(x);
    } else {
        return static_cast<double>(x);
    }
}

Extended Power(Extended base, Extended exponent) {
    return std::exp(exponent * std::log(base));
}

// One fill of sweep step `step`: the slices j0..j1, each with the air volume
// Va = j * dV once it has left (m^3), all values in SI units.
template <Stores S> FillOutcome Fill(const TRocketParameters& p, std::int32_t step) {
    constexpr Extended kG = 9.81L;                               // m/s^2
    constexpr Extended kK = 1.4L - 1;                            // adiabatic exponent minus 1
    const Extended V = p.Volume;                                 // m^3
    const double W = Store<S>(step * V / 200);                   // m^3, water
    const Extended Vair = V - W;                                 // m^3, air at launch
    const double mAir = Store<S>(Vair * p.Overpressure / 83505); // kg, air
    double M = Store<S>(1000 * Extended{W} + p.EmptyMass);       // kg, rocket
    const double dV = Store<S>(Extended{W} / 1000);              // m^3, slice
    const double dm = Store<S>(1000 * Extended{dV});             // kg, slice
    double t = 0;                                                // s
    double h = 0;                                                // m, upwards
    double v = 0;                                                // m/s, upwards
    const SliceRange js = SliceBounds(p.Volume, W, dV);
    for (std::int32_t j = js.first; j <= js.last; ++j) {
        const double Va = Store<S>(static_cast<Extended>(j) * dV);
        M = Store<S>(Extended{M} - dm);
        const double T = Store<S>(293 * Power(Vair / Va, kK)); // K
        const double u = Store<S>(                             // m/s, exhaust
            std::sqrt((Power(1 - dV / Extended{Va}, -kK) - 1) * (((2 * Extended{mAir}) * 720) * T) /
                      dm));
        const double dt = Store<S>(Divide(dV, Extended{p.NozzleArea} * u)); // s
        t = Store<S>(Extended{t} + dt);
        const double F = Store<S>((Extended{dm} * u) / dt); // N, thrust
        double v1 =
            Store<S>((((F / Extended{M}) - kG) - ((Extended{v} * v) * p.DragFactor) / M) * dt + v);
        if (!(v1 >= 0)) {
            v1 = 0;
        }
        h = Store<S>(((Extended{v1} + v) / 2) * dt + h);
        v = v1;
    }
    return {W, t, h, v};
}

template <Stores S> void Sweep(const TRocketParameters& params, TFlightResults& results) {
    ClearFpuFlags();
    StartSweep(params, results);
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        StoreFill(params, n, Fill<S>(params, n + kSweepFirstStep), results);
    }
    CoastAndFall(params, results);
}

} // namespace

void SimulateStraightforward(const TRocketParameters& params, TFlightResults& results,
                             Stores stores) {
    if (stores == Stores::Checked) {
        Sweep<Stores::Checked>(params, results);
    } else {
        Sweep<Stores::Plain>(params, results);
    }
}

} // namespace df::reference
