// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/value_tables.h"

#include <algorithm>

#include "model/flight_laws.h"
#include "platform/checked.h"
#include "platform/shortest_text.h"

namespace df {

namespace {

// The byte order mark that the header names, so that a spreadsheet reads the text as UTF-8; every
// table starts with it, and CsvStart returns it alone.
constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kLineEnd = "\r\n";
constexpr int kLitresPerCubicMetre = 1000;
constexpr int kSweepDivisor = 200; // sweep step i fills i / 200 of the bottle

// The shortest text that reads back as `value`, with the decimal comma.
template <typename Real> std::string ShortestText(Real value) {
    std::string text = ShortestChars(value);
    // Each character is swapped on its own, so a text such as 1.5e-07 comes out as 1,5E-07; the
    // digits and the sign stay as they are.
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        } else if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

} // namespace

std::string CsvStart() {
    return kBom;
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& cells) {
    // The semicolon goes only between cells, so a single cell gets no separator and an empty list
    // gives a bare CRLF line; the cells go in as they stand.
    bool first = true;
    for (const std::string& cell : cells) {
        if (!first) {
            out += ';';
        }
        out += cell;
        first = false;
    }
    out += kLineEnd;
}

std::string CsvNumber(double value) {
    return ShortestText(value);
}

std::string CsvNumber(float value) {
    return ShortestText(value);
}

const char* PhaseName(int phase) {
    switch (phase) {
    case 1:
        return "Antrieb";
    case 2:
        return "Steigflug";
    // Every phase other than 1 and 2, phase 3 included, is named as the fall.
    default:
        return "Fall";
    }
}

long double SweepWater(int index, float volume) {
    // The cast widens before the product, so the step count and the float volume multiply in long
    // double and the one division by 200 rounds once; index n yields (n + kSweepFirstStep) / 200
    // of the volume.
    return static_cast<long double>(index + kSweepFirstStep) * volume / kSweepDivisor;
}

std::string SweepCsv(const TFlightResults& results, float volume) {
    std::string out = kBom;
    AppendCsvRow(out, {"Wasser in l", "Gipfelhöhe in m", "Brennschlussgeschwindigkeit in m/s"});
    // The bound is inclusive, so kSweepLastIndex + 1 rows follow the header, one per sweep entry.
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        // The water is turned into litres in long double and then stored once into a float by
        // ToSingle, which throws on any pending floating-point flag, so the litres print with a
        // float's shortest text.
        AppendCsvRow(out,
                     {CsvNumber(ToSingle(SweepWater(n, volume) * kLitresPerCubicMetre)),
                      CsvNumber(results.ApexHeights[n]), CsvNumber(results.BurnoutVelocities[n])});
    }
    return out;
}

std::vector<FlightPoint> FlightTableWithEnds(const TFlightResults& results, int steps) {
    // The results themselves, not the laws evaluated there: the laws meet
    // them only to the last bit. Ahead of the steps, so that a step at the
    // same time (the landing) gives way to them.
    std::vector<FlightPoint> table = {
        {results.PhaseEndTime[1], results.BurnoutHeight, results.BurnoutVelocity, 1},
        {results.PhaseEndTime[2], results.MaxHeight, 0, 2},
        {results.PhaseEndTime[3], 0, results.ImpactVelocity, 3}};
    const std::vector<FlightPoint> stepped = FlightTable(results, steps);
    table.insert(table.end(), stepped.begin(), stepped.end());
    // std:: rather than std::ranges:: algorithms: clang 14 (the fuzzers')
    // cannot compile libstdc++ 12's ranges.
    std::stable_sort(table.begin(), table.end(),
                     [](const FlightPoint& a, const FlightPoint& b) { return a.time < b.time; });
    // After the stable sort, equal times sit together with the three phase-end rows first, and
    // std::unique keeps the first of each run; a step at exactly PhaseEndTime[3] is dropped in
    // favour of the exact landing row.
    table.erase(
        std::unique(table.begin(), table.end(),
                    [](const FlightPoint& a, const FlightPoint& b) { return a.time == b.time; }),
        table.end());
    return table;
}

std::string FlightCsv(const TFlightResults& results, int steps, bool phaseEnds) {
    const std::vector<FlightPoint> table =
        phaseEnds ? FlightTableWithEnds(results, steps) : FlightTable(results, steps);
    std::string out = kBom;
    AppendCsvRow(out, {"Zeit in s", "Höhe in m", "Geschwindigkeit in m/s", "Phase"});
    for (const FlightPoint& p : table) {
        AppendCsvRow(out, {CsvNumber(p.time), CsvNumber(p.height), CsvNumber(p.velocity),
                           PhaseName(p.phase)});
    }
    return out;
}

std::string ExtendedSweepCsv(const ExtendedResults& results) {
    std::string out = kBom;
    AppendCsvRow(out, {"Wasser in l", "Gipfelhöhe in m", "Brennschlussgeschwindigkeit in m/s"});
    // The same index reads all three vectors, so apexHeights and burnoutVelocities must hold at
    // least as many entries as sweepWater.
    for (std::size_t n = 0; n < results.sweepWater.size(); ++n) {
        AppendCsvRow(out,
                     {CsvNumber(results.sweepWater[n] * kLitresPerCubicMetre),
                      CsvNumber(results.apexHeights[n]), CsvNumber(results.burnoutVelocities[n])});
    }
    return out;
}

std::string ExtendedFlightCsv(const ExtendedFlight& flight, int steps) {
    std::string out = kBom;
    AppendCsvRow(out, {"Zeit in s", "Höhe in m", "Geschwindigkeit in m/s", "Phase"});
    for (const ExtendedSample& sample : flight.Trajectory(steps)) {
        AppendCsvRow(out, {CsvNumber(sample.time), CsvNumber(sample.height),
                           CsvNumber(sample.velocity), std::string(PhaseName(sample.phase))});
    }
    return out;
}

} // namespace df
