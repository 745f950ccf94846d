// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <utility>

#include "platform/checked.h"
#include "platform/errors.h"

namespace df {

namespace {

constexpr int kGeneralDigits = 15;
// Decimal exponents (of the first significant digit) written in fixed notation:
// 0.00001 up to below 1E15.
constexpr int kFixedExponentLow = -5;
constexpr int kFixedExponentHigh = 14;
// A value 0.d… × 10^E with E above this lies beyond the extended range
// (largest finite about 1.19E4932), one with E below it rounds to zero (smallest
// subnormal about 3.65E-4951).
constexpr std::int64_t kOverflowExponent = 4933;
constexpr std::int64_t kZeroExponent = -4960;
// Exponent digits beyond this change nothing but must not overflow the sum.
constexpr std::int64_t kExponentCap = 1'000'000'000'000;

// The "C" locale, so that the C library reads and writes a decimal point
// whatever locale the program (or Qt) has set.
locale_t CLocale() {
    static const locale_t c = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (made == locale_t{}) {
            throw std::bad_alloc();
        }
        return made;
    }();
    return c;
}

// Switches this thread to the "C" locale for the C library's formatting.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

// The decimal exponent after "E"/"e" at text[i], saturated at kExponentCap;
// advances i past it.
std::int64_t ReadExponent(std::string_view text, std::size_t& i) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
    }
    return negative ? -exponent : exponent;
}

// The exact decimal expansion of |x| (finite), with at least `minDecimals`
// digits after the point: all digits without the point, and how many of them
// stand before it.
struct Expansion {
    std::string digits;
    std::size_t integerDigits = 0;
};

Expansion ExactExpansion(long double x, int minDecimals) {
    int binaryExponent = 0;
    std::frexp(x, &binaryExponent); // |x| = f · 2^binaryExponent, 0.5 <= f < 1
    // The last of the 64 significand bits weighs 2^(binaryExponent - 64); the
    // expansion ends at most that many digits after the point.
    const int exactDecimals = x == 0 ? 0 : std::max(0, 64 - binaryExponent);
    const int decimals = std::max(exactDecimals, minDecimals);
    // log10(2) < 1/3 bounds the integer digits; one more for the point, one for
    // the terminator.
    const int integerBound = binaryExponent > 0 ? binaryExponent / 3 + 2 : 1;
    std::string text(static_cast<std::size_t>(integerBound + decimals + 2), '\0');
    int length = 0;
    {
        const CLocaleScope cLocale;
        const FpuFlagsKeeper flags;
        length = std::snprintf(text.data(), text.size(), "%.*Lf", decimals, std::fabs(x));
    }
    Assert(length > 0 && static_cast<std::size_t>(length) < text.size(),
           "Dezimaldarstellung zu lang");
    text.resize(static_cast<std::size_t>(length));
    const std::size_t point = std::min(text.find('.'), text.size());
    if (point < text.size()) {
        text.erase(point, 1);
    }
    return {std::move(text), point};
}

// Keeps the first `count` digits (zeros appended where they run short), rounded
// half away from zero by the digit after them; all further digits are the
// exact rest, so that digit alone decides. True when the rounding carried out
// of the first digit: the digits are then "10…0", one longer.
bool RoundHalfAway(std::string& digits, std::size_t count) {
    const bool up = count < digits.size() && digits[count] >= '5';
    digits.resize(count, '0');
    if (!up) {
        return false;
    }
    std::size_t i = count;
    while (i > 0 && digits[i - 1] == '9') {
        digits[--i] = '0';
    }
    if (i == 0) {
        digits.insert(digits.begin(), '1');
        return true;
    }
    ++digits[i - 1];
    return false;
}

std::optional<std::string> NonFiniteText(long double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    return std::nullopt;
}

// The general format of the nonzero significant digits d1d2… (rounded, no
// trailing zeros) of the value d1,d2… × 10^exponent.
std::string GeneralLayout(const std::string& digits, int exponent) {
    if (exponent < kFixedExponentLow || exponent > kFixedExponentHigh) {
        std::string text(1, digits[0]);
        if (digits.size() > 1) {
            text += ',';
            text.append(digits, 1);
        }
        return text + 'E' + std::to_string(exponent);
    }
    if (exponent < 0) {
        return "0," + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= integerDigits) {
        return digits + std::string(integerDigits - digits.size(), '0');
    }
    return digits.substr(0, integerDigits) + ',' + digits.substr(integerDigits);
}

} // namespace

std::optional<long double> ParseNumber(std::string_view text) {
    std::size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t integerBegin = i;
    i = SkipDigits(text, i);
    const std::string_view integerPart = text.substr(integerBegin, i - integerBegin);
    std::string_view fractionPart;
    bool comma = false;
    if (i < text.size() && text[i] == ',') {
        comma = true;
        const std::size_t fractionBegin = ++i;
        i = SkipDigits(text, i);
        fractionPart = text.substr(fractionBegin, i - fractionBegin);
    }
    if (integerPart.empty() && !comma) {
        return std::nullopt;
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        exponent = ReadExponent(text, i);
    }
    if (SkipBlanks(text, i) != text.size()) {
        return std::nullopt;
    }

    // Canonical form 0.<significant digits>E<exponent> for the C library.
    std::string significant;
    significant.reserve(integerPart.size() + fractionPart.size() + 24);
    significant.append(integerPart).append(fractionPart);
    const std::size_t firstNonzero = significant.find_first_not_of('0');
    const long double zero = negative ? -0.0L : 0.0L;
    if (firstNonzero == std::string::npos) {
        return zero;
    }
    exponent +=
        static_cast<std::int64_t>(integerPart.size()) - static_cast<std::int64_t>(firstNonzero);
    if (exponent > kOverflowExponent) {
        return std::nullopt;
    }
    if (exponent < kZeroExponent) {
        return zero;
    }
    significant.replace(0, firstNonzero, negative ? "-0." : "0.");
    significant += 'E';
    significant += std::to_string(exponent);

    long double value = 0;
    {
        // Flags of the conversion (overflow of a rejected text among them) are
        // not the caller's.
        const FpuFlagsKeeper flags;
        value = strtold_l(significant.c_str(), nullptr, CLocale());
    }
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

long double TextToFloatDef(std::string_view text, long double fallback) {
    return ParseNumber(text).value_or(fallback);
}

long double TextToFloat(std::string_view text) {
    const std::optional<long double> value = ParseNumber(text);
    if (!value) {
        throw ConvertError(text);
    }
    return *value;
}

std::string FormatGeneral(long double value) {
    if (auto text = NonFiniteText(value)) {
        return *text;
    }
    if (value == 0) {
        return "0";
    }
    Expansion expansion = ExactExpansion(value, 0);
    std::string& digits = expansion.digits;
    const std::size_t first = digits.find_first_not_of('0');
    int exponent = static_cast<int>(expansion.integerDigits) - static_cast<int>(first) - 1;
    digits.erase(0, first);
    if (RoundHalfAway(digits, kGeneralDigits)) {
        ++exponent;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const std::string text = GeneralLayout(digits, exponent);
    return value < 0 ? '-' + text : text;
}

std::string FormatFixed(long double value, int width, int decimals) {
    Assert(decimals >= 0, "Negative Nachkommastellen");
    std::string text;
    if (auto nonFinite = NonFiniteText(value)) {
        text = *nonFinite;
    } else {
        Expansion expansion = ExactExpansion(value, decimals + 1);
        std::string& digits = expansion.digits;
        std::size_t integerDigits = expansion.integerDigits;
        if (RoundHalfAway(digits, integerDigits + static_cast<std::size_t>(decimals))) {
            ++integerDigits;
        }
        const bool zero = digits.find_first_not_of('0') == std::string::npos;
        if (value < 0 && !zero) {
            text += '-';
        }
        text.append(digits, 0, integerDigits);
        if (decimals > 0) {
            text += ',';
            text.append(digits, integerDigits);
        }
    }
    if (text.size() < static_cast<std::size_t>(std::max(width, 0))) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

} // namespace df
