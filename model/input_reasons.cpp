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

// A number followed by a unit ("1,5 l", "6 bar", "214g"): its trailing run of
// letters and blanks holds a letter other than a lone exponent mark, and what
// stands before it reads as a number.
bool NumberWithUnit(std::string_view text) {
    const auto isUnitChar = [](char c) {
        return c == ' ' || c == '%' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               static_cast<unsigned char>(c) >= 0x80; // UTF-8 letters such as µ or ³
    };
    std::size_t start = text.size();
    while (start > 0 && isUnitChar(text[start - 1])) {
        --start;
    }
    std::string_view unit = text.substr(start);
    unit.remove_prefix(std::min(unit.find_first_not_of(' '), unit.size()));
    unit.remove_suffix(unit.size() - (unit.find_last_not_of(' ') + 1));
    if (unit.empty() || unit == "e" || unit == "E") {
        return false;
    }
    std::string_view number = text.substr(0, start);
    number.remove_suffix(number.size() - (number.find_last_not_of(' ') + 1));
    return !number.empty() && ParseNumber(number).has_value();
}

} // namespace

std::string NumberReason(std::string_view text) {
    const auto number = ParseNumber(text);
    if (!number) {
        if (const auto mantissa = MantissaBeyondRange(text)) {
            return *mantissa > 0 ? kTooLarge : "Wert muss größer als 0 sein";
        }
        if (NumberWithUnit(text)) {
            return "Einheit weglassen";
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
