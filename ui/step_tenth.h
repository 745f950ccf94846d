// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What one click of a tenth-stepper does to its field's text.
#pragma once

#include <string>
#include <string_view>

namespace df {

// Moves the number in `text` (decimal comma) to the next multiple of 0.1 up or
// down, counted from the value rounded to one decimal (halves to even), and
// writes it in the general format. ConvertError for a text that is no number,
// OverflowError when its tenfold leaves the extended range, InvalidOpError when
// the tenfold leaves the 64-bit integer range, IntOverflowError when the step does.
std::string StepTenth(std::string_view text, bool up);

} // namespace df
