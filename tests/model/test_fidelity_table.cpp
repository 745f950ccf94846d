// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Both models on the reference sets and a table of random rockets, held
// against the desktop's (tests/model/data/fidelity_table.inc): the basic
// model's seven texts and a digest of every stored float, to the bit; the
// fuller model's seven texts and its key numbers to 10⁻⁹ relative (the integration's tolerance) (it
// computes in double with the C library's exp and pow, whose last bits differ
// between libraries). The web build of the core runs the same test under node.
//
// To write the table anew on the desktop:
//   DF_WRITE_FIDELITY=1 build/tests/model/model_fidelity_table >
//   tests/model/data/fidelity_table.inc
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/result_texts.h"
#include "tests/model/model_test_support.h"

namespace df::test {
namespace {

struct Expected {
    const char* name;
    const char* basic;    // seven texts joined by " | ", then the digest
    const char* extended; // the fuller model's seven texts, then its key numbers
};

const Expected kExpected[] = {
#include "tests/model/data/fidelity_table.inc"
};

// FNV-1a over the bytes of each number.
class Digest {
public:
    template <typename Real> void Add(Real value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) {
            hash_ = (hash_ ^ byte) * 1099511628211ULL;
        }
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

std::string Joined(const std::array<std::string, kResultFieldCount>& texts, const Digest& digest) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += text + " | ";
    }
    return joined + digest.Hex();
}

std::string BasicLine(const TFlightResults& r) {
    Digest digest;
    for (float value : {r.ImpactVelocity, r.TerminalVelocity, r.BurnoutVelocity, r.BurnoutHeight,
                        r.BurnoutTime, r.OptimalFill, r.MaxHeight}) {
        digest.Add(value);
    }
    for (float value : r.PhaseEndTime) {
        digest.Add(value);
    }
    for (float value : r.ApexHeights) {
        digest.Add(value);
    }
    for (float value : r.BurnoutVelocities) {
        digest.Add(value);
    }
    return Joined(ResultTexts(r), digest);
}

// The fuller model's key numbers: the best flight's and the sums of its sweep.
std::vector<double> KeyNumbers(const ExtendedResults& r) {
    const ExtendedFlight& f = r.flight;
    std::vector<double> numbers = {f.water,           f.burnoutTime,    f.burnoutHeight,
                                   f.burnoutVelocity, f.apexTime,       f.maxHeight,
                                   f.landingTime,     f.impactVelocity, f.terminalVelocity};
    for (const auto* sweep : {&r.sweepWater, &r.apexHeights, &r.burnoutVelocities}) {
        double sum = 0;
        for (double value : *sweep) {
            sum += value;
        }
        numbers.push_back(sum);
    }
    return numbers;
}

std::string ExtendedLine(const ExtendedResults& r) {
    std::string line;
    for (const std::string& text : ExtendedResultTexts(r.flight)) {
        line += text + " | ";
    }
    for (double value : KeyNumbers(r)) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g;", value);
        line += number;
    }
    return line;
}

// The texts of an extended line exactly, its numbers to `relative`.
void ExpectExtendedLine(const std::string& actual, const std::string& expected,
                        const std::string& name) {
    constexpr double kRelative = 1e-9;
    const std::size_t textsEnd = expected.rfind(" | ");
    ASSERT_EQ(actual.substr(0, textsEnd), expected.substr(0, textsEnd)) << name;
    std::istringstream actualNumbers(actual.substr(std::min(textsEnd + 3, actual.size())));
    std::istringstream expectedNumbers(expected.substr(std::min(textsEnd + 3, expected.size())));
    std::string a;
    std::string e;
    while (std::getline(expectedNumbers, e, ';')) {
        ASSERT_TRUE(std::getline(actualNumbers, a, ';')) << name;
        const double x = std::strtod(a.c_str(), nullptr);
        const double y = std::strtod(e.c_str(), nullptr);
        EXPECT_NEAR(x, y, std::abs(y) * kRelative) << name << ": " << a << " against " << e;
    }
}

struct Rocket {
    std::string name;
    InputTexts texts;
};

// n / 10 with a decimal comma.
std::string Tenths(std::uint32_t n) {
    return std::to_string(n / 10) + "," + std::to_string(n % 10);
}

// The reference sets, then rockets drawn from the engine's raw output (the
// library's distributions differ between standard libraries).
std::vector<Rocket> Rockets() {
    std::vector<Rocket> rockets = {{"Defaults", kDefaultInputs},
                                   {"LargeBottle", kLargeBottleInputs},
                                   {"LowPressure", kLowPressureInputs}};
    std::mt19937 random(22);
    const auto draw = [&random](std::uint32_t low, std::uint32_t high) {
        return low + static_cast<std::uint32_t>(random() % (high - low + 1));
    };
    for (int k = 0; k < 12; ++k) {
        InputTexts texts = {Tenths(draw(5, 30)),  std::to_string(draw(60, 400)),
                            Tenths(draw(10, 80)), Tenths(draw(60, 120)),
                            Tenths(draw(5, 40)),  "0," + std::to_string(draw(2, 9))};
        rockets.push_back({"Random" + std::to_string(k), texts});
    }
    return rockets;
}

// The two lines of one rocket; an error as its German text.
std::pair<std::string, std::string> Fly(const InputTexts& texts) {
    try {
        const auto flown = FlyBothModels({texts, DefaultExtraTexts()});
        if (const auto* refusal = std::get_if<RocketRefusal>(&flown)) {
            return {refusal->reason, refusal->reason};
        }
        const ModelFlights& flights = std::get<ModelFlights>(flown);
        return {BasicLine(flights.basic), ExtendedLine(flights.extended)};
    } catch (const Error& e) {
        return {e.what(), e.what()};
    }
}

TEST(FidelityTable, BothModelsGiveTheDesktopsTextsAndNumbers) {
    const std::vector<Rocket> rockets = Rockets();
    if (std::getenv("DF_WRITE_FIDELITY") != nullptr) {
        for (const Rocket& rocket : rockets) {
            const auto [basic, extended] = Fly(rocket.texts);
            std::cout << "{\"" << rocket.name << "\",\n \"" << basic << "\",\n \"" << extended
                      << "\"},\n";
        }
        return;
    }
    ASSERT_EQ(std::size(kExpected), rockets.size());
    for (std::size_t k = 0; k < rockets.size(); ++k) {
        const auto [basic, extended] = Fly(rockets[k].texts);
        EXPECT_EQ(basic, kExpected[k].basic) << rockets[k].name;
        ExpectExtendedLine(extended, kExpected[k].extended, rockets[k].name);
    }
}

} // namespace
} // namespace df::test
