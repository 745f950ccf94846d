// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas on a 32-bit RGB QImage: lines, shapes, focus frames and the
// gradient are rasterised here pixel by pixel, so that every int32 point is
// legal and clipped and a line leaves its end point unpainted; only text goes
// through QPainter. No call changes the floating-point status flags.
//
// An image with a device pixel ratio r above 1 (a high-dpi screen) is drawn on
// in its logical pixels: logical pixel x covers the device pixels from
// floor(x * r) up to floor((x + 1) * r), a line is r device pixels thick, and
// text, the gradient and curves are rendered at the device resolution. At
// r = 1 the two coincide.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "canvas/canvas.h"
#include "canvas/fonts.h"

namespace df {

class QImageCanvas : public CanvasWithSettings {
public:
    // `image` must be null or of Format_RGB32 and must outlive the canvas.
    explicit QImageCanvas(QImage& image);

    // Takes over a new size or device pixel ratio of the image.
    void Rescale();

    Size ImageSize() const override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    Size TextExtent(std::string_view text) override;

    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void TextRect(const Rect& r, std::string_view text) override;
    void DrawFocusRect(const Rect& r) override;
    void GradientFillVertical(const Rect& r, Color top, Color bottom) override;
    // At a ratio of 1 as LineTo, pixel by pixel; above it an antialiased line
    // between the exact points, one logical px wide, at the device resolution.
    void CurveTo(Point pixel, PointF exact, bool draw) override;

private:
    // Device px per logical px of one axis, as the fraction num / den.
    struct Scale {
        std::int64_t num = 1;
        std::int64_t den = 1;
        std::int64_t Device(std::int64_t logical) const;
        // The logical px that covers device px `device`.
        std::int64_t Logical(std::int64_t device) const;
        // Device px of a line's width, at least 1.
        std::int64_t Thickness() const;
    };

    QImage& image_;
    Size logical_;
    Scale scaleX_;
    Scale scaleY_;
    QFont font_;
    LineMetrics line_;
    mutable TextWidths widths_;

    QRgb& Pixel(std::int64_t x, std::int64_t y);
    // Paints the device pixels [left, right) x [top, bottom) that lie in the image.
    void FillDevice(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    Color color);
    // Paints the logical pixels [left, right) x [top, bottom) that lie in the image.
    void FillBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 Color color);
    // Inverts the device pixels of every other logical pixel of the box, in a
    // checkerboard: the dots keep their logical places at any ratio.
    void InvertDotted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void DrawLine(Point from, Point to);
    void FillPolygon(std::span<const Point> points);
    Size Extent(const QString& text) const;
    // Text with its top-left corner at `at`, rotated by the font orientation,
    // on a white cell if `opaque`, clipped to `clip` if given.
    void PaintText(Point at, const QString& text, bool opaque, const Rect* clip);
};

} // namespace df
