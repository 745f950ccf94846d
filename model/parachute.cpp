// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parachute.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/input_reasons.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr double kGravity = 9.81; // m/s^2

// Beyond this s (or x), e^-2s is below 1e-17 relative: the forms in e^s and
// e^2x, which would overflow under a large canopy, take their limits.
constexpr double kLargeArgument = 20;

// ln(cosh s + r sinh s), s >= 0, r >= 0: the fall's height lost, in units of v_T^2 / g.
double LogCoshPlus(double s, double r) {
    if (s > kLargeArgument) {
        // = s + ln((1 + r) / 2 + (1 - r) e^-2s / 2)
        return s + std::log((1 + r) / 2 + (1 - r) / 2 * std::exp(-2 * s));
    }
    // = ln(1 + 2 sinh^2(s / 2) + r sinh s): no cosh near 1 to lose the digits.
    const double half = std::sinh(s / 2);
    return std::log1p(2 * half * half + r * std::sinh(s));
}

// The s = g t / v_T at which LogCoshPlus(s, r) = x (x >= 0): the root of
// (1 + r) e^2s - 2 e^x e^s + (1 - r) = 0.
double FallDuration(double x, double r) {
    if (!(x > 0)) {
        return 0; // on the ground already
    }
    if (x > kLargeArgument) {
        // s = x + ln((1 + sqrt(1 + (r^2 - 1) e^-2x)) / (1 + r))
        return x + std::log1p(std::sqrt(1 + (r * r - 1) * std::exp(-2 * x))) - std::log1p(r);
    }
    // e^s - 1 = (e^x - 1 + (e^2x - 1) / (sqrt(e^2x - 1 + r^2) + r)) / (1 + r): a sum of
    // positive terms in expm1, which keeps its digits as x -> 0 (little drag).
    const double twice = std::expm1(2 * x);
    return std::log1p((std::expm1(x) + twice / (std::sqrt(twice + r * r) + r)) / (1 + r));
}

// Constant mass under gravity and quadratic drag, m dv/dt = -m g - k v |v|.
class DragLaw {
public:
    DragLaw(double mass, double dragFactor)
        : terminal_(std::sqrt(kGravity * mass / dragFactor)),
          length_(terminal_ * terminal_ / kGravity) {}

    double Terminal() const { return terminal_; } // m/s, > 0

    // The highest point from `start` on: `start` itself when it does not rise.
    Motion Apex(const Motion& start) const {
        if (!(start.velocity > 0)) {
            return start;
        }
        // Rising: v = v_T tan(atan(v0 / v_T) - g t / v_T) (the law separated),
        // at rest after atan(v0 / v_T) v_T / g, having risen (v_T^2 / 2g) ln(1 + (v0 / v_T)^2).
        const double ratio = start.velocity / terminal_;
        return {start.time + std::atan(ratio) * terminal_ / kGravity,
                start.height + length_ / 2 * std::log1p(ratio * ratio), 0};
    }

    // The motion at time t (s, >= start.time, up to the landing).
    Motion At(const Motion& start, double t) const {
        const Motion apex = Apex(start);
        if (start.velocity > 0 && t < apex.time) {
            // ln(cos(a - b) / cos a) = ln(1 - 2 sin^2(b / 2) + tan a sin b), tan a = v0 / v_T.
            const double b = kGravity * (t - start.time) / terminal_;
            const double half = std::sin(b / 2);
            const double ratio = start.velocity / terminal_;
            return {t, start.height + length_ * std::log1p(ratio * std::sin(b) - 2 * half * half),
                    terminal_ * std::tan(std::atan(ratio) - b)};
        }
        // Falling from v = -r v_T: v = -v_T (tanh s + r) / (1 + r tanh s),
        // h = H - (v_T^2 / g) ln(cosh s + r sinh s), s = g t / v_T (the law
        // separated, with the addition theorems; r > 1 slows towards v_T).
        const double r = -apex.velocity / terminal_;
        const double s = kGravity * (t - apex.time) / terminal_;
        const double tanh = std::tanh(s);
        return {t, apex.height - length_ * LogCoshPlus(s, r),
                -terminal_ * (tanh + r) / (1 + r * tanh)};
    }

    // The touchdown from `start` on (height 0).
    Motion Landing(const Motion& start) const {
        const Motion apex = Apex(start);
        const double s = FallDuration(apex.height / length_, -apex.velocity / terminal_);
        const double r = -apex.velocity / terminal_;
        const double tanh = std::tanh(s);
        return {apex.time + s * terminal_ / kGravity, 0, -terminal_ * (tanh + r) / (1 + r * tanh)};
    }

private:
    double terminal_; // m/s
    double length_;   // m, v_T^2 / g
};

// The flight in its two laws: the rocket's own up to the opening, then with the canopy.
struct Stages {
    DragLaw bare;
    DragLaw open;
    Motion apex;                   // of the flight as flown
    std::optional<Motion> opening; // empty: the canopy never opens before the landing
    Motion landing;
};

Stages Fly(double mass, double dragFactor, const Motion& burnout, const Parachute& parachute) {
    Stages stages{
        DragLaw(mass, dragFactor), DragLaw(mass, dragFactor + parachute.DragFactor()), {}, {}, {}};
    const Motion bareApex = stages.bare.Apex(burnout);
    const Motion bareLanding = stages.bare.Landing(burnout);
    stages.apex = bareApex;
    stages.landing = bareLanding;
    if (!parachute.Present()) {
        return stages;
    }
    const double openTime =
        parachute.openAt ? std::max(*parachute.openAt, burnout.time) : bareApex.time; // s
    if (openTime >= bareLanding.time) {
        return stages;
    }
    // At the apex itself the fall's form gives the apex to the bit.
    const Motion opening = stages.bare.At(burnout, openTime);
    stages.opening = opening;
    if (openTime < bareApex.time) {
        stages.apex = stages.open.Apex(opening);
    }
    stages.landing = stages.open.Landing(opening);
    return stages;
}

// The text's number when it is finite and positive, or 0 where `zeroAllowed`.
std::optional<double> Number(std::string_view text, bool zeroAllowed) {
    const std::optional<long double> number = ParseNumber(text);
    if (!number || !std::isfinite(static_cast<double>(*number))) {
        return std::nullopt;
    }
    const auto value = static_cast<double>(*number);
    return value > 0 || (zeroAllowed && value == 0) ? std::optional(value) : std::nullopt;
}

// Why a text that may be 0 is refused: a negative number, or NumberReason.
std::string ZeroAllowedReason(std::string_view text) {
    const std::optional<long double> number = ParseNumber(text);
    return number && *number < 0 ? "Wert darf nicht negativ sein" : NumberReason(text);
}

} // namespace

std::variant<Parachute, ParachuteRefusal> ReadParachute(const ParachuteTexts& texts) {
    Parachute parachute;
    const std::optional<double> diameter = Number(texts.diameter, true); // cm
    if (!diameter) {
        return ParachuteRefusal{ParachuteField::Diameter, ZeroAllowedReason(texts.diameter)};
    }
    parachute.diameter = *diameter / 100;
    const std::optional<double> cw = Number(texts.cw, false);
    if (!cw) {
        return ParachuteRefusal{ParachuteField::Cw, NumberReason(texts.cw)};
    }
    parachute.cw = *cw;
    if (texts.opens != kApexOpening) {
        parachute.openAt = Number(texts.opens, true); // s
        if (!parachute.openAt) {
            // A word that is no number may have meant the apex.
            const std::string suffix =
                ParseNumber(texts.opens) ? "" : " oder »" + std::string(kApexOpening) + "«";
            return ParachuteRefusal{ParachuteField::Opens, ZeroAllowedReason(texts.opens) + suffix};
        }
    }
    return parachute;
}

double Parachute::DragFactor() const {
    return 0.5 * kDragAirDensity * cw * std::numbers::pi * diameter * diameter / 4;
}

ChuteFlight FlyUnpowered(double mass, double dragFactor, const Motion& burnout,
                         const Parachute& parachute) {
    const Stages stages = Fly(mass, dragFactor, burnout, parachute);
    return {stages.apex.time,        stages.apex.height, stages.landing.time,
            stages.landing.velocity, stages.opening,     stages.open.Terminal()};
}

Motion UnpoweredAt(double mass, double dragFactor, const Motion& burnout,
                   const Parachute& parachute, double t) {
    const Stages stages = Fly(mass, dragFactor, burnout, parachute);
    if (t >= stages.landing.time) {
        return stages.landing;
    }
    if (stages.opening && t >= stages.opening->time) {
        return stages.open.At(*stages.opening, t);
    }
    return stages.bare.At(burnout, std::max(t, burnout.time));
}

double RequiredDiameter(double mass, double dragFactor, double canopyCw, double landingSpeed) {
    // k_total = m g / v^2 from v = sqrt(m g / k_total); the canopy supplies the rest.
    const double canopy = mass * kGravity / (landingSpeed * landingSpeed) - dragFactor; // kg/m
    if (!(canopy > 0)) {
        return 0;
    }
    return std::sqrt(canopy * 4 / (0.5 * kDragAirDensity * canopyCw * std::numbers::pi));
}

} // namespace df
