// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Model against measurement: the extra fields' reading rules, the sighting,
// the stopwatch fit and the comparison table with a known measurement.
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/cw_fit.h"
#include "model/extra_fields.h"

namespace df {
namespace {

// Tests how the extra fields are read into model options and a measured flight, and then the
// sighted height, the signed deviation, the cw search, the comparison table, the energy rows and
// the refusal of a floating drag. An Edit pairs a field with its text. With lays a list of edits
// over the default extra texts, so each case states only what differs. Describe turns a refusal
// into "<field index>: <reason>", or "accepted" when there is none, so that whole cases compare as
// strings. KnownFlights builds hand-set results of both models, which the table and energy tests
// share.
struct Edit {
    ExtraField field;
    const char* text;
};

// Default texts with the given fields changed.
ExtraTexts With(std::initializer_list<Edit> edits) {
    ExtraTexts texts = DefaultExtraTexts();
    // Edits are applied in order, so a field edited twice keeps its last text.
    for (const Edit& edit : edits) {
        texts[Index(edit.field)] = edit.text;
    }
    return texts;
}

std::string Describe(const std::optional<Refusal>& refusal) {
    // An empty optional means the texts were accepted; otherwise the field's index is written
    // before the reason.
    return refusal ? std::to_string(Index(refusal->field)) + ": " + refusal->reason : "accepted";
}

// The standard rocket's bottle and nozzle, m^3 and m.
constexpr double kVolume = 1.5e-3;
// 0,022 m is 2,2 cm, the largest tube diameter the nozzle lets through: "2,2" is accepted and
// "2,3" is refused.
constexpr double kNozzle = 0.022;

// Each case reads into a fresh ModelOptions. A tube length of 0 means there is no tube, so the
// unreadable diameter "xyz" is never looked at. A fill of 1,5 l equals the 1,5 l bottle and is
// refused, because it must be strictly smaller. "Optimal" is accepted with spaces around it and
// with a capital letter.
TEST(ModelOptions, ReadTheMainWindowsWayWithTheirOwnLimits) {
    const struct {
        std::initializer_list<Edit> edits;
        const char* expected; // "accepted" or "<field index>: <reason>"
    } cases[] = {
        {{}, "accepted"},
        {{{ExtraField::TubeLength, "1.5"}}, "0: Dezimalkomma statt Punkt verwenden"},
        {{{ExtraField::TubeLength, ""}}, "0: Zahl erwartet"},
        {{{ExtraField::TubeLength, "-1"}}, "0: Wert darf nicht negativ sein"},
        {{{ExtraField::TubeLength, "0"}, {ExtraField::TubeDiameter, "xyz"}}, "accepted"},
        {{{ExtraField::TubeLength, "20"}, {ExtraField::TubeDiameter, "0"}},
         "1: Wert muss größer als 0 sein"},
        {{{ExtraField::TubeLength, "20"}, {ExtraField::TubeDiameter, "2,3"}},
         "1: Das Startrohr muss in die Düse passen: höchstens der Düsendurchmesser"},
        {{{ExtraField::TubeLength, "20"}, {ExtraField::TubeDiameter, "2,2"}}, "accepted"},
        {{{ExtraField::Discharge, "0"}}, "2: Wert muss größer als 0 sein"},
        {{{ExtraField::Discharge, "1,01"}}, "2: Wert darf höchstens 1 sein"},
        {{{ExtraField::Discharge, "0,9"}}, "accepted"},
        {{{ExtraField::Fill, " Optimal "}}, "accepted"},
        {{{ExtraField::Fill, "0,5"}}, "accepted"},
        {{{ExtraField::Fill, "1,5"}}, "3: Füllung muss kleiner als das Flaschenvolumen sein"},
        {{{ExtraField::Fill, "-0,5"}}, "3: Wert muss größer als 0 sein"},
        {{{ExtraField::Fill, "halb"}}, "3: Zahl erwartet oder »optimal«"},
        {{{ExtraField::Fill, "0.5"}}, "3: Dezimalkomma statt Punkt verwenden oder »optimal«"},
    };
    for (const auto& c : cases) {
        ModelOptions options;
        // Streaming the expected text names the failing case in the test output.
        EXPECT_EQ(Describe(ReadModelOptions(With(c.edits), kVolume, kNozzle, options)), c.expected)
            << c.expected;
    }
}

// Tube lengths and diameters are typed in cm and the fill in litres: 20 cm gives 0,2 m, 2,1 cm
// gives 0,021 m and 0,5 l gives 0,5E-3 m^3.
TEST(ModelOptions, AreConvertedToSiUnits) {
    ModelOptions options;
    ASSERT_FALSE(ReadModelOptions(With({{ExtraField::TubeLength, "20"},
                                        {ExtraField::TubeDiameter, "2,1"},
                                        {ExtraField::Discharge, "0,95"},
                                        {ExtraField::Fill, "0,5"}}),
                                  kVolume, kNozzle, options));
    EXPECT_DOUBLE_EQ(options.tubeLength, 0.2);
    EXPECT_DOUBLE_EQ(options.tubeDiameter, 0.021);
    EXPECT_DOUBLE_EQ(options.dischargeCoefficient, 0.95);
    ASSERT_TRUE(options.fill);
    EXPECT_DOUBLE_EQ(*options.fill, 0.5e-3);
    // Without a tube its diameter is not read and stays 0.
    ASSERT_FALSE(
        ReadModelOptions(With({{ExtraField::TubeDiameter, "2,1"}}), kVolume, kNozzle, options));
    EXPECT_EQ(options.tubeDiameter, 0);
    EXPECT_FALSE(options.fill);
}

// Times may be split by semicolons, spaces or both, and a trailing separator is allowed; each
// reason quotes the token it refuses. A base line without an elevation is refused at the
// elevation's field (6), and an elevation without a base line at the base line's field (5). A
// blank eye height is accepted.
TEST(MeasuredFlight, TimesAndSightingReadWithTheirReasons) {
    const struct {
        std::initializer_list<Edit> edits;
        const char* expected;
    } cases[] = {
        {{}, "accepted"},
        {{{ExtraField::Times, "5,8; 6,1  5,9;"}}, "accepted"},
        {{{ExtraField::Times, "5,8; x"}}, "4: Zahl erwartet: »x«"},
        {{{ExtraField::Times, "5.8"}}, "4: Dezimalkomma statt Punkt verwenden: »5.8«"},
        {{{ExtraField::Times, "5,8 0"}}, "4: Wert muss größer als 0 sein: »0«"},
        {{{ExtraField::BaseLine, "20"}}, "6: Zahl erwartet"},
        {{{ExtraField::Elevation, "45"}}, "5: Zahl erwartet"},
        {{{ExtraField::BaseLine, "20"}, {ExtraField::Elevation, "90"}},
         "6: Winkel muss kleiner als 90 Grad sein"},
        {{{ExtraField::BaseLine, "20"},
          {ExtraField::Elevation, "45"},
          {ExtraField::EyeHeight, "-1"}},
         "7: Wert darf nicht negativ sein"},
        {{{ExtraField::BaseLine, "20"},
          {ExtraField::Elevation, "45"},
          {ExtraField::EyeHeight, " "}},
         "accepted"},
    };
    for (const auto& c : cases) {
        MeasuredFlight flight;
        EXPECT_EQ(Describe(ReadMeasuredFlight(With(c.edits), flight)), c.expected) << c.expected;
    }
}

// The flight time is the mean of the stopwatch times: (5,5 + 6,0 + 6,5) / 3 = 6,0 s. The apex is
// 1,6 m + 30 m * tan 45° = 31,6 m.
TEST(MeasuredFlight, UsesTheMeanTimeAndTheSightedHeight) {
    MeasuredFlight flight;
    ASSERT_FALSE(ReadMeasuredFlight(With({{ExtraField::Times, "5,5; 6,0 6,5"},
                                          {ExtraField::BaseLine, "30"},
                                          {ExtraField::Elevation, "45"},
                                          {ExtraField::EyeHeight, "1,6"}}),
                                    flight));
    EXPECT_EQ(flight.times, (std::vector<double>{5.5, 6.0, 6.5}));
    ASSERT_TRUE(flight.flightTime && flight.apexHeight);
    EXPECT_DOUBLE_EQ(*flight.flightTime, 6.0);
    EXPECT_NEAR(*flight.apexHeight, 31.6, 1e-12);
    // Empty fields measure nothing.
    ASSERT_FALSE(ReadMeasuredFlight(DefaultExtraTexts(), flight));
    EXPECT_FALSE(flight.flightTime || flight.apexHeight);
}

// With the angle in degrees: 10 m at 60° gives 10 * √3 ≈ 17,32 m, plus 1,5 m of eye height ≈ 18,82
// m.
TEST(Sighting, HeightIsEyePlusBaseTimesTangent) {
    const struct {
        double base, angle, eye, height; // m, degrees, m, m
    } cases[] = {
        {20, 45, 0, 20},
        {20, 45, 1.6, 21.6},
        {10, 60, 1.5, 1.5 + 10 * std::sqrt(3.0)},
        {50, 30, 0, 50 / std::sqrt(3.0)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SightedHeight(c.base, c.angle, c.eye), c.height, 1e-12) << c.angle;
    }
}

// The deviation is (model − measurement) / measurement * 100: 5,5 s against 5 s gives +10,0 %.
// 40,01 m against 40 m is +0,025 %, which rounds to "0,0 %" with no sign; the same holds for
// −0,025 %.
TEST(Deviation, IsSignedPercentOfTheMeasurement) {
    EXPECT_EQ(DeviationText(DeviationPercent(5.5, 5.0)), "+10,0 %");
    EXPECT_EQ(DeviationText(DeviationPercent(30, 40)), "-25,0 %");
    EXPECT_EQ(DeviationText(DeviationPercent(40.01, 40)), "0,0 %");
    EXPECT_EQ(DeviationText(DeviationPercent(39.99, 40)), "0,0 %");
}

// A model whose flight time falls linearly with cw: 10 s - 3 s * cw.
std::optional<double> Linear(long double cw) {
    // The model's answer is always present here, so only the search's own range decides whether a
    // cw is found.
    return 10.0 - 3.0 * static_cast<double>(cw);
}

// In every case the longest time is 9,85 s and the shortest 4,0 s, which this model gives at cw =
// 0,05 and cw = 2. Times outside that span (9,9 s and 3,9 s) give no cw, but they do not count as
// a failure. 8,12345 s lies at cw = 0,62551…, which is expected as 0,6255.
TEST(CwSearch, FindsTheCwOfTheMeasuredTimeToFourDecimals) {
    const struct {
        double measured; // s
        std::optional<long double> cw;
    } cases[] = {
        {7.0, 1.0L},         {9.85, 0.05L},
        {4.0, 2.0L},         {8.12345, 0.6255L}, // (10 - 8.12345) / 3 = 0.62551...
        {9.9, std::nullopt}, {3.9, std::nullopt},
    };
    for (const auto& c : cases) {
        const CwSearch search = SearchCw(Linear, c.measured);
        EXPECT_FALSE(search.failed);
        EXPECT_DOUBLE_EQ(search.longest, 9.85);
        EXPECT_DOUBLE_EQ(search.shortest, 4.0);
        ASSERT_EQ(search.cw.has_value(), c.cw.has_value()) << c.measured;
        if (c.cw) {
            EXPECT_NEAR(static_cast<double>(*search.cw), static_cast<double>(*c.cw), 1e-12)
                << c.measured;
        }
    }
}

// The model gives no flight for any cw above 1. The search is marked failed and returns no cw,
// even though 7,0 s is reached exactly at cw = 1.
TEST(CwSearch, StopsAtAFailedRun) {
    const CwSearch search =
        SearchCw([](long double cw) { return cw > 1 ? std::nullopt : Linear(cw); }, 7.0);
    EXPECT_TRUE(search.failed);
    EXPECT_FALSE(search.cw);
}

// Two hand-made flights: the basic model 10 % long and high, the fuller one
// 10 % short and 25 % low against a measured 5 s and 40 m.
ModelFlights KnownFlights() {
    ModelFlights flights;
    // The empty mass is used by the basic model's energy rows in the energy test below.
    flights.params.EmptyMass = 0.2f;
    TFlightResults& basic = flights.basic;
    basic.OptimalFill = 0.0005f;
    basic.BurnoutTime = 0.0625f;
    basic.BurnoutVelocity = 30;
    basic.BurnoutHeight = 1;
    basic.MaxHeight = 44;
    basic.PhaseEndTime[1] = 0.0625f;
    basic.PhaseEndTime[2] = 2.5f;
    // The basic model's total time, 5,5 s, is 10 % over the measured 5 s; its apex of 44 m is 10 %
    // over 40 m.
    basic.PhaseEndTime[3] = 5.5f;
    ExtendedFlight& flight = flights.extended.flight;
    flight.water = 0.0005;
    flight.liftsOff = true;
    flight.burnoutTime = 0.125;
    flight.waterEndTime = 0.0625;
    flight.airPulseEndTime = 0.125;
    flight.burnoutVelocity = 25;
    flight.apexTime = 2;
    flight.maxHeight = 30;
    // The fuller model lands after 4,5 s, 10 % short of 5 s; its apex of 30 m is 25 % below 40 m.
    flight.landingTime = 4.5;
    flight.impactVelocity = -15;
    flight.terminalVelocity = 18;
    flight.energy = {100, 50, 30, 15, 5};
    return flights;
}

// Columns 0 and 1 hold the basic and the fuller model, column 2 the measurement, and columns 3 and
// 4 each model's deviation from it.
TEST(ComparisonTable, HoldsTheDeviationsOfAKnownMeasurement) {
    MeasuredFlight measured;
    measured.flightTime = 5;
    measured.apexHeight = 40;
    const ComparisonTable table = CompareWithMeasurement(KnownFlights(), measured);
    EXPECT_EQ(table[kTotalTimeRow][0], "5,50 s");
    EXPECT_EQ(table[kTotalTimeRow][1], "4,50 s");
    EXPECT_EQ(table[kTotalTimeRow][2], "5,00 s");
    EXPECT_EQ(table[kTotalTimeRow][3], "+10,0 %");
    EXPECT_EQ(table[kTotalTimeRow][4], "-10,0 %");
    EXPECT_EQ(table[kMaxHeightRow][0], "44,00 m");
    EXPECT_EQ(table[kMaxHeightRow][1], "30,00 m");
    EXPECT_EQ(table[kMaxHeightRow][2], "40,00 m");
    EXPECT_EQ(table[kMaxHeightRow][3], "+10,0 %");
    EXPECT_EQ(table[kMaxHeightRow][4], "-25,0 %");
    // The phase ends: the basic model has no air pulse.
    EXPECT_EQ(table[kResultFieldCount][0], "0,063 s");
    EXPECT_EQ(table[kResultFieldCount][1], "0,063 s");
    EXPECT_EQ(table[kResultFieldCount + 1][0], "–");
    EXPECT_EQ(table[kResultFieldCount + 1][1], "0,125 s");
    // Rows without a measurement have no deviation.
    for (std::size_t row = 0; row < kComparisonRows; ++row) {
        if (row != kTotalTimeRow && row != kMaxHeightRow) {
            EXPECT_EQ(table[row][2] + table[row][3] + table[row][4], "") << row;
        }
    }
}

TEST(ComparisonTable, NamesAFullerFlightThatDoesNotLiftOff) {
    ModelFlights flights = KnownFlights();
    // When the fuller model does not lift off, every one of its cells is replaced by that notice
    // and its deviation by "–". The basic model's deviation is still computed.
    flights.extended.flight.liftsOff = false;
    MeasuredFlight measured;
    measured.flightTime = 5;
    const ComparisonTable table = CompareWithMeasurement(flights, measured);
    for (std::size_t row = 0; row < kComparisonRows; ++row) {
        EXPECT_EQ(table[row][1], "hebt nicht ab") << row;
    }
    EXPECT_EQ(table[kTotalTimeRow][3], "+10,0 %");
    EXPECT_EQ(table[kTotalTimeRow][4], "–");
}

TEST(Energy, BasicModelGivesTheRocketsEnergyAtBurnoutOnly) {
    // The basic model gives only kinetic energy, 0,5 * 0,2 kg * (30 m/s)² = 90 J, and potential
    // energy, 0,2 kg * 9,81 * 1 m ≈ 1,96 J, both at burnout. The sixth row is 0 for the fuller
    // model here.
    const std::vector<EnergyRow> rows = EnergyRows(KnownFlights());
    ASSERT_EQ(rows.size(), 6u);
    const struct {
        std::optional<double> basic, extended; // J
    } expected[] = {
        {std::nullopt, 100}, {0.5 * 0.2 * 30 * 30, 50}, // kg, m/s
        {0.2 * 9.81 * 1, 5},                            // kg, m/s^2, m
        {std::nullopt, 30},  {std::nullopt, 15},        {std::nullopt, 0},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].basic.has_value(), expected[i].basic.has_value()) << rows[i].name;
        if (rows[i].basic) {
            EXPECT_NEAR(*rows[i].basic, *expected[i].basic, 1e-6 * *expected[i].basic)
                << rows[i].name;
        }
        EXPECT_EQ(rows[i].extended, expected[i].extended) << rows[i].name;
    }
}

// The rows after the air's work share it out, also when the rocket falls back
// onto its launch place during the thrust (a hop) and the landing takes its
// kinetic energy; that never exceeds what its fall from the apex can give.
TEST(Energy, RowsShareOutTheAirsWorkWithTheLandingLoss) {
    const struct {
        const char* name;
        const char* nozzle; // cm
        const char* mass;   // g
        bool hops;
    } cases[] = {{"Standardrakete", "2,2", "214", false}, {"Hüpfer", "0,4", "1000", true}};
    for (const auto& c : cases) {
        // The texts hold the six main inputs and the extra fields, all at their defaults, before
        // the nozzle and the mass are replaced.
        RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
        texts.six[Index(InputField::NozzleDiameter)] = c.nozzle;
        texts.six[Index(InputField::Mass)] = c.mass;
        // std::get throws if the texts were refused, so a refusal ends the case with an error.
        const ModelFlights flights = std::get<ModelFlights>(FlyBothModels(texts));
        const ExtendedFlight& flight = flights.extended.flight;
        ASSERT_TRUE(flight.liftsOff) << c.name;
        const std::vector<EnergyRow> rows = EnergyRows(flights);
        ASSERT_EQ(rows.front().name, "Arbeit der Luft");
        double shared = 0; // J
        // Every row after the first ("Arbeit der Luft") is summed, with a missing value counted as
        // 0. The sum must match the air's work to within 1e-4 of it.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            shared += rows[i].extended.value_or(0);
        }
        const double work = *rows.front().extended; // J
        EXPECT_NEAR(shared, work, 1e-4 * work) << c.name;
        ASSERT_EQ(rows.back().name, "Aufschlag");
        const double landing = *rows.back().extended; // J
        EXPECT_EQ(landing > 0, c.hops) << c.name << ": " << landing << " J";
        // Take-off mass with water and air, an upper bound of the mass at the touchdown.
        const ExtendedInputs& in = flights.inputs;
        // The air left in the bottle comes from the ideal gas law: absolute pressure in Pa, times
        // the volume not filled by water, divided by 287 J/(kg·K) * 293 K.
        const double air = (101325 + in.overpressure) * (in.volume - flight.water) / (287 * 293);
        const double mass = in.emptyMass + 1000 * flight.water + air; // kg
        // The take-off mass is the largest the rocket has, so m g h from the apex bounds any
        // kinetic energy the landing can take.
        EXPECT_LE(landing, mass * 9.81 * flight.maxHeight) << c.name << ": " << landing << " J";
        if (c.hops) {
            // A hop's impact speed cannot exceed free fall from the apex: v² ≤ 2 g h.
            EXPECT_LE(flight.impactVelocity * flight.impactVelocity, 2 * 9.81 * flight.maxHeight)
                << c.name << ": " << flight.impactVelocity << " m/s";
        }
    }
}

} // namespace
} // namespace df

namespace df {
namespace {

// A drag that would let the empty rocket float is refused at its field before
// the fuller model flies (it would take millions of steps); the basic model
// takes cw = 1E6.
TEST(FlyBothModels, RefusesAFloatingDragAtItsField) {
    // cw = 1E6 would make the empty rocket float. The refusal must name the cw field and quote the
    // largest cw that is allowed.
    RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
    texts.six[Index(InputField::Cw)] = "1E6";
    const auto flown = FlyBothModels(texts);
    ASSERT_TRUE(std::holds_alternative<RocketRefusal>(flown));
    const RocketRefusal& refusal = std::get<RocketRefusal>(flown);
    EXPECT_TRUE(std::holds_alternative<InputField>(refusal.field));
    EXPECT_EQ(std::get<InputField>(refusal.field), InputField::Cw);
    EXPECT_NE(refusal.reason.find("höchstens cw = "), std::string::npos) << refusal.reason;
}

} // namespace
} // namespace df
