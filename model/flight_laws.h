// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The flight of a finished simulation as laws of time: the curves of the
// flight chart, its crosshair readout and the flight table all come from here.
#pragma once

#include <vector>

#include "model/records.h"

namespace df {

// h = a * t^n (h in m or, for the derivative, v in m/s; t in s).
struct PowerLaw {
    float a = 0;
    float n = 0;
    long double operator()(float t) const;
};

// Height (m, above the launch) and velocity (m/s, positive upwards) in each
// phase, evaluated in extended precision from the 32-bit results.
class FlightLaws {
public:
    // The thrust phase follows a power law through the burnout point with the
    // burnout velocity as its slope; the coasting and falling phases are the
    // closed forms of a constant mass under gravity and quadratic drag. Raises
    // the floating-point errors of their coefficients (no lift-off: invalid).
    explicit FlightLaws(const TFlightResults& results);

    const PowerLaw& ThrustHeight() const { return thrust_; }
    // The derivative of ThrustHeight, formed only when asked for, so that its
    // errors come where the velocity curve begins.
    PowerLaw ThrustVelocity() const;
    long double CoastHeight(float t) const;
    long double DescentHeight(float t) const;
    long double CoastVelocity(float t) const;
    long double DescentVelocity(float t) const;
    // The height (m) of FlightAt at t (s): many instants of one flight without
    // building the laws for each.
    float Height(float t) const;

private:
    const TFlightResults& results_;
    PowerLaw thrust_;
    long double terminal_ = 0; // m/s, > 0
    float fallLength_ = 0;     // m, TerminalVelocity^2 / g
    float rate_ = 0;           // 1/s, g / TerminalVelocity
    // MaxHeight is below 2^-20 fallLength_: the heights take cancellation-free
    // forms, which ordinary rockets do not need and whose bits they keep.
    bool littleDrag_ = false;
};

// One instant of the flight.
struct FlightPoint {
    float time = 0;     // s since launch
    float height = 0;   // m above the launch
    float velocity = 0; // m/s, positive upwards
    int phase = 1;      // 1 thrust, 2 coasting ascent, 3 descent
};

// The phase of time `t` (s): 1 up to burnout, 2 up to the apex, else 3.
int PhaseAt(const TFlightResults& results, float t);

// The flight at time t (s, from 0 to the landing), by the laws above; launch
// and landing are on the ground. Raises what FlightLaws raises.
FlightPoint FlightAt(const TFlightResults& results, float t);

// The flight in `steps` equal time steps from launch to landing (steps + 1
// points, the flight chart's columns for steps = its width).
std::vector<FlightPoint> FlightTable(const TFlightResults& results, int steps);

} // namespace df
