// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/image_control.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "platform/checked.h"
#include "ui/zoom.h"

namespace df {

// image_ is declared before canvas_, so the bitmap exists before the canvas is built on it.
ImageControl::ImageControl(QWidget* parent, const QString& name, const QSize& size)
    : QWidget(parent), design_(size), image_(NewPicture(size, 1.0)), canvas_(image_) {
    setObjectName(name);
    setFixedSize(size);
}

QImage ImageControl::NewPicture(const QSize& size, double ratio) {
    const FpuFlagsKeeper keep;
    const double device = std::max(ratio, 1.0);
    // A ratio below 1 counts as 1. Take 333 px at ratio 1.5: 499.5 floors to 499, and the
    // picture's ratio becomes 499 / 333 ≈ 1.4985, so its logical width stays exactly 333.
    QImage image(static_cast<int>(std::floor(size.width() * device)),
                 static_cast<int>(std::floor(size.height() * device)), QImage::Format_RGB32);
    // Exactly device px per logical px, so that the picture covers the control.
    image.setDevicePixelRatio(static_cast<double>(image.width()) / size.width());
    image.fill(Qt::white);
    return image;
}

void ImageControl::SetScale(int percent, double deviceRatio) {
    percent_ = percent;
    // The control grows with the zoom, while the bitmap keeps the designed logical size and only
    // gains device pixels.
    setFixedSize(ScaledRect(QRect(QPoint(0, 0), design_), percent).size());
    image_ = NewPicture(design_, percent / 100.0 * deviceRatio);
    // Rescale runs only after image_ already holds the new bitmap.
    canvas_.Rescale();
    update();
}

void ImageControl::SetNote(const QString& note) {
    note_ = note;
    update();
}

void ImageControl::DrawWith(const std::function<void(Canvas&)>& draw) {
    try {
        draw(canvas_);
    } catch (...) {
        // The control is repainted before the exception travels on, so partial drawing shows.
        update();
        throw;
    }
    update();
}

void ImageControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The bitmap's device pixels fall on the screen's one to one.
    painter.drawImage(QRectF(rect()), image_);
    if (note_.isEmpty()) {
        return;
    }
    // With a font height of 15 px the padding is 5 px, giving a band 25 px tall.
    const int padding = fontMetrics().height() / 3;
    const QRect band(0, 0, width(), fontMetrics().height() + 2 * padding);
    painter.fillRect(band, QColor(255, 255, 225));
    painter.setPen(QColor(96, 96, 96));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(band, Qt::AlignCenter, note_);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    // The widget position is divided by the zoom: at 150 %, (150, 75) becomes (100, 50). qFloor
    // rounds negatives downward, too.
    const QPointF position = event->position() * 100.0 / percent_;
    emit MouseMove(event->modifiers(), QPoint(qFloor(position.x()), qFloor(position.y())));
}

} // namespace df
