// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Why an input text is refused, in the words the window and the tool share.
#pragma once

#include <string>
#include <string_view>

#include "model/fields.h"

namespace df {

// Why a number is refused that its field cannot hold.
inline constexpr char kTooLarge[] = "Wert zu groß";

// Why a number text is refused: "Dezimalkomma statt Punkt verwenden" for
// "1.5", "Einheit weglassen" for a number followed by a unit ("1,5 l"),
// "Zahl erwartet" for another text that is no number, "Wert muss größer als 0
// sein" for one that is not positive, "Wert zu klein" for a positive one,
// "Wert zu groß" for one beyond the extended range ("1E5000").
std::string NumberReason(std::string_view text);

// A field's caption on one line: without the line-break hyphen and trailing blanks.
std::string OneLineCaption(std::string_view caption);

// The field's caption and why its text is refused: "Volumen in l: Zahl erwartet".
std::string FieldReason(InputField field, std::string_view text);

} // namespace df
