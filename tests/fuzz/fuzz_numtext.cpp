// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Number text reading on arbitrary bytes: a value or nothing, never a crash;
// the floating-point flags stay as they were; what the general format writes
// reads back, and the fixed format never fails on a value.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/numtext.h"

namespace {

[[noreturn]] void Fault(const char* what, std::string_view text) {
    std::fprintf(stderr, "FAULT: %s for a text of %zu bytes\n", what, text.size());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT); // a flag that must survive
    const auto value = df::ParseNumber(text);
    if (std::fetestexcept(FE_ALL_EXCEPT) != FE_INEXACT) {
        Fault("ParseNumber changed the floating-point flags", text);
    }
    constexpr long double kFallback = -7.0L;
    if (df::TextToFloatDef(text, kFallback) != value.value_or(kFallback)) {
        Fault("TextToFloatDef differs from ParseNumber", text);
    }
    try {
        const long double read = df::TextToFloat(text);
        if (!value || read != *value) {
            Fault("TextToFloat differs from ParseNumber", text);
        }
    } catch (const df::ConvertError&) {
        if (value) {
            Fault("TextToFloat rejected a number", text);
        }
    }
    if (!value) {
        return 0;
    }
    if (!std::isfinite(*value)) {
        Fault("ParseNumber gave a non-finite value", text);
    }
    const std::string general = df::FormatGeneral(*value);
    if (!df::ParseNumber(general)) {
        Fault("the general format does not read back", text);
    }
    // The fixed format takes any value; its digits after the comma from the text's length.
    const std::string fixed = df::FormatFixed(*value, 0, static_cast<int>(size % 19));
    if (!df::ParseNumber(fixed)) {
        Fault("the fixed format does not read back", text);
    }
    return 0;
}
