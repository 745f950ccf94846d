// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sweep_goal.h"

#include <cmath>

#include "platform/numtext.h"

namespace df {

namespace {

// The number as the user typed it: the fields' 32-bit rounding cut off at four decimals.
std::string Typed(double value) {
    return FormatGeneral(std::round(value * 1e4) / 1e4);
}

} // namespace

std::vector<std::string> BrokenLimits(const ContestLimits& limits, double overpressure,
                                      double volume, std::optional<double> fill) {
    std::vector<std::string> broken;
    // The fields hold 32-bit numbers: 5 bar read from text is 5e5 Pa to a few units in 1e7.
    constexpr double kReadTolerance = 1e-6; // relative
    if (std::fabs(overpressure - limits.overpressure) > kReadTolerance * limits.overpressure) {
        broken.push_back("Der Wettbewerb verlangt " + Typed(limits.overpressure / 1e5) +
                         " bar Überdruck, eingegeben sind " + Typed(overpressure / 1e5) + " bar.");
    }
    if (volume > limits.mostVolume * (1 + kReadTolerance)) {
        broken.push_back("Der Wettbewerb erlaubt Flaschen bis " + Typed(limits.mostVolume * 1e3) +
                         " l, eingegeben sind " + Typed(volume * 1e3) + " l.");
    }
    if (fill && *fill > limits.mostWater * (1 + kReadTolerance)) {
        broken.push_back("Der Wettbewerb erlaubt höchstens " + Typed(limits.mostWater * 1e3) +
                         " l Wasser, gewählt sind " + Typed(*fill * 1e3) + " l.");
    }
    return broken;
}

} // namespace df
