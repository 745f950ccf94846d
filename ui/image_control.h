// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// An image control: a fixed-size RGB bitmap with a persistent canvas. The
// chart's pixels are the bitmap's logical pixels; the control shows them at
// its zoom, and the bitmap holds the screen's device pixels at that zoom, so
// that the charts are drawn sharp at any size and no chart position moves.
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
    // Grows the control to `percent` of its designed size and replaces the
    // bitmap by a white one at `percent` times the screen's `deviceRatio`;
    // the drawing is gone.
    void SetScale(int percent, double deviceRatio);

    // A band across the top of the control with `note`, above the chart and
    // not part of it; none for the empty text.
    void SetNote(const QString& note);
    const QString& Note() const { return note_; }

    // Runs `draw` on the bitmap's canvas, whose pen, font and brush persist
    // between drawings, and repaints the control also when `draw` fails
    // midway: what was drawn stays visible.
    void DrawWith(const std::function<void(Canvas&)>& draw);

signals:
    // Every mouse move over the control, in the chart's pixel coordinates (the
    // bitmap's logical pixels) at any zoom.
    void MouseMove(Qt::KeyboardModifiers shift, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QSize design_; // px at 100 %
    int percent_ = 100;
    QImage image_;
    QImageCanvas canvas_;
    QString note_;
};

} // namespace df
