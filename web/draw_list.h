// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas of the page: records a chart as a compact list of drawing
// commands (JSON) that the page replays on an HTML canvas at its device
// pixel ratio. Text is measured by the browser, in the page's chart font.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "canvas/canvas.h"

namespace df {

// Width and height in px of one unrotated line of text, as the page's chart
// font draws it.
using TextMeasure = std::function<Size(std::string_view text)>;

// Commands, each a JSON array led by its code; colours are $00BBGGRR
// numbers, coordinates px from the top left:
//   ["L", color, x0, y0, x1, y1, ...]   one-pixel polyline, end point excluded
//   ["C", color, x0, y0, x1, y1, ...]   curve between exact points
//   ["T", x, y, color, orientation, text]
//   ["P", color, filled, x0, y0, ...]   polygon
//   ["R", color, filled, left, top, right, bottom]
//   ["B", left, top, right, bottom, color, filled, text]   text clipped to a box
//   ["F", left, top, right, bottom]     inverted dotted frame
//   ["G", left, top, right, bottom, top color, bottom color]
class DrawList : public CanvasWithSettings {
public:
    DrawList(Size size, TextMeasure measure);

    // The commands drawn so far: a JSON array.
    std::string Json() const;

    Size ImageSize() const override { return size_; }
    void LineTo(std::int32_t x, std::int32_t y) override;
    void CurveTo(Point pixel, PointF exact, bool draw) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    Size TextExtent(std::string_view text) override;
    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void TextRect(const Rect& r, std::string_view text) override;
    void DrawFocusRect(const Rect& r) override;
    void GradientFillVertical(const Rect& r, Color top, Color bottom) override;

private:
    // Starts a command, or continues the open polyline of `code` when it
    // ends where the next segment starts in the same colour.
    bool Continues(char code, Color color, PointF from) const;
    void Open(std::string_view code);
    void Number(double value);

    Size size_;
    TextMeasure measure_;
    std::string json_;    // the commands, without the closing brackets
    char openCode_ = 0;   // the polyline command still open, or 0
    Color openColor_ = 0; // its colour
    PointF openEnd_{};    // its last point
};

} // namespace df
