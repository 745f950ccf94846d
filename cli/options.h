// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line: what it asks for, checked before anything is computed.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QSize>
#include <QString>
#include <QStringList>

#include "model/extra_fields.h"
#include "model/fields.h"
#include "model/input_reasons.h" // OneLineCaption

namespace df {

inline constexpr char kToolName[] = "druckflieger-cli";
// An output path that stands for the standard output.
inline constexpr char kStdoutPath[] = "-";

inline constexpr QSize kChartPageSize{492, 492}; // px, the chart pages of the window
inline constexpr int kMaxChartSide = 8192;       // px, keeps a picture within memory
inline constexpr int kMaxStudyRuns = 10000;      // runs of one parameter study
inline constexpr int kFlightCsvSteps = 200;      // time steps of the flight table

// A command line that the tool cannot follow; the message is German.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

// The flight model the tool computes.
enum class Model { Basic, Extended };

// The model fields of the window "Modell und Messung" as options; all but
// --fill belong to the fuller model only.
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

enum class ChartFormat { Png, Pdf, Svg };

struct ChartFile {
    QString path; // kStdoutPath for the standard output
    ChartFormat format = ChartFormat::Png;
};

// One varied input of a parameter study.
struct Variation {
    InputField field = InputField::Volume;
    std::vector<std::string> texts; // the field texts of the values, ascending
};

// A flight time taken with a stopwatch.
struct MeasuredTime {
    long double seconds = 0;        // s, > 0
    long double uncertainty = 0.1L; // s, >= 0: a hand-held stopwatch's
};

struct Request {
    std::array<std::string, kInputFieldCount> texts = DefaultInputTexts();
    bool help = false;
    bool version = false;
    bool json = false;
    Model model = Model::Basic;
    ExtraTexts modelTexts = DefaultExtraTexts(); // only the fields of kModelOptions are read
    bool chosenFill = false;                     // --fill given
    std::optional<ChartFile> flightChart;
    std::optional<ChartFile> optimumChart;
    std::optional<ChartFile> studyChart;
    QSize size = kChartPageSize;       // of the chart files
    QString studyCsv;                  // empty: none; the study's rows as they finish
    QString sweepCsv;                  // empty: none
    QString flightCsv;                 // empty: none
    std::vector<Variation> variations; // none, one or two
    std::optional<MeasuredTime> measuredFlightTime;
};

// Parses `arguments` (the first is the program name); UsageError with a German
// message for anything the tool cannot follow.
Request ParseArguments(const QStringList& arguments);

// Parses --measured-flight-time's "SECONDS" or "SECONDS:UNCERTAINTY";
// UsageError with the German reason.
MeasuredTime ParseMeasuredTime(const QString& text);

// Parses "WxH" (each side 1 to kMaxChartSide px); nothing for any other text.
std::optional<QSize> ParseChartSize(const QString& text);

} // namespace df
