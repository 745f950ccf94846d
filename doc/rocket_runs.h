// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The model runs that the teaching document reports: the default rocket, the
// overpressure study, the tables of the worksheet, and the fuller model's runs.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "doc/flugmappe_chute.h"
#include "model/extended_model.h"
#include "model/fields.h"
#include "model/records.h"
#include "model/trace.h"

namespace df::doc {

using InputTexts = std::array<std::string, kInputFieldCount>;

// One rocket as the window would compute it from its six input texts.
struct RocketRun {
    InputTexts inputs;
    TRocketParameters params; // SI units, as ReadParameters stores them
    TFlightResults results;   // as Simulate leaves them
};

// Reads and simulates `inputs`. A rejected input field raises std::runtime_error
// naming it; an error of the computation passes through.
RocketRun RunRocket(const InputTexts& inputs);

// The default rocket with one field changed to each of `texts`, in that order.
std::vector<RocketRun> Vary(InputField field, const std::vector<std::string>& texts);

// Reads `inputs` and flies the one fill `water` (m^3) with the basic model.
RocketRun RunFill(const InputTexts& inputs, double water);

// The six fields of `inputs` for the fuller model, in SI units: no launch
// tube, a loss-free nozzle.
ExtendedInputs ExtendedOf(const InputTexts& inputs);

// The runs of the fuller model that the document shows besides its defaults.
inline constexpr double kDischargeCoefficient = 0.9; // of a plain bottle mouth, no unit
inline constexpr double kTubeLength = 0.2;           // m, launch tube
inline constexpr double kTubeDiameter = 0.02;        // m, outer diameter of the launch tube
inline constexpr double kTubeBore = 0.016;           // m, inner diameter of that tube
inline constexpr double kChosenFill = 0.5e-3;        // m^3, the fill of the first task
inline constexpr double kExampleFlightTime = 5;      // s, a measured flight time for the stopwatch

// The fuller model without its air pulse: the flight goes on unpowered from
// the end of the water phase, with the air still aboard.
struct WithoutPulse {
    double water = 0;      // m^3
    double maxHeight = 0;  // m
    double flightTime = 0; // s
};
WithoutPulse FlightWithoutPulse(const ExtendedInputs& inputs, const ExtendedFlight& flight);

// The recorded flight of the document's example: the standard rocket with
// kChosenFill, flown by the basic model at kTraceCw and written as a
// home-built altimeter writes its table.
inline constexpr double kTraceCw = 0.45;        // a slim rocket with a nose cone
inline constexpr double kTraceStep = 0.05;      // s between samples, 20 Hz
inline constexpr double kTraceLaunch = 1.23;    // s on the altimeter's clock
inline constexpr double kTraceNoise = 0.1;      // m, spread of the heights (normal)
inline constexpr double kTraceAltitude = 312.4; // m above sea level of the field
inline constexpr const char* kTraceFileName = "Beispielflug.csv";

struct TraceExample {
    // The tool's answer for the file: the value text of each of its lines
    // "Messreihe: Gipfelhöhe", "Abweichung (RMSE)", "cw aus Messreihe", ...
    std::map<std::string, std::string> tool;
    MeasuredTrace trace;   // the file as read
    RocketRun given;       // kChosenFill at the default cw
    RocketRun fitted;      // kChosenFill at the tool's cw
    double fittedRmse = 0; // m, of the fitted flight against the trace
};

// Everything the document reports, each run once.
struct DocumentRuns {
    RocketRun standard;
    std::vector<RocketRun> pressures;               // 1,0 to 6,0 bar in steps of 0,5 bar
    std::vector<ExtendedResults> pressuresExtended; // the same pressures, fuller model
    std::vector<RocketRun> nozzles;                 // 1,0, 1,5 and 2,2 cm
    RocketRun chosen;                               // basic model, kChosenFill
    ExtendedInputs extendedInputs;                  // the standard rocket
    ExtendedResults extended;                       // best fill
    ExtendedResults chosenExtended;                 // kChosenFill
    WithoutPulse withoutPulse;      // best fill of the fuller model without air pulse
    ExtendedResults nozzleLosses;   // kDischargeCoefficient
    ExtendedResults launchTube;     // kTubeLength, kTubeDiameter
    ExtendedResults allEffects;     // both
    std::vector<double> tableFills; // m^3, of the fill task
    std::vector<RocketRun> tableBasic;
    std::vector<ExtendedResults> tableExtended;
    RocketRun warmAir; // cw scaled to the air density at 20 °C
    std::vector<RocketRun>
        cwRange; // kChosenFill at the ends of the stopwatch's search, cw 0,05 and 2
    // The cw texts the tool fits to kExampleFlightTime for kChosenFill.
    std::string toolCw;         // basic model
    std::string toolCwExtended; // fuller model
    TraceExample trace;
    ChuteRuns chute;            // the chapter "Fallschirm und Flugzeit"
};
// `tool`: the program druckflieger-cli, whose stopwatch and trace fits the
// document shows; `traceFile`: where the example's trace is written.
DocumentRuns MakeDocumentRuns(const std::string& tool, const std::string& traceFile);

} // namespace df::doc
