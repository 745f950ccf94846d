// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A finished run and what leaves the window from it: the charts drawn anew on
// any canvas, and the one-page report with inputs, results and both charts.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDate>
#include <QPagedPaintDevice>
#include <QPainter>

#include "canvas/vector_canvas.h"
#include "charts/chart_kind.h"
#include "model/fields.h"
#include "model/records.h"

namespace df {

// One Start action that drew its charts: the input texts as typed, the
// bottle volume (m^3) and the results.
struct RunRecord {
    std::array<std::string, kInputFieldCount> inputs;
    float volume = 0;
    TFlightResults results;
    unsigned number = 0; // counts the Start actions that reached the simulation
};

inline constexpr int kChartSide = 492; // px, both charts are square

// The chart's title, also the stem of its file names.
QString ChartTitle(ChartKind kind);

// Draws the chart of `run` on a canvas of kChartSide px, from clear
// floating-point flags; the window's mappings and crosshair stay untouched.
DrawFunction ChartDrawing(ChartKind kind, const RunRecord& run);

// Paints the report of `run` on a page of `page` px at 96 dpi: title and date,
// the six inputs, the seven results, both charts as vector drawings.
void PaintReport(QPainter& painter, const QSizeF& page, const RunRecord& run, const QDate& date);

// Sets `device` up as one A4 page with 15 mm margins and paints the report on
// it; false when the device cannot be painted on.
bool PaintReportPage(QPagedPaintDevice& device, const RunRecord& run, const QDate& date);

// Paints a page of `page` px at 96 dpi.
using PagePainter = std::function<void(QPainter& painter, const QSizeF& page)>;

// Sets `device` up as one A4 page with 15 mm margins and paints on it at 96
// dpi; false when the device cannot be painted on.
bool PaintOnA4(QPagedPaintDevice& device, const PagePainter& paint);

// One A4 page as the bytes of a PDF file titled `title`.
QByteArray PdfPage(const QString& title, const PagePainter& paint);

// The report's type and sizes, shared by every report of the program.
inline constexpr int kTitlePx = 20; // px, the report's title
inline constexpr int kTextPx = 13;  // px, the tables
inline constexpr int kRowPx = 19;   // px from one table row to the next
inline constexpr int kGapPx = 16;   // px between the blocks of the page

// A caption on one line: "Raketendurch-\r\nmesser in cm" -> "Raketendurchmesser in cm".
QString OneLine(std::string_view caption);

QFont ReportFont(int pixels, bool bold);

// A table of captions and values from `top` at `left`, `width` px wide; its height.
double PaintTable(QPainter& painter, double left, double top, double width, const QString& title,
                  const QStringList& captions, const QStringList& values);

} // namespace df
