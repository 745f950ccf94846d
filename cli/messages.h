// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's German messages: their program-name prefix, and texts of the
// user's (options, paths) that they quote.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <QString>

#include "road/messages.h"

namespace df {

// A QString of the tool's (an option, a path) made visible as road/messages.h
// makes UTF-16 visible.
std::string Visible(const QString& text);

// »text«, made visible.
std::string Quoted(const QString& text);

// Writes "druckflieger-cli: <message>" as one line.
void Report(std::ostream& err, std::string_view message);

} // namespace df
