// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fields.h"

namespace df {

std::array<std::string, kInputFieldCount> DefaultInputTexts() {
    std::array<std::string, kInputFieldCount> texts;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        texts[i] = std::string(kInputFieldTexts[i].defaultText);
    }
    return texts;
}

} // namespace df
