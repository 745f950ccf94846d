// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Floating-point numbers to text and back as std::to_chars and
// std::from_chars do. Emscripten's library has neither for floating point;
// there stand-ins on the C library's printf and strtod serve.
#pragma once

#include <string>
#include <string_view>

namespace df {

// The shortest text that reads back as the same number, as to_chars writes
// it without a format ("1.5", "1e+38").
std::string ShortestChars(float value);
std::string ShortestChars(double value);

// Reads a whole text as std::from_chars reads it ("-1.5e-07", no blanks, no
// plus sign, no hexadecimal); false for any other text.
bool ReadChars(std::string_view text, float& value);
bool ReadChars(std::string_view text, double& value);

// The stand-ins themselves, built everywhere so that the desktop's tests can hold
// it against the library's to_chars.
std::string ShortestCharsStandIn(float value);
std::string ShortestCharsStandIn(double value);
bool ReadCharsStandIn(std::string_view text, float& value);
bool ReadCharsStandIn(std::string_view text, double& value);

} // namespace df
