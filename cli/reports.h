// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints on success: the seven results as lines of text, or
// every number of the Start as one JSON object.
#pragma once

#include <optional>
#include <string>

#include "cli/road.h"

namespace df {

// One line per result: caption (on one line), a tab, the result text.
std::string TextReport(const ResultTextArray& texts);

// {"parameters": the five inputs in SI units, "results": every field of the
// results and the water of each sweep entry (m^3), "texts": the seven texts},
// and "cw" with the fitted drag coefficient's text when given. Numbers in the
// shortest form that reads back as the same double (1e+30, -0).
std::string JsonReport(const WindowState& window, const ResultTextArray& texts,
                       const std::optional<std::string>& fittedCw);

} // namespace df
