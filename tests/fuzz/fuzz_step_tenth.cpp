// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tenth-stepper's step on arbitrary field texts: a number text or one of
// the program's German errors, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/numtext.h"
#include "ui/step_tenth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the arrow, the rest is the field's text.
    const bool up = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string stepped;
    try {
        stepped = df::StepTenth(text, up);
    } catch (const df::Error&) {
        return 0;
    }
    const auto value = df::ParseNumber(stepped);
    if (!value || !std::isfinite(*value)) {
        std::fprintf(stderr, "FAULT: the step wrote '%s'\n", stepped.c_str());
        std::abort();
    }
    return 0;
}
