// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What a Start, a study and a stopwatch fit take besides the six texts: the
// names of the inputs, the model, the varied inputs, the measured time, and
// the limits that every edge (the tool, the Python module) keeps.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/cw_fit.h"
#include "model/extra_fields.h"
#include "model/fields.h"
#include "model/parachute.h"

namespace df {

inline constexpr int kMaxStudyRuns = 10000; // runs of one parameter study
inline constexpr int kFlightCsvSteps = 200; // time steps of the flight table

// A request that cannot be followed (a command line, a measured time); the
// message is German.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An input field by its name: the tool's option (--rocket-diameter), the
// module's keyword (rocket_diameter).
struct InputOption {
    InputField field;
    const char* name;
    const char* help; // German
};

inline constexpr std::array<InputOption, kInputFieldCount> kInputOptions = {{
    {InputField::Volume, "volume", "Flaschenvolumen in Litern"},
    {InputField::Mass, "mass", "Leermasse der Rakete in Gramm"},
    {InputField::Pressure, "pressure", "Überdruck der Luft beim Start in bar"},
    {InputField::RocketDiameter, "rocket-diameter", "Raketendurchmesser in cm"},
    {InputField::NozzleDiameter, "nozzle-diameter", "Düsendurchmesser in cm"},
    {InputField::Cw, "cw", "Widerstandsbeiwert cw (ohne Einheit)"},
}};

constexpr const InputOption& OptionOf(InputField field) {
    return kInputOptions[Index(field)];
}

// The flight model a Start computes.
enum class Model { Basic, Extended };

// The model fields of the window "Modell und Messung" by their names; all but
// the fill belong to the fuller model only.
struct ModelOption {
    ExtraField field;
    const char* name;
    const char* help; // German
};
inline constexpr std::array<ModelOption, 4> kModelOptions = {{
    {ExtraField::TubeLength, "launch-tube-length", "Startrohrlänge in cm, 0: keins"},
    {ExtraField::TubeDiameter, "launch-tube-diameter", "Startrohr-Außendurchmesser in cm"},
    {ExtraField::Discharge, "discharge-coefficient", "Ausflusszahl μ der Düse, bis 1"},
    {ExtraField::Fill, "fill", "gewählte Füllung in Litern"},
}};

const ModelOption& OptionOf(ExtraField field);

// The canopy's texts by their names, indexed by ParachuteField.
struct ParachuteOption {
    ParachuteField field;
    const char* name;
    const char* help; // German
};
inline constexpr std::array<ParachuteOption, 3> kParachuteOptions = {{
    {ParachuteField::Diameter, "parachute-diameter", "Schirmdurchmesser in cm, 0: keiner"},
    {ParachuteField::Cw, "parachute-cw", "Widerstandsbeiwert des Schirms"},
    {ParachuteField::Opens, "parachute-opens", "apex: im Gipfel, sonst s nach Start"},
}};

// One varied input of a parameter study.
struct Variation {
    InputField field = InputField::Volume;
    std::vector<std::string> texts; // the field texts of the values, ascending
};

// A flight time taken with a stopwatch.
struct MeasuredTime {
    long double seconds = 0;                             // s, > 0
    long double uncertainty = kHandStopwatchUncertainty; // s, >= 0
};

// Reads "SECONDS" or "SECONDS:UNCERTAINTY" (the UTF-8 of its characters) as
// the tool's --measured-flight-time; SECONDS may be several stopwatch times
// with ';' or blanks between, as the window's stopwatch field takes them, and
// stands for their mean. UsageError with the German reason.
MeasuredTime ParseMeasuredTime(std::string_view text);

} // namespace df
