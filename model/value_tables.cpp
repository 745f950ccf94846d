// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/value_tables.h"

#include <charconv>
#include <system_error>

#include "model/flight_laws.h"
#include "platform/checked.h"

namespace df {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kLineEnd = "\r\n";
constexpr int kLitresPerCubicMetre = 1000;
constexpr int kSweepDivisor = 200; // sweep step i fills i / 200 of the bottle

// The shortest text that reads back as `value`, with the decimal comma.
template <typename Real> std::string ShortestText(Real value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Assert(ec == std::errc{});
    std::string text(buffer, end);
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
    default:
        return "Fall";
    }
}

long double SweepWater(int index, float volume) {
    return static_cast<long double>(index + kSweepFirstStep) * volume / kSweepDivisor;
}

std::string SweepCsv(const TFlightResults& results, float volume) {
    std::string out = kBom;
    AppendCsvRow(out, {"Wasser in l", "Gipfelhöhe in m", "Brennschlussgeschwindigkeit in m/s"});
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        AppendCsvRow(out,
                     {CsvNumber(ToSingle(SweepWater(n, volume) * kLitresPerCubicMetre)),
                      CsvNumber(results.ApexHeights[n]), CsvNumber(results.BurnoutVelocities[n])});
    }
    return out;
}

std::string FlightCsv(const TFlightResults& results, int steps) {
    std::string out = kBom;
    AppendCsvRow(out, {"Zeit in s", "Höhe in m", "Geschwindigkeit in m/s", "Phase"});
    for (const FlightPoint& p : FlightTable(results, steps)) {
        AppendCsvRow(out, {CsvNumber(p.time), CsvNumber(p.height), CsvNumber(p.velocity),
                           PhaseName(p.phase)});
    }
    return out;
}

} // namespace df
