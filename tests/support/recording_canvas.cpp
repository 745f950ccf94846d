// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recording_canvas.h"

#include <algorithm>
#include <cstdio>

#include "platform/checked.h"

namespace df::test {

namespace {

// Values are joined by commas without spaces: {40,316} gives "40,316", and an empty list gives "".
std::string Coords(std::initializer_list<std::int32_t> values) {
    std::string s;
    for (const std::int32_t v : values) {
        s += (s.empty() ? "" : ",") + std::to_string(v);
    }
    return s;
}

// The order is left, top, right, bottom, as in the log lines of Rectangle, TextRect, FocusRect and
// Gradient.
std::string RectText(const Rect& r) {
    return Coords({r.left, r.top, r.right, r.bottom});
}

// "$BBGGRR", as the log writes colours.
std::string ColorText(Color color) {
    char text[8];
    // Only the low 24 bits are printed, so any higher byte of the colour is dropped. Eight bytes
    // fit the '$', six hex digits and the terminator.
    std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

} // namespace

RecordingCanvas::RecordingCanvas(Size image, int charWidth, int lineHeight)
    : image_(image), charWidth_(charWidth), lineHeight_(lineHeight) {}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    log_.push_back("MoveTo(" + Coords({x, y}) + ")");
    // Like a real canvas, the pen ends at the target point, so PenPos reports where the last move
    // or line ended.
    pen_ = {x, y};
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
    log_.push_back("LineTo(" + Coords({x, y}) + ")");
    pen_ = {x, y};
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    log_.push_back("TextOut(" + Coords({x, y}) + ",'" + std::string(text) + "')");
    // The pen moves to the right end of the text on the same y, using the fixed metric. "12" at x
    // 37 with charWidth 6 leaves the pen at x 49. AddChecked guards the sum against overflow.
    pen_ = {AddChecked(x, TextExtent(text).cx), y};
}

Size RecordingCanvas::TextExtent(std::string_view text) {
    // Empty text measures {0,0}, not a line height.
    if (text.empty()) {
        return {};
    }
    // UTF-8 continuation bytes do not start a code point.
    const auto points = std::count_if(text.begin(), text.end(), [](char c) {
        // Every byte not of the form 10xxxxxx starts a code point. "ä" takes two bytes but counts
        // once, so "Höhe" is 4 points, i.e. 24 px at charWidth 6.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    // The height is always one lineHeight, whatever the text holds.
    return {static_cast<std::int32_t>(points) * charWidth_, lineHeight_};
}

void RecordingCanvas::SetPenColor(Color color) {
    // Every setter logs even when the value does not change, so tests can count redundant changes.
    log_.push_back("Pen=" + ColorText(color));
    penColor_ = color;
}

void RecordingCanvas::SetFontColor(Color color) {
    log_.push_back("Font=" + ColorText(color));
    fontColor_ = color;
}

void RecordingCanvas::SetBrush(BrushStyle style) {
    log_.push_back(style == BrushStyle::Solid ? "Brush=Solid" : "Brush=Clear");
    brush_ = style;
}

void RecordingCanvas::SetFontOrientation(int tenthsOfDegree) {
    log_.push_back("Orientation=" + std::to_string(tenthsOfDegree));
    orientation_ = tenthsOfDegree;
}

// An empty span logs "Polygon()". Polygon and the rectangle calls below leave the pen and the
// settings as they were.
void RecordingCanvas::Polygon(std::span<const Point> points) {
    std::string s;
    for (const Point p : points) {
        s += (s.empty() ? "(" : ",(") + Coords({p.x, p.y}) + ")";
    }
    log_.push_back("Polygon(" + s + ")");
}

void RecordingCanvas::Rectangle(const Rect& r) {
    log_.push_back("Rectangle(" + RectText(r) + ")");
}

void RecordingCanvas::TextRect(const Rect& r, std::string_view text) {
    log_.push_back("TextRect(" + RectText(r) + ",'" + std::string(text) + "')");
}

void RecordingCanvas::DrawFocusRect(const Rect& r) {
    log_.push_back("FocusRect(" + RectText(r) + ")");
}

void RecordingCanvas::GradientFillVertical(const Rect& r, Color top, Color bottom) {
    log_.push_back("Gradient(" + RectText(r) + "," + ColorText(top) + "," + ColorText(bottom) +
                   ")");
}

std::size_t Find(const CallLog& log, std::string_view entry, std::size_t from) {
    // A `from` past the end is clamped, so the result is log.size() instead of an iterator beyond
    // the end.
    const auto begin = log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size()));
    return static_cast<std::size_t>(std::find(begin, log.end(), entry) - log.begin());
}

std::size_t CountPrefix(const CallLog& log, std::string_view prefix, std::size_t from,
                        std::size_t to) {
    std::size_t count = 0;
    // `to` is clamped to the log size, so the default npos scans to the end. With from >= to the
    // count is 0.
    for (std::size_t i = from; i < std::min(to, log.size()); ++i) {
        count += log[i].starts_with(prefix) ? 1 : 0;
    }
    return count;
}

Point PointOf(std::string_view entry) {
    Point p;
    // The entry must contain '(', since substr from npos throws std::out_of_range. Only the first
    // two integers are read, so a TextOut entry yields its x,y too.
    const std::string text(entry.substr(entry.find('(')));
    std::sscanf(text.c_str(), "(%d,%d)", &p.x, &p.y);
    return p;
}

std::vector<LoggedTick> TicksIn(const CallLog& log, std::size_t from, std::size_t to) {
    std::vector<LoggedTick> ticks;
    for (std::size_t i = from; i < std::min(to, log.size()); ++i) {
        const std::string& e = log[i];
        if (e.starts_with("MoveTo(")) {
            // Each MoveTo opens a new tick with no label yet.
            ticks.push_back({PointOf(e), "", {}});
        } else if (e.starts_with("TextOut(") && !e.ends_with(",'')") && !ticks.empty()) {
            const std::size_t quote = e.find('\'');
            // The label runs from after the first quote up to the closing "')". In
            // "TextOut(37,324,'1')" the quote is at 15 and the size is 19, so the length is
            // 19-15-3 = 1, giving "1".
            ticks.back().label = e.substr(quote + 1, e.size() - quote - 3);
            ticks.back().labelAt = PointOf(e);
        }
    }
    return ticks;
}

} // namespace df::test
