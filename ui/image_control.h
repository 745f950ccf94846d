// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// An image control: a fixed-size RGB bitmap with a persistent canvas, shown at
// its logical size; on a high-dpi screen the bitmap holds the screen's device
// pixels, so that the charts are drawn sharp and no chart position moves.
#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

#include "canvas/qimage_canvas.h"

namespace df {

class ImageControl : public QWidget {
    Q_OBJECT
public:
    ImageControl(QWidget* parent, const QString& name, const QSize& size);

    // A white bitmap of `size` logical px at the device pixel `ratio` (at least 1).
    static QImage NewPicture(const QSize& size, double ratio);

    const QImage& Picture() const { return image_; }
    double PixelRatio() const { return image_.devicePixelRatio(); }
    // Replaces the bitmap by a white one at `ratio`; the drawing is gone.
    void SetPixelRatio(double ratio);

    // Runs `draw` on the bitmap's canvas, whose pen, font and brush persist
    // between drawings, and repaints the control also when `draw` fails
    // midway: what was drawn stays visible.
    void DrawWith(const std::function<void(Canvas&)>& draw);

signals:
    // Every mouse move over the control, in the logical pixel coordinates of the bitmap.
    void MouseMove(Qt::KeyboardModifiers shift, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QImageCanvas canvas_;
};

} // namespace df
