// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/segment_clip.h"

#include <algorithm>

namespace df {

// Narrows the parameter range [t0, t1] of a + t(b - a) edge by edge; on false, a and b are left as
// they were.
bool ClipSegment(QPointF& a, QPointF& b, double lo, double hi) {
    double t0 = 0;
    double t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double p0[2] = {a.x(), a.y()};
    for (int axis = 0; axis < 2; ++axis) {
        for (const double bound : {lo, hi}) {
            const double num = bound - p0[axis];
            const double den = d[axis];
            const bool lower = bound == lo;
            if (den == 0) {
                if (lower ? num > 0 : num < 0) {
                    return false;
                }
                continue;
            }
            const double t = num / den;
            // Moving towards larger values, the segment enters at the lower bound, so that bound
            // raises t0: a.x = -10, b.x = 10, lo = 0 gives t = 0.5.
            if (lower == (den > 0)) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
    }
    if (t0 > t1) {
        return false;
    }
    // The copy keeps the old a, because a is overwritten before b is computed.
    const QPointF from = a;
    a = from + (b - from) * t0;
    b = from + (b - from) * t1;
    return true;
}

} // namespace df
