// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of a headless Start, drawn as the window draws them: off-screen,
// or encoded as the bytes of a PNG picture or of a PDF or SVG drawing.
#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QSize>
#include <QString>

#include "cli/options.h"
#include "road/road.h"

namespace df {

// `draw` on a canvas of `size` that keeps no pixels: the chart's geometry and
// its errors exactly as on a picture (text is measured in the window's font),
// at a fraction of the time and without the picture's memory.
void Measure(QSize size, const DrawFunction& draw);

// `draw` on a picture or a vector page of `size` (px), encoded in memory.
// df::Error with a German message when the picture does not fit into memory.
QByteArray EncodeChart(QSize size, ChartFormat format, const DrawFunction& draw,
                       const QString& title);

// Measures each chart at the window's page size, for the errors the window
// shows, and keeps nothing: the start-up's charts, and those of every run of
// a study on all its threads.
class MeasuredCharts : public ChartPainter {
public:
    void Paint(ChartKind kind, const DrawFunction& draw) override;
};

// Draws each chart of a Start asked for as a file at `size`; the others are
// only measured at the window's page size, for the errors the window shows.
class ChartExporter : public ChartPainter {
public:
    ChartExporter(QSize size, std::optional<ChartFormat> flight,
                  std::optional<ChartFormat> optimum);
    void Paint(ChartKind kind, const DrawFunction& draw) override;
    // The encoded chart once drawn, if asked for.
    const std::optional<QByteArray>& Bytes(ChartKind kind) const;

private:
    QSize size_;
    std::array<std::optional<ChartFormat>, 2> formats_;
    std::array<std::optional<QByteArray>, 2> bytes_;
};

} // namespace df
