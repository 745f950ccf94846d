// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_view.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "canvas/qimage_canvas.h"
#include "ui/application.h"
#include "ui/image_control.h"

namespace df {

ChartView::ChartView(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setMinimumSize(320, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::SetDrawing(DrawFunction draw) {
    draw_ = std::move(draw);
    Redraw();
}

void ChartView::Redraw() {
    picture_ = ImageControl::NewPicture(size(), std::max(devicePixelRatioF(), 1.0));
    if (draw_) {
        // What was drawn before an error stays, as on the main window's charts.
        Guarded([this] {
            QImageCanvas canvas(picture_);
            draw_(canvas);
        });
    }
    update();
}

void ChartView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

void ChartView::resizeEvent(QResizeEvent* /*event*/) {
    Redraw();
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
    emit MenuAsked();
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
}

} // namespace df
