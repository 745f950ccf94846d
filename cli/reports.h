// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints on success: the seven results as lines of text, or
// every number of the Start as one JSON object.
#pragma once

#include <optional>
#include <string>

#include "cli/road.h"
#include "cli/stopwatch.h"

namespace df {

// One line per result: caption (on one line), a tab, the result text.
std::string TextReport(const ResultTextArray& texts);

// {"parameters": the five inputs in SI units, "results": every field of the
// results and the water of each sweep entry (m^3), "texts": the seven texts},
// and with a stopwatch fit "cw" (the fitted drag coefficient's text) and
// "cwRange" (the texts of the least and greatest cw that fit). Numbers in the
// shortest form that reads back as the same double (1e+30, -0).
std::string JsonReport(const WindowState& window, const ResultTextArray& texts, const CwFit* fit);

} // namespace df
