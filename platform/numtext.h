// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Number <-> text with the decimal comma, independent of the system locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace df {

// Reads a number: blanks, optional sign, digits with at most one decimal comma,
// optional exponent ("E"/"e", optional sign, digits), blanks. The mantissa needs
// a digit or the comma. A point, digit grouping, any other character or a value
// beyond the extended range gives nothing; an underflow gives the nearest tiny
// value or zero. Correctly rounded to extended; the floating-point status flags
// stay as they were.
std::optional<long double> ParseNumber(std::string_view text);

// ParseNumber, or `fallback` for a text that is no number.
long double TextToFloatDef(std::string_view text, long double fallback);

// ParseNumber, or ConvertError quoting the text.
long double TextToFloat(std::string_view text);

// General format: at most 15 significant digits, no trailing zeros, decimal
// comma; fixed notation for magnitudes from 0.00001 to below 1E15, else
// exponent form ("1E15", "-1,5E-6"). Zero of either sign is "0"; infinities and
// NaN read "INF", "-INF", "NAN".
std::string FormatGeneral(long double value);

// Fixed format "%w.pF": exactly `decimals` digits after the comma, rounded half
// away from zero on the exact value, right-aligned with blanks to at least
// `width` characters, longer numbers in full, no minus sign on a value that
// rounds to zero. AssertionError for negative `decimals`.
std::string FormatFixed(long double value, int width, int decimals);

} // namespace df
