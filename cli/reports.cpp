// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/reports.h"
#include "platform/numtext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "cli/options.h"
#include "model/input_reasons.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/json_string.h"

namespace df {

namespace {

// Formats a run's results as tab-separated text lines or as one JSON object per report. Number,
// Array and Object build the JSON by joining strings, and members keep the order they are listed
// in. BasicReport serves the window state and the chosen-fill flight, while ExtendedJsonReport
// adds phases and the energy budget. WithParachute, WithCriterion and WithTrace add one member to
// a finished report through Inserted, which places it before the last closing brace, so they can
// be chained. A value that is missing is passed as NaN, which Number writes as null.
constexpr int kMaxFixedLength = 21; // characters of a number without exponent

// JSON has no form for NaN or infinity, so they become null. This is also how kAbsent values
// become null.
std::string Number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // Plain digits where they stay short (600000, 0.0015), else the shortest
    // form with an exponent (1e+30), never a long row of digits.
    char buffer[400];
    // Without a precision, to_chars gives the shortest fixed form that reads back as the same
    // double. The buffer fits the longest one: 5e-324 takes over 320 characters.
    const auto fixed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    Assert(fixed.ec == std::errc{});
    // 600000 and 0.0015 stay as they are. 1e30 would take 31 characters in fixed form, so the
    // shortest form "1e+30" is used instead.
    if (fixed.ptr - buffer <= kMaxFixedLength) {
        return std::string(buffer, fixed.ptr);
    }
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    Assert(shortest.ec == std::errc{});
    return std::string(buffer, shortest.ptr);
}

template <typename Values> std::string Array(const Values& values) {
    std::string json = "[";
    for (const auto& value : values) {
        // The check json.size() > 1 puts a comma before every element after the first. The
        // elements are written as given, so they must already be JSON.
        json += (json.size() > 1 ? "," : "") + value;
    }
    return json + ']';
}

template <typename Floats> std::vector<std::string> Numbers(const Floats& values) {
    std::vector<std::string> numbers;
    // Each element is read as float and widened to double when passed to Number.
    for (const float value : values) {
        numbers.push_back(Number(value));
    }
    return numbers;
}

using Members = std::vector<std::pair<const char*, std::string>>;

std::string Object(Members members) {
    std::string json = "{";
    for (const auto& [name, value] : members) {
        // Names go through JsonString, and values are inserted raw, so each value must already be
        // a JSON text.
        json += (json.size() > 1 ? "," : "") + JsonString(name) + ':' + value;
    }
    return json + '}';
}

// The water of each sweep entry, m^3, as the sweep forms it.
std::vector<std::string> SweepWaterNumbers(float volume) {
    std::vector<std::string> water;
    // kSweepLastIndex + 1 entries, with n starting at 0, computed the way the sweep forms its
    // water.
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        water.push_back(Number(ToDouble(SweepWater(n, volume))));
    }
    return water;
}

} // namespace

std::string TextReport(const ResultTextArray& texts) {
    std::string report;
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        // One line per result field: its caption on one line, a tab, then the formatted text.
        report += OneLineCaption(kResultCaptions[i]) + '\t' + texts[i] + '\n';
    }
    return report;
}

namespace {

std::string Texts(const ResultTextArray& texts) {
    std::vector<std::string> strings;
    for (const std::string& text : texts) {
        strings.push_back(JsonString(text));
    }
    return Array(strings);
}

void AddFit(const CwFit* fit, Members& report) {
    // Without a fit the report gets no cw members at all.
    if (fit) {
        report.insert(
            report.end(),
            {{"cw", JsonString(*fit->cw)},
             {"cwRange", Array(std::vector{JsonString(fit->lowest), JsonString(fit->highest)})}});
    }
}

// `sweep`: with the arrays of the fill sweep.
std::string BasicReport(const TRocketParameters& p, const TFlightResults& r,
                        const ResultTextArray& texts, const CwFit* fit, bool sweep) {
    const std::string parameters = Object({
        {"DragFactor", Number(p.DragFactor)},
        {"Volume", Number(p.Volume)},
        {"EmptyMass", Number(p.EmptyMass)},
        {"NozzleArea", Number(p.NozzleArea)},
        {"Overpressure", Number(p.Overpressure)},
    });
    Members results = {
        {"ImpactVelocity", Number(r.ImpactVelocity)},
        {"TerminalVelocity", Number(r.TerminalVelocity)},
        {"BurnoutVelocity", Number(r.BurnoutVelocity)},
        {"BurnoutHeight", Number(r.BurnoutHeight)},
        {"BurnoutTime", Number(r.BurnoutTime)},
        {"OptimalFill", Number(r.OptimalFill)},
        {"PhaseEndTime", Array(Numbers(r.PhaseEndTime))},
        {"MaxHeight", Number(r.MaxHeight)},
    };
    // Only with the sweep do the results carry ApexHeights, BurnoutVelocities and SweepWater,
    // placed after MaxHeight.
    if (sweep) {
        results.insert(results.end(), {{"ApexHeights", Array(Numbers(r.ApexHeights))},
                                       {"BurnoutVelocities", Array(Numbers(r.BurnoutVelocities))},
                                       {"SweepWater", Array(SweepWaterNumbers(p.Volume))}});
    }
    Members report = {{"model", JsonString("basic")},
                      {"parameters", parameters},
                      {"results", Object(results)},
                      {"texts", Texts(texts)}};
    AddFit(fit, report);
    return Object(report) + '\n';
}

template <typename Doubles> std::string DoubleArray(const Doubles& values) {
    std::vector<std::string> numbers;
    for (const double value : values) {
        numbers.push_back(Number(value));
    }
    return Array(numbers);
}

} // namespace

std::string JsonReport(const WindowState& window, const ResultTextArray& texts, const CwFit* fit) {
    return BasicReport(window.params, window.results, texts, fit, true);
}

std::string ChosenFillJsonReport(const ModelFlights& flights, const ResultTextArray& texts,
                                 const CwFit* fit) {
    // The sweep arrays are included only when flights.options.fill is not set.
    return BasicReport(flights.params, flights.basic, texts, fit, !flights.options.fill);
}

std::string ExtendedJsonReport(const ModelFlights& flights, const ResultTextArray& texts,
                               const CwFit* fit) {
    const ExtendedInputs& in = flights.inputs;
    const ExtendedResults& all = flights.extended;
    const ExtendedFlight& f = all.flight;
    const std::string parameters = Object({
        {"Volume", Number(in.volume)},
        {"EmptyMass", Number(in.emptyMass)},
        {"Overpressure", Number(in.overpressure)},
        {"RocketDiameter", Number(in.rocketDiameter)},
        {"NozzleDiameter", Number(in.nozzleDiameter)},
        {"Cw", Number(in.cw)},
        {"TubeLength", Number(in.tubeLength)},
        {"TubeDiameter", Number(in.tubeDiameter)},
        {"DischargeCoefficient", Number(in.dischargeCoefficient)},
    });
    std::vector<std::string> phases;
    for (const PhaseEnd& end : f.phases) {
        phases.push_back(Object({{"Name", JsonString(PhaseName(end.phase))},
                                 {"EndTime", Number(end.time)},
                                 {"EndHeight", Number(end.height)},
                                 {"EndVelocity", Number(end.velocity)}}));
    }
    const EnergyBudget& e = f.energy;
    // The member names match those of BasicReport, so a reader can take either model's results the
    // same way. PhaseEndTime here holds burnout, apex and landing time.
    Members results = {
        {"ImpactVelocity", Number(f.impactVelocity)},
        {"TerminalVelocity", Number(f.terminalVelocity)},
        {"BurnoutVelocity", Number(f.burnoutVelocity)},
        {"BurnoutHeight", Number(f.burnoutHeight)},
        {"BurnoutTime", Number(f.burnoutTime)},
        {"OptimalFill", Number(f.water)},
        {"PhaseEndTime", DoubleArray(std::vector{f.burnoutTime, f.apexTime, f.landingTime})},
        {"MaxHeight", Number(f.maxHeight)},
    };
    // The sweep arrays come from the extended results themselves and are left out when a fill was
    // chosen.
    if (!all.chosenFill) {
        results.insert(results.end(), {{"ApexHeights", DoubleArray(all.apexHeights)},
                                       {"BurnoutVelocities", DoubleArray(all.burnoutVelocities)},
                                       {"SweepWater", DoubleArray(all.sweepWater)}});
    }
    // Phases and Energy always come last, after any sweep arrays.
    results.insert(results.end(), {{"Phases", Array(phases)},
                                   {"Energy", Object({{"AirWork", Number(e.airWork)},
                                                      {"RocketKinetic", Number(e.rocketKinetic)},
                                                      {"Potential", Number(e.potential)},
                                                      {"Exhaust", Number(e.exhaust)},
                                                      {"DragWork", Number(e.dragWork)},
                                                      {"LandingLoss", Number(e.landingLoss)}})}});
    Members report = {{"model", JsonString("extended")},
                      {"parameters", parameters},
                      {"results", Object(results)},
                      {"texts", Texts(texts)}};
    AddFit(fit, report);
    return Object(report) + '\n';
}

std::string TraceLines(const TraceReport& trace) {
    // Written in place of any value the model does not give.
    constexpr std::string_view kNone = "–"; // the model gives no value
    const auto metres = [&](std::optional<double> value) {
        return value ? FormatFixed(*value, 0, 2) + " m" : std::string(kNone);
    };
    const std::optional<TraceDeviation>& deviation = trace.fit.deviation;
    // The member pointer picks rmse, mae or largest. Without a deviation, each line shows kNone.
    const auto of = [&](double TraceDeviation::*member) {
        return deviation ? std::optional<double>((*deviation).*member) : std::nullopt;
    };
    return "Messreihe: Gipfelhöhe\t" + metres(trace.shape.apex) + "\n" + "Messreihe: Gipfelzeit\t" +
           FormatFixed(trace.shape.apexTime, 0, 2) + " s\n" + "Messreihe: Flugzeit\t" +
           FormatFixed(trace.shape.flightTime, 0, 2) + " s\n" + "Abweichung (RMSE)\t" +
           metres(of(&TraceDeviation::rmse)) + "\n" + "Mittlere absolute Abweichung\t" +
           metres(of(&TraceDeviation::mae)) + "\n" + "Größte Abweichung\t" +
           metres(of(&TraceDeviation::largest)) + "\n" + "cw aus Messreihe\t" +
           (trace.fit.cw ? FormatFixed(*trace.fit.cw, 0, 4) : std::string(kNone)) + "\n";
}

namespace {

// `json` (one object and a line end) with `member` named `name` at its end.
std::string Inserted(const std::string& json, const char* name, const std::string& member) {
    // The report ends in "}\n", so the last brace closes the outer object and the line end stays
    // after it. {"a":1} with name B and member 2 becomes {"a":1,"B":2}.
    const std::size_t end = json.rfind('}');
    return json.substr(0, end) + ',' + JsonString(name) + ':' + member + json.substr(end);
}

constexpr double kCentimetres = 100; // per m

} // namespace

std::string ParachuteLines(const ParachuteReport& parachute) {
    std::string lines;
    if (parachute.flight) {
        const std::optional<Motion>& opening = parachute.flight->opening;
        lines +=
            "Sinkgeschwindigkeit am Schirm\t" + FormatFixed(parachute.flight->descentRate, 0, 2) +
            " m/s\n" + "Schirm öffnet nach\t" +
            (opening ? FormatFixed(opening->time, 0, 2) + " s" : "– (nach der Landung)") +
            "\nÖffnungshöhe\t" + (opening ? FormatFixed(opening->height, 0, 2) + " m" : "–") + "\n";
    }
    // The required diameter is held in m and shown in cm, together with the landing speed it was
    // sized for.
    if (parachute.requiredDiameter) {
        lines += "Fallschirm für v-Aufschlag\t" +
                 FormatFixed(*parachute.requiredDiameter * kCentimetres, 0, 1) + " cm für " +
                 FormatGeneral(*parachute.landingSpeed) + " m/s\n";
    }
    return lines;
}

std::string WithParachute(const std::string& json, const ParachuteReport& parachute) {
    // NaN stands for a missing value and becomes null through Number.
    constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
    const ChuteFlight* flight = parachute.flight ? &*parachute.flight : nullptr;
    const Motion* opening = flight && flight->opening ? &*flight->opening : nullptr;
    return Inserted(
        json, "Parachute",
        Object({
            {"Diameter", Number(parachute.canopy ? parachute.canopy->diameter : kAbsent)},
            {"Cw", Number(parachute.cw)},
            {"OpenTime", Number(opening ? opening->time : kAbsent)},
            {"OpenHeight", Number(opening ? opening->height : kAbsent)},
            {"DescentRate", Number(flight ? flight->descentRate : kAbsent)},
            {"LandingSpeed", Number(flight ? std::abs(flight->impactVelocity) : kAbsent)},
            {"RequiredDiameter", Number(parachute.requiredDiameter.value_or(kAbsent))},
        }));
}

std::string WithCriterion(const std::string& json, Criterion criterion) {
    // The array is indexed by the enum's numeric value, so its order must follow that of
    // Criterion: Velocity, Height, FlightTime.
    const char* names[] = {"velocity", "height", "time"};
    return Inserted(json, "Criterion", JsonString(names[static_cast<std::size_t>(criterion)]));
}

std::string WithTrace(const std::string& json, const TraceReport& trace) {
    constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
    const std::optional<TraceDeviation>& deviation = trace.fit.deviation;
    const std::string member = Object({
        {"Points", std::to_string(trace.points)},
        {"Apex", Number(trace.shape.apex)},
        {"FlightTime", Number(trace.shape.flightTime)},
        {"Rmse", Number(deviation ? deviation->rmse : kAbsent)},
        {"Mae", Number(deviation ? deviation->mae : kAbsent)},
        {"MaxDeviation", Number(deviation ? deviation->largest : kAbsent)},
        {"FittedCw", Number(trace.fit.cw ? static_cast<double>(*trace.fit.cw) : kAbsent)},
    });
    return Inserted(json, "Trace", member);
}

} // namespace df
