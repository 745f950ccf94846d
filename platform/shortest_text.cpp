// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortest_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/errors.h"

namespace df {

namespace {

// The unused second parameter only picks the overload by the type of the value, so StandIn reads
// its text back as float or as double.
float ReadBack(const char* text, float) {
    return std::strtof(text, nullptr);
}
double ReadBack(const char* text, double) {
    return std::strtod(text, nullptr);
}

// The fewest significant digits that read back as `value`, from the C
// library's correctly rounded "%.*e"; value = 0.digits × 10^(exponent + 1).
template <typename Real> std::string StandIn(Real value) {
    // A NaN keeps its sign bit in the text, as "-nan".
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // signbit rather than value < 0, so that negative zero comes out as "-0".
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return sign + "0";
    }
    // 400 bytes also hold the longest "%.0f" text below: the largest double has 309 integer
    // digits.
    char buffer[400];
    int precision = 0;
    // Precision p writes p + 1 significant digits, and the first text that reads back ends the
    // search. The last try writes max_digits10 digits, which always read back, so the buffer never
    // ends on a failed try.
    for (; precision < std::numeric_limits<Real>::max_digits10; ++precision) {
        // A float widens to double exactly, so one "%e" call serves both types.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        if (ReadBack(buffer, value) == value) {
            break;
        }
    }
    // buffer: "-d.ddde+XX"
    const std::string scientific(buffer);
    const std::size_t e = scientific.find('e');
    std::string digits;
    // Keeps only the digits and drops the sign and the point, so "-1.5e+00" gives "15".
    for (char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    // Worked cases: 123 gives digits "123" with exponent 2, a whole number, so fixed "123" stands
    // against "1.23e+02". 1.5 gives "1.5" against "1.5e+00". 0.001 (exponent -3, two zeros) gives
    // "0.001" against "1e-03", five characters each, and the tie keeps the fixed form.
    if (exponent >= count - 1) {
        // An integer: its exact digits, as "%.0f" writes them, not zeros.
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = buffer;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + '.' +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string mantissa = digits.substr(0, 1);
    if (count > 1) {
        mantissa += '.' + digits.substr(1);
    }
    char exponentText[16];
    // At least two exponent digits after an explicit sign, as "%e" writes them, e.g. "e+05" or
    // "e-12".
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    const std::string shortScientific = mantissa + exponentText;
    // The library's rule: the shorter form, the fixed one on a tie.
    return sign + (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
}

float ReadNumber(const char* text, char** end, float) {
    return std::strtof(text, end);
}
double ReadNumber(const char* text, char** end, double) {
    return std::strtod(text, end);
}

// `value` changes only on success. A rejected text, one with trailing characters or one out of
// range (ERANGE) leaves it as it was.
template <typename Real> bool ReadStandIn(std::string_view text, Real& value) {
    // strtod takes more than from_chars: blanks, a plus sign, hexadecimal.
    if (text.empty() || text.front() == '+' ||
        text.find_first_of(" \t\n\v\f\rxXpP") != std::string_view::npos) {
        return false;
    }
    // The copy supplies the terminating null that strtod needs and that a string_view need not
    // have.
    const std::string copy(text);
    char* end = nullptr;
    // errno is cleared first because strtod sets it only on a range error.
    errno = 0;
    const Real read = ReadNumber(copy.c_str(), &end, value);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        return false;
    }
    value = read;
    return true;
}

// `value` is written only on success; from_chars reports an out-of-range text as an error too, so
// that text also leaves `value` as it was.
template <typename Real> bool Read(std::string_view text, Real& value) {
#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
    Real read = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    value = read;
    return true;
#else
    return ReadStandIn(text, value);
#endif
}

template <typename Real> std::string Shortest(Real value) {
#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
    char buffer[64];
    // 64 bytes exceed the longest shortest double text, about two dozen characters such as
    // "-2.2250738585072014e-308", so to_chars cannot run out of room.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Assert(ec == std::errc{});
    return std::string(buffer, end);
#else
    return StandIn(value);
#endif
}

} // namespace

std::string ShortestChars(float value) {
    return Shortest(value);
}
std::string ShortestChars(double value) {
    return Shortest(value);
}
bool ReadChars(std::string_view text, float& value) {
    return Read(text, value);
}
bool ReadChars(std::string_view text, double& value) {
    return Read(text, value);
}
bool ReadCharsStandIn(std::string_view text, float& value) {
    return ReadStandIn(text, value);
}
bool ReadCharsStandIn(std::string_view text, double& value) {
    return ReadStandIn(text, value);
}
std::string ShortestCharsStandIn(float value) {
    return StandIn(value);
}
std::string ShortestCharsStandIn(double value) {
    return StandIn(value);
}

} // namespace df
