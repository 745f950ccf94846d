// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/image_control.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "platform/checked.h"

namespace df {

ImageControl::ImageControl(QWidget* parent, const QString& name, const QSize& size)
    : QWidget(parent), image_(NewPicture(size, 1.0)), canvas_(image_) {
    setObjectName(name);
    setFixedSize(size);
}

QImage ImageControl::NewPicture(const QSize& size, double ratio) {
    const FpuFlagsKeeper keep;
    const double device = std::max(ratio, 1.0);
    QImage image(static_cast<int>(std::floor(size.width() * device)),
                 static_cast<int>(std::floor(size.height() * device)), QImage::Format_RGB32);
    // Exactly device px per logical px, so that the picture covers the control.
    image.setDevicePixelRatio(static_cast<double>(image.width()) / size.width());
    image.fill(Qt::white);
    return image;
}

void ImageControl::SetPixelRatio(double ratio) {
    image_ = NewPicture(size(), ratio);
    canvas_.Rescale();
    update();
}

void ImageControl::DrawWith(const std::function<void(Canvas&)>& draw) {
    try {
        draw(canvas_);
    } catch (...) {
        update();
        throw;
    }
    update();
}

void ImageControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseMove(event->modifiers(), QPoint(qFloor(position.x()), qFloor(position.y())));
}

} // namespace df
