// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole headless Start road on arbitrary input: six field texts and a
// chart size, both charts drawn. Each run ends in results, a rejected field or
// one of the program's German errors; anything else aborts.
//
// Input: the six texts separated by line feeds, then "WxH" for the charts'
// size (each side cut to 0..kMaxSide px; missing: the window's 492x492).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QGuiApplication>

#include "tests/support/headless_road.h"

namespace {

constexpr int kMaxSide = 1024; // px, keeps a run short
constexpr int kPageSide = 492; // px, the window's chart pages

// The digits at `at`, cut to kMaxSide; `fallback` without any.
int Side(std::string_view text, std::size_t& at, int fallback) {
    int side = fallback;
    bool any = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        side = (any ? side * 10 : 0) + (text[at] - '0');
        any = true;
        if (side > kMaxSide) {
            side = kMaxSide;
        }
    }
    return side;
}

QSize ParseSize(std::string_view text) {
    std::size_t at = 0;
    const int width = Side(text, at, kPageSide);
    if (at < text.size() && text[at] == 'x') {
        ++at;
    }
    return {width, Side(text, at, kPageSide)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_road";
    static char* argv[] = {name, nullptr};
    // Lives for the whole run: the fonts and text drawing need it.
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::array<std::string, df::kInputFieldCount> texts;
    for (std::string& text : texts) {
        const std::size_t end = rest.find('\n');
        text = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    const df::test::RoadOutcome outcome = df::test::RunHeadlessRoad(texts, ParseSize(rest));
    if (const std::string fault = df::test::RoadFault(outcome); !fault.empty()) {
        std::fprintf(stderr, "FAULT: %s: %s\n", fault.c_str(), df::test::Describe(texts).c_str());
        std::abort();
    }
    return 0;
}
