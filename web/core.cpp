// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry to the core, answered as JSON for the page's worker: one
// Start of the window's road on six texts, the crosshair's readout, and
// "Modell und Messung" (both models, the comparison with a measured flight,
// the stopwatch fits of cw, the kept rockets' curves).
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "charts/comparison_chart.h"
#include "model/comparison.h"
#include "model/flight_laws.h"
#include "model/input_reasons.h"
#include "model/records.h"
#include "model/trace.h"
#include "model/trace_fit.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/json_string.h"
#include "platform/numtext.h"
#include "road/road.h"
#include "road/stopwatch.h"
#include "web/draw_list.h"

namespace {

// The page measures text in its chart font (JavaScript in the worker):
// returns the width in px and writes the line height in px to `height`.
// clang-format off
EM_JS(int, df_measure_text, (const char* text, int* height), {
    const size = Module["measureText"](UTF8ToString(text));
    HEAP32[height >> 2] = size[1];
    return size[0];
});
// clang-format on

df::Size MeasureInPage(std::string_view text) {
    int height = 0;
    const int width = df_measure_text(std::string(text).c_str(), &height);
    return {width, height};
}

constexpr df::Size kChartSize{492, 492}; // px, the chart pages of the window

// Records both charts of a Start; a chart that fails keeps what it drew.
class PageCharts : public df::ChartPainter {
public:
    // Whether `kind` was drawn whole.
    bool Drawn(df::ChartKind kind) const { return drawn_[static_cast<std::size_t>(kind)]; }

public:
    void Paint(df::ChartKind kind, const df::DrawFunction& draw) override {
        df::DrawList list(kChartSize, MeasureInPage);
        std::optional<std::string>& json = json_[static_cast<std::size_t>(kind)];
        try {
            draw(list);
        } catch (...) {
            json = list.Json();
            throw;
        }
        json = list.Json();
        drawn_[static_cast<std::size_t>(kind)] = true;
    }
    std::string Json(df::ChartKind kind) const {
        const std::optional<std::string>& json = json_[static_cast<std::size_t>(kind)];
        return json.value_or("null");
    }

private:
    std::array<std::optional<std::string>, 2> json_;
    std::array<bool, 2> drawn_{};
};

std::string JsonOrNull(const std::optional<std::string>& text) {
    return text ? df::JsonString(*text) : "null";
}

// The flight and the mappings of the charts on the page, which the readout
// reads: kept from the last Start that drew both charts whole.
struct ShownCharts {
    df::TFlightResults results;
    float volume = 0; // m^3
    df::TChartMapping flight;
    df::TChartMapping optimum;
};
std::optional<ShownCharts> shown;

// What the window keeps from one Start to the next, after its start-up.
df::WindowState& Window() {
    static df::WindowState window = [] {
        df::NoCharts noCharts;
        return df::StartedWindow(noCharts);
    }();
    return window;
}

// The fill sweep as the tool's --csv writes it, for the model of `outcome`;
// none for a chosen fill (it has no sweep) or a Start without texts.
std::string SweepCsvJson(const df::StartOutcome& outcome, const df::WindowState& window) {
    if (!outcome.texts || outcome.grounded || outcome.error || window.choice.chosenFill) {
        return "null";
    }
    // A step of its own, as "Werte speichern" in the window.
    df::ClearFpuFlags();
    try {
        return df::JsonString(outcome.flights ? df::ExtendedSweepCsv(outcome.flights->extended)
                                              : df::SweepCsv(window.results, window.params.Volume));
    } catch (const df::Error&) {
        return "null";
    }
}

// The criterion of the tool's --optimise text; none for an empty or unknown text.
std::optional<df::Criterion> CriterionOf(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, df::Criterion>, 3> kNames = {
        {{"velocity", df::Criterion::Velocity},
         {"height", df::Criterion::Height},
         {"time", df::Criterion::FlightTime}}};
    for (const auto& [name, criterion] : kNames) {
        if (text == name) {
            return criterion;
        }
    }
    return std::nullopt;
}

std::string JsonArray(const std::vector<std::string>& members) {
    std::string json = "[";
    for (const std::string& member : members) {
        json += (json.size() > 1 ? "," : "") + member;
    }
    return json + ']';
}

std::string JsonStrings(const auto& texts) {
    std::vector<std::string> members;
    for (const auto& text : texts) {
        members.push_back(df::JsonString(text));
    }
    return JsonArray(members);
}

} // namespace

// One Start: {"texts": the seven result texts or null, "rejected": the index
// of the refused input or null, "reason": why, "message": the road's German
// error or the grounded rocket's message, "refusedModelField": the index
// (df::ExtraField) of a refused model text or null, "modelReason": why,
// "flight" and "optimum": the charts' drawing commands or null (the charts
// draw the window's model only), "csv": the sweep as the tool's --csv or
// null, "refusedParachute": the index (df::ParachuteField) of a refused canopy
// text or null, "parachuteReason": why, "limits": the contest's broken limits,
// each a German sentence}. `model`: "basic" or "extended"; the tube texts and
// μ count for the fuller model only; an empty `fill` is the best fill, as
// without --fill. The canopy's texts are the tool's --parachute-diameter,
// --parachute-cw and --parachute-opens; `criterion` that of --optimise or
// empty, `contest` "flugzeit" or empty. The answer stays valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char*
df_start(const char* volume, const char* mass, const char* pressure, const char* rocketDia,
         const char* nozzleDia, const char* cw, const char* model, const char* tubeLength,
         const char* tubeDiameter, const char* discharge, const char* fill,
         const char* parachuteDiameter, const char* parachuteCw, const char* parachuteOpens,
         const char* criterion, const char* contest) {
    static std::string answer;
    const df::InputTexts texts{volume, mass, pressure, rocketDia, nozzleDia, cw};
    df::ModelChoice& choice = Window().choice;
    choice = {};
    choice.model = std::string_view(model) == "extended" ? df::Model::Extended : df::Model::Basic;
    if (choice.model == df::Model::Extended) {
        choice.texts[df::Index(df::ExtraField::TubeLength)] = tubeLength;
        choice.texts[df::Index(df::ExtraField::TubeDiameter)] = tubeDiameter;
        choice.texts[df::Index(df::ExtraField::Discharge)] = discharge;
    }
    choice.chosenFill = *fill != '\0';
    if (choice.chosenFill) {
        choice.texts[df::Index(df::ExtraField::Fill)] = fill;
    }
    choice.parachute = {parachuteDiameter, parachuteCw, parachuteOpens};
    choice.criterion = CriterionOf(criterion);
    choice.contest = std::string_view(contest) == "flugzeit";
    PageCharts charts;
    const df::StartOutcome outcome = df::RunStart(texts, Window(), charts);
    if (charts.Drawn(df::ChartKind::Flight) && charts.Drawn(df::ChartKind::Optimum)) {
        const df::WindowState& window = Window();
        shown = ShownCharts{window.results, window.params.Volume, window.flightMapping,
                            window.optimumMapping};
    } else if (charts.Json(df::ChartKind::Flight) != "null") {
        shown.reset(); // a chart that failed halfway has no readout
    }

    std::string resultTexts = "null";
    if (outcome.texts) {
        resultTexts.clear();
        for (const std::string& text : *outcome.texts) {
            resultTexts += (resultTexts.empty() ? "[" : ",") + df::JsonString(text);
        }
        resultTexts += ']';
    }
    std::optional<std::string> reason;
    if (outcome.rejected) {
        reason = outcome.tooLarge ? df::kTooLarge
                                  : df::NumberReason(texts[df::Index(*outcome.rejected)]);
    }
    const std::optional<std::string> message =
        outcome.error
            ? outcome.error
            : (outcome.grounded ? std::optional<std::string>(df::kGroundedMessage) : std::nullopt);
    answer =
        "{\"texts\":" + resultTexts + ",\"rejected\":" +
        (outcome.rejected ? std::to_string(df::Index(*outcome.rejected)) : "null") +
        ",\"reason\":" + JsonOrNull(reason) + ",\"message\":" + JsonOrNull(message) +
        ",\"refusedModelField\":" +
        (outcome.refusedModelField ? std::to_string(df::Index(outcome.refusedModelField->field))
                                   : "null") +
        ",\"modelReason\":" +
        JsonOrNull(outcome.refusedModelField
                       ? std::optional<std::string>(outcome.refusedModelField->reason)
                       : std::nullopt) +
        ",\"flight\":" + charts.Json(df::ChartKind::Flight) +
        ",\"optimum\":" + charts.Json(df::ChartKind::Optimum) +
        ",\"csv\":" + SweepCsvJson(outcome, Window()) + ",\"refusedParachute\":" +
        (outcome.refusedParachute
             ? std::to_string(static_cast<int>(outcome.refusedParachute->field))
             : "null") +
        ",\"parachuteReason\":" +
        JsonOrNull(outcome.refusedParachute
                       ? std::optional<std::string>(outcome.refusedParachute->reason)
                       : std::nullopt) +
        ",\"limits\":" + JsonStrings(outcome.brokenLimits) + "}";
    return answer.c_str();
}

// The crosshair's readout at pixel (x, y) of a chart drawn by the last Start
// that drew both; `chart` 0 is the flight chart, 1 the optimisation chart.
// The crosshair lies one pixel left of and above the pointer, as in the
// window. Flight: the window's text of time, height and velocity at the
// crosshair's column. Optimisation: the sweep step nearest that column, its
// water in litres and both curves' values. Empty outside the curves.
extern "C" EMSCRIPTEN_KEEPALIVE const char* df_readout(int chart, int x, int /*y*/) {
    static std::string text;
    text.clear();
    if (!shown) {
        return text.c_str();
    }
    const df::TChartMapping& mapping = chart == 0 ? shown->flight : shown->optimum;
    if (mapping.ScaleX == 0) {
        return text.c_str();
    }
    // The column's value of the horizontal quantity: s, or fill units of which 200 fill the bottle.
    const long double column = (static_cast<long double>(x - 1) - mapping.OffsetX) / mapping.ScaleX;
    df::ClearFpuFlags();
    if (chart == 0) {
        if (!(column >= 0 && column <= shown->results.PhaseEndTime[3])) {
            return text.c_str();
        }
        const df::FlightPoint point = df::FlightAt(shown->results, static_cast<float>(column));
        text = "t = " + df::FormatFixed(point.time, 0, 2) +
               " s   h = " + df::FormatFixed(point.height, 0, 2) +
               " m   v = " + df::FormatFixed(point.velocity, 0, 2) + " m/s";
        return text.c_str();
    }
    const long double step = std::nearbyint(column);
    if (!(step >= df::kSweepFirstStep && step <= df::kSweepFirstStep + df::kSweepLastIndex)) {
        return text.c_str();
    }
    const int index = static_cast<int>(step) - df::kSweepFirstStep;
    const long double litres = step / 200 * shown->volume * 1000;
    text = "W = " + df::FormatFixed(litres, 0, 2) +
           " l   H = " + df::FormatFixed(shown->results.ApexHeights[index], 0, 2) +
           " m   V = " + df::FormatFixed(shown->results.BurnoutVelocities[index], 0, 2) + " m/s";
    return text.c_str();
}

namespace {

// Separates the texts of one kept rocket (its name first) and the rockets.
constexpr char kTextSeparator = '\x1f';
constexpr char kRocketSeparator = '\x1e';

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) {
        return parts;
    }
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, from)) {
        parts.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

// The six texts and the four model texts (tube length, tube diameter, μ,
// fill), the measurement fields from `measurement` (times, base line,
// elevation, eye height) when given.
df::RocketTexts RocketOf(const std::vector<std::string>& ten,
                         const std::vector<std::string>& measurement = {}) {
    df::RocketTexts texts;
    for (std::size_t i = 0; i < df::kInputFieldCount; ++i) {
        texts.six[i] = ten[i];
    }
    for (std::size_t i = 0; i < df::kExtraFieldCount; ++i) {
        const std::size_t at = df::kInputFieldCount + i;
        texts.extra[i] = at < ten.size() ? ten[at]
                         : i >= df::Index(df::ExtraField::Times) &&
                                 i - df::Index(df::ExtraField::Times) < measurement.size()
                             ? measurement[i - df::Index(df::ExtraField::Times)]
                             : std::string();
    }
    return texts;
}

// A model's value in the list of kept rockets: "basic / extended".
std::string BothModels(const df::ComparisonTable& table, std::size_t row) {
    return table[row][0] + " / " + table[row][1];
}

// One model's stopwatch fit as the tool's --measured-flight-time gives it:
// {"cw", "lowest", "highest"} or {"message"} when no cw fits.
std::string FitJson(df::WindowState started, df::Model model, const df::RocketTexts& texts,
                    const df::MeasuredTime& measured) {
    started.choice.model = model;
    // The basic model reads the fill alone, as the tool takes no tube for it.
    started.choice.texts = df::DefaultExtraTexts();
    for (const df::ExtraField field : {df::ExtraField::TubeLength, df::ExtraField::TubeDiameter,
                                       df::ExtraField::Discharge, df::ExtraField::Fill}) {
        if (model == df::Model::Extended || field == df::ExtraField::Fill) {
            started.choice.texts[df::Index(field)] = texts.extra[df::Index(field)];
        }
    }
    started.choice.chosenFill = texts.extra[df::Index(df::ExtraField::Fill)] != df::kOptimalFill;
    const df::CwFit fit = df::FitCw(texts.six, measured, started);
    std::optional<std::string> message;
    if (fit.failure) {
        const df::StartOutcome& failure = *fit.failure;
        message = failure.refusedModelField ? failure.refusedModelField->reason
                  : failure.rejected ? df::NumberReason(texts.six[df::Index(*failure.rejected)])
                                     : failure.error.value_or("");
    } else if (fit.grounded) {
        message = df::kGroundedMessage;
    } else if (!fit.cw || fit.HardlyDepends()) {
        message = df::NoFitMessage(fit, measured);
    }
    if (message) {
        return "{\"message\":" + df::JsonString(*message) + "}";
    }
    return "{\"cw\":" + df::JsonString(*fit.cw) + ",\"lowest\":" + df::JsonString(fit.lowest) +
           ",\"highest\":" + df::JsonString(fit.highest) + "}";
}

// The trace of a trace file's `text`, none for an empty text or a refused
// one, whose German reason goes to `reason`.
std::optional<df::MeasuredTrace> TraceOf(std::string_view text,
                                         std::optional<std::string>& reason) {
    if (text.empty()) {
        return std::nullopt;
    }
    auto read = df::ReadTrace(text);
    if (auto* refusal = std::get_if<df::TraceRefusal>(&read)) {
        reason = std::move(refusal->reason);
        return std::nullopt;
    }
    return std::get<df::MeasuredTrace>(std::move(read));
}

// One model's trace fit as the tool's --measured-trace prints it: {"rmse",
// "mae", "largest" (each "x,xx m" or "–"), "cw" (four decimals or "–")}.
std::string TraceFitJson(const df::TraceFit& fit) {
    constexpr std::string_view kNone = "–"; // the model gives no value
    const auto metres = [&](double df::TraceDeviation::*member) {
        return fit.deviation ? df::FormatFixed((*fit.deviation).*member, 0, 2) + " m"
                             : std::string(kNone);
    };
    return "{\"rmse\":" + df::JsonString(metres(&df::TraceDeviation::rmse)) +
           ",\"mae\":" + df::JsonString(metres(&df::TraceDeviation::mae)) +
           ",\"largest\":" + df::JsonString(metres(&df::TraceDeviation::largest)) + ",\"cw\":" +
           df::JsonString(fit.cw ? df::FormatFixed(*fit.cw, 0, 4) : std::string(kNone)) + "}";
}

} // namespace

// "Modell und Messung": `rocket` holds the six texts and the four model
// texts (tube length in cm, tube diameter in cm, μ, fill in l or "optimal"),
// `measurement` the stopwatch times, base line, elevation and eye height,
// `kept` the kept rockets (each its name and ten texts as `rocket`); texts
// separated by U+001F, rockets by U+001E. Answers {"refusedSix": the index
// of a refused input or null, "refusedExtra": the index (df::ExtraField) of
// a refused model or measurement text or null, "reason": why, "message": an
// error's German message or null, "table": the comparison table's rows or
// null, "meanTime": [mean s, number of times] or null, "sighted": the sighted
// apex in m or null, "chart": the height chart's drawing commands or null,
// "kept": for each kept rocket [apex, flight time] of both models or null
// where it no longer flies, "trace": the measured trace's [apex in m, apex
// time in s, flight time in s] as the tool prints them or null, "traceReason":
// why the trace was refused or null}. `trace`: the text of a trace file,
// empty for none; its heights are drawn over the models'. Valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* df_compare(const char* rocket, const char* measurement,
                                                       const char* kept, const char* trace) {
    static std::string answer;
    df::ClearFpuFlags();
    const df::RocketTexts texts =
        RocketOf(Split(rocket, kTextSeparator), Split(measurement, kTextSeparator));
    std::string refusedSix = "null";
    std::string refusedExtra = "null";
    std::optional<std::string> reason;
    std::optional<std::string> message;
    std::string table = "null";
    std::string meanTime = "null";
    std::string sighted = "null";
    std::string chart = "null";
    std::vector<std::string> keptNumbers;
    df::MeasuredFlight measured;
    std::string shape = "null";
    std::optional<std::string> traceReason;
    try {
        const std::optional<df::MeasuredTrace> measuredTrace = TraceOf(trace, traceReason);
        if (measuredTrace) {
            const df::TraceShape traceShape = df::ShapeOf(*measuredTrace);
            shape = JsonStrings(std::array{df::FormatFixed(traceShape.apex, 0, 2),
                                           df::FormatFixed(traceShape.apexTime, 0, 2),
                                           df::FormatFixed(traceShape.flightTime, 0, 2)});
        }
        std::optional<df::ModelFlights> flights;
        if (const auto refusal = df::ReadMeasuredFlight(texts.extra, measured)) {
            refusedExtra = std::to_string(df::Index(refusal->field));
            reason = refusal->reason;
        } else {
            auto flown = df::FlyBothModels(texts);
            if (const auto* refused = std::get_if<df::RocketRefusal>(&flown)) {
                if (const auto* six = std::get_if<df::InputField>(&refused->field)) {
                    refusedSix = std::to_string(df::Index(*six));
                } else {
                    refusedExtra =
                        std::to_string(df::Index(std::get<df::ExtraField>(refused->field)));
                }
                reason = refused->reason;
            } else {
                flights = std::get<df::ModelFlights>(std::move(flown));
            }
        }
        if (measured.flightTime) {
            meanTime = "[" + df::JsonString(df::FormatFixed(*measured.flightTime, 0, 2)) + "," +
                       std::to_string(measured.times.size()) + "]";
        }
        if (measured.apexHeight) {
            sighted = df::JsonString(df::FormatFixed(*measured.apexHeight, 0, 2));
        }
        if (flights) {
            std::vector<std::string> rows;
            for (const auto& row : df::CompareWithMeasurement(*flights, measured)) {
                rows.push_back(JsonStrings(row));
            }
            table = JsonArray(rows);
            std::vector<df::HeightCurve> curves;
            std::size_t colour = 0;
            for (const std::string& keptRocket : Split(kept, kRocketSeparator)) {
                std::vector<std::string> parts = Split(keptRocket, kTextSeparator);
                const std::string name = parts.empty() ? "" : parts.front();
                std::optional<df::ModelFlights> keptFlights;
                if (parts.size() == 1 + df::kInputFieldCount + 4) {
                    parts.erase(parts.begin());
                    try {
                        auto keptFlown = df::FlyBothModels(RocketOf(parts));
                        if (auto* flown = std::get_if<df::ModelFlights>(&keptFlown)) {
                            keptFlights = std::move(*flown);
                        }
                    } catch (const df::Error&) {
                    }
                }
                if (!keptFlights) {
                    keptNumbers.push_back("null");
                    continue;
                }
                df::ClearFpuFlags();
                const df::ComparisonTable numbers = df::CompareWithMeasurement(*keptFlights, {});
                keptNumbers.push_back(
                    JsonStrings(std::array{BothModels(numbers, df::kMaxHeightRow),
                                           BothModels(numbers, df::kTotalTimeRow)}));
                const df::Color keptColor =
                    df::kKeptRocketColors[colour++ % df::kKeptRocketColors.size()];
                df::AddModelCurves(curves, *keptFlights, keptColor, keptColor, name);
            }
            df::AddModelCurves(curves, *flights, df::kBasicModelColor, df::kExtendedModelColor, "");
            if (measuredTrace) {
                std::vector<df::HeightSample> samples;
                for (const df::TracePoint& point : measuredTrace->points) {
                    if (point.time >= 0) { // the chart's time axis starts at the launch
                        samples.push_back({point.time, point.height});
                    }
                }
                curves.push_back({std::move(samples), df::kMeasuredColor, false, "Messreihe"});
            }
            df::DrawList list(kChartSize, MeasureInPage);
            df::ClearFpuFlags();
            df::DrawComparisonChart(curves, {measured.flightTime, measured.apexHeight}, list);
            chart = list.Json();
        }
    } catch (const df::Error& error) {
        message = error.what();
    }
    answer = "{\"refusedSix\":" + refusedSix + ",\"refusedExtra\":" + refusedExtra +
             ",\"reason\":" + JsonOrNull(reason) + ",\"message\":" + JsonOrNull(message) +
             ",\"table\":" + table + ",\"meanTime\":" + meanTime + ",\"sighted\":" + sighted +
             ",\"chart\":" + chart + ",\"kept\":" + JsonArray(keptNumbers) + ",\"trace\":" + shape +
             ",\"traceReason\":" + JsonOrNull(traceReason) + "}";
    return answer.c_str();
}

// The stopwatch fits of "Modell und Messung" for the texts of df_compare,
// which accepted them with a measured flight time: each model's cw for the
// mean time and the range of cw that fits within the stopwatch's ±0,1 s, as
// the tool's --measured-flight-time with that model. Answers {"uncertainty":
// "±0,1 s", "basic": fit, "extended": fit}, each fit {"cw", "lowest",
// "highest"} or {"message"}. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* df_fit(const char* rocket, const char* measurement) {
    static std::string answer;
    const df::RocketTexts texts =
        RocketOf(Split(rocket, kTextSeparator), Split(measurement, kTextSeparator));
    df::MeasuredFlight flight;
    df::ClearFpuFlags();
    if (df::ReadMeasuredFlight(texts.extra, flight) || !flight.flightTime) {
        answer = "null";
        return answer.c_str();
    }
    const df::MeasuredTime measured{*flight.flightTime, df::kHandStopwatchUncertainty};
    answer = "{\"uncertainty\":" + df::JsonString(df::UncertaintyText(measured)) +
             ",\"basic\":" + FitJson(Window(), df::Model::Basic, texts, measured) +
             ",\"extended\":" + FitJson(Window(), df::Model::Extended, texts, measured) + "}";
    return answer.c_str();
}

// The trace fits of "Modell und Messung" for the texts of df_compare, which
// accepted them and the trace: each model's deviations from the trace at the
// rocket's cw and its cw fitted to the trace, as the tool's --measured-trace
// with that model. Answers {"basic": fit, "extended": fit} (TraceFitJson),
// or null. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* df_trace_fit(const char* rocket, const char* trace) {
    static std::string answer;
    answer = "null";
    df::ClearFpuFlags();
    std::optional<std::string> reason;
    const std::optional<df::MeasuredTrace> measuredTrace = TraceOf(trace, reason);
    if (!measuredTrace) {
        return answer.c_str();
    }
    try {
        const df::RocketTexts texts = RocketOf(Split(rocket, kTextSeparator));
        auto flown = df::FlyBothModels(texts);
        if (const auto* flights = std::get_if<df::ModelFlights>(&flown)) {
            answer =
                "{\"basic\":" + TraceFitJson(df::FitBasicToTrace(texts, *flights, *measuredTrace)) +
                ",\"extended\":" + TraceFitJson(df::FitExtendedToTrace(*flights, *measuredTrace)) +
                "}";
        }
    } catch (const df::Error&) {
    }
    return answer.c_str();
}
