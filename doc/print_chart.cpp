// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc/print_chart.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/numtext.h"

namespace df::doc {

namespace {

// Also used for the mark labels above the plot.
constexpr double kLabelPoints = 8;   // pt, tick labels and legend
constexpr double kTitlePoints = 8.5; // pt, axis titles
// RoundAxis divides the span by this to get a raw step, then rounds the step up to 1, 2, 5 or 10
// times a power of ten, so the real number of steps can be fewer.
constexpr int kTicks = 6;            // about as many steps per axis

// `from` and `to` are multiples of `step` that enclose the data; `decimals` is how many digits a
// tick label of that step needs.
struct Axis {
    double from = 0;
    double to = 1;
    double step = 1;
    int decimals = 0;
};

// Round steps of 1, 2 or 5 times a power of ten that span [low, high].
Axis RoundAxis(double low, double high) {
    // Written as !(high > low) so that a NaN span also falls back. With no points at all, the
    // caller passes low 0 and high −infinity and gets the axis [0, 1].
    if (!(high > low)) {
        high = low + 1;
    }
    const double raw = (high - low) / kTicks;
    // Example for the span 0 to 45: raw is 7.5 and power is 1. The loop then steps 1 → 2 → 5 → 10,
    // stopping at 10, the first value not below raw.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double factor : {2.0, 5.0, 10.0}) {
        if (step < raw) {
            step = factor * power;
        }
    }
    Axis axis;
    axis.step = step;
    // The 1e-9 tolerances keep a bound that already sits on a multiple of step from gaining a step
    // through rounding error. With step 10, a high of 50 gives `to` 50, not 60; a high of 45 gives
    // 50.
    axis.from = std::floor(low / step + 1e-9) * step;
    axis.to = std::ceil(high / step - 1e-9) * step;
    // Step 10 gives log10 1, so 0 decimals; step 0.5 gives floor(−0.30) = −1, so 1 decimal.
    axis.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return axis;
}

// Points of the page: the painter's device sets how large a point is.
QFont ChartFont(double points) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

QString Num(double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, 0, decimals)).replace('-', QChar(0x2212));
}

QString Qty(double value, int decimals, const QString& unit) {
    return Num(value, decimals) + QChar(0x202F) + unit;
}

void DrawPrintChart(QPainter& painter, const QRectF& rect, const PrintChart& chart) {
    double xLow = std::numeric_limits<double>::infinity();
    double xHigh = -xLow;
    // yLow starts at 0, so the y axis always reaches down to zero. The x axis does the same
    // through the min with 0 below.
    double yLow = 0;
    double yHigh = -xLow;
    for (const Curve& curve : chart.curves) {
        for (const QPointF& p : curve.points) {
            xLow = std::min(xLow, p.x());
            xHigh = std::max(xHigh, p.x());
            yLow = std::min(yLow, p.y());
            yHigh = std::max(yHigh, p.y());
        }
    }
    const Axis xAxis = RoundAxis(std::min(xLow, 0.0), xHigh);
    // Stretching the top by 12 % keeps the legend clear of the curves. A peak of 40 m becomes
    // 44.8, which rounds to an axis of 0 to 50 in steps of 10.
    const Axis yAxis = RoundAxis(yLow, yHigh * 1.12); // room for the legend

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont label = ChartFont(kLabelPoints);
    const QFont title = ChartFont(kTitlePoints);
    const QFontMetricsF labelMetrics(label, painter.device());
    const QFontMetricsF titleMetrics(title, painter.device());
    const double line = labelMetrics.height(); // device units
    // The left margin holds a four-character tick label plus the rotated y title. The top margin
    // holds the mark labels, and the bottom margin holds the tick labels and the x title.
    const QRectF plot = rect.adjusted(
        labelMetrics.horizontalAdvance(QStringLiteral("−000")) + titleMetrics.height() * 1.6,
        line * 1.6, -line * 0.6, -(line * 1.4 + titleMetrics.height() * 1.3));
    const auto toX = [&](double x) {
        return plot.left() + (x - xAxis.from) / (xAxis.to - xAxis.from) * plot.width();
    };
    // Device y grows downward, so yAxis.from maps to plot.bottom(). For finite data, RoundAxis
    // leaves `to` above `from`, so neither division is by zero.
    const auto toY = [&](double y) {
        return plot.bottom() - (y - yAxis.from) / (yAxis.to - yAxis.from) * plot.height();
    };
    // Pen widths and label boxes are in millimetres, so strokes print equally thick at any
    // resolution; at 1200 dpi one mm is about 47.2 units.
    const double unit = painter.device()->logicalDpiX() / 25.4; // device units per mm

    // Grid, ticks and their labels.
    painter.setFont(label);
    const QPen grid(QColor(0xc8, 0xc8, 0xc8), 0.15 * unit);
    const QPen ink(Qt::black, 0.25 * unit);
    // Adding half a step to the limit keeps accumulated rounding in x from dropping the last tick.
    for (double x = xAxis.from; x <= xAxis.to + xAxis.step / 2; x += xAxis.step) {
        painter.setPen(grid);
        painter.drawLine(QPointF(toX(x), plot.top()), QPointF(toX(x), plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(toX(x) - 10 * unit, plot.bottom() + line * 0.2, 20 * unit, line),
                         Qt::AlignHCenter | Qt::AlignTop, Num(x, xAxis.decimals));
    }
    for (double y = yAxis.from; y <= yAxis.to + yAxis.step / 2; y += yAxis.step) {
        // The grid line at zero is drawn in ink as the zero axis. The test uses half a step
        // because the summed y is rarely exactly 0.
        painter.setPen(std::abs(y) < yAxis.step / 2 ? ink : grid);
        painter.drawLine(QPointF(plot.left(), toY(y)), QPointF(plot.right(), toY(y)));
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(rect.left(), toY(y) - line / 2, plot.left() - rect.left() - line * 0.3, line),
            Qt::AlignRight | Qt::AlignVCenter, Num(y, yAxis.decimals));
    }
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    // Axis titles.
    painter.setFont(title);
    painter.drawText(QRectF(plot.left(), rect.bottom() - titleMetrics.height() * 1.2, plot.width(),
                            titleMetrics.height() * 1.2),
                     Qt::AlignHCenter | Qt::AlignBottom, chart.xTitle);
    painter.save();
    painter.translate(rect.left(), plot.center().y());
    // After the rotation the title reads bottom to top. Its top edge lies on rect's left edge, and
    // it is centred on the plot's height.
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), titleMetrics.height() * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, chart.yTitle);
    painter.restore();

    // Marks: a dotted vertical line, the label above the plot.
    painter.setFont(label);
    for (const Mark& mark : chart.marks) {
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.2 * unit, Qt::DotLine));
        painter.drawLine(QPointF(toX(mark.x), plot.top()), QPointF(toX(mark.x), plot.bottom()));
        painter.setPen(Qt::black);
        // The label box is 60 mm wide, centred on the mark, and sits in the top margin just above
        // the frame.
        painter.drawText(QRectF(toX(mark.x) - 30 * unit, plot.top() - line * 1.3, 60 * unit, line),
                         Qt::AlignHCenter | Qt::AlignBottom, mark.label);
    }

    // Curves, clipped to the plot.
    painter.save();
    painter.setClipRect(plot);
    for (const Curve& curve : chart.curves) {
        QPainterPath path;
        // A curve with no points gives an empty path; one with a single point gives only a moveTo,
        // and neither draws a line.
        for (std::size_t i = 0; i < curve.points.size(); ++i) {
            const QPointF p(toX(curve.points[i].x()), toY(curve.points[i].y()));
            if (i == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        painter.setPen(QPen(curve.color, 0.45 * unit, curve.style, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.restore();

    // Legend in the top right corner of the plot, on white.
    double legendWidth = 0;
    for (const Curve& curve : chart.curves) {
        legendWidth = std::max(legendWidth, labelMetrics.horizontalAdvance(curve.name));
    }
    const double sample = 10 * unit;
    // The box's width is the longest name, the 10 mm sample and 3 mm of padding, and it ends 1 mm
    // inside the right frame. Its height is one line per curve plus 1.5 mm.
    const QRectF legend(plot.right() - legendWidth - sample - 4 * unit, plot.top() + 1.5 * unit,
                        legendWidth + sample + 3 * unit,
                        line * static_cast<double>(chart.curves.size()) + 1.5 * unit);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.15 * unit));
    painter.setBrush(Qt::white);
    painter.drawRect(legend);
    for (std::size_t i = 0; i < chart.curves.size(); ++i) {
        const Curve& curve = chart.curves[i];
        // Row i is centred 0.75 mm below the box top plus i + 0.5 lines.
        const double y = legend.top() + 0.75 * unit + line * (static_cast<double>(i) + 0.5);
        painter.setPen(QPen(curve.color, 0.45 * unit, curve.style, Qt::FlatCap));
        painter.drawLine(QPointF(legend.left() + 1 * unit, y),
                         QPointF(legend.left() + 1 * unit + sample * 0.8, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(legend.left() + 1.5 * unit + sample * 0.8, y - line / 2,
                                legendWidth + unit, line),
                         Qt::AlignLeft | Qt::AlignVCenter, curve.name);
    }
    // Matches the save at the start, so the caller gets back its pen, brush, font and render
    // hints.
    painter.restore();
}

} // namespace df::doc
