// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/draw_list.h"

#include "platform/json_string.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace df {

DrawList::DrawList(Size size, TextMeasure measure) : size_(size), measure_(std::move(measure)) {}

std::string DrawList::Json() const {
    // Each Open closes the previous command with "]," and leaves the newest one unclosed, so one
    // bracket ends that last command and a second ends the array; with nothing recorded the result
    // is "[]".
    return json_.empty() ? "[]" : "[" + json_ + "]]";
}

// Points are compared exactly. For example, after LineTo(5,5) opened an "L" ending at (5,5), a
// LineTo from (5,5) in the same colour extends that array instead of starting a new one.
bool DrawList::Continues(char code, Color color, PointF from) const {
    return openCode_ == code && openColor_ == color && openEnd_.x == from.x && openEnd_.y == from.y;
}

void DrawList::Open(std::string_view code) {
    if (!json_.empty()) {
        json_ += "],";
    }
    json_ += "[\"";
    json_ += code;
    json_ += '"';
    // Clearing the open code means any text or shape recorded in between stops the next segment
    // from joining an earlier polyline.
    openCode_ = 0;
}

void DrawList::Number(double value) {
    // Two decimals resolve a curve finer than any device pixel ratio.
    char digits[32];
    // 3.14159 rounds to 3.14 and prints with "%.2f"; 2.999 rounds to 3 and prints as "3". Colours
    // and bools also pass through here, so a bool becomes 1 or 0.
    const double rounded = std::round(value * 100) / 100;
    const int length = rounded == std::round(rounded)
                           ? std::snprintf(digits, sizeof digits, "%.0f", rounded)
                           : std::snprintf(digits, sizeof digits, "%.2f", rounded);
    json_ += ',';
    json_.append(digits, static_cast<std::size_t>(length));
}

void DrawList::LineTo(std::int32_t x, std::int32_t y) {
    const PointF from{static_cast<double>(pen_.x), static_cast<double>(pen_.y)};
    // A new polyline writes its colour and start point once; after that, each continuing segment
    // appends only its end point.
    if (!Continues('L', penColor_, from)) {
        Open("L");
        Number(penColor_);
        Number(from.x);
        Number(from.y);
    }
    Number(x);
    Number(y);
    openCode_ = 'L';
    openColor_ = penColor_;
    openEnd_ = {static_cast<double>(x), static_cast<double>(y)};
    pen_ = {x, y};
}

// curve_ keeps the last exact point, apart from the pixel pen_, so curves join without pixel
// rounding.
void DrawList::CurveTo(Point pixel, PointF exact, bool draw) {
    // A point off the number line is drawn at its pixel.
    if (!std::isfinite(exact.x) || !std::isfinite(exact.y)) {
        exact = {static_cast<double>(pixel.x), static_cast<double>(pixel.y)};
    }
    if (draw) {
        if (!Continues('C', penColor_, curve_)) {
            Open("C");
            Number(penColor_);
            Number(curve_.x);
            Number(curve_.y);
        }
        Number(exact.x);
        Number(exact.y);
        openCode_ = 'C';
        openColor_ = penColor_;
        openEnd_ = exact;
    }
    // This updates even when nothing is drawn, so the next drawn segment starts from this point.
    curve_ = exact;
    pen_ = pixel;
}

void DrawList::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    Open("T");
    Number(x);
    Number(y);
    Number(fontColor_);
    Number(orientation_);
    json_ += ',' + JsonString(text);
    // The pen moves right by the measured width of the text.
    pen_ = {x + TextExtent(text).cx, y};
}

Size DrawList::TextExtent(std::string_view text) {
    // Empty text gets a zero size without calling measure_.
    return text.empty() ? Size{} : measure_(text);
}

void DrawList::Polygon(std::span<const Point> points) {
    Open("P");
    Number(penColor_);
    Number(brush_ == BrushStyle::Solid);
    for (const Point& p : points) {
        Number(p.x);
        Number(p.y);
    }
}

void DrawList::Rectangle(const Rect& r) {
    Open("R");
    Number(penColor_);
    Number(brush_ == BrushStyle::Solid);
    for (const std::int32_t edge : {r.left, r.top, r.right, r.bottom}) {
        Number(edge);
    }
}

void DrawList::TextRect(const Rect& r, std::string_view text) {
    Open("B");
    for (const std::int32_t edge : {r.left, r.top, r.right, r.bottom}) {
        Number(edge);
    }
    Number(fontColor_);
    Number(brush_ == BrushStyle::Solid);
    json_ += ',' + JsonString(text);
}

void DrawList::DrawFocusRect(const Rect& r) {
    Open("F");
    for (const std::int32_t edge : {r.left, r.top, r.right, r.bottom}) {
        Number(edge);
    }
}

void DrawList::GradientFillVertical(const Rect& r, Color top, Color bottom) {
    Open("G");
    for (const std::int32_t edge : {r.left, r.top, r.right, r.bottom}) {
        Number(edge);
    }
    Number(top);
    Number(bottom);
}

} // namespace df
