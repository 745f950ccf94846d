// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry to the core: one Start of the window's road on six texts,
// answered as JSON for the page's worker.
#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <string>

#include "model/input_reasons.h"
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

} // namespace

// One Start: {"texts": the seven result texts or null, "rejected": the index
// of the refused input or null, "reason": why, "message": the road's German
// error or the grounded rocket's message, "flight" and "optimum": the charts'
// drawing commands or null}. The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* df_start(const char* volume, const char* mass,
                                                     const char* pressure, const char* rocketDia,
                                                     const char* nozzleDia, const char* cw) {
    static std::string answer;
    const df::InputTexts texts{volume, mass, pressure, rocketDia, nozzleDia, cw};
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
    answer = "{\"texts\":" + resultTexts + ",\"rejected\":" +
             (outcome.rejected ? std::to_string(df::Index(*outcome.rejected)) : "null") +
             ",\"reason\":" + JsonOrNull(reason) + ",\"message\":" + JsonOrNull(message) +
             ",\"flight\":" + charts.Json(df::ChartKind::Flight) +
             ",\"optimum\":" + charts.Json(df::ChartKind::Optimum) + "}";
    return answer.c_str();
}
