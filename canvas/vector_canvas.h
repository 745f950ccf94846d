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
#include <functional>

#include "canvas/canvas.h"
#include "canvas/fonts.h"

namespace df {

class VectorCanvas : public Canvas {
public:
    // `painter` must be active and outlive the canvas; `size` is the logical
    // image size in px, mapped by the painter's current transform.
    VectorCanvas(QPainter& painter, Size size);

    Size ImageSize() const override { return size_; }
    Point PenPos() const override { return pen_; }
    void MoveTo(std::int32_t x, std::int32_t y) override { pen_ = {x, y}; }
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    Size TextExtent(std::string_view text) override;

    Color PenColor() const override { return penColor_; }
    void SetPenColor(Color color) override { penColor_ = color; }
    Color FontColor() const override { return fontColor_; }
    void SetFontColor(Color color) override { fontColor_ = color; }
    BrushStyle Brush() const override { return brush_; }
    void SetBrush(BrushStyle style) override { brush_ = style; }
    int FontOrientation() const override { return orientation_; }
    void SetFontOrientation(int tenthsOfDegree) override { orientation_ = tenthsOfDegree; }

    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void TextRect(const Rect& r, std::string_view text) override;
    // A black dotted frame on the same edges as on the raster: a drawing has
    // no pixels underneath to invert. (The crosshair stays on the screen: a
    // chart leaves the window drawn anew, without it.)
    void DrawFocusRect(const Rect& r) override;
    void GradientFillVertical(const Rect& r, Color top, Color bottom) override;

private:
    QPainter& painter_;
    Size size_;
    QFont font_;
    LineMetrics line_;
    Point pen_{};
    Color penColor_ = kBlack;
    Color fontColor_ = kBlack;
    BrushStyle brush_ = BrushStyle::Solid;
    int orientation_ = 0;

    QPen Pen() const;
    void PaintText(Point at, const QString& text, bool opaque, const Rect* clip);
};

// A drawing of `size` logical px made by `draw` on a vector canvas, as the
// bytes of a one-page PDF (1 px = 0,75 pt) or of an SVG file. An exception of
// `draw` propagates, and no bytes are returned.
using DrawFunction = std::function<void(Canvas&)>;
QByteArray RenderPdf(Size size, const DrawFunction& draw, const QString& title);
QByteArray RenderSvg(Size size, const DrawFunction& draw, const QString& title);

} // namespace df
