// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/headless_road.h"

#include <cstdio>

#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"
#include "charts/flight_chart.h"
#include "charts/mapping.h"
#include "charts/optimum_chart.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/checked.h"
#include "platform/errors.h"

namespace df::test {

namespace {

class SilentWarner : public FieldWarner {
public:
    void Warn(InputField) override {}
};

QImage WhitePicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

} // namespace

RoadOutcome RunHeadlessRoad(const std::array<std::string, kInputFieldCount>& texts,
                            QSize chartSize) {
    LoadProgramFonts();
    RoadOutcome outcome;
    try {
        ClearFpuFlags();
        SilentWarner warner;
        outcome.rejected = ReadParametersRejected(texts, warner, outcome.params);
        if (outcome.rejected) {
            return outcome;
        }
        Simulate(outcome.params, outcome.results);
        outcome.texts = ResultTexts(outcome.results);
        outcome.flightChart = WhitePicture(chartSize);
        {
            QImageCanvas canvas(outcome.flightChart);
            TChartMapping mapping;
            Point mousePos;
            DrawFlightChart(outcome.results, canvas, mapping, mousePos);
        }
        outcome.optimumChart = WhitePicture(chartSize);
        QImageCanvas canvas(outcome.optimumChart);
        TChartMapping mapping;
        DrawOptimumChart(outcome.results, outcome.params.Volume, canvas, mapping);
    } catch (const Error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

std::string RoadFault(const RoadOutcome& outcome) {
    if (outcome.rejected) {
        return outcome.error.empty() && !outcome.texts ? "" : "went on after a rejected field";
    }
    if (!outcome.error.empty()) {
        return {};
    }
    if (!outcome.texts) {
        return "ended without results, without a rejected field and without a message";
    }
    for (const std::string& text : *outcome.texts) {
        for (const char* bad : {"INF", "NAN", "inf", "nan"}) {
            if (text.find(bad) != std::string::npos) {
                return "non-finite result text '" + text + "'";
            }
        }
    }
    return {};
}

std::string Describe(const std::array<std::string, kInputFieldCount>& texts,
                     std::size_t maxLength) {
    std::string line;
    for (const std::string& text : texts) {
        line += line.empty() ? "'" : " '";
        for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '\'') {
                line += static_cast<char>(byte);
            } else {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                line += escaped;
            }
        }
        if (text.size() > maxLength) {
            line += "...(" + std::to_string(text.size()) + " bytes)";
        }
        line += "'";
    }
    return line;
}

} // namespace df::test
