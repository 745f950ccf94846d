// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of a headless Start, drawn as the window draws them and saved as
// PNG pictures.
#pragma once

#include <optional>

#include <QSize>
#include <QString>

#include "model/records.h"

namespace df {

inline constexpr QSize kChartPageSize{492, 492}; // px, the chart pages of the window
inline constexpr int kMaxChartSide = 8192;       // px, keeps a picture within memory

struct ChartRequest {
    QString flightChart;  // PNG file of the flight characteristic, empty: none
    QString optimumChart; // PNG file of the optimisation chart, empty: none
    QSize size = kChartPageSize;

    bool Any() const { return !flightChart.isEmpty() || !optimumChart.isEmpty(); }
};

// Parses "WxH" (each side 1 to kMaxChartSide px); nothing for any other text.
std::optional<QSize> ParseChartSize(const QString& text);

// Draws the flight chart, then the optimisation chart, each on a fresh white
// picture, and saves the requested ones only when both drawings succeeded;
// a drawing error (df::Error) leaves no file behind, a file that cannot be
// written raises df::Error with a German message. Needs a QGuiApplication.
void ExportCharts(const ChartRequest& request, const TRocketParameters& params,
                  const TFlightResults& results);

} // namespace df
