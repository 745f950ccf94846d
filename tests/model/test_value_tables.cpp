// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/value_tables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/shortest_text.h"
#include "tests/model/model_test_support.h"

namespace df {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Splits CSV text as a spreadsheet would: a UTF-8 byte order mark, CRLF rows, semicolons.
Rows Parse(const std::string& csv) {
    // The exported text begins with the three-byte UTF-8 byte order mark, so parsing starts at
    // index 3 and the first row is read from there.
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    Rows rows;
    std::size_t at = 3;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "the last row ends with CRLF";
        std::vector<std::string> cells;
        std::stringstream line(csv.substr(at, end - at));
        // Each semicolon-separated cell becomes one entry, so the size checks below count the
        // cells of a row.
        for (std::string cell; std::getline(line, cell, ';');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
        at = end + 2;
    }
    return rows;
}

// Swaps the decimal comma back to a point so that ReadChars can parse it; callers compare the
// result with EXPECT_EQ, so the text must round-trip to the very same float.
float ReadBack(std::string text) {
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    float value = 0;
    EXPECT_TRUE(ReadChars(text, value)) << text;
    return value;
}

TEST(CsvNumber, ShortestWithTheDecimalComma) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.7425f, "0,7425"}, {-22.005484f, "-22,005484"},
                 {40.0f, "40"},       {1.5e-7f, "1,5E-07"},
                 {-0.0f, "-0"},       {3e38f, "3E+38"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CsvNumber(c.value), c.text);
        EXPECT_EQ(ReadBack(CsvNumber(c.value)), c.value) << CsvNumber(c.value);
    }
}

class ValueTables : public ::testing::Test {
protected:
    TRocketParameters params{};
    TFlightResults r{};
    // Runs before every test, so each test gets freshly simulated results from the same default
    // inputs.
    void SetUp() override { test::ReadAndSimulate(test::kDefaultInputs, params, r); }
};

TEST_F(ValueTables, SweepHasAHeaderWithUnitsAndEveryFillReadingBackExactly) {
    const Rows rows = Parse(SweepCsv(r, params.Volume));
    // One header row plus sweep indices 0 through kSweepLastIndex gives 172 rows; rows[n + 1]
    // holds index n.
    ASSERT_EQ(rows.size(), 172u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Wasser in l", "Gipfelhöhe in m",
                                                 "Brennschlussgeschwindigkeit in m/s"}));
    EXPECT_EQ(rows[1][0], "0,075");   // 5 % of 1,5 l
    EXPECT_EQ(rows[171][0], "1,35");  // 90 %
    // From 0,075 l to 1,35 l over 170 steps the step is 0,0075 l, so row 90 (index 89) holds 0,075
    // + 89 × 0,0075 = 0,7425.
    EXPECT_EQ(rows[90][0], "0,7425"); // the optimal fill, sweep step 99
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        ASSERT_EQ(rows[n + 1].size(), 3u);
        EXPECT_EQ(ReadBack(rows[n + 1][1]), r.ApexHeights[n]) << n;
        EXPECT_EQ(ReadBack(rows[n + 1][2]), r.BurnoutVelocities[n]) << n;
    }
}

TEST_F(ValueTables, FlightRunsFromLaunchToLandingWithThePhases) {
    const Rows rows = Parse(FlightCsv(r, 100));
    // Asking for 100 steps gives 101 samples, at launch and at landing inclusive, plus the header
    // row.
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Zeit in s", "Höhe in m", "Geschwindigkeit in m/s",
                                                 "Phase"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "0", "0", "Antrieb"}));
    EXPECT_EQ(ReadBack(rows[101][0]), r.PhaseEndTime[3]);
    EXPECT_EQ(ReadBack(rows[101][2]), r.ImpactVelocity);
    EXPECT_EQ(rows[101][3], "Fall");
    // Zero means no row chosen yet, so row 1 serves as the first comparison; the strict > keeps
    // the first of equal heights.
    int apexRow = 0;
    for (int k = 1; k <= 101; ++k) {
        if (ReadBack(rows[k][1]) > ReadBack(rows[apexRow == 0 ? 1 : apexRow][1])) {
            apexRow = k;
        }
    }
    // The highest row lies at the apex time, within one step, and its height
    // is within a centimetre of the apex height.
    EXPECT_NEAR(ReadBack(rows[apexRow][0]), r.PhaseEndTime[2], r.PhaseEndTime[3] / 100);
    EXPECT_NEAR(ReadBack(rows[apexRow][1]), r.MaxHeight, 0.01);
    // A sample at or before the apex time PhaseEndTime[2] must be labelled as rising, a later one
    // as falling.
    EXPECT_EQ(rows[apexRow][3],
              ReadBack(rows[apexRow][0]) <= r.PhaseEndTime[2] ? "Steigflug" : "Fall");
}

} // namespace
} // namespace df
