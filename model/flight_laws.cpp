// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/flight_laws.h"

#include <cmath>

#include "platform/checked.h"

namespace df {

namespace {

constexpr long double kGravity = 9.81L; // m/s^2

long double Ext(float x) {
    return x;
}

} // namespace

long double PowerLaw::operator()(float t) const {
    return a * std::pow(Ext(t), Ext(n));
}

// The thrust law h = a·t^n is fitted to the burnout point (t_b, h_b). Its slope n·a·t_b^(n-1) =
// n·h_b/t_b must equal v_b, which gives n = v_b·t_b/h_b. Then a = h_b·t_b^-n puts the curve
// through the point. For example, v_b = 40, t_b = 0.1 and h_b = 2 give n = 2 and a = 200.
FlightLaws::FlightLaws(const TFlightResults& results) : results_(results) {
    thrust_.n =
        ToSingle(Divide(Ext(results.BurnoutVelocity) * results.BurnoutTime, results.BurnoutHeight));
    thrust_.a =
        ToSingle(results.BurnoutHeight * std::pow(Ext(results.BurnoutTime), -Ext(thrust_.n)));
    terminal_ = results.TerminalVelocity;
    // For v_T = 30 m/s, fallLength_ is about 91.7 m and rate_ is about 0.327 1/s.
    fallLength_ = ToSingle(terminal_ * terminal_ / kGravity);
    rate_ = ToSingle(Divide(kGravity, terminal_));
    // The whole flight's angles stay below about sqrt(2 * 2^-20): the cosines
    // round to 1 within a few units of their last place.
    littleDrag_ = results.MaxHeight > 0 && results.MaxHeight < 0x1p-20L * fallLength_;
}

// The derivative of a·t^n is a·n·t^(n-1).
PowerLaw FlightLaws::ThrustVelocity() const {
    return {ToSingle(Ext(thrust_.a) * thrust_.n), ToSingle(Ext(thrust_.n) - 1)};
}

long double FlightLaws::CoastHeight(float t) const {
    // The angle is negative before the apex time PhaseEndTime[2] and 0 at it, so the height there
    // is exactly MaxHeight.
    const long double angle = (Ext(t) - results_.PhaseEndTime[2]) * rate_;
    if (littleDrag_) {
        // ln cos y = ln(1 - 2 sin^2(y / 2)): no cosine near 1 to lose the digits.
        const long double half = std::sin(angle / 2);
        return fallLength_ * std::log1p(-2 * half * half) + results_.MaxHeight;
    }
    return fallLength_ * std::log(std::cos(angle)) + results_.MaxHeight;
}

long double FlightLaws::DescentHeight(float t) const {
    const long double angle = (Ext(t) - results_.PhaseEndTime[2]) * rate_;
    if (littleDrag_) {
        // ln cosh y = ln(1 + 2 sinh^2(y / 2)), as above.
        const long double half = std::sinh(angle / 2);
        return results_.MaxHeight - fallLength_ * std::log1p(2 * half * half);
    }
    return results_.MaxHeight - fallLength_ * std::log(std::cosh(angle));
}

long double FlightLaws::CoastVelocity(float t) const {
    // The velocity is positive before the apex and 0 at it.
    return std::tan((results_.PhaseEndTime[2] - Ext(t)) * rate_) * terminal_;
}

long double FlightLaws::DescentVelocity(float t) const {
    // Past the apex the velocity turns negative and tends to -terminal_.
    return std::tanh((results_.PhaseEndTime[2] - Ext(t)) * rate_) * terminal_;
}

float FlightLaws::Height(float t) const {
    // Outside the open interval (0, landing) the rocket is on the ground.
    if (t <= 0 || t >= results_.PhaseEndTime[3]) {
        return 0;
    }
    switch (PhaseAt(results_, t)) {
    case 1:
        return ToSingle(thrust_(t));
    case 2:
        return ToSingle(CoastHeight(t));
    default:
        return ToSingle(DescentHeight(t));
    }
}

int PhaseAt(const TFlightResults& results, float t) {
    // A boundary instant belongs to the earlier phase: t equal to the burnout time is still phase
    // 1.
    if (t <= results.PhaseEndTime[1]) {
        return 1;
    }
    return t <= results.PhaseEndTime[2] ? 2 : 3;
}

FlightPoint FlightAt(const TFlightResults& results, float t) {
    const FlightLaws laws(results);
    FlightPoint point{t, laws.Height(t), 0, PhaseAt(results, t)};
    // At launch the velocity stays 0. At or after landing it is the recorded ImpactVelocity, not a
    // law's value.
    if (t <= 0) {
        return point;
    }
    if (t >= results.PhaseEndTime[3]) {
        point.velocity = results.ImpactVelocity;
        return point;
    }
    switch (point.phase) {
    case 1:
        point.velocity = ToSingle(laws.ThrustVelocity()(t));
        break;
    case 2:
        point.velocity = ToSingle(laws.CoastVelocity(t));
        break;
    default:
        point.velocity = ToSingle(laws.DescentVelocity(t));
        break;
    }
    return point;
}

std::vector<FlightPoint> FlightTable(const TFlightResults& results, int steps) {
    Assert(steps > 0);
    std::vector<FlightPoint> table;
    table.reserve(static_cast<std::size_t>(steps) + 1);
    const long double landing = results.PhaseEndTime[3]; // s
    for (int k = 0; k <= steps; ++k) {
        // For steps = 4 and a landing at 8 s, the times are 0, 2, 4, 6 and 8. The last one is
        // exactly the landing time, since k = steps gives landing·steps/steps.
        table.push_back(FlightAt(results, ToSingle(landing * k / steps)));
    }
    return table;
}

} // namespace df
