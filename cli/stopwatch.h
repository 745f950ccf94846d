// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The stopwatch check: the drag coefficient cw for which the computed total
// flight time equals a measured one.
#pragma once

#include <optional>
#include <string>

#include "cli/road.h"

namespace df {

inline constexpr long double kLeastCw = 0.05L; // the plausible range of cw
inline constexpr long double kMostCw = 2.0L;

struct CwFit {
    // The Start that stopped the search (a rejected field, an error), if any.
    std::optional<StartOutcome> failure;
    // cw as the text the window's field would take, when one fits.
    std::optional<std::string> cw;
    // s, total flight times at the ends of the range (cw 0,05 and cw 2); the
    // time falls as cw grows.
    float longest = 0;
    float shortest = 0;
};

// Bisects cw within [0,05; 2] with a full Start (without charts) from
// `started` for each try, the other fields from `texts`, until the flight time
// of the cw text (four decimals) is `measured` (s).
CwFit FitCw(const InputTexts& texts, float measured, const WindowState& started);

// The German message for a fit without a cw.
std::string NoFitMessage(const CwFit& fit, float measured);

} // namespace df
