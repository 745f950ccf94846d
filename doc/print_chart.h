// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of the teaching document, drawn for print: curves told apart by
// their line style as well as their colour, so that they read in greyscale, a
// legend, axis titles in the form "Höhe in m", labels of 8 pt.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace df::doc {

struct Curve {
    QString name;                // in the legend
    std::vector<QPointF> points; // x and y in the axes' units
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;
};

// A vertical line at x with its label at the top, e.g. an optimum or a phase end.
struct Mark {
    double x = 0;
    QString label;
};

struct PrintChart {
    QString xTitle; // "Zeit in s"
    QString yTitle;
    std::vector<Curve> curves;
    std::vector<Mark> marks;
};

// Draws `chart` into `rect` (device units of `painter`, whose resolution the
// font sizes follow). The axes span the curves with round steps.
void DrawPrintChart(QPainter& painter, const QRectF& rect, const PrintChart& chart);

// A number as the document writes it: decimal comma, `decimals` digits, and
// U+2212 as the sign of a negative value.
QString Num(double value, int decimals);

// "40,72 m": a number as Num() writes it, the narrow no-break space, the unit.
QString Qty(double value, int decimals, const QString& unit);

} // namespace df::doc
