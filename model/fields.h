// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The six input fields and the seven result fields: their order and their texts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace df {

// The input fields in the order in which ReadParameters reads them.
enum class InputField { Volume, Mass, Pressure, RocketDiameter, NozzleDiameter, Cw };

inline constexpr std::size_t kInputFieldCount = 6;
inline constexpr std::size_t kResultFieldCount = 7;

struct InputFieldTexts {
    std::string_view caption;     // label above the field; "\r\n" breaks it into two lines
    std::string_view defaultText; // what the field holds at start
};

// Indexed by InputField.
inline constexpr std::array<InputFieldTexts, kInputFieldCount> kInputFieldTexts = {{
    {"Volumen in l", "1,5"},                  // litres
    {"Leermasse in g", "214"},                // grams
    {"Überdruck in bar", "6,0"},              // bar above ambient
    {"Raketendurch-\r\nmesser in cm", "9,0"}, // centimetres
    {"Düsendurch-\r\nmesser in cm", "2,2"},   // centimetres
    {"Widerstands-\r\nbeiwert cw", "0,7"},    // no unit
}};

// Labels of the result fields, in the order of ResultTexts; two end in a blank.
inline constexpr std::array<std::string_view, kResultFieldCount> kResultCaptions = {
    "opt. Füllung ", "Höhe-max", "v-Brennschluss ", "Gesamt-\r\nflugzeit",
    "Steigzeit",     "Fallzeit", "v-Aufschlag",
};

constexpr std::size_t Index(InputField field) {
    return static_cast<std::size_t>(field);
}

constexpr const InputFieldTexts& TextsOf(InputField field) {
    return kInputFieldTexts[Index(field)];
}

// The six default texts, indexed by InputField.
std::array<std::string, kInputFieldCount> DefaultInputTexts();

} // namespace df
