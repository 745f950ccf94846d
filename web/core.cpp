// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry to the core: one Start of the window's road on six texts,
// answered as JSON for the page's worker.
#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/input_reasons.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/errors.h"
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
    }
    std::string Json(df::ChartKind kind) const {
        const std::optional<std::string>& json = json_[static_cast<std::size_t>(kind)];
        return json.value_or("null");
    }

private:
    std::array<std::optional<std::string>, 2> json_;
};

std::string JsonOrNull(const std::optional<std::string>& text) {
    return text ? df::JsonString(*text) : "null";
}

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
