// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas for tests that draws nothing but logs every drawing call and every
// change of a setting as a readable line ("MoveTo(40,316)", "Pen=$0000FF",
// "TextOut(37,324,'1')"), keeps the pen position like a real canvas and
// measures text with a fixed metric, so that chart geometry is exact.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"

namespace df::test {

class RecordingCanvas : public Canvas {
public:
    // Text is `charWidth` px per code point wide and `lineHeight` px high.
    explicit RecordingCanvas(Size image = {492, 492}, int charWidth = 6, int lineHeight = 13);

    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }

    Size ImageSize() const override { return image_; }
    Point PenPos() const override { return pen_; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    Size TextExtent(std::string_view text) override;

    Color PenColor() const override { return penColor_; }
    void SetPenColor(Color color) override;
    Color FontColor() const override { return fontColor_; }
    void SetFontColor(Color color) override;
    BrushStyle Brush() const override { return brush_; }
    void SetBrush(BrushStyle style) override;
    int FontOrientation() const override { return orientation_; }
    void SetFontOrientation(int tenthsOfDegree) override;

    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void TextRect(const Rect& r, std::string_view text) override;
    void DrawFocusRect(const Rect& r) override;
    void GradientFillVertical(const Rect& r, Color top, Color bottom) override;

private:
    Size image_;
    int charWidth_;
    int lineHeight_;
    std::vector<std::string> log_;
    Point pen_{};
    Color penColor_ = kBlack;
    Color fontColor_ = kBlack;
    BrushStyle brush_ = BrushStyle::Solid;
    int orientation_ = 0;
};

using CallLog = std::vector<std::string>;

// The index of the first entry equal to `entry` at or after `from`; log.size() if none.
std::size_t Find(const CallLog& log, std::string_view entry, std::size_t from = 0);

// The number of entries in [from, to) that start with `prefix`.
std::size_t CountPrefix(const CallLog& log, std::string_view prefix, std::size_t from = 0,
                        std::size_t to = std::string::npos);

// The point of an entry "MoveTo(x,y)" or "LineTo(x,y)".
Point PointOf(std::string_view entry);

// A tick of a tick series as the log shows it: where it starts and its label
// ("" for none) with the label's top-left corner.
struct LoggedTick {
    Point at;
    std::string label;
    Point labelAt;
};

// The ticks in log[from, to): each MoveTo starts a tick, and a TextOut with a
// text is its label.
std::vector<LoggedTick> TicksIn(const CallLog& log, std::size_t from, std::size_t to);

} // namespace df::test
