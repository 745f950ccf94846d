// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs, warners and comparisons shared by the model tests.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/simulation.h"
#include "platform/errors.h"

namespace df {

// Failing checks name a field by its caption.
inline void PrintTo(InputField field, std::ostream* out) {
    *out << TextsOf(field).caption;
}

} // namespace df

namespace df::test {

using InputTexts = std::array<std::string, kInputFieldCount>;

// The input sets of the reference runs.
inline const InputTexts kDefaultInputs = DefaultInputTexts();
inline const InputTexts kLargeBottleInputs = {"2,0", "150", "4,0", "10,0", "2,2", "0,5"};
inline const InputTexts kLowPressureInputs = {"1,5", "214", "0,5", "9,0", "2,2", "0,7"};
inline const InputTexts kTooHeavyInputs = {"1,5", "5000", "0,5", "9,0", "2,2", "0,7"};

// The default texts with some fields changed.
inline InputTexts Inputs(std::initializer_list<std::pair<InputField, const char*>> changes) {
    InputTexts texts = kDefaultInputs;
    for (const auto& [field, text] : changes) {
        texts[Index(field)] = text;
    }
    return texts;
}

class RecordingWarner : public FieldWarner {
public:
    std::vector<InputField> warned;
    void Warn(InputField field) override { warned.push_back(field); }
};

// Six significant digits, the precision of the reference values.
inline std::string Six(long double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6Lg", value);
    return text;
}

// The message of the error that `action` raises, empty when it raises none.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// Calls visit(name, a, b) for every stored float of the two records, each
// entry of an array on its own.
template <typename Visit>
void ForEachStoredFloat(const TFlightResults& a, const TFlightResults& b, Visit visit) {
    const std::pair<const char*, float TFlightResults::*> scalars[] = {
        {"ImpactVelocity", &TFlightResults::ImpactVelocity},
        {"TerminalVelocity", &TFlightResults::TerminalVelocity},
        {"BurnoutVelocity", &TFlightResults::BurnoutVelocity},
        {"BurnoutHeight", &TFlightResults::BurnoutHeight},
        {"BurnoutTime", &TFlightResults::BurnoutTime},
        {"OptimalFill", &TFlightResults::OptimalFill},
        {"MaxHeight", &TFlightResults::MaxHeight},
    };
    for (const auto& [name, member] : scalars) {
        visit(name, a.*member, b.*member);
    }
    for (int phase = 1; phase <= 3; ++phase) {
        visit("PhaseEndTime", a.PhaseEndTime[phase], b.PhaseEndTime[phase]);
    }
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        visit("ApexHeights", a.ApexHeights[n], b.ApexHeights[n]);
        visit("BurnoutVelocities", a.BurnoutVelocities[n], b.BurnoutVelocities[n]);
    }
}

// The fields in which two records differ (a zero's sign counts), with both values.
inline std::string Differences(const TFlightResults& actual, const TFlightResults& expected) {
    std::ostringstream out;
    ForEachStoredFloat(actual, expected, [&](const char* name, float a, float e) {
        if (a != e || std::signbit(a) != std::signbit(e)) {
            out << name << " is " << a << ", expected " << e << "; ";
        }
    });
    return out.str();
}

// Reads `texts` into `params` and simulates into `results`; the texts must be accepted.
inline void ReadAndSimulate(const InputTexts& texts, TRocketParameters& params,
                            TFlightResults& results) {
    RecordingWarner warner;
    ASSERT_TRUE(ReadParameters(texts, warner, params));
    Simulate(params, results);
}

} // namespace df::test
