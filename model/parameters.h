// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the six input texts into the model parameters (SI units) and validates them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/fields.h"
#include "model/records.h"

namespace df {

// Told about a field whose entered value is not positive: the window beeps and
// focuses the field, the headless tool remembers it.
class FieldWarner {
public:
    virtual ~FieldWarner() = default;
    virtual void Warn(InputField field) = 0;
};

// The field's number rounded to 32 bits; a text that is no number counts as 0.
// Warns about a value that is not greater than 0 and returns it anyway.
// OverflowError (without a warning) for a number beyond the 32-bit range.
float ReadField(std::string_view text, InputField field, FieldWarner& warner);

// Reads the fields in the order of InputField, storing each parameter before it
// is tested, and stops at the first step whose converted value is not greater
// than 0. Returns that step's field, or nothing when all six passed. The
// parameters of the earlier steps keep their new values, those of the failing
// step (volume, mass, pressure) its non-positive value, the later ones their
// old values. At most one warning; none when only the unit conversion made the
// value 0. OverflowError when a value leaves the 32-bit range.
std::optional<InputField>
ReadParametersRejected(const std::array<std::string, kInputFieldCount>& texts, FieldWarner& warner,
                       TRocketParameters& params);

// ReadParametersRejected, true when all six steps passed.
bool ReadParameters(const std::array<std::string, kInputFieldCount>& texts, FieldWarner& warner,
                    TRocketParameters& params);

} // namespace df
