// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The fill sweep written as plainly as it reads: every slice with its two
// powers through expl and logl and its square root, in long double. The
// benchmarks measure Simulate against it, the tests hold Simulate to it.
#pragma once

#include "model/records.h"

namespace df::reference {

// How the working values of the slices are stored.
enum class Stores {
    Plain,   // rounded to 64 bits, no flag test: the loop to measure against
    Checked, // each store tests the flags, so errors come up where the program raises them
};

// Writes `results` as Simulate does, with the thrust phase of every fill
// integrated in sweep order by the plain loop.
void SimulateStraightforward(const TRocketParameters& params, TFlightResults& results,
                             Stores stores);

} // namespace df::reference
