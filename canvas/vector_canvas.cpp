// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/vector_canvas.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPageSize>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <optional>

#include "canvas/segment_clip.h"
#include "platform/checked.h"

namespace df {

namespace {

// Red is in the low byte of a Color, green in the next, blue in bits 16 to 23.
QColor ToQColor(Color c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The centre of pixel (x, y): raster lines run through pixel centres.
QPointF Centre(double x, double y) {
    // With a pen one px wide, a line through x + 0.5 covers exactly the pixel column x.
    return {x + 0.5, y + 0.5};
}

// Runs `draw` with the flags counting, and keeps Qt's own flags out again for
// the painter's and the device's teardown, also when `draw` throws.
void DrawCounted(std::optional<FpuFlagsKeeper>& quiet, Canvas& canvas, const DrawFunction& draw) {
    // The keeper is dropped only while `draw` runs and is re-created on both paths, so the
    // painter's and the device's destructors, which run later in the caller's block, run under it
    // again.
    quiet.reset();
    try {
        draw(canvas);
    } catch (...) {
        quiet.emplace();
        throw;
    }
    quiet.emplace();
}

} // namespace

VectorCanvas::VectorCanvas(QPainter& painter, Size size) : painter_(painter), size_(size) {
    FpuFlagsKeeper keep;
    font_ = WindowFont();
    line_ = WindowsLineMetrics(font_);
    painter_.setRenderHint(QPainter::Antialiasing);
    // IntersectClip keeps any clip the caller already set, and nothing lands outside the logical
    // image.
    painter_.setClipRect(QRectF(0, 0, size.cx, size.cy), Qt::IntersectClip);
}

// FlatCap ends a line at its end point instead of half a pen width beyond; width 1 is one logical
// px, scaled by the painter's transform.
QPen VectorCanvas::Pen() const {
    QPen pen(ToQColor(penColor_));
    pen.setWidthF(1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void VectorCanvas::LineTo(std::int32_t x, std::int32_t y) {
    FpuFlagsKeeper keep;
    QPointF a = Centre(pen_.x, pen_.y);
    QPointF b = Centre(x, y);
    // The pen moves before clipping, so the next LineTo starts at the requested point even when
    // this segment is invisible.
    pen_ = {x, y};
    // The box reaches beyond the image on every side, so the visible part is unchanged: for 800 x
    // 600 px the margin is 816 and the box is [-816, 1632]^2.
    const double margin = std::max(size_.cx, size_.cy) + 16.0;
    if (ClipSegment(a, b, -margin, 2 * margin)) {
        painter_.setPen(Pen());
        painter_.drawLine(a, b);
    }
}

void VectorCanvas::CurveTo(Point pixel, PointF exact, bool draw) {
    FpuFlagsKeeper keep;
    // The segment starts at the last exact point, not at pen_, so rounding leaves no gaps between
    // the steps of a curve.
    QPointF a = Centre(curve_.x, curve_.y);
    QPointF b = Centre(exact.x, exact.y);
    // Both positions move even when `draw` is false, which is how a curve's first point and the
    // gaps of a dotted curve are passed over.
    pen_ = pixel;
    curve_ = exact;
    const double margin = std::max(size_.cx, size_.cy) + 16.0;
    if (draw && ClipSegment(a, b, -margin, 2 * margin)) {
        painter_.setPen(Pen());
        painter_.drawLine(a, b);
    }
}

Size VectorCanvas::TextExtent(std::string_view text) {
    FpuFlagsKeeper keep;
    return MeasureText(font_, line_, FromUtf8(text));
}

void VectorCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    FpuFlagsKeeper keep;
    const QString s = FromUtf8(text);
    // The pen goes to the right end of the measured text, so consecutive TextOut calls continue
    // the line.
    const std::int32_t penX = AddChecked(x, MeasureText(font_, line_, s).cx);
    // A solid brush puts the text on a white cell.
    PaintText({x, y}, s, brush_ == BrushStyle::Solid, nullptr);
    pen_ = {penX, y};
}

void VectorCanvas::TextRect(const Rect& r, std::string_view text) {
    FpuFlagsKeeper keep;
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    PaintText({r.left, r.top}, FromUtf8(text), brush_ == BrushStyle::Solid, &r);
}

void VectorCanvas::PaintText(Point at, const QString& text, bool opaque, const Rect* clip) {
    const Size extent = MeasureText(font_, line_, text);
    const QRectF image(0, 0, size_.cx, size_.cy);
    QTransform place;
    place.translate(at.x, at.y);
    // orientation_ is in tenths of a degree: 900 turns the text 90 degrees, and the minus makes
    // that counter-clockwise in y-down coordinates.
    place.rotate(-orientation_ / 10.0); // counter-clockwise on the page
    const QRectF cell(0, 0, extent.cx, extent.cy);
    // mapRect yields the bounding box of the rotated cell; empty text or a cell that misses the
    // image draws nothing.
    if (extent.cx == 0 || !place.mapRect(cell).intersects(image)) {
        return;
    }
    // save and restore keep the clip and transform set here out of later calls.
    painter_.save();
    if (clip != nullptr) {
        painter_.setClipRect(
            QRectF(QPointF(clip->left, clip->top), QPointF(clip->right, clip->bottom)),
            Qt::IntersectClip);
        if (opaque) {
            painter_.fillRect(
                QRectF(QPointF(clip->left, clip->top), QPointF(clip->right, clip->bottom)),
                Qt::white);
        }
    }
    // Combining with the current transform keeps the PDF scale underneath.
    painter_.setTransform(place, true);
    if (opaque && clip == nullptr) {
        painter_.fillRect(cell, Qt::white);
    }
    painter_.setFont(font_);
    painter_.setPen(ToQColor(fontColor_));
    // drawText takes the baseline, so moving down by the ascent makes `at` the top-left corner.
    painter_.drawText(QPointF(0, line_.ascent), text);
    painter_.restore();
}

void VectorCanvas::Polygon(std::span<const Point> points) {
    FpuFlagsKeeper keep;
    QPolygonF polygon;
    for (const Point p : points) {
        polygon << Centre(p.x, p.y);
    }
    // Polygons wholly outside the image plus a one px margin are skipped.
    if (!polygon.boundingRect().intersects(QRectF(-1, -1, size_.cx + 2.0, size_.cy + 2.0))) {
        return;
    }
    painter_.setPen(Pen());
    painter_.setBrush(brush_ == BrushStyle::Solid ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    painter_.drawPolygon(polygon, Qt::OddEvenFill);
}

std::optional<QRectF> VectorCanvas::VisibleBox(const Rect& r) const {
    if (r.right <= r.left || r.bottom <= r.top) {
        return std::nullopt;
    }
    // A margin keeps edges outside the image out of the picture.
    const QRectF box = QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom))
                           .intersected(QRectF(-2, -2, size_.cx + 4.0, size_.cy + 4.0));
    if (box.isEmpty()) {
        return std::nullopt;
    }
    return box;
}

void VectorCanvas::Rectangle(const Rect& r) {
    FpuFlagsKeeper keep;
    const std::optional<QRectF> box = VisibleBox(r);
    if (!box) {
        return;
    }
    painter_.setPen(Pen());
    painter_.setBrush(brush_ == BrushStyle::Solid ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // The half-pixel inset puts the stroke inside the box: Rect {0, 0, 10, 10} is stroked on 0.5
    // and 9.5, covering pixels 0 to 9.
    painter_.drawRect(box->adjusted(0.5, 0.5, -0.5, -0.5));
}

void VectorCanvas::DrawFocusRect(const Rect& r) {
    FpuFlagsKeeper keep;
    const std::optional<QRectF> box = VisibleBox(r);
    if (!box) {
        return;
    }
    QPen pen(Qt::black);
    pen.setWidthF(1);
    pen.setCapStyle(Qt::FlatCap);
    // The dash pattern is in pen widths: one px on, one off.
    pen.setDashPattern({1, 1});
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box->adjusted(0.5, 0.5, -0.5, -0.5));
}

void VectorCanvas::GradientFillVertical(const Rect& r, Color top, Color bottom) {
    FpuFlagsKeeper keep;
    const QRectF box(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
    // The gradient spans the whole rectangle in absolute coordinates, so the clipped fill keeps
    // the colours of the unclipped one.
    QLinearGradient gradient(QPointF(0, r.top), QPointF(0, r.bottom));
    gradient.setColorAt(0, ToQColor(top));
    gradient.setColorAt(1, ToQColor(bottom));
    painter_.fillRect(box.intersected(QRectF(0, 0, size_.cx, size_.cy)), gradient);
}

QByteArray RenderPdf(Size size, const DrawFunction& draw, const QString& title) {
    constexpr int kDpi = 1200; // device units per inch of the PDF painter
    // 72 pt and 96 px per inch: an 800 px wide image gives a page 600 pt wide.
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    QByteArray bytes;
    {
        std::optional<FpuFlagsKeeper> quiet(std::in_place);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Druckflieger"));
        writer.setResolution(kDpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(size.cx * kPointsPerPixel, size.cy * kPointsPerPixel),
                                     QPageSize::Point, title, QPageSize::ExactMatch));
        QPainter painter(&writer);
        // 1200 / 96 = 12.5 device units per logical px, so the drawing fills the page exactly.
        painter.scale(kDpi / 96.0, kDpi / 96.0);
        VectorCanvas canvas(painter, size);
        DrawCounted(quiet, canvas, draw);
    }
    // The painter, writer and buffer end with the block, which finishes the document in `bytes`
    // before it is returned.
    return bytes;
}

QByteArray RenderSvg(Size size, const DrawFunction& draw, const QString& title) {
    QByteArray bytes;
    {
        std::optional<FpuFlagsKeeper> quiet(std::in_place);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setTitle(title);
        generator.setSize(QSize(size.cx, size.cy));
        // Size and view box are equal, so one SVG user unit is one logical px.
        generator.setViewBox(QRect(0, 0, size.cx, size.cy));
        generator.setResolution(96);
        QPainter painter(&generator);
        VectorCanvas canvas(painter, size);
        DrawCounted(quiet, canvas, draw);
    }
    return bytes;
}

} // namespace df
