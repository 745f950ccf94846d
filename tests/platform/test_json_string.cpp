// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/json_string.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace df {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", R"("")"},
        {"Höhe-max 40,72 m", R"("Höhe-max 40,72 m")"},
        {R"(»a"b\c«)", R"("»a\"b\\c«")"},
        {"zwei\r\nZeilen\t\x1b", R"("zwei\u000d\u000aZeilen\u0009\u001b")"},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json) << text;
    }
}

} // namespace
} // namespace df
