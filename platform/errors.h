// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time error types and their German messages.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace df {

// Base of every error the program reports; what() is the German message (UTF-8).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidOpError : public Error {
public:
    InvalidOpError();
};
class ZeroDivideError : public Error {
public:
    ZeroDivideError();
};
class OverflowError : public Error {
public:
    OverflowError();
};
class RangeError : public Error {
public:
    RangeError();
};
class IntOverflowError : public Error {
public:
    IntOverflowError();
};

// A text that is no number; the message quotes the text.
class ConvertError : public Error {
public:
    explicit ConvertError(std::string_view text);
};

// A failed assertion: "<message> (<source file>, Zeile <line>)".
class AssertionError : public Error {
public:
    AssertionError(std::string_view message, const std::source_location& where);
};

inline constexpr std::string_view kAssertionFailed = "Assertion fehlgeschlagen";

// Raises AssertionError with the caller's file and line unless `condition` holds.
void Assert(bool condition, std::string_view message = kAssertionFailed,
            const std::source_location& where = std::source_location::current());

} // namespace df
