// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qimage_canvas.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "canvas/fonts.h"
#include "platform/checked.h"

namespace df {

namespace {

// Products of two int32 differences need 66 bits.
__extension__ typedef __int128 Wide;

QRgb ToQRgb(Color c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Wide FloorDiv(Wide a, Wide b) { // b > 0
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b) {
    return -FloorDiv(-a, b);
} // b > 0

// One channel of the gradient on row j of rows 0..last: exact at both ends.
int Blend(Color top, Color bottom, int shift, std::int64_t j, std::int64_t last) {
    const std::int64_t a = (top >> shift) & 0xFF;
    const std::int64_t b = (bottom >> shift) & 0xFF;
    if (last == 0) {
        return int(a);
    }
    return int((a * (last - j) + b * j + last / 2) / last);
}

} // namespace

QImageCanvas::QImageCanvas(QImage& image) : image_(image) {
    Assert(image.isNull() || image.format() == QImage::Format_RGB32);
    FpuFlagsKeeper keep;
    font_ = WindowFont();
    line_ = WindowsLineMetrics(font_);
}

Size QImageCanvas::ImageSize() const {
    return {image_.width(), image_.height()};
}

bool QImageCanvas::Inside(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < image_.width() && y < image_.height();
}

QRgb& QImageCanvas::Pixel(std::int64_t x, std::int64_t y) {
    return reinterpret_cast<QRgb*>(image_.scanLine(int(y)))[x];
}

void QImageCanvas::FillBox(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color color) {
    const QRgb rgb = ToQRgb(color);
    const std::int64_t x1 = std::min<std::int64_t>(right, image_.width());
    const std::int64_t y1 = std::min<std::int64_t>(bottom, image_.height());
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y < y1; ++y) {
        for (std::int64_t x = std::max<std::int64_t>(left, 0); x < x1; ++x) {
            Pixel(x, y) = rgb;
        }
    }
}

void QImageCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    pen_ = {x, y};
}

void QImageCanvas::LineTo(std::int32_t x, std::int32_t y) {
    DrawLine(pen_, {x, y});
    pen_ = {x, y};
}

// One pixel per step of the major axis, the minor coordinate rounded (halves
// upwards); only the steps whose major coordinate lies in the image are visited.
void QImageCanvas::DrawLine(Point from, Point to) {
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) {
        return;
    }
    const std::int64_t major0 = xMajor ? from.x : from.y;
    const std::int64_t minor0 = xMajor ? from.y : from.x;
    const std::int64_t dir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t extent = xMajor ? image_.width() : image_.height();
    // major0 + s * dir must lie in [0, extent).
    std::int64_t first = dir > 0 ? -major0 : major0 - (extent - 1);
    std::int64_t last = dir > 0 ? extent - 1 - major0 : major0;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps - 1);
    const QRgb rgb = ToQRgb(penColor_);
    for (std::int64_t s = first; s <= last; ++s) {
        const std::int64_t major = major0 + s * dir;
        const std::int64_t minor =
            minor0 + std::int64_t(FloorDiv(2 * Wide(s) * minorDelta + steps, 2 * Wide(steps)));
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (Inside(x, y)) {
            Pixel(x, y) = rgb;
        }
    }
}

void QImageCanvas::Polygon(std::span<const Point> points) {
    if (brush_ == BrushStyle::Solid) {
        FillPolygon(points);
    }
    if (points.size() < 2) {
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        DrawLine(points[i], points[(i + 1) % points.size()]);
    }
}

// Even-odd scan conversion at the pixel centres, in exact integer arithmetic.
void QImageCanvas::FillPolygon(std::span<const Point> points) {
    if (points.size() < 3) {
        return;
    }
    const auto [lowest, highest] = std::minmax_element(points.begin(), points.end(),
                                                       [](Point a, Point b) { return a.y < b.y; });
    const std::int64_t yEnd = std::min<std::int64_t>(highest->y, image_.height());
    std::vector<std::int64_t> cuts;
    for (std::int64_t y = std::max<std::int64_t>(lowest->y, 0); y < yEnd; ++y) {
        cuts.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i];
            const Point b = points[(i + 1) % points.size()];
            if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) {
                continue;
            }
            // The first column whose centre lies right of the edge's crossing
            // with the row centre y + 1/2: ceil(crossing - 1/2) = ceil(p / q).
            Wide q = 2 * (Wide(b.y) - a.y);
            Wide p = (2 * Wide(a.x) - 1) * (Wide(b.y) - a.y) +
                     (2 * Wide(y) + 1 - 2 * Wide(a.y)) * (Wide(b.x) - a.x);
            if (q < 0) {
                q = -q;
                p = -p;
            }
            cuts.push_back(std::int64_t(CeilDiv(p, q)));
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
            FillBox(cuts[k], y, cuts[k + 1], y + 1, kWhite);
        }
    }
}

void QImageCanvas::Rectangle(const Rect& r) {
    const std::int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    if (rt <= l || b <= t) {
        return;
    }
    if (brush_ == BrushStyle::Solid) {
        FillBox(l + 1, t + 1, rt - 1, b - 1, kWhite);
    }
    FillBox(l, t, rt, t + 1, penColor_);
    FillBox(l, b - 1, rt, b, penColor_);
    FillBox(l, t, l + 1, b, penColor_);
    FillBox(rt - 1, t, rt, b, penColor_);
}

void QImageCanvas::InvertDotted(std::int64_t left, std::int64_t top, std::int64_t right,
                                std::int64_t bottom) {
    const std::int64_t x1 = std::min<std::int64_t>(right, image_.width());
    const std::int64_t y1 = std::min<std::int64_t>(bottom, image_.height());
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y < y1; ++y) {
        for (std::int64_t x = std::max<std::int64_t>(left, 0); x < x1; ++x) {
            if (((x + y) & 1) == 0) {
                Pixel(x, y) ^= 0xFFFFFF;
            }
        }
    }
}

// The border pixels of [left, right) x [top, bottom), each inverted at most
// once, so that a second call restores them.
void QImageCanvas::DrawFocusRect(const Rect& r) {
    const std::int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    if (rt <= l || b <= t) {
        return;
    }
    InvertDotted(l, t, rt, t + 1);
    if (b - 1 > t) {
        InvertDotted(l, b - 1, rt, b);
    }
    InvertDotted(l, t + 1, l + 1, b - 1);
    if (rt - 1 > l) {
        InvertDotted(rt - 1, t + 1, rt, b - 1);
    }
}

void QImageCanvas::GradientFillVertical(const Rect& r, Color top, Color bottom) {
    const std::int64_t last = std::int64_t(r.bottom) - r.top - 1;
    const std::int64_t yEnd = std::min<std::int64_t>(r.bottom, image_.height());
    for (std::int64_t y = std::max<std::int64_t>(r.top, 0); y < yEnd; ++y) {
        const std::int64_t j = y - r.top;
        const Color row = Color(Blend(top, bottom, 0, j, last)) |
                          Color(Blend(top, bottom, 8, j, last)) << 8 |
                          Color(Blend(top, bottom, 16, j, last)) << 16;
        FillBox(r.left, y, r.right, y + 1, row);
    }
}

Size QImageCanvas::Extent(const QString& text) const {
    return widths_.Measure(font_, line_, text);
}

Size QImageCanvas::TextExtent(std::string_view text) {
    FpuFlagsKeeper keep;
    return Extent(FromUtf8(text));
}

void QImageCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    FpuFlagsKeeper keep;
    const QString s = FromUtf8(text);
    const std::int32_t penX = AddChecked(x, Extent(s).cx);
    PaintText({x, y}, s, brush_ == BrushStyle::Solid, nullptr);
    pen_ = {penX, y};
}

void QImageCanvas::TextRect(const Rect& r, std::string_view text) {
    FpuFlagsKeeper keep;
    if (brush_ == BrushStyle::Solid) {
        FillBox(r.left, r.top, r.right, r.bottom, kWhite);
    }
    PaintText({r.left, r.top}, FromUtf8(text), false, &r);
}

void QImageCanvas::PaintText(Point at, const QString& text, bool opaque, const Rect* clip) {
    const Size extent = Extent(text);
    if (extent.cx == 0 || image_.isNull()) {
        return;
    }
    QTransform place;
    place.translate(at.x, at.y);
    place.rotate(-orientation_ / 10.0); // counter-clockwise on screen
    const QRectF cell(0, 0, extent.cx, extent.cy);
    QRectF visible = place.mapRect(cell).intersected(QRectF(image_.rect()));
    if (clip != nullptr) {
        if (clip->right <= clip->left || clip->bottom <= clip->top) {
            return;
        }
        visible = visible.intersected(
            QRectF(QPointF(clip->left, clip->top), QPointF(clip->right, clip->bottom)));
    }
    if (visible.isEmpty()) {
        return; // also keeps far-away coordinates out of Qt's rasteriser
    }
    QPainter painter(&image_);
    painter.setClipRect(visible);
    painter.setTransform(place);
    if (opaque) {
        painter.fillRect(cell, Qt::white);
    }
    painter.setFont(font_);
    painter.setPen(QColor(ToQRgb(fontColor_)));
    painter.drawText(QPointF(0, line_.ascent), text);
}

} // namespace df
