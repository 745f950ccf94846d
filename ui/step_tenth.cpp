// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/step_tenth.h"

#include <cstdint>

#include "platform/checked.h"
#include "platform/numtext.h"

namespace df {

// Reads 2.34: 23.4 rounds to 23 tenths, a step up gives 24, and the text returned is that of 2.4.
std::string StepTenth(std::string_view text, bool up) {
    const long double value = TextToFloat(text);
    const std::int64_t tenths = Round64(Checked(value * 10.0L));
    const std::int64_t stepped = AddChecked<std::int64_t>(tenths, up ? 1 : -1);
    return FormatGeneral(static_cast<long double>(stepped) / 10.0L);
}

} // namespace df
