// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The errors of the core end to end, as a table of input texts: the window's
// road (ReadParameters, Simulate after an earlier run, the flight table of the
// charts) and the comparison's (FlyBothModels, its table). The same table holds
// with the processor's floating-point flags and with the flags kept in software
// (DF_SOFT_FP_FLAGS, the WebAssembly build), which must raise the same German
// errors at the same stores.
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/flight_laws.h"
#include "model/input_reasons.h"
#include "model/result_texts.h"
#include "model_test_support.h"

namespace df::test {
namespace {

using F = InputField;

struct ErrorRow {
    const char* name;
    InputTexts inputs;
    // The window's road: an error of reading ("... beim Lesen"), an error of
    // Simulate with how many stored results it changed ("Gleitkommaüberlauf,
    // 3 neu"), the refused field with its reason, or the apex height of each
    // model ("hebt nicht ab" for the fuller one that stays down) and the error
    // of the flight table if it raises one.
    const char* outcome;
};

void PrintTo(const ErrorRow& row, std::ostream* out) {
    *out << row.name;
}

// How many stored floats a failed run changed; a zero's sign counts.
int ChangedValues(const TFlightResults& after, const TFlightResults& before) {
    int changed = 0;
    ForEachStoredFloat(after, before, [&](const char*, float a, float b) {
        changed += a != b || std::signbit(a) != std::signbit(b) ? 1 : 0;
    });
    return changed;
}

// The refused field with the reason the window shows.
std::string Refusal(InputField field, const std::string& reason) {
    return OneLineCaption(TextsOf(field).caption) + ": " + reason;
}

// The window's road after a run with the large bottle; `message` gets its
// error or refusal.
std::string WindowOutcome(const InputTexts& inputs, TFlightResults& results, std::string& message) {
    TRocketParameters params;
    TFlightResults before;
    ReadAndSimulate(kLargeBottleInputs, params, before);
    results = before;
    RecordingWarner warner;
    std::optional<InputField> refused;
    const std::string readError =
        ErrorOf([&] { refused = ReadParametersRejected(inputs, warner, params); });
    if (!readError.empty()) {
        message = readError;
        return readError + " beim Lesen";
    }
    if (refused) {
        message = Refusal(*refused, NumberReason(inputs[Index(*refused)]));
        return message;
    }
    message = ErrorOf([&] { Simulate(params, results); });
    if (!message.empty()) {
        return message + ", " + std::to_string(ChangedValues(results, before)) + " neu";
    }
    return {};
}

// The comparison's road: its error, its refusal, or its apex heights.
std::string ComparisonOutcome(const InputTexts& inputs, std::string& message) {
    std::variant<ModelFlights, RocketRefusal> flown;
    const std::string error = ErrorOf([&] {
        flown = FlyBothModels({inputs, DefaultExtraTexts()});
    });
    if (!error.empty()) {
        message = error;
        return {};
    }
    if (const auto* refusal = std::get_if<RocketRefusal>(&flown)) {
        message = Refusal(std::get<InputField>(refusal->field), refusal->reason);
        return {};
    }
    const ComparisonTable table = CompareWithMeasurement(std::get<ModelFlights>(flown), {});
    return table[kMaxHeightRow][0] + " | " + table[kMaxHeightRow][1];
}

class ErrorTable : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(ErrorTable, GivesTheSameMessageOnEveryRoad) {
    const ErrorRow& row = GetParam();
    TFlightResults results;
    std::string message;
    std::string outcome = WindowOutcome(row.inputs, results, message);
    // The flight table of the charts, which start with the flags cleared.
    std::string chartError;
    if (outcome.empty()) {
        chartError = ErrorOf([&] {
            ClearFpuFlags();
            FlightTable(results, 50);
        });
    }
    std::string comparisonMessage;
    const std::string heights = ComparisonOutcome(row.inputs, comparisonMessage);
    // The comparison reads and flies the same texts: the same message, or the
    // refusal of a drag that only the fuller model cannot fly.
    const bool dragRefused = message.empty() && !comparisonMessage.empty();
    if (!dragRefused) {
        EXPECT_EQ(comparisonMessage, message);
    }
    if (outcome.empty()) {
        outcome = (dragRefused ? comparisonMessage : heights) +
                  (chartError.empty() ? "" : "; Flugtabelle: " + chartError);
    }
    // " | *": the fuller model's apex of an absurd rocket, which the C
    // libraries' exp and pow (glibc on the desktop, musl on the web) move in
    // its last digits, is not compared.
    const std::string expected = row.outcome;
    if (expected.ends_with(" | *")) {
        EXPECT_EQ(outcome.substr(0, outcome.find(" | ")), expected.substr(0, expected.size() - 4));
    } else {
        EXPECT_EQ(outcome, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorTable,
    ::testing::Values(
        ErrorRow{"Defaults", kDefaultInputs, "40,72 m | 42,97 m"},
        ErrorRow{"TooHeavy", kTooHeavyInputs,
                 "0,00 m | hebt nicht ab; Flugtabelle: Ungültige Gleitkommaoperation"},
        ErrorRow{"Volume1E10", Inputs({{F::Volume, "1E10"}}), "Gleitkommaüberlauf, 350 neu"},
        ErrorRow{"Volume1E20", Inputs({{F::Volume, "1E20"}}),
                 "Ungültige Gleitkommaoperation, 33 neu"},
        ErrorRow{"Mass1Em20", Inputs({{F::Mass, "1E-20"}}),
                 "Ungültige Gleitkommaoperation, 35 neu"},
        ErrorRow{"Mass1Em10", Inputs({{F::Mass, "1E-10"}}), "Gleitkommaüberlauf, 350 neu"},
        ErrorRow{"Mass1E10", Inputs({{F::Mass, "1E10"}}),
                 "0,00 m | hebt nicht ab; Flugtabelle: Ungültige Gleitkommaoperation"},
        ErrorRow{"Mass1E38", Inputs({{F::Mass, "1E38"}}),
                 "0,00 m | hebt nicht ab; Flugtabelle: Ungültige Gleitkommaoperation"},
        ErrorRow{"Pressure1Em30", Inputs({{F::Pressure, "1E-30"}}),
                 "0,00 m | hebt nicht ab; Flugtabelle: Ungültige Gleitkommaoperation"},
        ErrorRow{"Pressure1E10", Inputs({{F::Pressure, "1E10"}}), "811,56 m | 6043,00 m"},
        ErrorRow{"Pressure1E20", Inputs({{F::Pressure, "1E20"}}), "1662,72 m | 276020,28 m"},
        ErrorRow{"Pressure1E38", Inputs({{F::Pressure, "1E38"}}), "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"RocketDiameter1Em30", Inputs({{F::RocketDiameter, "1E-30"}}),
                 "Gleitkommadivision durch Null, 0 neu"},
        ErrorRow{"RocketDiameter1Em20", Inputs({{F::RocketDiameter, "1E-20"}}),
                 "72,79 m | 79,30 m; Flugtabelle: Gleitkommaüberlauf"},
        ErrorRow{"RocketDiameter1Em10", Inputs({{F::RocketDiameter, "1E-10"}}),
                 "72,79 m | 79,30 m"},
        ErrorRow{"RocketDiameter1E10", Inputs({{F::RocketDiameter, "1E10"}}),
                 "Gleitkommaüberlauf, 350 neu"},
        ErrorRow{"RocketDiameter1E30", Inputs({{F::RocketDiameter, "1E30"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"NozzleDiameter1Em20", Inputs({{F::NozzleDiameter, "1E-20"}}),
                 "0,00 m | hebt nicht ab; Flugtabelle: Ungültige Gleitkommaoperation"},
        ErrorRow{"NozzleDiameter1E30", Inputs({{F::NozzleDiameter, "1E30"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"Cw1Em30", Inputs({{F::Cw, "1E-30"}}), "72,79 m | 79,30 m"},
        ErrorRow{"Cw1Em10", Inputs({{F::Cw, "1E-10"}}), "72,79 m | 79,30 m"},
        ErrorRow{"Cw1E10", Inputs({{F::Cw, "1E10"}}), "Gleitkommaüberlauf, 350 neu"},
        ErrorRow{"Cw1E38", Inputs({{F::Cw, "1E38"}}), "Gleitkommaüberlauf, 350 neu"},
        ErrorRow{"DragFactorOfZero", Inputs({{F::Cw, "1E-44"}}),
                 "Gleitkommadivision durch Null, 0 neu"},
        ErrorRow{"NozzleAreaOfZero", Inputs({{F::NozzleDiameter, "1E-30"}}),
                 "Gleitkommadivision durch Null, 3 neu"},
        ErrorRow{"TerminalVelocityOverflows", Inputs({{F::Mass, "1E38"}, {F::Cw, "1E-40"}}),
                 "Gleitkommaüberlauf, 0 neu"},
        ErrorRow{"VolumeOverflowsInTheFourthFill",
                 Inputs({{F::Volume, "1E36"}, {F::Pressure, "1E28"}}), "Gleitkommaüberlauf, 9 neu"},
        ErrorRow{"AbsurdlyLightRocket", Inputs({{F::Mass, "1E-30"}}),
                 "Ungültige Gleitkommaoperation, 35 neu"},
        ErrorRow{"AbsurdBottle", Inputs({{F::Volume, "1E38"}}),
                 "Ungültige Gleitkommaoperation, 33 neu"},
        ErrorRow{"LightRocketOverflowsTheFall", Inputs({{F::Mass, "1E-9"}, {F::Pressure, "1E29"}}),
                 "Gleitkommaüberlauf, 350 neu"},
        ErrorRow{"VolumeBeyond32Bits", Inputs({{F::Volume, "1E39"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"PressureInPascalsOverflows", Inputs({{F::Pressure, "1E34"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"RocketCrossSectionOverflows", Inputs({{F::RocketDiameter, "1E37"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"DragFactorOverflows", Inputs({{F::RocketDiameter, "1E20"}, {F::Cw, "1E38"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"VolumeThatTheLitresMakeZero", Inputs({{F::Volume, "1E-43"}}),
                 "Volumen in l: Wert zu klein"},
        ErrorRow{"PointInsteadOfComma", Inputs({{F::Volume, "1.5"}}),
                 "Volumen in l: Dezimalkomma statt Punkt verwenden"},
        ErrorRow{"HugeBottleTinyNozzle",
                 Inputs({{F::Volume, "1E30"}, {F::NozzleDiameter, "1E-20"}}),
                 "Ungültige Gleitkommaoperation, 33 neu"},
        ErrorRow{"TinyEverything",
                 Inputs({{F::Volume, "1E-30"}, {F::Mass, "1E-30"}, {F::Pressure, "1E-30"}}),
                 "Widerstandsbeiwert cw: Für das erweiterte Modell zu groß: Die leere Rakete "
                 "fiele langsamer als 0,1 m/s (hier höchstens cw = 2,37E-28); Flugtabelle: "
                 "Gleitkommaüberlauf"},
        ErrorRow{"HugeEverything",
                 Inputs({{F::Volume, "1E30"},
                         {F::Mass, "1E30"},
                         {F::Pressure, "1E30"},
                         {F::RocketDiameter, "1E30"},
                         {F::NozzleDiameter, "1E30"},
                         {F::Cw, "1E30"}}),
                 "Gleitkommaüberlauf beim Lesen"},
        ErrorRow{"HeavyRocketHugePressure", Inputs({{F::Mass, "1E38"}, {F::Pressure, "1E33"}}),
                 "0,00 m | hebt nicht ab; Flugtabelle: Ungültige Gleitkommaoperation"},
        ErrorRow{"TinyCwHugePressure", Inputs({{F::Cw, "1E-30"}, {F::Pressure, "1E33"}}),
                 "159750223826152377417225824370688,00 m | *"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace df::test
