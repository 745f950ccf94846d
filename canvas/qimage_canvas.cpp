// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qimage_canvas.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "canvas/fonts.h"
#include "canvas/segment_clip.h"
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
    FpuFlagsKeeper keep;
    font_ = WindowFont();
    line_ = WindowsLineMetrics(font_);
    Rescale();
}

void QImageCanvas::Rescale() {
    Assert(image_.isNull() || image_.format() == QImage::Format_RGB32);
    FpuFlagsKeeper keep;
    const double ratio = image_.devicePixelRatio();
    logical_ = {static_cast<std::int32_t>(std::lround(image_.width() / ratio)),
                static_cast<std::int32_t>(std::lround(image_.height() / ratio))};
    // An empty image keeps the identity, so that device positions stay distinct.
    scaleX_ = logical_.cx > 0 ? Scale{image_.width(), logical_.cx} : Scale{};
    scaleY_ = logical_.cy > 0 ? Scale{image_.height(), logical_.cy} : Scale{};
}

std::int64_t QImageCanvas::Scale::Device(std::int64_t logical) const {
    return std::int64_t(FloorDiv(Wide(logical) * num, den));
}

std::int64_t QImageCanvas::Scale::Logical(std::int64_t device) const {
    return std::int64_t(FloorDiv((Wide(device) + 1) * den - 1, num));
}

std::int64_t QImageCanvas::Scale::Thickness() const {
    return std::max<std::int64_t>(1, (num + den / 2) / den);
}

Size QImageCanvas::ImageSize() const {
    return logical_;
}

QRgb& QImageCanvas::Pixel(std::int64_t x, std::int64_t y) {
    return reinterpret_cast<QRgb*>(image_.scanLine(int(y)))[x];
}

void QImageCanvas::FillBox(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color color) {
    FillDevice(scaleX_.Device(left), scaleY_.Device(top), scaleX_.Device(right),
               scaleY_.Device(bottom), color);
}

void QImageCanvas::FillDevice(std::int64_t left, std::int64_t top, std::int64_t right,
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

void QImageCanvas::LineTo(std::int32_t x, std::int32_t y) {
    DrawLine(pen_, {x, y});
    pen_ = {x, y};
}

// One pixel per step of the major axis, the minor coordinate rounded (halves
// upwards); only the steps whose major coordinate lies in the image are visited.
// On a finer device the steps are device pixels along the line between the
// centres of the end pixels, each a run of the line's thickness across it.
void QImageCanvas::DrawLine(Point from, Point to) {
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const Scale& major = xMajor ? scaleX_ : scaleY_;
    const Scale& minor = xMajor ? scaleY_ : scaleX_;
    const std::int64_t p0 = xMajor ? from.x : from.y;
    const std::int64_t p1 = xMajor ? to.x : to.y;
    const std::int64_t q0 = xMajor ? from.y : from.x;
    const std::int64_t q1 = xMajor ? to.y : to.x;
    // Twice the device centres of the end pixels.
    const Wide c0 = Wide(major.Device(p0)) + major.Device(p0 + 1);
    const Wide c1 = Wide(major.Device(p1)) + major.Device(p1 + 1);
    const Wide n0 = Wide(minor.Device(q0)) + minor.Device(q0 + 1);
    const Wide n1 = Wide(minor.Device(q1)) + minor.Device(q1 + 1);
    const std::int64_t thickness = minor.Thickness();
    // The device pixels of the logical pixels from p0 up to, without, p1.
    std::int64_t first = p1 > p0 ? major.Device(p0) : major.Device(p1 + 1);
    std::int64_t last = (p1 > p0 ? major.Device(p1) : major.Device(p0 + 1)) - 1;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, (xMajor ? image_.width() : image_.height()) - 1);
    Wide den = 2 * (c1 - c0);
    Wide base = (n0 - thickness + 1) * (c1 - c0);
    Wide slope = n1 - n0;
    if (den < 0) {
        den = -den;
        base = -base;
        slope = -slope;
    }
    for (std::int64_t m = first; m <= last; ++m) {
        // floor((centre - thickness + 1) / 2), the centre taken at m + 1/2.
        const std::int64_t start =
            std::int64_t(FloorDiv(base + (2 * Wide(m) + 1 - c0) * slope, den));
        if (xMajor) {
            FillDevice(m, start, m + 1, start + thickness, penColor_);
        } else {
            FillDevice(start, m, start + thickness, m + 1, penColor_);
        }
    }
}

void QImageCanvas::CurveTo(Point pixel, PointF exact, bool draw) {
    const bool fine = scaleX_.num != scaleX_.den || scaleY_.num != scaleY_.den;
    if (!fine || image_.isNull()) {
        Canvas::CurveTo(pixel, exact, draw);
        curve_ = exact;
        return;
    }
    FpuFlagsKeeper keep;
    // Pixel centres, as the raster lines run.
    QPointF a(curve_.x + 0.5, curve_.y + 0.5);
    QPointF b(exact.x + 0.5, exact.y + 0.5);
    pen_ = pixel;
    curve_ = exact;
    const double margin = std::max(logical_.cx, logical_.cy) + 16.0;
    if (!draw || !ClipSegment(a, b, -margin, 2 * margin)) {
        return;
    }
    // The painter works in logical px: it scales by the image's pixel ratio.
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor(ToQRgb(penColor_))};
    pen.setWidthF(1);
    pen.setCapStyle(Qt::RoundCap); // the segments of a curve join without notches
    painter.setPen(pen);
    painter.drawLine(a, b);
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

// Even-odd scan conversion at the device pixel centres, in exact integer arithmetic.
void QImageCanvas::FillPolygon(std::span<const Point> points) {
    if (points.size() < 3) {
        return;
    }
    struct DevicePoint {
        std::int64_t x;
        std::int64_t y;
    };
    std::vector<DevicePoint> corners;
    corners.reserve(points.size());
    for (const Point p : points) {
        corners.push_back({scaleX_.Device(p.x), scaleY_.Device(p.y)});
    }
    const auto [lowest, highest] = std::minmax_element(
        corners.begin(), corners.end(), [](DevicePoint a, DevicePoint b) { return a.y < b.y; });
    const std::int64_t yEnd = std::min<std::int64_t>(highest->y, image_.height());
    std::vector<std::int64_t> cuts;
    for (std::int64_t y = std::max<std::int64_t>(lowest->y, 0); y < yEnd; ++y) {
        cuts.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const DevicePoint a = corners[i];
            const DevicePoint b = corners[(i + 1) % corners.size()];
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
            FillDevice(cuts[k], y, cuts[k + 1], y + 1, kWhite);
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
    const std::int64_t x1 = std::min<std::int64_t>(scaleX_.Device(right), image_.width());
    const std::int64_t y1 = std::min<std::int64_t>(scaleY_.Device(bottom), image_.height());
    for (std::int64_t y = std::max<std::int64_t>(scaleY_.Device(top), 0); y < y1; ++y) {
        for (std::int64_t x = std::max<std::int64_t>(scaleX_.Device(left), 0); x < x1; ++x) {
            if (((scaleX_.Logical(x) + scaleY_.Logical(y)) & 1) == 0) {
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
    const std::int64_t rowTop = scaleY_.Device(r.top);
    const std::int64_t rowEnd = scaleY_.Device(r.bottom);
    const std::int64_t last = rowEnd - rowTop - 1;
    const std::int64_t yEnd = std::min<std::int64_t>(rowEnd, image_.height());
    for (std::int64_t y = std::max<std::int64_t>(rowTop, 0); y < yEnd; ++y) {
        const std::int64_t j = y - rowTop;
        const Color row = Color(Blend(top, bottom, 0, j, last)) |
                          Color(Blend(top, bottom, 8, j, last)) << 8 |
                          Color(Blend(top, bottom, 16, j, last)) << 16;
        FillDevice(scaleX_.Device(r.left), y, scaleX_.Device(r.right), y + 1, row);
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
    QRectF visible = place.mapRect(cell).intersected(QRectF(0, 0, logical_.cx, logical_.cy));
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
    // The painter works in logical px: it scales by the image's pixel ratio.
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
