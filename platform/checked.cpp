// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/checked.h"

#include <cmath>

namespace df {

namespace {

// 2^63: a rounded value fits std::int64_t only within [-kTwo63, kTwo63), because 2^63 itself is
// one past the maximum.
constexpr long double kTwo63 = 9223372036854775808.0L;

#if defined(DF_SOFT_FP_FLAGS)
// Distinct bits, so that several flags can be pending together in tPending.
constexpr unsigned kInvalid = 1;
constexpr unsigned kDivByZero = 2;
constexpr unsigned kOverflow = 4;

// The pending flags of the thread.
thread_local unsigned tPending = 0;

unsigned Pending() {
    return tPending;
}

void Raise(unsigned flags) {
    tPending |= flags;
}
#else
constexpr unsigned kInvalid = FE_INVALID;
constexpr unsigned kDivByZero = FE_DIVBYZERO;
constexpr unsigned kOverflow = FE_OVERFLOW;

unsigned Pending() {
    // Only the three error flags are tested; underflow and inexact never count.
    return static_cast<unsigned>(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

void Raise(unsigned flags) {
    std::feraiseexcept(static_cast<int>(flags));
}
#endif

} // namespace

void RaiseFpuFlag(FpuFlag flag) {
    switch (flag) {
    case FpuFlag::Invalid:
        Raise(kInvalid);
        break;
    case FpuFlag::DivByZero:
        Raise(kDivByZero);
        break;
    case FpuFlag::Overflow:
        Raise(kOverflow);
        break;
    }
}

void ClearFpuFlags() {
#if defined(DF_SOFT_FP_FLAGS)
    tPending = 0;
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

bool FpuErrorPending() {
    return Pending() != 0;
}

void CheckFpu() {
    const unsigned raised = Pending();
    if (raised == 0) {
        return;
    }
    // The flags are cleared before the throw, so the next check starts clean; when several are
    // pending, invalid wins over division by zero, and division by zero wins over overflow.
    ClearFpuFlags();
    if (raised & kInvalid) {
        throw InvalidOpError();
    }
    if (raised & kDivByZero) {
        throw ZeroDivideError();
    }
    throw OverflowError();
}

#if defined(DF_SOFT_FP_FLAGS)
// Restoring the saved word in the destructor drops every flag raised in between, the program's own
// included.
FpuFlagsKeeper::FpuFlagsKeeper() : saved_(tPending) {}
FpuFlagsKeeper::~FpuFlagsKeeper() {
    tPending = saved_;
}
#else
FpuFlagsKeeper::FpuFlagsKeeper() {
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
}
FpuFlagsKeeper::~FpuFlagsKeeper() {
    std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
}
#endif

namespace fpu_flags {

void NoteDivision(long double x, long double y, long double quotient) {
    // A NaN operand raises nothing; for a finite x, 1 / 0 is division by zero and 0 / 0 is
    // invalid; inf / inf gives a NaN quotient and so is invalid; an infinite x over 0 raises
    // nothing.
    if (std::isnan(x) || std::isnan(y)) {
        return; // a NaN passes through quietly
    }
    if (y == 0 && std::isfinite(x)) {
        Raise(x == 0 ? kInvalid : kDivByZero);
    } else if (std::isnan(quotient)) {
        Raise(kInvalid);
    } else if (std::isinf(quotient) && std::isfinite(x)) {
        Raise(kOverflow);
    }
}

void NoteStore(long double x, long double stored) {
    // A NaN counts as invalid; a finite x beyond the target's range stores as an infinity and
    // counts as overflow, and so does an infinite x.
    if (std::isnan(x)) {
        Raise(kInvalid);
    } else if (std::isinf(stored)) {
        Raise(kOverflow);
    }
}

} // namespace fpu_flags

// The volatile store makes the rounding happen before the flags are read.
float ToSingle(long double x) {
    volatile float stored = static_cast<float>(x);
    if constexpr (kSoftFpuFlags) {
        fpu_flags::NoteStore(x, stored);
    }
    CheckFpu();
    return stored;
}

double ToDouble(long double x) {
    volatile double stored = static_cast<double>(x);
    if constexpr (kSoftFpuFlags) {
        fpu_flags::NoteStore(x, stored);
    }
    CheckFpu();
    return stored;
}

long double Checked(long double x) {
    volatile long double kept = x;
    if constexpr (kSoftFpuFlags) {
        fpu_flags::NoteStore(x, kept);
    }
    CheckFpu();
    return kept;
}

std::int64_t Round64(long double x) {
    // A flag left pending from computing x throws its own error first, before the range test;
    // after that, 2.5 rounds to 2 and 3.5 rounds to 4.
    CheckFpu();
    const long double r = std::nearbyint(x); // default rounding mode: ties to even
    if (std::isnan(r) || r >= kTwo63 || r < -kTwo63) {
        throw InvalidOpError();
    }
    return static_cast<std::int64_t>(r);
}

std::int32_t Round32(long double x) {
    // 3e9 passes Round64 but throws RangeError here.
    return RangeCheck32(Round64(x));
}

std::int64_t Trunc64(long double x) {
    CheckFpu();
    // trunc cuts -2.7 to -2 and 2.7 to 2.
    const long double r = std::trunc(x);
    if (std::isnan(r) || r >= kTwo63 || r < -kTwo63) {
        throw InvalidOpError();
    }
    return static_cast<std::int64_t>(r);
}

std::int32_t RangeCheck32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        throw RangeError();
    }
    return static_cast<std::int32_t>(v);
}

} // namespace df
