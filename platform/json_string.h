// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Text as a JSON string, for the tool's reports and the page's answers.
#pragma once

#include <string>
#include <string_view>

namespace df {

// `text` (UTF-8) as a JSON string, quotes included: quotes and backslashes
// escaped, control characters as \u00XX, every other byte as it is.
std::string JsonString(std::string_view text);

} // namespace df
