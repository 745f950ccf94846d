// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/checked.h"

#include <cmath>

namespace df {

namespace {
constexpr int kErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
constexpr long double kTwo63 = 9223372036854775808.0L;
} // namespace

void ClearFpuFlags() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool FpuErrorPending() {
    return std::fetestexcept(kErrorFlags) != 0;
}

void CheckFpu() {
    const int raised = std::fetestexcept(kErrorFlags);
    if (raised == 0) {
        return;
    }
    ClearFpuFlags();
    if (raised & FE_INVALID) {
        throw InvalidOpError();
    }
    if (raised & FE_DIVBYZERO) {
        throw ZeroDivideError();
    }
    throw OverflowError();
}

FpuFlagsKeeper::FpuFlagsKeeper() {
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
}
FpuFlagsKeeper::~FpuFlagsKeeper() {
    std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
}

// The volatile store makes the rounding happen before the flags are read.
float ToSingle(long double x) {
    volatile float stored = static_cast<float>(x);
    CheckFpu();
    return stored;
}

double ToDouble(long double x) {
    volatile double stored = static_cast<double>(x);
    CheckFpu();
    return stored;
}

long double Checked(long double x) {
    volatile long double kept = x;
    CheckFpu();
    return kept;
}

std::int64_t Round64(long double x) {
    CheckFpu();
    const long double r = std::nearbyint(x); // default rounding mode: ties to even
    if (std::isnan(r) || r >= kTwo63 || r < -kTwo63) {
        throw InvalidOpError();
    }
    return static_cast<std::int64_t>(r);
}

std::int32_t Round32(long double x) {
    return RangeCheck32(Round64(x));
}

std::int64_t Trunc64(long double x) {
    CheckFpu();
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
