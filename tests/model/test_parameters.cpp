// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameters.h"

#include <variant>

#include <gtest/gtest.h>

#include "model_test_support.h"
#include "platform/checked.h"

namespace df::test {
namespace {

// What a call is expected to leave in a parameter: the value that the default
// texts give (New), the value from before the call (Old), or a given value.
enum class Kept { New, Old };
using Expected = std::variant<Kept, float>;

// Parameters in the order in which their steps run.
struct ParameterExpectations {
    // With this order a case reads left to right: defaults up to the failing step, that step's own
    // outcome, the earlier values after it. Each entry is either Kept or the exact float the
    // failing step leaves.
    Expected volume, emptyMass, overpressure, nozzleArea, dragFactor;
};

// Values no step can produce, so that an untouched parameter shows.
constexpr TRocketParameters kPrevious{11, 12, 13, 14, 15};

// Checks which steps of ReadParameters stored a value, how they stopped, and what error they
// raised.
class ReadParametersTest : public ::testing::Test {
protected:
    // Reference for Kept::New: the default texts read once per test. ASSERT_TRUE in SetUp aborts
    // the test if they fail, since every expectation rests on them.
    TRocketParameters defaults_;

    void SetUp() override {
        RecordingWarner warner;
        ASSERT_TRUE(ReadParameters(kDefaultInputs, warner, defaults_));
    }

    // One lambda serves all five fields through a pointer to member. A float expectation is taken
    // as is, New resolves to defaults_ and Old to that field's kPrevious value.
    void ExpectKept(const TRocketParameters& actual, const ParameterExpectations& expected,
                    const std::string& name) const {
        const auto check = [&](float TRocketParameters::*member, const Expected& what,
                               const char* field) {
            const float want = std::holds_alternative<float>(what) ? std::get<float>(what)
                               : std::get<Kept>(what) == Kept::New ? defaults_.*member
                                                                   : kPrevious.*member;
            // Exact equality, because a step either stores its value or leaves the field as it
            // was.
            EXPECT_EQ(actual.*member, want) << name << ": " << field;
        };
        check(&TRocketParameters::Volume, expected.volume, "Volume");
        check(&TRocketParameters::EmptyMass, expected.emptyMass, "EmptyMass");
        check(&TRocketParameters::Overpressure, expected.overpressure, "Overpressure");
        check(&TRocketParameters::NozzleArea, expected.nozzleArea, "NozzleArea");
        check(&TRocketParameters::DragFactor, expected.dragFactor, "DragFactor");
    }
};

// The texts are stored in SI units: m^3, kg and Pa. Volume, nozzle area and drag factor are
// compared through Six's printed form rather than bit for bit.
TEST_F(ReadParametersTest, DefaultsGiveSiUnits) {
    RecordingWarner warner;
    TRocketParameters params = kPrevious;
    EXPECT_TRUE(ReadParameters(kDefaultInputs, warner, params));
    EXPECT_TRUE(warner.warned.empty());
    EXPECT_EQ(params.Volume, 0.0015f); // 0.0015000000130 m^3
    EXPECT_EQ(Six(params.Volume * 1000.0L), "1.5");
    EXPECT_EQ(params.EmptyMass, 0.214f);
    EXPECT_EQ(params.Overpressure, 600000.0f);
    EXPECT_EQ(Six(params.NozzleArea), "0.000380133");
    EXPECT_EQ(Six(params.DragFactor), "0.00289459");
}

// warned lists the fields the warner recorded, in order. rejected is the field
// ReadParametersRejected must name.
struct RejectionCase {
    const char* name;
    InputTexts texts;
    std::vector<InputField> warned;
    InputField rejected;
    ParameterExpectations kept;
};

// Each case starts from kPrevious. A failing read still stores what it read, such as -5 g as
// -0.005f kg or empty text as 0.0f. With two bad fields only Mass warns, because Cw is never
// reached. The 1E-43 l and 1E-44 cm cases warn nothing yet fail, since the converted value becomes
// 0.
TEST_F(ReadParametersTest, StopsAtTheFirstFailingStep) {
    const Kept N = Kept::New;
    const Kept O = Kept::Old;
    const RejectionCase cases[] = {
        {"point instead of comma",
         Inputs({{InputField::Volume, "1.5"}}),
         {InputField::Volume},
         InputField::Volume,
         {0.0f, O, O, O, O}},
        {"negative mass keeps its value",
         Inputs({{InputField::Mass, "-5"}}),
         {InputField::Mass},
         InputField::Mass,
         {N, -0.005f, O, O, O}},
        {"empty pressure",
         Inputs({{InputField::Pressure, ""}}),
         {InputField::Pressure},
         InputField::Pressure,
         {N, N, 0.0f, O, O}},
        {"negative rocket diameter",
         Inputs({{InputField::RocketDiameter, "-9"}}),
         {InputField::RocketDiameter},
         InputField::RocketDiameter,
         {N, N, N, O, O}},
        {"zero nozzle diameter",
         Inputs({{InputField::NozzleDiameter, "0"}}),
         {InputField::NozzleDiameter},
         InputField::NozzleDiameter,
         {N, N, N, O, O}},
        {"letters as cw",
         Inputs({{InputField::Cw, "abc"}}),
         {InputField::Cw},
         InputField::Cw,
         {N, N, N, N, O}},
        {"two bad fields warn once",
         Inputs({{InputField::Mass, "x"}, {InputField::Cw, "-1"}}),
         {InputField::Mass},
         InputField::Mass,
         {N, 0.0f, O, O, O}},
        {"volume that the litres make 0",
         Inputs({{InputField::Volume, "1E-43"}}),
         {},
         InputField::Volume,
         {0.0f, O, O, O, O}},
        {"rocket diameter that the centimetres make 0",
         Inputs({{InputField::RocketDiameter, "1E-44"}}),
         {},
         InputField::RocketDiameter,
         {N, N, N, O, O}},
    };
    // Each case runs twice, with a fresh warner and fresh parameters each time.
    // ReadParametersRejected must name the same field whose step failed in ReadParameters.
    for (const RejectionCase& c : cases) {
        RecordingWarner warner;
        TRocketParameters params = kPrevious;
        EXPECT_FALSE(ReadParameters(c.texts, warner, params)) << c.name;
        EXPECT_EQ(warner.warned, c.warned) << c.name;
        ExpectKept(params, c.kept, c.name);

        RecordingWarner again;
        params = kPrevious;
        EXPECT_EQ(ReadParametersRejected(c.texts, again, params), c.rejected) << c.name;
    }
}

// Blanks around the text and an exponent are accepted. " 1,5E0 " equals the default 1.5, so every
// field matches defaults_.
TEST_F(ReadParametersTest, AcceptsBlanksAndExponent) {
    RecordingWarner warner;
    TRocketParameters params = kPrevious;
    EXPECT_TRUE(ReadParameters(Inputs({{InputField::Volume, " 1,5E0 "}}), warner, params));
    EXPECT_TRUE(warner.warned.empty());
    ExpectKept(params, {Kept::New, Kept::New, Kept::New, Kept::New, Kept::New}, "1,5E0");
}

struct OverflowCase {
    const char* name;
    InputTexts texts;
    ParameterExpectations kept;
};

// The texts read fine, so nothing warns. The overflow comes when storing and raises an error that
// ErrorOf captures. For example, 1E34 bar is 1E39 Pa, above float's largest value of about 3.4E38,
// so the pressure and later fields stay Old.
TEST_F(ReadParametersTest, OverflowOnStoreRaisesWithoutWarning) {
    const Kept N = Kept::New;
    const Kept O = Kept::Old;
    const OverflowCase cases[] = {
        {"volume beyond 32 bits", Inputs({{InputField::Volume, "1E39"}}), {O, O, O, O, O}},
        {"pressure whose pascals overflow",
         Inputs({{InputField::Pressure, "1E34"}}),
         {N, N, O, O, O}},
        {"rocket cross-section overflows",
         Inputs({{InputField::RocketDiameter, "1E37"}}),
         {N, N, N, O, O}},
        {"drag factor overflows",
         Inputs({{InputField::RocketDiameter, "1E20"}, {InputField::Cw, "1E38"}}),
         {N, N, N, N, O}},
    };
    for (const OverflowCase& c : cases) {
        RecordingWarner warner;
        TRocketParameters params = kPrevious;
        EXPECT_EQ(ErrorOf([&] { ReadParameters(c.texts, warner, params); }), "Gleitkommaüberlauf")
            << c.name;
        EXPECT_TRUE(warner.warned.empty()) << c.name;
        ExpectKept(params, c.kept, c.name);
    }
}

// The flag pending before the call must not surface as this call's error. ErrorOf returning ""
// means nothing was raised, and the default texts still read.
TEST_F(ReadParametersTest, IgnoresFlagsRaisedBeforeIt) {
    RaiseFpuFlag(FpuFlag::Overflow); // as an earlier overflow leaves it pending
    ASSERT_TRUE(FpuErrorPending());
    RecordingWarner warner;
    TRocketParameters params;
    EXPECT_EQ(ErrorOf([&] { EXPECT_TRUE(ReadParameters(kDefaultInputs, warner, params)); }), "");
}

// -9 and 0 come back as read even though they warn. "1.5", "" and "1E-50" give 0.0f. Each rejected
// text warns exactly once.
TEST(ReadField, ReturnsTheRoundedValueAlsoWhenItWarns) {
    const struct {
        const char* text;
        float value;
        bool warns;
    } cases[] = {
        {"0,1", 0.1f, false}, {"-9", -9.0f, true}, {"0", 0.0f, true},
        {"1.5", 0.0f, true},  {"", 0.0f, true},    {"1E-50", 0.0f, true},
    };
    for (const auto& c : cases) {
        RecordingWarner warner;
        EXPECT_EQ(ReadField(c.text, InputField::Cw, warner), c.value) << c.text;
        EXPECT_EQ(warner.warned.size(), c.warns ? 1u : 0u) << c.text;
    }
}

} // namespace
} // namespace df::test
