// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "canvas/qimage_canvas.h"
#include "ui/application.h"
#include "ui/image_control.h"

namespace df {

namespace {

constexpr QSize kLeastSize(320, 220); // px at 100 %

} // namespace

ChartView::ChartView(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setMinimumSize(kLeastSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::SetDrawing(DrawFunction draw) {
    draw_ = std::move(draw);
    Redraw();
}

void ChartView::SetZoom(int percent) {
    zoom_ = percent;
    setMinimumSize(kLeastSize * percent / 100);
    Redraw();
}

Size ChartView::ChartSize() const {
    const auto drawn = [this](int px) {
        return static_cast<std::int32_t>(std::lround(px * 100.0 / zoom_));
    };
    return {drawn(width()), drawn(height())};
}

double ChartView::PixelRatio() const {
    return std::max(devicePixelRatioF(), 1.0) * zoom_ / 100.0;
}

void ChartView::Redraw() {
    const Size drawn = ChartSize();
    picture_ = ImageControl::NewPicture(QSize(drawn.cx, drawn.cy), PixelRatio());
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
    // Device px for device px: at a zoom the picture's own ratio is larger
    // than the screen's.
    const double screen = std::max(devicePixelRatioF(), 1.0);
    painter.drawImage(QRectF(0, 0, picture_.width() / screen, picture_.height() / screen),
                      picture_);
}

void ChartView::resizeEvent(QResizeEvent* /*event*/) {
    Redraw();
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
    emit MenuAsked();
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
    emit MenuClosed();
}

} // namespace df
