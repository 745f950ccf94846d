// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface of the charts: integer pixels, (0, 0) top left, a
// current pen position, and the drawing operations the charts rely on.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace df {

// 24-bit RGB in the $00BBGGRR form.
using Color = std::uint32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kSilver = 0xC0C0C0;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kBlue = 0xFF0000;
inline constexpr Color kMaroon = 0x000080;
inline constexpr Color kNavy = 0x800000;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// A position between pixels, in px: where a curve point lies before it is
// rounded to its pixel.
struct PointF {
    double x = 0;
    double y = 0;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const Size&) const = default;
};

// Edges: column left and row top are inside, column right and row bottom are not.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

enum class BrushStyle { Clear, Solid };

// Every point in the signed 32-bit range is legal; what lies outside the
// image is clipped. The brush colour is always white.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Size ImageSize() const = 0;
    virtual Point PenPos() const = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    // A one-pixel line in the pen colour from the pen position to (x, y),
    // without the end point; the pen stays at (x, y).
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    // Text with its top-left corner at (x, y) in the font colour, rotated by
    // the font orientation; the pen moves to (x + text width, y).
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    // Width and height of the unrotated text; 0 by 0 for the empty text.
    virtual Size TextExtent(std::string_view text) = 0;

    virtual Color PenColor() const = 0;
    virtual void SetPenColor(Color color) = 0;
    virtual Color FontColor() const = 0;
    virtual void SetFontColor(Color color) = 0;
    virtual BrushStyle Brush() const = 0;
    virtual void SetBrush(BrushStyle style) = 0;
    // Tenths of a degree counter-clockwise: 0 or 900 (text reading upwards).
    virtual int FontOrientation() const = 0;
    virtual void SetFontOrientation(int tenthsOfDegree) = 0;

    // Filled with the brush when solid, outlined with the pen; pen position unchanged.
    virtual void Polygon(std::span<const Point> points) = 0;
    // Outlined with the pen, filled with the brush when solid.
    virtual void Rectangle(const Rect& r) = 0;
    // Text from the rectangle's top-left corner, clipped to it, no wrapping,
    // on a white background when the brush is solid.
    virtual void TextRect(const Rect& r, std::string_view text) = 0;
    // A dotted one-pixel frame drawn by inverting pixels on column left,
    // column right - 1, row top and row bottom - 1: drawing it twice restores
    // the image.
    virtual void DrawFocusRect(const Rect& r) = 0;
    // Each row one colour, linear per channel from `top` at the top edge to
    // `bottom` at the bottom edge; pen, brush and font settings stay.
    virtual void GradientFillVertical(const Rect& r, Color top, Color bottom) = 0;

    // One point of a curve: the pen moves to `pixel`, the point `exact`
    // rounded, drawing from the curve's last point when `draw`. A canvas that
    // resolves finer than its pixels (a device pixel ratio above 1, a vector
    // drawing) draws the curve between the exact points, so that it is
    // smooth; any other draws it as LineTo does.
    virtual void CurveTo(Point pixel, PointF exact, bool draw);
};

inline void Canvas::CurveTo(Point pixel, PointF /*exact*/, bool draw) {
    if (draw) {
        LineTo(pixel.x, pixel.y);
    } else {
        MoveTo(pixel.x, pixel.y);
    }
}

// The pen position and the settings that every drawing canvas keeps as they
// were set, with the defaults of a fresh canvas: black pen and window text,
// solid brush, horizontal text.
class CanvasWithSettings : public Canvas {
public:
    Point PenPos() const override { return pen_; }
    void MoveTo(std::int32_t x, std::int32_t y) override { pen_ = {x, y}; }
    Color PenColor() const override { return penColor_; }
    void SetPenColor(Color color) override { penColor_ = color; }
    Color FontColor() const override { return fontColor_; }
    void SetFontColor(Color color) override { fontColor_ = color; }
    BrushStyle Brush() const override { return brush_; }
    void SetBrush(BrushStyle style) override { brush_ = style; }
    int FontOrientation() const override { return orientation_; }
    void SetFontOrientation(int tenthsOfDegree) override { orientation_ = tenthsOfDegree; }

protected:
    Point pen_{};
    PointF curve_{}; // the exact position of the last curve point
    Color penColor_ = kBlack;
    Color fontColor_ = kBlack; // the window-text colour
    BrushStyle brush_ = BrushStyle::Solid;
    int orientation_ = 0;
};

// A drawing made on a canvas: a chart, as the canvases draw it on a picture,
// a vector page or nothing at all.
using DrawFunction = std::function<void(Canvas&)>;

} // namespace df
