// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The model runs that the teaching document reports: the default rocket, the
// overpressure study and the nozzle table of the worksheet.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/fields.h"
#include "model/records.h"

namespace df::doc {

using InputTexts = std::array<std::string, kInputFieldCount>;

// One rocket as the window would compute it from its six input texts.
struct RocketRun {
    InputTexts inputs;
    TRocketParameters params; // SI units, as ReadParameters stores them
    TFlightResults results;   // as Simulate leaves them
};

// Reads and simulates `inputs`. A rejected input field raises std::runtime_error
// naming it; an error of the computation passes through.
RocketRun RunRocket(const InputTexts& inputs);

// The default rocket with one field changed to each of `texts`, in that order.
std::vector<RocketRun> Vary(InputField field, const std::vector<std::string>& texts);

} // namespace df::doc
