// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/input_reasons.h"

#include <algorithm>

#include "platform/numtext.h"

namespace df {

std::string NumberReason(std::string_view text) {
    const auto number = ParseNumber(text);
    if (!number) {
        std::string comma(text);
        std::ranges::replace(comma, '.', ',');
        return comma != text && ParseNumber(comma) ? "Dezimalkomma statt Punkt verwenden"
                                                   : "Zahl erwartet";
    }
    return *number > 0 ? "Wert zu klein" : "Wert muss größer als 0 sein";
}

std::string OneLineCaption(std::string_view caption) {
    std::string line(caption);
    for (std::size_t at = line.find("-\r\n"); at != std::string::npos; at = line.find("-\r\n")) {
        line.erase(at, 3);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string FieldReason(InputField field, std::string_view text) {
    return OneLineCaption(TextsOf(field).caption) + ": " + NumberReason(text);
}

} // namespace df
