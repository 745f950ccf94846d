// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"

#include <filesystem>

namespace df {

InvalidOpError::InvalidOpError() : Error("Ungültige Gleitkommaoperation") {}
ZeroDivideError::ZeroDivideError() : Error("Gleitkommadivision durch Null") {}
OverflowError::OverflowError() : Error("Gleitkommaüberlauf") {}
RangeError::RangeError() : Error("Fehler bei Bereichsprüfung") {}
IntOverflowError::IntOverflowError() : Error("Integerüberlauf") {}

ConvertError::ConvertError(std::string_view text)
    : Error("'" + std::string(text) + "' ist kein gültiger Gleitkommawert") {}

namespace {
std::string AssertionText(std::string_view message, const SourceLocation& where) {
    // The source unit is named by its file name, as the user sees no build tree.
    const std::string unit = std::filesystem::path(where.file_name()).filename().string();
    return std::string(message) + " (" + unit + ", Zeile " + std::to_string(where.line()) + ")";
}
} // namespace

AssertionError::AssertionError(std::string_view message, const SourceLocation& where)
    : Error(AssertionText(message, where)) {}

void Assert(bool condition, std::string_view message, const SourceLocation& where) {
    if (!condition) {
        throw AssertionError(message, where);
    }
}

} // namespace df
