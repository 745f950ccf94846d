// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts of a Start.
#pragma once

namespace df {

enum class ChartKind { Flight, Optimum };

} // namespace df
