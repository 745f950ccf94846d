// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs beyond the six of the main window: the launch tube, the nozzle's
// discharge coefficient, a chosen fill and a measured flight. Their texts are
// read as the six fields read theirs (decimal comma), and a refused text gets
// the same kind of German reason.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

enum class ExtraField {
    TubeLength,   // cm, >= 0 (0: no launch tube)
    TubeDiameter, // cm, 0 < d_R <= nozzle diameter, read only with a tube
    Discharge,    // discharge coefficient μ, 0 < μ <= 1
    Fill,         // l, "optimal" or 0 < W < bottle volume
    Times,        // s, stopwatch times of the whole flight, each > 0, ';' or blanks between
    BaseLine,     // m, > 0, distance from the observer to the launch place
    Elevation,    // degrees, 0 < angle < 90, of the apex seen from the observer
    EyeHeight,    // m, >= 0, the observer's eye above the launch place; empty: 0
};
inline constexpr std::size_t kExtraFieldCount = 8;

constexpr std::size_t Index(ExtraField field) {
    return static_cast<std::size_t>(field);
}

struct ExtraFieldTexts {
    std::string_view caption;     // German, one line
    std::string_view defaultText; // what the field holds at first
};

// Indexed by ExtraField.
inline constexpr std::array<ExtraFieldTexts, kExtraFieldCount> kExtraFieldTexts = {{
    {"Startrohrlänge in cm", "0"},
    {"Startrohr-Außendurchmesser in cm", "2,0"},
    {"Ausflusszahl μ der Düse", "1"},
    {"Füllung in l", "optimal"},
    {"Stoppuhrzeiten der Flugzeit in s", ""},
    {"Standlinie in m", ""},
    {"Höhenwinkel in Grad", ""},
    {"Augenhöhe in m (freiwillig)", ""},
}};

// The word that asks for the best fill instead of a chosen one.
inline constexpr std::string_view kOptimalFill = "optimal";

using ExtraTexts = std::array<std::string, kExtraFieldCount>;

// The texts of kExtraFieldTexts.
ExtraTexts DefaultExtraTexts();

// A refused text: its field and the German reason.
struct Refusal {
    ExtraField field;
    std::string reason;
};

// The model options of the fuller model besides the six inputs, SI units.
struct ModelOptions {
    double tubeLength = 0;           // m, >= 0
    double tubeDiameter = 0;         // m, > 0 when tubeLength > 0, else 0
    double dischargeCoefficient = 1; // no unit, 0 < μ <= 1
    std::optional<double> fill;      // m^3, 0 < fill < volume; empty: the best fill
};

// Reads the four model fields in their order and stops at the first refused
// one. `volume`: bottle, m^3; `nozzleDiameter`: m; both > 0.
std::optional<Refusal> ReadModelOptions(const ExtraTexts& texts, double volume,
                                        double nozzleDiameter, ModelOptions& options);

// A measured flight: stopwatch times of the whole flight and the apex sighted
// from a base line.
struct MeasuredFlight {
    std::vector<double> times;        // s, each > 0, as entered
    std::optional<double> flightTime; // s, the mean of `times`, when there is one
    std::optional<double> apexHeight; // m, by sighting, when base line and angle are given
};

// Reads the four measurement fields; all may be empty. Base line and angle go
// together: one without the other is refused.
std::optional<Refusal> ReadMeasuredFlight(const ExtraTexts& texts, MeasuredFlight& flight);

// The apex height by sighting, m: eye + baseLine * tan(elevation).
// baseLine: m, > 0; elevationDegrees: 0 to 90; eyeHeight: m, >= 0.
double SightedHeight(double baseLine, double elevationDegrees, double eyeHeight);

// The arithmetic mean of `values` (not empty).
double Mean(const std::vector<double>& values);

// How far a model value lies from the measured one, in % of the measured one
// (positive: the model gives more). `measured` must not be 0.
double DeviationPercent(double model, double measured);

// "+3,2 %", "-12,0 %", "0,0 %": one decimal, with its sign.
std::string DeviationText(double percent);

} // namespace df
