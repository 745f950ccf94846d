// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The crosshair on the flight chart: a dotted horizontal and vertical line
// drawn by inverting pixels, so that drawing it again erases it.
#pragma once

#include "canvas/canvas.h"

namespace df {

// Inverts the row mousePos.y - 1 and the column mousePos.x - 1 as the bottom
// edge of (-1, -1, far width, mousePos.y) and the right edge of
// (-1, -1, mousePos.x, far height); the far extent (the main window's outer
// size) lies beyond the image, so the other edges stay invisible.
void ToggleCrosshair(Canvas& canvas, Point mousePos, Size farExtent);

// A mouse move over the chart: erases the crosshair at `mousePos`, stores `to`
// and draws it there. Fails the assertion, drawing nothing, unless the brush is
// solid, as every completed drawing of the flight chart leaves it.
void MoveCrosshair(Canvas& canvas, Point& mousePos, Point to, Size farExtent);

} // namespace df
