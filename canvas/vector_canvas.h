// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas on a QPainter, for vector output (PDF, SVG, a printed page): the
// charts draw on it with the same calls and the same text extents as on the
// raster canvas, in logical pixels that the painter's transform places.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QString>
#include <optional>

#include "canvas/canvas.h"
#include "canvas/fonts.h"

namespace df {

class VectorCanvas : public CanvasWithSettings {
public:
    // `painter` must be active and outlive the canvas; `size` is the logical
    // image size in px, mapped by the painter's current transform.
    VectorCanvas(QPainter& painter, Size size);

    Size ImageSize() const override { return size_; }
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    Size TextExtent(std::string_view text) override;

    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void TextRect(const Rect& r, std::string_view text) override;
    // A black dotted frame on the same edges as on the raster: a drawing has
    // no pixels underneath to invert. (The crosshair stays on the screen: a
    // chart leaves the window drawn anew, without it.)
    void DrawFocusRect(const Rect& r) override;
    void GradientFillVertical(const Rect& r, Color top, Color bottom) override;
    // Always between the exact points: a drawing has no pixels.
    void CurveTo(Point pixel, PointF exact, bool draw) override;

private:
    QPainter& painter_;
    Size size_;
    QFont font_;
    LineMetrics line_;

    QPen Pen() const;
    // The rectangle as far as it can show, or nothing for an empty one.
    std::optional<QRectF> VisibleBox(const Rect& r) const;
    void PaintText(Point at, const QString& text, bool opaque, const Rect* clip);
};

// A drawing of `size` logical px made by `draw` on a vector canvas, as the
// bytes of a one-page PDF (1 px = 0,75 pt) or of an SVG file. An exception of
// `draw` propagates, and no bytes are returned.
QByteArray RenderPdf(Size size, const DrawFunction& draw, const QString& title);
QByteArray RenderSvg(Size size, const DrawFunction& draw, const QString& title);

} // namespace df
