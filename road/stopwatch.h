// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The stopwatch check: the drag coefficient cw for which the computed total
// flight time equals a measured one, and the range of cw that fits it within
// the stopwatch's uncertainty.
#pragma once

#include <optional>
#include <string>

#include "road/options.h"
#include "road/road.h"

namespace df {

struct CwFit {
    // The Start that stopped the search (a rejected field, an error), if any.
    std::optional<StartOutcome> failure;
    // The rocket does not lift off: it has no flight time at all.
    bool grounded = false;
    // cw as the text the window's field would take (four decimals), whose
    // flight time is closest to the measured one, when one fits.
    std::optional<std::string> cw;
    // The least and the greatest cw text whose flight time, as the window
    // shows it (hundredths), lies within the measured time's uncertainty.
    std::string lowest;
    std::string highest;
    // s, total flight times at the ends of the range (cw 0,05 and cw 2); the
    // time falls as cw grows.
    float longest = 0;
    float shortest = 0;

    // Every cw of the range fits: the measurement does not tell cw.
    bool HardlyDepends() const;
};

// Bisects cw within [0,05; 2] with a full Start (without charts) from
// `started` for each try, the other fields from `texts`.
CwFit FitCw(const InputTexts& texts, const MeasuredTime& measured, const WindowState& started);

// The German message for a fit without a cw, or one whose every cw fits.
std::string NoFitMessage(const CwFit& fit, const MeasuredTime& measured);

// "±0,1 s", the uncertainty as the user gave it.
std::string UncertaintyText(const MeasuredTime& measured);

} // namespace df
