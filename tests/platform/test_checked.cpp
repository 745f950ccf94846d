// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/checked.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace df {
namespace {

// Range edges for the overflow and rounding cases below.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

const std::string kNoError;
// The expected messages are compared exactly, so changing a platform text breaks these tests.
const std::string kInvalidOp = "Ungültige Gleitkommaoperation";
const std::string kZeroDivide = "Gleitkommadivision durch Null";
const std::string kOverflow = "Gleitkommaüberlauf";
const std::string kRange = "Fehler bei Bereichsprüfung";
const std::string kIntOverflow = "Integerüberlauf";

// The message of the error that `action` raises, empty when it raises none.
std::string ErrorOf(const std::function<void()>& action) {
    // Only df::Error is caught; any other exception escapes and fails the test.
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return kNoError;
}

// Operands pass through volatile so that the compiler cannot fold the
// operations away together with their flags.
volatile long double vZero = 0;
volatile long double vOne = 1;
volatile long double vMinusOne = -1;
volatile long double vThree = 3;

// Leave the flag of an operation pending without a check; the results are kept,
// so that the operations happen.
void StoreBeyondDouble() {
    volatile double big = ToDoubleUnchecked(1E309L * vOne);
    (void)big;
}
void DivideUnchecked(long double x, long double y) {
    // Divide sets the flag of the division but raises nothing itself; only a later CheckFpu turns
    // it into an error.
    volatile long double quotient = Divide(x, y);
    (void)quotient;
}

struct ErrorCase {
    const char* what;
    std::function<void()> action;
    std::string error;
};

void ExpectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        // Each case starts with cleared flags, so a flag left pending by an earlier case cannot
        // decide this case's result.
        ClearFpuFlags();
        EXPECT_EQ(ErrorOf(c.action), c.error) << c.what;
    }
}

TEST(ErrorMessages, AreThePlatformTexts) {
    const std::pair<Error, std::string> cases[] = {
        {InvalidOpError(), kInvalidOp},
        {ZeroDivideError(), kZeroDivide},
        {OverflowError(), kOverflow},
        {RangeError(), kRange},
        {IntOverflowError(), kIntOverflow},
        {ConvertError("1.5"), "'1.5' ist kein gültiger Gleitkommawert"},
        {ConvertError(""), "'' ist kein gültiger Gleitkommawert"},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST(Assert, NamesTheSourceFileAndLine) {
    EXPECT_EQ(ErrorOf([] { Assert(true, "Invalid axis"); }), kNoError);

    // Plus one because the Assert call sits on the next line; inserting a line between the two
    // breaks the expected message.
    const int axisLine = __LINE__ + 1;
    const std::string axis = ErrorOf([] { Assert(false, "Invalid axis"); });
    EXPECT_EQ(axis, "Invalid axis (test_checked.cpp, Zeile " + std::to_string(axisLine) + ")");

    const int plainLine = __LINE__ + 1;
    const std::string plain = ErrorOf([] { Assert(false); });
    EXPECT_EQ(plain, "Assertion fehlgeschlagen (test_checked.cpp, Zeile " +
                         std::to_string(plainLine) + ")");
}

// 1E38 stays below the float maximum and passes, while underflow, subnormal results and inexact
// results raise nothing.
TEST(CheckFpu, RaisesInvalidDivisionAndOverflowOnly) {
    ExpectErrors({
        {"(float)1e39", [] { ToSingle(1E39L * vOne); }, kOverflow},
        {"(float)-1e39", [] { ToSingle(-1E39L * vOne); }, kOverflow},
        {"(double)1e309", [] { ToDouble(1E309L * vOne); }, kOverflow},
        {"extended overflow", [] { Checked(1E4000L * 1E4000L * vOne); }, kOverflow},
        {"(float)1e38", [] { ToSingle(1E38L * vOne); }, kNoError},
        {"1/0", [] { Checked(Divide(vOne, vZero)); }, kZeroDivide},
        {"(float)(1/0)", [] { ToSingle(Divide(vOne, vZero)); }, kZeroDivide},
        {"0/0", [] { Checked(Divide(vZero, vZero)); }, kInvalidOp},
        {"sqrt(-1)", [] { ToDouble(std::sqrt(vMinusOne)); }, kInvalidOp},
        {"(float)1e-50 underflows", [] { ToSingle(1E-50L * vOne); }, kNoError},
        {"(float)1e-40 is subnormal", [] { ToSingle(1E-40L * vOne); }, kNoError},
        {"(double)1e-400 underflows", [] { ToDouble(1E-400L * vOne); }, kNoError},
        {"1/3 is inexact", [] { ToSingle(vOne / vThree); }, kNoError},
        {"invalid wins over overflow",
         [] {
             // An overflow is left pending, then an invalid operation is added; CheckFpu must
             // report the invalid operation, not the overflow.
             StoreBeyondDouble();
             DivideUnchecked(vZero, vZero);
             CheckFpu();
         },
         kInvalidOp},
        {"division by zero wins over overflow",
         [] {
             StoreBeyondDouble();
             DivideUnchecked(vOne, vZero);
             CheckFpu();
         },
         kZeroDivide},
    });
}

TEST(CheckFpu, ClearsTheFlagsItRaised) {
    ClearFpuFlags();
    EXPECT_EQ(ErrorOf([] { ToSingle(Divide(vOne, vZero)); }), kZeroDivide);
    // The error raised before also cleared its flag, so a second check finds nothing.
    EXPECT_EQ(ErrorOf(CheckFpu), kNoError);
}

// Divide raises what the processor raises for the division, and no more.
TEST(Divide, RaisesTheFlagOfTheDivision) {
    // Dividing infinity or NaN raises no flag, while even a tiny numerator over -0 counts as
    // division by zero.
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
    const struct {
        const char* what;
        long double x;
        long double y;
        const std::string& error;
    } cases[] = {
        {"1/0", 1, 0, kZeroDivide},
        {"-1e-4940/-0", -1E-4940L, -0.0L, kZeroDivide},
        {"0/0", 0, 0, kInvalidOp},
        {"inf/inf", inf, -inf, kInvalidOp},
        {"1e4000/1e-4000", 1E4000L, 1E-4000L, kOverflow},
        {"inf/0", inf, 0, kNoError},
        {"nan/0", nan, 0, kNoError},
        {"0/nan", 0, nan, kNoError},
        {"1/inf", 1, inf, kNoError},
        {"1/3", 1, 3, kNoError},
    };
    for (const auto& c : cases) {
        ClearFpuFlags();
        // Volatile copies keep the division at run time, so its flags really are set.
        volatile long double x = c.x;
        volatile long double y = c.y;
        volatile long double quotient = Divide(x, y);
        EXPECT_EQ(ErrorOf(CheckFpu), c.error) << c.what;
        const long double expected = c.x / c.y;
        // NaN never equals itself, so two NaNs count as a match.
        EXPECT_TRUE(quotient == expected || (std::isnan(quotient) && std::isnan(expected)))
            << c.what << " gives " << static_cast<double>(quotient);
    }
}

// A store whose check comes later leaves its flag pending.
TEST(ToDoubleUnchecked, LeavesTheOverflowPending) {
    ClearFpuFlags();
    double stored = 0;
    EXPECT_EQ(ErrorOf([&] { stored = ToDoubleUnchecked(1E309L * vOne); }), kNoError);
    EXPECT_TRUE(std::isinf(stored)) << stored;
    EXPECT_TRUE(FpuErrorPending());
    EXPECT_EQ(ErrorOf(CheckFpu), kOverflow);
    // The overflow was cleared by the check above, and 1/3 is only inexact, which is not an error
    // flag.
    EXPECT_EQ(ToDoubleUnchecked(vOne / vThree), 1.0 / 3.0);
    EXPECT_FALSE(FpuErrorPending());
}

TEST(RaiseFpuFlag, RaisesItsError) {
    const std::pair<FpuFlag, std::string> cases[] = {
        {FpuFlag::Invalid, kInvalidOp},
        {FpuFlag::DivByZero, kZeroDivide},
        {FpuFlag::Overflow, kOverflow},
    };
    for (const auto& [flag, error] : cases) {
        ClearFpuFlags();
        RaiseFpuFlag(flag);
        EXPECT_TRUE(FpuErrorPending()) << error;
        EXPECT_EQ(ErrorOf(CheckFpu), error);
    }
}

// Each thread has its own flags, as each has its own processor flags.
TEST(RaiseFpuFlag, StaysInItsThread) {
    ClearFpuFlags();
    std::thread other;
    try {
        // Thread creation throws std::system_error where the build has no threads, and the test is
        // then skipped.
        other = std::thread([] { RaiseFpuFlag(FpuFlag::Overflow); });
    } catch (const std::system_error&) {
        GTEST_SKIP() << "no threads in this build (WebAssembly without threads)";
    }
    other.join();
    // The overflow raised in the other thread leaves this thread's flags clear.
    EXPECT_FALSE(FpuErrorPending());
}

#if defined(FE_OVERFLOW)
// The software flags stand for the processor's: a processor flag, which the
// processor sets anyway, raises nothing. On the desktop it raises its error.
TEST(CheckFpu, ReadsOnlyTheFlagsOfItsKind) {
    ClearFpuFlags();
    std::feraiseexcept(FE_OVERFLOW);
    // With software flags a processor flag is ignored; otherwise CheckFpu reports it.
    EXPECT_EQ(ErrorOf(CheckFpu), kSoftFpuFlags ? kNoError : kOverflow);
    // Clears the processor flag so that it cannot leak into later tests.
    std::feclearexcept(FE_ALL_EXCEPT);
}
#endif

TEST(CheckFpu, ReturnsTheRoundedValue) {
    ClearFpuFlags();
    EXPECT_EQ(ToSingle(vOne / vThree), 1.0f / 3.0f);
    EXPECT_EQ(ToDouble(vOne / vThree), 1.0 / 3.0);
    // 1E-50 underflows to zero in a float without an error.
    EXPECT_EQ(ToSingle(1E-50L * vOne), 0.0f);
    EXPECT_EQ(Checked(vOne / vThree), 1.0L / 3.0L);
}

TEST(FpuFlagsKeeper, RestoresTheFlagsOfBefore) {
    ClearFpuFlags();
    {
        // The keeper restores on destruction the flags it found on construction, dropping flags
        // raised inside and bringing back flags cleared inside.
        const FpuFlagsKeeper keeper;
        DivideUnchecked(vOne, vZero);
    }
    EXPECT_EQ(ErrorOf(CheckFpu), kNoError) << "a flag of the foreign code survived";

    StoreBeyondDouble();
    {
        const FpuFlagsKeeper keeper;
        ClearFpuFlags();
    }
    EXPECT_EQ(ErrorOf(CheckFpu), kOverflow) << "a pending flag was lost";
}

struct RoundCase {
    long double x;
    std::int64_t rounded;
};

TEST(Round64, GoesToNearestWithTiesToEven) {
    // Ties go to the even neighbour: 2.5 → 2, 3.5 → 4, -0.5 → 0.
    const RoundCase cases[] = {
        {2.5L, 2},    {3.5L, 4},   {-2.5L, -2},           {0.5L, 0},          {-0.5L, 0}, {1.5L, 2},
        {2.4999L, 2}, {-3.7L, -4}, {0x1p63L - 1, kMax64}, {-0x1p63L, kMin64},
    };
    for (const RoundCase& c : cases) {
        ClearFpuFlags();
        EXPECT_EQ(Round64(c.x), c.rounded) << static_cast<double>(c.x);
    }
}

TEST(Round64, RaisesBeyondTheIntegerRange) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
    // Values beyond int64 give an invalid operation, even for Round32. A value that fits int64 but
    // not int32 gives a range error: 2147483647.5 rounds to even 2147483648, one past kMax32.
    ExpectErrors({
        {"Round64(2^63)", [] { Round64(0x1p63L); }, kInvalidOp},
        {"Round64(-2^63-1)", [] { Round64(-0x1p63L - 1); }, kInvalidOp},
        {"Round64(inf)", [] { Round64(inf); }, kInvalidOp},
        {"Round64(nan)", [] { Round64(nan); }, kInvalidOp},
        {"Trunc64(2^63)", [] { Trunc64(0x1p63L); }, kInvalidOp},
        {"Trunc64(nan)", [] { Trunc64(nan); }, kInvalidOp},
        {"Round32(2147483647.5)", [] { Round32(2147483647.5L); }, kRange},
        {"Round32(-2147483649)", [] { Round32(-2147483649.0L); }, kRange},
        {"Round32(2^63)", [] { Round32(0x1p63L); }, kInvalidOp},
        {"RangeCheck32(2^31)", [] { RangeCheck32(std::int64_t{1} << 31); }, kRange},
    });
}

TEST(Round32, KeepsTheEdgesOfTheRange) {
    ClearFpuFlags();
    // 2147483647.4 rounds down to kMax32, and -2147483648.5 ties to even -2147483648, which is
    // kMin32.
    EXPECT_EQ(Round32(2147483647.4L), kMax32);
    EXPECT_EQ(Round32(-2147483648.5L), kMin32);
    EXPECT_EQ(RangeCheck32(kMin32), kMin32);
}

TEST(Trunc64, CutsTowardZero) {
    ClearFpuFlags();
    EXPECT_EQ(Trunc64(2.7L), 2);
    EXPECT_EQ(Trunc64(-2.7L), -2);
    // -2^63 is exact in long double and truncates to kMin64 without an error.
    EXPECT_EQ(Trunc64(-0x1p63L), kMin64);
}

TEST(IntegerArithmetic, RaisesOnOverflowInsteadOfWrapping) {
    // 65536 × 32768 = 2^31 exceeds kMax32, while -65536 × 32768 = -2^31 is exactly kMin32; kMin32
    // / -1 would be 2^31.
    ExpectErrors({
        {"max32 + 1", [] { AddChecked(kMax32, 1); }, kIntOverflow},
        {"min64 + -1", [] { AddChecked<std::int64_t>(kMin64, -1); }, kIntOverflow},
        {"min32 - 1", [] { SubChecked(kMin32, 1); }, kIntOverflow},
        {"65536 * 32768", [] { MulChecked(65536, 32768); }, kIntOverflow},
        {"-min32", [] { NegChecked(kMin32); }, kIntOverflow},
        {"min32 / -1", [] { DivChecked(kMin32, -1); }, kIntOverflow},
        {"max32 - 1 + 1", [] { AddChecked(kMax32 - 1, 1); }, kNoError},
        {"-65536 * 32768", [] { MulChecked(-65536, 32768); }, kNoError},
    });
    EXPECT_EQ(MulChecked(-65536, 32768), kMin32);
    // Integer division cuts toward zero: -7 / 2 gives -3, not -4.
    EXPECT_EQ(DivChecked(-7, 2), -3);
    EXPECT_EQ(NegChecked(kMax32), -kMax32);
}

TEST(CheckedArray, ChecksEveryIndex) {
    // Valid indices run from 1 to 3, so index 0 and index 4 lie outside and begin() points at
    // index 1.
    CheckedArray<int, 1, 3> items;
    const CheckedArray<int, 1, 3>& view = items;
    EXPECT_EQ(items.size(), 3u);
    items[1] = 10;
    items[3] = 30;
    EXPECT_EQ(*items.begin(), 10);
    EXPECT_EQ(*(items.end() - 1), 30);
    EXPECT_EQ(view[3], 30);
    // Both the writable and the const access raise a range error outside 1..3, down to kMin32.
    ExpectErrors({
        {"items[0]", [&] { items[0] = 1; }, kRange},
        {"items[4]", [&] { items[4] = 1; }, kRange},
        {"const items[0]", [&] { (void)view[0]; }, kRange},
        {"const items[-2147483648]", [&] { (void)view[kMin32]; }, kRange},
    });
}

} // namespace
} // namespace df
