// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc/flugmappe_charts.h"

#include "charts/optimum_chart.h"
#include "model/flight_laws.h"
#include "model/trace_fit.h"
#include "platform/checked.h"

namespace df::doc {

namespace {

constexpr int kSteps = 400;               // time steps of a flight curve
const QColor kBasic(0x1f, 0x3c, 0x88);    // dark blue
const QColor kExtended(0xb0, 0x30, 0x20); // dark red
const QColor kLosses(0x30, 0x30, 0x30);   // near black
const QColor kTrace(0x20, 0x80, 0x30);    // green, as the window draws a measurement

// Litres of the basic sweep's fill of array index n.
double SweepLitres(const RocketRun& run, int n) {
    // Index n stands for step n + kSweepFirstStep of 200 equal parts of the volume, converted to
    // litres. A volume of 0.0015 m^3 at step 40 gives 0.0015 * 40 / 200 * 1000 = 0.3 l.
    return static_cast<double>(run.params.Volume) * (n + kSweepFirstStep) / 200 * 1000;
}

std::vector<QPointF> BasicHeights(const RocketRun& run) {
    std::vector<QPointF> points;
    // The floating-point flags are cleared before FlightTable, as the Start road clears them
    // before its work.
    ClearFpuFlags();
    for (const FlightPoint& p : FlightTable(run.results, kSteps)) {
        points.emplace_back(p.time, p.height);
    }
    return points;
}

std::vector<QPointF> ExtendedHeights(const ExtendedFlight& flight) {
    std::vector<QPointF> points;
    for (const ExtendedSample& s : flight.Trajectory(kSteps)) {
        points.emplace_back(s.time, s.height);
    }
    return points;
}

// Each sweep water (m^3, shown in litres) is paired with the apex height at the same index, so
// `apexHeights` must be at least as long as `sweepWater`.
std::vector<QPointF> ExtendedApexes(const ExtendedResults& results) {
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < results.sweepWater.size(); ++i) {
        points.emplace_back(results.sweepWater[i] * 1000, results.apexHeights[i]);
    }
    return points;
}

// Indices run from 0 through kSweepLastIndex inclusive, with x in litres from SweepLitres, so the
// curves line up with the sweep's fills.
std::vector<QPointF> BasicSweep(const RocketRun& run, const SweepArray& values) {
    std::vector<QPointF> points;
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        points.emplace_back(SweepLitres(run, n), values[n]);
    }
    return points;
}

// The residual of each sample from the launch to the model's landing:
// the model's height less the trace's, m.
std::vector<QPointF> Residuals(const MeasuredTrace& trace, const RocketRun& model) {
    // The model's height function is built once and read at each sample's time. A sample at 2 s
    // with model height 30 m and trace height 28 m gives the point (2, 2).
    const HeightAt height = BasicHeightAt(model.results);
    std::vector<QPointF> points;
    for (const TracePoint& p : trace.points) {
        if (p.time >= 0 && p.time <= model.results.PhaseEndTime[3]) {
            points.emplace_back(p.time, height(p.time) - p.height);
        }
    }
    return points;
}

// The curve's name carries the cw exactly as entered, so the given and the fitted run are told
// apart in the legend.
QString CwName(const RocketRun& run) {
    return QStringLiteral("Grundmodell, cw ") +
           QString::fromStdString(run.inputs[Index(InputField::Cw)]);
}

} // namespace

// Height and velocity share one y axis. Both come from FlightTable with the same step count, so
// their times match. The marks sit at phase end 1 (burnout) and phase end 2 (apex).
PrintChart FlightChartOf(const RocketRun& run) {
    PrintChart chart;
    chart.xTitle = QStringLiteral("Zeit in s");
    chart.yTitle = QStringLiteral("Höhe in m, Geschwindigkeit in m/s");
    Curve height{QStringLiteral("Höhe"), BasicHeights(run), kBasic, Qt::SolidLine};
    Curve velocity{QStringLiteral("Geschwindigkeit"), {}, kExtended, Qt::DashLine};
    ClearFpuFlags();
    for (const FlightPoint& p : FlightTable(run.results, kSteps)) {
        velocity.points.emplace_back(p.time, p.velocity);
    }
    chart.curves = {height, velocity};
    chart.marks = {{run.results.PhaseEndTime[1], QStringLiteral("Brennschluss")},
                   {run.results.PhaseEndTime[2], QStringLiteral("Gipfel")}};
    return chart;
}

PrintChart OptimumChartOf(const RocketRun& run) {
    PrintChart chart;
    chart.xTitle = QStringLiteral("Wasserfüllung in l");
    chart.yTitle = QStringLiteral("Gipfelhöhe in m, Geschwindigkeit in m/s");
    chart.curves = {
        {QStringLiteral("Gipfelhöhe"), BasicSweep(run, run.results.ApexHeights), kBasic,
         Qt::SolidLine},
        {QStringLiteral("Brennschlussgeschwindigkeit"),
         BasicSweep(run, run.results.BurnoutVelocities), kExtended, Qt::DashLine},
    };
    // `peak` is passed to ArrayMax and then used as a sweep index for the second, unlabelled mark
    // beside the optimal fill.
    int peak = 0;
    ArrayMax(run.results.ApexHeights, peak);
    chart.marks = {{run.results.OptimalFill * 1000, QStringLiteral("beste Füllungen")},
                   {SweepLitres(run, peak), QString()}};
    return chart;
}

// Three apex-height curves over the fill in litres: the basic sweep, the extended model and the
// one with losses. The marks are the basic optimal fill and the extended flight's water, both
// converted from m^3.
PrintChart FillsChartOf(const RocketRun& basic, const ExtendedResults& extended,
                        const ExtendedResults& losses) {
    PrintChart chart;
    chart.xTitle = QStringLiteral("Wasserfüllung in l");
    chart.yTitle = QStringLiteral("Gipfelhöhe in m");
    chart.curves = {
        {QStringLiteral("Grundmodell"), BasicSweep(basic, basic.results.ApexHeights), kBasic,
         Qt::SolidLine},
        {QStringLiteral("erweitertes Modell"), ExtendedApexes(extended), kExtended, Qt::DashLine},
        {QStringLiteral("mit Startrohr und Einschnürung"), ExtendedApexes(losses), kLosses,
         Qt::DashDotLine},
    };
    chart.marks = {{basic.results.OptimalFill * 1000, QStringLiteral("Grundmodell")},
                   {extended.flight.water * 1000, QStringLiteral("erweitert")}};
    return chart;
}

// This chart has no marks, only the two height curves over time.
PrintChart ModelsChartOf(const RocketRun& basic, const ExtendedResults& extended) {
    PrintChart chart;
    chart.xTitle = QStringLiteral("Zeit in s");
    chart.yTitle = QStringLiteral("Höhe in m");
    chart.curves = {
        {QStringLiteral("Grundmodell"), BasicHeights(basic), kBasic, Qt::SolidLine},
        {QStringLiteral("erweitertes Modell"), ExtendedHeights(extended.flight), kExtended,
         Qt::DashLine},
    };
    return chart;
}

PrintChart TraceChartOf(const TraceExample& example) {
    PrintChart chart;
    chart.xTitle = QStringLiteral("Zeit in s");
    chart.yTitle = QStringLiteral("Höhe in m");
    // The measured points are plotted as given, not resampled to kSteps.
    Curve trace{QStringLiteral("Messreihe"), {}, kTrace, Qt::DotLine};
    for (const TracePoint& p : example.trace.points) {
        trace.points.emplace_back(p.time, p.height);
    }
    // The trace last, on top of the curve that fits it.
    chart.curves = {
        {CwName(example.given), BasicHeights(example.given), kBasic, Qt::SolidLine},
        {CwName(example.fitted), BasicHeights(example.fitted), kExtended, Qt::DashLine},
        trace,
    };
    return chart;
}

// Both runs' residuals use the same trace, so the two curves show how the fitted cw changes the
// deviation.
PrintChart ResidualChartOf(const TraceExample& example) {
    PrintChart chart;
    chart.xTitle = QStringLiteral("Zeit in s");
    chart.yTitle = QStringLiteral("Modell − Messung in m");
    chart.curves = {
        {CwName(example.given), Residuals(example.trace, example.given), kBasic, Qt::SolidLine},
        {CwName(example.fitted), Residuals(example.trace, example.fitted), kExtended, Qt::DashLine},
    };
    return chart;
}

PrintChart ChuteChartOf(const ChuteRuns& runs) {
    // Converts the height samples of the df:: functions to chart points.
    const auto points = [](const std::vector<HeightSample>& samples) {
        std::vector<QPointF> curve;
        for (const HeightSample& s : samples) {
            curve.emplace_back(s.time, s.height);
        }
        return curve;
    };
    ClearFpuFlags();
    PrintChart chart;
    chart.xTitle = QStringLiteral("Zeit in s");
    chart.yTitle = QStringLiteral("Höhe in m");
    // The calls are qualified with df:: because the local BasicHeights and ExtendedHeights in this
    // namespace would otherwise hide the df:: overloads, which take a step count.
    chart.curves = {
        {QStringLiteral("Grundmodell"), points(df::BasicHeights(runs.bare.basic, kSteps)), kBasic,
         Qt::SolidLine},
        {QStringLiteral("erweitertes Modell"),
         points(df::ExtendedHeights(runs.bare.extended.flight, kSteps)), kExtended, Qt::DashLine},
        {QStringLiteral("Grundmodell mit Schirm"), points(df::BasicHeights(runs.canopy, kSteps)),
         kBasic, Qt::DotLine},
        {QStringLiteral("erweitertes Modell mit Schirm"),
         points(df::ExtendedHeights(runs.canopy, kSteps)), kExtended, Qt::DashDotLine},
    };
    // `basicChute` and its `opening` are dereferenced unchecked, so the canopy runs must contain a
    // basic-model chute that opened.
    chart.marks = {{runs.canopy.basicChute->opening->time, QStringLiteral("Schirm öffnet")}};
    return chart;
}

} // namespace df::doc
