// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a line to a box before it reaches QPainter.
#pragma once

#include <QPointF>

namespace df {

// Cuts the segment a-b to the box [lo, hi]^2 (Liang-Barsky), so that far-away
// int32 points never reach Qt's path code; false when nothing is left.
bool ClipSegment(QPointF& a, QPointF& b, double lo, double hi);

} // namespace df
