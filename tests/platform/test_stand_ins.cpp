// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-ins for what Emscripten's library lacks, held against the
// library's own where the desktop has it.

#include <atomic>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "platform/shortest_text.h"
#include "platform/stop_token.h"

namespace df::test {
namespace {

#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
// Calls std::to_chars with no format, which writes the shortest text that reads back to the same
// value; any error code fails the test.
template <typename Real> std::string LibraryChars(Real value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buffer, end);
}

// Numbers the tables write: sweep fills, heights, times, and the edges of
// each format where the fixed and the scientific form change places.
TEST(ShortestCharsStandIn, WritesWhatTheLibraryWritesForChosenNumbers) {
    // Alongside round numbers come signed zero, the smallest denormal 5e-324, the smallest normal
    // 2.2250738585072014e-308 and the largest finite double, so both ends of the exponent range
    // are written.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              0.2,
                              1.5,
                              1e-7,
                              1e-5,
                              1e16,
                              1e17,
                              1e22,
                              123456789012.0,
                              5e-324,
                              1e308,
                              -2.5e-8,
                              0.0005123,
                              42.84,
                              1.7976931348623157e308,
                              1e21,
                              1e-4,
                              100.0,
                              9.5367431640625e-07,
                              2.2250738585072014e-308};
    for (double value : doubles) {
        EXPECT_EQ(ShortestCharsStandIn(value), LibraryChars(value)) << value;
    }
    // For floats, 1e-45f is the smallest denormal, 1.17549435e-38f the smallest normal and
    // 3.4028235e38f the largest finite value.
    const float floats[] = {
        0.0f,       1.0f,   0.1f, 0.005f, 171.0f,  3.4028235e38f, 1e-45f, 1.17549435e-38f,
        26.930674f, -9.81f, 1e7f, 1e8f,   1.25e-5f};
    for (float value : floats) {
        EXPECT_EQ(ShortestCharsStandIn(value), LibraryChars(value)) << value;
    }
}

TEST(ShortestCharsStandIn, WritesWhatTheLibraryWritesForRandomBitPatterns) {
    // A fixed seed makes the sweep repeat exactly; raw bit patterns reach NaNs, infinities and
    // denormals as well as ordinary values.
    std::mt19937_64 random(20261217);
    int differ = 0;
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t bits = random();
        const double d = __builtin_bit_cast(double, bits);
        // The float takes the upper 32 bits, so one draw feeds both formats.
        const float f = __builtin_bit_cast(float, static_cast<std::uint32_t>(bits >> 32));
        if (ShortestCharsStandIn(d) != LibraryChars(d)) {
            ADD_FAILURE() << "double " << LibraryChars(d) << " written " << ShortestCharsStandIn(d);
            ++differ;
        }
        if (ShortestCharsStandIn(f) != LibraryChars(f)) {
            ADD_FAILURE() << "float " << LibraryChars(f) << " written " << ShortestCharsStandIn(f);
            ++differ;
        }
        // Stops after more than ten mismatches so that a broken writer does not flood the log with
        // up to 40000 failures.
        if (differ > 10) {
            break;
        }
    }
}

// The stand-in accepts what from_chars accepts, and reads the same bits.
template <typename Real, typename Bits> void ExpectReadAsTheLibrary(const char* text) {
    Real library = -1;
    Real standIn = -1;
    const auto [end, ec] =
        std::from_chars(text, text + std::char_traits<char>::length(text), library);
    // A text counts as read only when from_chars succeeds and stops at the terminator: "1 " and
    // "1,5" stop early, while " 1" and "+1" fail outright, so ReadCharsStandIn must refuse them
    // too.
    const bool read = ec == std::errc{} && *end == '\0';
    EXPECT_EQ(ReadCharsStandIn(text, standIn), read) << text;
    if (read) {
        // Bits are compared rather than values, so -0 against 0 or differing NaN payloads count as
        // mismatches, which == would miss.
        EXPECT_EQ(__builtin_bit_cast(Bits, standIn), __builtin_bit_cast(Bits, library)) << text;
    }
}

TEST(ReadCharsStandIn, ReadsWhatTheLibraryReads) {
    const char* texts[] = {"0",
                           "-0",
                           "1.5",
                           "42.84",
                           "1e-07",
                           "1E+22",
                           "-2.5e-8",
                           "1e39",
                           "1e-50",
                           "+1",
                           " 1",
                           "1 ",
                           "0x1p3",
                           "",
                           "nan",
                           "inf",
                           "1,5",
                           ".5",
                           "5.",
                           "1e",
                           "-",
                           "3.4028235e38",
                           "1.17549435e-38",
                           "26.930674",
                           "1e400"};
    // Each text goes through both widths; "1e39" lies beyond the largest float but within double
    // range, so the two results can differ.
    for (const char* text : texts) {
        ExpectReadAsTheLibrary<float, std::uint32_t>(text);
        ExpectReadAsTheLibrary<double, std::uint64_t>(text);
    }
}
#endif

TEST(ShortestChars, WritesTheNumbersOfTheTables) {
    // The expected texts follow the shortest form of to_chars: a dot, an exponent with its sign
    // and at least two digits, and the sign of zero kept.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {42.84, "42.84"}, {1e-7, "1e-07"}, {1e22, "1e+22"}, {-0.0, "-0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestChars(c.value), c.text);
    }
    // The float overload writes the float's own shortest digits, not those of the value widened to
    // double.
    EXPECT_EQ(ShortestChars(26.930674f), "26.930674");
    EXPECT_EQ(ShortestChars(0.1f), "0.1");
}

TEST(StopToken, ADefaultTokenNeverStops) {
    const StopToken token;
    EXPECT_FALSE(token.stop_requested());
    // A token made without a source can never be stopped, so stop_possible is false as well.
    EXPECT_FALSE(token.stop_possible());
}

TEST(StopToken, SeesAStopRequestedFromAnotherThread) {
    StopSource source;
    const StopToken token = source.get_token();
    EXPECT_FALSE(token.stop_requested());
#if defined(__cpp_lib_jthread) || !defined(__EMSCRIPTEN__)
    // Joining before the checks below orders the request before the token reads it.
    std::thread([&source] { EXPECT_TRUE(source.request_stop()); }).join();
#else
    // Where threads are missing, the request comes from this thread instead.
    EXPECT_TRUE(source.request_stop());
#endif
    EXPECT_TRUE(token.stop_requested());
    EXPECT_FALSE(source.request_stop()); // asked once only
}

} // namespace
} // namespace df::test

namespace df::test {
namespace {

TEST(JoiningThread, JoinsWhenItGoesAndWhenAssignedAnew) {
    std::atomic<int> done{0};
    try {
        // A build that cannot start a thread throws std::system_error here; the probe detects that
        // and skips the test.
        JoiningThread probe([] {});
    } catch (const std::system_error&) {
        GTEST_SKIP() << "no threads in this build (WebAssembly without threads)";
    }
    {
        JoiningThread first([&done] { ++done; });
        first = JoiningThread([&done] { ++done; }); // joins the first
        // The assignment joined the first thread, so its increment is in; the second may still be
        // running, hence only at least 1.
        EXPECT_GE(done.load(), 1);
    }
    // Leaving the scope joined the second thread, so both increments have landed.
    EXPECT_EQ(done.load(), 2);
}

} // namespace
} // namespace df::test
