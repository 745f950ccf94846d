// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Both models on the reference sets and a table of random rockets: the seven
// texts and a digest of every stored number, held against the desktop's
// (tests/model/data/fidelity_table.inc). The web build of the core runs the
// same test under node, so its numbers are the desktop's to the bit.
//
// To write the table anew on the desktop:
//   DF_WRITE_FIDELITY=1 build/tests/model/model_fidelity_table >
//   tests/model/data/fidelity_table.inc
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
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
    const char* extended; // the same for the fuller model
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

std::string ExtendedLine(const ExtendedResults& r) {
    Digest digest;
    const ExtendedFlight& f = r.flight;
    for (double value : {f.water, f.burnoutTime, f.burnoutHeight, f.burnoutVelocity, f.apexTime,
                         f.maxHeight, f.landingTime, f.impactVelocity, f.terminalVelocity}) {
        digest.Add(value);
    }
    for (const auto* sweep : {&r.sweepWater, &r.apexHeights, &r.burnoutVelocities}) {
        for (double value : *sweep) {
            digest.Add(value);
        }
    }
    return Joined(ExtendedResultTexts(f), digest);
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
        EXPECT_EQ(extended, kExpected[k].extended) << rockets[k].name;
    }
}

} // namespace
} // namespace df::test
