// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Python arguments turned into the texts the window's fields would hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

#include "model/extra_fields.h"
#include "model/fields.h"
#include "model/parachute.h"

namespace df::python {

// The keyword of an input field: the tool's option name with underscores
// ("rocket_diameter").
std::string KeywordOf(InputField field);
// The same for a model field ("launch_tube_length").
std::string KeywordOf(ExtraField field);
// The same for a canopy field ("parachute_diameter").
std::string KeywordOf(ParachuteField field);
std::optional<InputField> FieldOfKeyword(std::string_view keyword);

// The text of `value` for the field named `keyword`: a str as it stands (UTF-8);
// an int in its decimal digits; a float (or anything with __float__) in the
// shortest decimal form that reads back as the same double, with the decimal
// comma ("1,5", "1e+25", "inf"), so that a number passed here reads exactly as
// the tool reads its text. TypeError for anything else (bool and bytes too).
std::string FieldText(pybind11::handle value, std::string_view keyword);

} // namespace df::python
