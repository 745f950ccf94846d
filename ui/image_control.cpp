// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/image_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace df {

ImageControl::ImageControl(QWidget* parent, const QString& name, const QSize& size)
    : QWidget(parent), image_(size, QImage::Format_RGB32), canvas_(image_) {
    setObjectName(name);
    setFixedSize(size);
    image_.fill(Qt::white);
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
