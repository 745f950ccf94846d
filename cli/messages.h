// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's German messages: their program-name prefix, and texts of the
// user's that they quote.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <QString>

#include "model/extra_fields.h"
#include "model/fields.h"
#include "model/input_reasons.h" // NumberReason, kTooLarge

namespace df {

// Echoed texts of the user's are cut to this many characters, "…" included.
inline constexpr qsizetype kMostEchoed = 80;

// The text with every control character written out ("\x1B"), so that an
// option or a path echoed to the terminal cannot steer it; cut to kMostEchoed
// characters ending in "…".
std::string Visible(std::string_view utf8);
std::string Visible(const QString& text);

// »text«, made visible.
std::string Quoted(std::string_view utf8);
std::string Quoted(const QString& text);

// The message of a rejected input field: its caption, its option and why;
// `tooLarge`: the value does not fit into the field's number format.
std::string RejectedFieldMessage(InputField field, std::string_view text, bool tooLarge = false);

// The same for a model field refused with `reason`.
std::string RejectedFieldMessage(ExtraField field, std::string_view text, std::string_view reason);

// Writes "druckflieger-cli: <message>" as one line.
void Report(std::ostream& err, std::string_view message);

} // namespace df
