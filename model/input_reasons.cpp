// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/input_reasons.h"

#include <algorithm>
#include <optional>

#include "platform/numtext.h"

namespace df {

namespace {

// A number text whose exponent takes it beyond the extended range ("1E5000"):
// its mantissa, which reads as a number. Scanned by hand: a pasted text may be
// long, and a backtracking matcher would recurse once per character.
std::optional<long double> MantissaBeyondRange(std::string_view text) {
    const std::size_t e = text.find_last_of("eE");
    if (e == std::string_view::npos || e == 0 || text[e - 1] == ' ') {
        return std::nullopt;
    }
    std::string_view exponent = text.substr(e + 1);
    exponent.remove_suffix(exponent.size() - (exponent.find_last_not_of(' ') + 1));
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
    }
    if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(),
                                         [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return ParseNumber(text.substr(0, e));
}

} // namespace

std::string NumberReason(std::string_view text) {
    const auto number = ParseNumber(text);
    if (!number) {
        if (const auto mantissa = MantissaBeyondRange(text)) {
            return *mantissa > 0 ? kTooLarge : "Wert muss größer als 0 sein";
        }
        std::string comma(text);
        std::replace(comma.begin(), comma.end(), '.', ',');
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
