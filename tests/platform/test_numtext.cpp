// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numtext.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/checked.h"
#include "platform/errors.h"

namespace df {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Every digit of an extended value, so that a failing check shows the last bit.
std::string Show(long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", x);
    return text;
}

// Ties in the decimal digits must go away from zero on the exact value; these
// lie one bit beside a tie, where printing rounded digits first goes wrong.
const long double kBelowEighth = 0.125L - 0x1p-60L;
const long double kBelowTwoAndHalf = 2.5L - 0x1p-62L;

struct ParseCase {
    std::string text;
    long double value;
};

TEST(ParseNumber, ReadsTheCommaSyntax) {
    const ParseCase cases[] = {
        {"1,5", 1.5L},
        {" 1,5E0 ", 1.5L},
        {"1,5e1", 15},
        {"+2", 2},
        {"-2,5", -2.5L},
        {",5", 0.5L},
        {"5,", 5},
        {",", 0},
        {",E5", 0},
        {"1E", 1},
        {"1e+3", 1000},
        {"1E-2", 0.01L},
        {"   7   ", 7},
        {"000123,4500", 123.45L},
        {"6,1", 6.1L},
        {"1,3", 1.3L},
        {"0,1", 0.1L},
        {"3,14159265358979323846264", 3.14159265358979323846264L},
        // 2^64 + 1 lies halfway between two extended values: ties to even.
        {"1E-5000", 0},
        {"1E-999999999999", 0},
        {"0E999999999999", 0},
        {std::string(5000, '0') + "1", 1},
        {"0," + std::string(4000, '0') + "1E4001", 1},
        {"1" + std::string(400, '0') + "E-400", 1},
    };
    for (const ParseCase& c : cases) {
        const std::optional<long double> value = ParseNumber(c.text);
        ASSERT_TRUE(value.has_value()) << "'" << c.text.substr(0, 60) << "'";
        EXPECT_EQ(*value, c.value) << "'" << c.text.substr(0, 60) << "' gives " << Show(*value);
    }
}

TEST(ParseNumber, KeepsTheSignOfZero) {
    const std::optional<long double> value = ParseNumber("-0");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0);
    EXPECT_TRUE(std::signbit(*value));
}

TEST(ParseNumber, RejectsEverythingElse) {
    const std::string rejected[] = {
        "1.5",
        "",
        "   ",
        "+",
        "-",
        "E5",
        "e",
        "1 000",
        "1'000",
        "1,5,0",
        "1,5 E3",
        "- 1",
        "1e5,0",
        "1E+-5",
        "++1",
        "\t1",
        "1\n",
        "0x10",
        "inf",
        "nan",
        "abc",
        "1E5000",
        "1E999999999999",
        "1,2E4932",
        "\u0663",
        "\u00e4",
        "1\u00e4",
        std::string("1\0", 2),
    };
    for (const std::string& text : rejected) {
        const std::optional<long double> value = ParseNumber(text);
        EXPECT_FALSE(value.has_value()) << "'" << text << "' gives " << Show(value.value_or(0));
    }
}

// A rejected overflow must not leave the overflow flag for the next checked
// store, nor may parsing swallow a flag that was pending before.
TEST(ParseNumber, LeavesTheFloatingPointFlagsAlone) {
    ClearFpuFlags();
    EXPECT_FALSE(ParseNumber("1E5000").has_value());
    EXPECT_FALSE(ParseNumber("1,2E4932").has_value());
    EXPECT_TRUE(ParseNumber("1E-4950").has_value());
    EXPECT_NO_THROW(CheckFpu());

    RaiseFpuFlag(FpuFlag::Overflow);
    EXPECT_TRUE(ParseNumber("1,5").has_value());
    EXPECT_THROW(CheckFpu(), OverflowError);
}

TEST(TextToFloat, FallsBackOrRaisesTheConversionError) {
    EXPECT_EQ(TextToFloatDef("2,5", 7), 2.5L);
    EXPECT_EQ(TextToFloatDef("2.5", 7), 7);
    EXPECT_EQ(TextToFloat(" -1,25E1 "), -12.5L);

    const std::pair<std::string, std::string> messages[] = {
        {"1.5", "'1.5' ist kein gültiger Gleitkommawert"},
        {"", "'' ist kein gültiger Gleitkommawert"},
        {" ä ", "' ä ' ist kein gültiger Gleitkommawert"},
    };
    for (const auto& [text, message] : messages) {
        try {
            TextToFloat(text);
            ADD_FAILURE() << "'" << text << "' was accepted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

struct GeneralCase {
    long double value;
    std::string text;
};

TEST(FormatGeneral, WritesFifteenDigitsWithTheComma) {
    volatile long double sixtyOne = 61;
    volatile long double one = 1;
    volatile long double ten = 10;
    volatile float tenthSingle = 0.1f;
    const GeneralCase cases[] = {
        {10, "10"},
        {-20, "-20"},
        {0.5L, "0,5"},
        {sixtyOne / ten, "6,1"},
        {one / ten, "0,1"},
        {tenthSingle, "0,100000001490116"},
        {2.0L / 3, "0,666666666666667"},
        {-12345.678L, "-12345,678"},
        {0, "0"},
        {-0.0L, "0"},
        {999999999999999, "999999999999999"},
        {999999999999999.4L, "999999999999999"},
        {999999999999999.5L, "1E15"},
        {1E15L, "1E15"},
        {100000000000000.5L, "100000000000001"},
        {-100000000000000.5L, "-100000000000001"},
        {123456789012345678, "1,23456789012346E17"},
        {-2.5E20L, "-2,5E20"},
        {0.00001L, "0,00001"},
        {9.99999999999999999E-6L, "0,00001"},
        {0.000012345L, "0,000012345"},
        {0.000001L, "1E-6"},
        {1.5E-6L, "1,5E-6"},
        {-1.5E-6L, "-1,5E-6"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NAN"},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value), c.text) << Show(c.value);
    }
}

struct FixedCase {
    long double value;
    int width;
    int decimals;
    std::string text;
};

TEST(FormatFixed, RoundsHalfAwayAndPadsToTheWidth) {
    // The litre value of the default run: a 32-bit fill times 1000 in extended.
    volatile float fill = 0.0007425f;
    const long double litres = static_cast<long double>(fill) * 1000;
    const FixedCase cases[] = {
        {12.125L, 7, 2, "  12,13"},  {-22.00551L, 6, 2, "-22,01"},
        {litres, 5, 2, " 0,74"},     {1234.5L, 7, 2, "1234,50"},
        {37.2092L, 5, 1, " 37,2"},   {5.8249L, 8, 2, "    5,82"},
        {-0.0L, 6, 2, "  0,00"},     {-0.004L, 6, 2, "  0,00"},
        {-0.0049L, 0, 2, "0,00"},    {0, 5, 2, " 0,00"},
        {0.125L, 0, 2, "0,13"},      {-0.125L, 0, 2, "-0,13"},
        {2.5L, 0, 0, "3"},           {-2.5L, 3, 0, " -3"},
        {-0.4L, 0, 0, "0"},          {9.999L, 4, 2, "10,00"},
        {-99.996L, 0, 2, "-100,00"}, {0x1p100L, 0, 2, "1267650600228229401496703205376,00"},
        {1E-30L, 0, 3, "0,000"},     {kInf, 6, 2, "   INF"},
        {-kInf, 0, 2, "-INF"},       {kNaN, 4, 2, " NAN"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
            << Show(c.value) << " as %" << c.width << '.' << c.decimals << 'F';
    }
}

// The edges of the desktop's 80-bit extended format (64-bit significand,
// exponent to ±16383): the web build's long double is the 128-bit format,
// whose edges lie elsewhere, and the program shows only floats and doubles.
TEST(ExtendedFormat, ReadsAndWritesItsEdges) {
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the 80-bit extended format here";
    }
    const ParseCase parses[] = {
        {"18446744073709551617", 0x1p64L},
        {"18446744073709551617,0000000000000000000001", 0x1p64L + 2},
        {"1E4932", 1E4932L},
        {"1E-4940", 1E-4940L},
    };
    for (const ParseCase& c : parses) {
        const std::optional<long double> value = ParseNumber(c.text);
        ASSERT_TRUE(value.has_value()) << "'" << c.text << "'";
        EXPECT_EQ(*value, c.value) << "'" << c.text << "' gives " << Show(*value);
    }
    const GeneralCase generals[] = {
        {1E4932L, "1E4932"},
        {std::numeric_limits<long double>::denorm_min(), "3,64519953188247E-4951"},
    };
    for (const GeneralCase& c : generals) {
        EXPECT_EQ(FormatGeneral(c.value), c.text) << Show(c.value);
    }
    const FixedCase fixeds[] = {{kBelowEighth, 0, 2, "0,12"}, {kBelowTwoAndHalf, 0, 0, "2"}};
    for (const FixedCase& c : fixeds) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << Show(c.value);
    }
}

TEST(FormatFixed, RejectsNegativeDecimals) {
    EXPECT_THROW(FormatFixed(1, 0, -1), AssertionError);
}

// The locales of the C library that the tests run under (CTest sets them per
// test). A missing one fails here instead of letting the tests that rely on it
// pass under the C locale; scripts/install-deps.sh generates them.
constexpr const char* kGermanLocale = "de_DE.UTF-8";
constexpr const char* kTestLocales[] = {kGermanLocale, "en_US.UTF-8"};

TEST(TestLocales, AreInstalled) {
    for (const char* name : kTestLocales) {
        EXPECT_NE(std::setlocale(LC_ALL, name), nullptr)
            << name << " is not installed: run scripts/install-deps.sh";
    }
    std::setlocale(LC_ALL, "C");
}

// Qt sets the system locale at start-up; under a German one the C library
// writes and reads numbers with a comma, which must change nothing here.
class UnderCommaLocale : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, kGermanLocale), nullptr)
            << kGermanLocale << " is not installed: run scripts/install-deps.sh";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(UnderCommaLocale, ConversionsStayTheSame) {
    EXPECT_EQ(ParseNumber("1,5"), 1.5L);
    EXPECT_FALSE(ParseNumber("1.5").has_value());
    EXPECT_FALSE(ParseNumber("1.000").has_value());
    EXPECT_EQ(FormatGeneral(1234.5L), "1234,5");
    EXPECT_EQ(FormatFixed(1234.5L, 9, 2), "  1234,50");
}

} // namespace
} // namespace df
