// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints on success: the seven results as lines of text, or
// every number of the Start as one JSON object.
#pragma once

#include <optional>
#include <string>

#include "model/comparison.h"
#include "model/parachute.h"
#include "model/sweep_goal.h"
#include "model/trace_fit.h"
#include "road/road.h"
#include "road/stopwatch.h"

namespace df {

// One line per result: caption (on one line), a tab, the result text.
std::string TextReport(const ResultTextArray& texts);

// {"parameters": the five inputs in SI units, "results": every field of the
// results and the water of each sweep entry (m^3), "texts": the seven texts},
// and with a stopwatch fit "cw" (the fitted drag coefficient's text) and
// "cwRange" (the texts of the least and greatest cw that fit). Numbers in the
// shortest form that reads back as the same double (1e+30, -0).
std::string JsonReport(const WindowState& window, const ResultTextArray& texts, const CwFit* fit);

// The basic model's report after the model fields were read: with a chosen
// fill without the sweep arrays, the chosen fill as OptimalFill.
std::string ChosenFillJsonReport(const ModelFlights& flights, const ResultTextArray& texts,
                                 const CwFit* fit);

// The fuller model's report: its inputs in SI units, the basic model's result
// keys with their meaning and units (the sweep arrays only without a chosen
// fill), each phase's end and the energy of the thrust, the seven texts;
// with a stopwatch fit "cw" and "cwRange" as in JsonReport.
std::string ExtendedJsonReport(const ModelFlights& flights, const ResultTextArray& texts,
                               const CwFit* fit);

// The canopy of a Start: the chosen model's flight with it, and the diameter
// a canopy needs for a chosen landing speed.
struct ParachuteReport {
    std::optional<Parachute> canopy;        // one that flew (diameter > 0)
    std::optional<ChuteFlight> flight;      // the chosen model's flight with it
    double cw = kDefaultCanopyCw;           // no unit: of the canopy, also for the diameter
    std::optional<double> requiredDiameter; // m, for --landing-speed
    std::optional<double> landingSpeed;     // m/s, > 0: the one asked for
};

// The lines after the seven results: the steady descent rate, the opening's
// time and height, "Fallschirm für v-Aufschlag" with the diameter in cm.
std::string ParachuteLines(const ParachuteReport& parachute);

// `json` (one object and a line end) with the member "Parachute": Diameter (m),
// Cw, OpenTime (s), OpenHeight (m), DescentRate (m/s), LandingSpeed (m/s, a
// magnitude), RequiredDiameter (m); null where not given or not opened.
std::string WithParachute(const std::string& json, const ParachuteReport& parachute);

// `json` with the member "Criterion": "velocity", "height" or "time", what
// chose the fill.
std::string WithCriterion(const std::string& json, Criterion criterion);

// A measured trace held against the chosen model.
struct TraceReport {
    std::size_t points = 0;
    TraceShape shape;
    TraceFit fit; // deviations at the rocket's cw, and the cw fitted to the trace
};

// The trace's lines of the text report: apex, its time, flight time, the
// deviations and "cw aus Messreihe".
std::string TraceLines(const TraceReport& trace);

// `json` (one object and a line end) with the member "Trace": Points, Apex (m),
// FlightTime (s), Rmse, Mae, MaxDeviation (m, model less trace), FittedCw;
// null where the model gives none.
std::string WithTrace(const std::string& json, const TraceReport& trace);

} // namespace df
