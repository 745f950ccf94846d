// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time error types and their German messages.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace df {

// The caller's file and line. libstdc++ offers std::source_location only to
// compilers with its builtin (g++, not clang 14, which builds the fuzzers); the
// older builtins give the same place as default arguments.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) noexcept {
        return SourceLocation(file, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    constexpr SourceLocation(const char* file, unsigned line) noexcept : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};
#endif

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
    AssertionError(std::string_view message, const SourceLocation& where);
};

inline constexpr std::string_view kAssertionFailed = "Assertion fehlgeschlagen";

// Raises AssertionError with the caller's file and line unless `condition` holds.
void Assert(bool condition, std::string_view message = kAssertionFailed,
            const SourceLocation& where = SourceLocation::current());

} // namespace df
