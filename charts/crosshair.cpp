// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/crosshair.h"

#include "platform/errors.h"

namespace df {

void ToggleCrosshair(Canvas& canvas, Point mousePos, Size farExtent) {
    canvas.DrawFocusRect({-1, -1, farExtent.cx, mousePos.y});
    canvas.DrawFocusRect({-1, -1, mousePos.x, farExtent.cy});
}

void MoveCrosshair(Canvas& canvas, Point& mousePos, Point to, Size farExtent) {
    Assert(canvas.Brush() == BrushStyle::Solid);
    // Erases first, at the old position, because inverting the same pixels twice restores them;
    // storing `to` before this toggle would leave the old lines on screen and invert the new ones
    // twice.
    ToggleCrosshair(canvas, mousePos, farExtent);
    mousePos = to;
    ToggleCrosshair(canvas, mousePos, farExtent);
}

} // namespace df
