// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry to the core: one Start of the window's road on six texts,
// answered as JSON for the page's worker.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "model/flight_laws.h"
#include "model/input_reasons.h"
#include "model/records.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/json_string.h"
#include "platform/numtext.h"
#include "road/road.h"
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

} // namespace

// One Start: {"texts": the seven result texts or null, "rejected": the index
// of the refused input or null, "reason": why, "message": the road's German
// error or the grounded rocket's message, "refusedModelField": the index
// (df::ExtraField) of a refused model text or null, "modelReason": why,
// "flight" and "optimum": the charts' drawing commands or null (the charts
// draw the window's model only), "csv": the sweep as the tool's --csv or
// null}. `model`: "basic" or "extended"; the tube texts and μ count for the
// fuller model only; an empty `fill` is the best fill, as without --fill. The
// answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char*
df_start(const char* volume, const char* mass, const char* pressure, const char* rocketDia,
         const char* nozzleDia, const char* cw, const char* model, const char* tubeLength,
         const char* tubeDiameter, const char* discharge, const char* fill) {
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
        ",\"csv\":" + SweepCsvJson(outcome, Window()) + "}";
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
