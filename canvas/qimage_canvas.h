// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas on a 32-bit RGB QImage: lines, shapes, focus frames and the
// gradient are rasterised here pixel by pixel, so that every int32 point is
// legal and clipped and a line leaves its end point unpainted; only text goes
// through QPainter. No call changes the floating-point status flags.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "canvas/canvas.h"
#include "canvas/fonts.h"

namespace df {

class QImageCanvas : public Canvas {
public:
    // `image` must be null or of Format_RGB32 and must outlive the canvas.
    explicit QImageCanvas(QImage& image);

    Size ImageSize() const override;
    Point PenPos() const override { return pen_; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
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
    void DrawFocusRect(const Rect& r) override;
    void GradientFillVertical(const Rect& r, Color top, Color bottom) override;

private:
    QImage& image_;
    QFont font_;
    LineMetrics line_;
    mutable TextWidths widths_;
    Point pen_{};
    Color penColor_ = kBlack;
    Color fontColor_ = kBlack; // the window-text colour
    BrushStyle brush_ = BrushStyle::Solid;
    int orientation_ = 0;

    bool Inside(std::int64_t x, std::int64_t y) const;
    QRgb& Pixel(std::int64_t x, std::int64_t y);
    // Paints the pixels [left, right) x [top, bottom) that lie in the image.
    void FillBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 Color color);
    void InvertDotted(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void DrawLine(Point from, Point to);
    void FillPolygon(std::span<const Point> points);
    Size Extent(const QString& text) const;
    // Text with its top-left corner at `at`, rotated by the font orientation,
    // on a white cell if `opaque`, clipped to `clip` if given.
    void PaintText(Point at, const QString& text, bool opaque, const Rect* clip);
};

} // namespace df
