// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The parachute: from its opening on, the canopy's drag adds to the rocket's,
// and the flight after burnout goes on in the closed forms of a constant mass
// under gravity and quadratic drag, with the larger drag constant. Both models
// end their thrust here; the canopy never changes the thrust phases.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace df {

// kg/m^3, the air density of both models' drag law k = ½·ρ·cw·A.
inline constexpr double kDragAirDensity = 1.3;
// No unit: a flat round canopy, measured flat.
inline constexpr double kDefaultCanopyCw = 0.8;

struct Parachute {
    double diameter = 0;          // m, of the canopy laid flat, >= 0 (0: none)
    double cw = kDefaultCanopyCw; // canopy drag coefficient c_P, no unit, > 0
    std::optional<double> openAt; // s after launch (a timer); empty: at the apex

    bool Present() const { return diameter > 0; }
    bool operator==(const Parachute&) const = default;
    // kg/m, >= 0: ½·ρ·c_P·π·D_P²/4, added to the rocket's drag constant.
    double DragFactor() const;
};

// One instant of the unpowered flight: s since launch, m above the launch
// place, m/s positive upwards.
struct Motion {
    double time = 0;
    double height = 0;
    double velocity = 0;
};

// The flight after burnout with or without a canopy.
struct ChuteFlight {
    double apexTime = 0;       // s since launch
    double maxHeight = 0;      // m
    double landingTime = 0;    // s, the total flight time
    double impactVelocity = 0; // m/s, <= 0
    // The canopy's opening, empty without a canopy or when it would open only
    // after the landing. A timer that fires during the thrust opens it at burnout.
    std::optional<Motion> opening;
    // m/s, > 0: the steady descent rate sqrt(m·g / k_total) with the canopy
    // open (without one, the rocket's own terminal velocity).
    double descentRate = 0;

    double AscentTime() const { return apexTime; }             // s, launch to apex
    double FallTime() const { return landingTime - apexTime; } // s, apex to landing
};

// The flight of `mass` (kg, > 0) with the drag constant `dragFactor` (kg/m,
// > 0) from `burnout` (height >= 0) to the ground, the canopy opening as
// `parachute` says. Without a canopy, apex and landing of the plain closed forms.
ChuteFlight FlyUnpowered(double mass, double dragFactor, const Motion& burnout,
                         const Parachute& parachute);

// The flight at time t (s, from burnout.time to the landing, clamped there)
// by the same laws as FlyUnpowered.
Motion UnpoweredAt(double mass, double dragFactor, const Motion& burnout,
                   const Parachute& parachute, double t);

// The canopy diameter (m, >= 0) whose steady descent rate is `landingSpeed`
// (m/s, > 0) for `mass` (kg) and the rocket's own drag constant (kg/m):
// the inverse of sqrt(m·g / (k + ½·ρ·c_P·π·D²/4)). 0 when the rocket alone
// falls no faster.
double RequiredDiameter(double mass, double dragFactor, double canopyCw, double landingSpeed);

// The canopy's texts, read as the other fields read theirs (decimal comma).
enum class ParachuteField { Diameter, Cw, Opens };
struct ParachuteTexts {
    std::string diameter = "0"; // cm, >= 0 (0: none)
    std::string cw = "0,8";     // c_P, > 0
    std::string opens = "apex"; // kApexOpening, or s after launch, >= 0
};
// The word that opens the canopy at the apex instead of on a timer.
inline constexpr std::string_view kApexOpening = "apex";
// Indexed by ParachuteField: the captions, German, one line.
inline constexpr std::array<std::string_view, 3> kParachuteCaptions = {
    "Schirmdurchmesser in cm", "Widerstandsbeiwert des Schirms", "Öffnung nach s"};

struct ParachuteRefusal {
    ParachuteField field;
    std::string reason; // German
};

// The canopy (SI units) or the first refused text with its reason.
std::variant<Parachute, ParachuteRefusal> ReadParachute(const ParachuteTexts& texts);

} // namespace df
