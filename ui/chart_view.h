// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A chart that fills its widget at any size: drawn anew on a canvas whenever
// its drawing or its size changes, sharp at the screen's pixel ratio.
#pragma once

#include <QImage>
#include <QWidget>

#include "canvas/vector_canvas.h"

namespace df {

class ChartView : public QWidget {
    Q_OBJECT
public:
    ChartView(QWidget* parent, const QString& name);

    // Draws with `draw` from now on; an empty function leaves the view white.
    void SetDrawing(DrawFunction draw);
    const DrawFunction& Drawing() const { return draw_; }
    // Draws anew at `percent` % (a zoom step): the drawing's px grow, the
    // view's size stays.
    void SetZoom(int percent);
    // The drawing's size in its own px: the view's at 100 %.
    Size ChartSize() const;
    // Device px per drawing px: the screen's ratio times the zoom.
    double PixelRatio() const;
    const QImage& Picture() const { return picture_; }

signals:
    // The context menu is about to open on this chart.
    void MenuAsked();
    // The context menu has closed; the item chosen in it, if any, has acted.
    void MenuClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Redraw();

    DrawFunction draw_;
    QImage picture_;
    int zoom_ = 100; // %
};

} // namespace df
