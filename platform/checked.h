// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Checked numerics: floating-point error detection, range-checked rounding,
// overflow-checked integers and range-checked arrays.
#pragma once

#include <array>
#include <cfenv>
#include <cstdint>
#include <limits>

#include "platform/errors.h"

namespace df {

// The floating-point status flags. On the desktop they are the processor's
// (<cfenv>). Built with DF_SOFT_FP_FLAGS, for WebAssembly, which has none, they
// are a flag word of the thread, raised by Divide where the model divides by
// what may be 0 and by each store below from the value it stores; the
// processor's flags are then never read.
#if defined(DF_SOFT_FP_FLAGS)
inline constexpr bool kSoftFpuFlags = true;
#else
inline constexpr bool kSoftFpuFlags = false;
#endif

// The flags that raise an error.
enum class FpuFlag { Invalid, DivByZero, Overflow };

// Raises `flag` as a failing operation does.
void RaiseFpuFlag(FpuFlag flag);

// Forgets every pending floating-point status flag.
void ClearFpuFlags();

// True when invalid operation, division by zero or overflow is pending.
bool FpuErrorPending();

// Raises the error of a pending flag (invalid operation, then division by zero,
// then overflow) and clears the flags; underflow and inexact raise nothing.
void CheckFpu();

// Keeps the floating-point status flags across foreign code (Qt, the C library)
// whose own flags must not be mistaken for ours.
class FpuFlagsKeeper {
public:
    FpuFlagsKeeper();
    ~FpuFlagsKeeper();
    FpuFlagsKeeper(const FpuFlagsKeeper&) = delete;
    FpuFlagsKeeper& operator=(const FpuFlagsKeeper&) = delete;

private:
#if defined(DF_SOFT_FP_FLAGS)
    unsigned saved_ = 0;
#else
    std::fexcept_t saved_{};
#endif
};

// The software flags, decided from operands and result.
namespace fpu_flags {
// x / y: division by zero for a finite x other than 0 over 0; invalid for
// 0 / 0 and inf / inf; overflow for finite operands whose quotient is infinite.
void NoteDivision(long double x, long double y, long double quotient);
// A store: overflow for a finite value beyond the format. A NaN or an
// infinity stored, whose cause no operation flagged, counts as invalid or
// overflow, as the processor flags what made it.
void NoteStore(long double x, long double stored);
} // namespace fpu_flags

// x / y for a divisor that may be 0: the plain division, which with software
// flags also raises the flag that the processor raises. The model divides
// through it where its documented errors arise; elsewhere the checked store
// of a NaN or an infinity names the error.
inline long double Divide(long double x, long double y) {
    const long double quotient = x / y;
    if constexpr (kSoftFpuFlags) {
        fpu_flags::NoteDivision(x, y, quotient);
    }
    return quotient;
}

// Stores an extended value into a 32-bit float: rounds once (ties to even) and
// raises the error of any flag pending from its computation or the store.
float ToSingle(long double x);
// The same for a 64-bit double.
double ToDouble(long double x);
// A store into a double whose flags stay pending, unchecked: for work that
// tests them once at its end.
inline double ToDoubleUnchecked(long double x) {
    const double stored = static_cast<double>(x);
    if constexpr (kSoftFpuFlags) {
        fpu_flags::NoteStore(x, stored);
    }
    return stored;
}
// An extended value kept at full width: only checks the pending flags.
long double Checked(long double x);

// Rounds to the nearest integer, ties to even; a NaN or a value beyond the
// 64-bit range raises InvalidOpError.
std::int64_t Round64(long double x);
// Round64, then RangeError outside the 32-bit range.
std::int32_t Round32(long double x);
// Cuts toward zero; InvalidOpError like Round64.
std::int64_t Trunc64(long double x);
// RangeError unless v fits into 32 bits.
std::int32_t RangeCheck32(std::int64_t v);

// Overflow-checked integer arithmetic: IntOverflowError instead of wrapping.
template <typename T> T AddChecked(T a, T b) {
    T r;
    if (__builtin_add_overflow(a, b, &r)) {
        throw IntOverflowError();
    }
    return r;
}
template <typename T> T SubChecked(T a, T b) {
    T r;
    if (__builtin_sub_overflow(a, b, &r)) {
        throw IntOverflowError();
    }
    return r;
}
template <typename T> T MulChecked(T a, T b) {
    T r;
    if (__builtin_mul_overflow(a, b, &r)) {
        throw IntOverflowError();
    }
    return r;
}
template <typename T> T NegChecked(T a) {
    return SubChecked<T>(0, a);
}
// Integer division that truncates toward zero; the one overflow is MIN / -1.
template <typename T> T DivChecked(T a, T b) {
    if (b == -1 && a == std::numeric_limits<T>::min()) {
        throw IntOverflowError();
    }
    return a / b;
}

// An array indexed Lo..Hi whose every access is range-checked.
template <typename T, int Lo, int Hi> class CheckedArray {
public:
    static constexpr int kLow = Lo;
    static constexpr int kHigh = Hi;

    T& operator[](int i) { return items_[Index(i)]; }
    const T& operator[](int i) const { return items_[Index(i)]; }
    constexpr auto begin() { return items_.begin(); }
    constexpr auto end() { return items_.end(); }
    constexpr auto begin() const { return items_.begin(); }
    constexpr auto end() const { return items_.end(); }
    static constexpr std::size_t size() { return Hi - Lo + 1; }
    bool operator==(const CheckedArray&) const = default;

private:
    std::array<T, Hi - Lo + 1> items_{};

    static std::size_t Index(int i) {
        if (i < Lo || i > Hi) {
            throw RangeError();
        }
        return static_cast<std::size_t>(i - Lo);
    }
};

} // namespace df
