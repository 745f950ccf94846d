// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc/rocket_runs.h"

#include <stdexcept>

#include "model/parameters.h"
#include "model/simulation.h"
#include "platform/checked.h"

namespace df::doc {

namespace {

// The document is made in one go: a rejected field is a mistake in its tables.
class RejectingWarner : public FieldWarner {
public:
    void Warn(InputField field) override {
        throw std::runtime_error("Eingabefeld nicht positiv: " +
                                 std::string(TextsOf(field).caption));
    }
};

} // namespace

RocketRun RunRocket(const InputTexts& inputs) {
    RocketRun run{inputs, {}, {}};
    RejectingWarner warner;
    // Qt's own arithmetic between the runs may leave status flags behind.
    ClearFpuFlags();
    if (!ReadParameters(inputs, warner, run.params)) {
        throw std::runtime_error("Eingaben abgelehnt");
    }
    Simulate(run.params, run.results);
    return run;
}

std::vector<RocketRun> Vary(InputField field, const std::vector<std::string>& texts) {
    std::vector<RocketRun> runs;
    for (const std::string& text : texts) {
        InputTexts inputs = DefaultInputTexts();
        inputs[Index(field)] = text;
        runs.push_back(RunRocket(inputs));
    }
    return runs;
}

} // namespace df::doc
