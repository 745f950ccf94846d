// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The German messages of a Start's refused fields, and the texts of the
// user's that they quote, made visible.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/extra_fields.h"
#include "model/fields.h"

namespace df {

// Echoed texts of the user's are cut to this many UTF-16 units, "…" included.
inline constexpr std::size_t kMostEchoed = 80;

// The characters of UTF-8 as UTF-16, each byte that starts no well-formed
// sequence (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short) read as U+FFFD, as QString::fromUtf8 reads them.
std::u16string Utf16Of(std::string_view utf8);

// The text with every control character written out ("\x1B"), so that an
// option or a path echoed to the terminal cannot steer it; cut to kMostEchoed
// UTF-16 units ending in "…"; an unpaired surrogate comes out as "?". The
// UTF-8 of the text is read as QString::fromUtf8 reads it: a byte order mark
// at its start is dropped (Utf16Of keeps it).
std::string Visible(std::u16string_view utf16);
std::string Visible(std::string_view utf8);

// »text«, made visible.
std::string Quoted(std::u16string_view utf16);
std::string Quoted(std::string_view utf8);

// The message of a rejected input field: its caption, its option and why;
// `tooLarge`: the value does not fit into the field's number format.
std::string RejectedFieldMessage(InputField field, std::string_view text, bool tooLarge = false);

// The same for a model field refused with `reason`.
std::string RejectedFieldMessage(ExtraField field, std::string_view text, std::string_view reason);

} // namespace df
