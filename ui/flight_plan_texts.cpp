// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/flight_plan_texts.h"

#include <tuple>

namespace df {

// Only the canopy's diameter, cw and opening texts are compared, as tuples built by std::tie,
// followed by the criterion and the contest flag.
bool PlanTexts::operator==(const PlanTexts& other) const {
    const auto chute = [](const ParachuteTexts& texts) {
        return std::tie(texts.diameter, texts.cw, texts.opens);
    };
    return chute(parachute) == chute(other.parachute) && criterion == other.criterion &&
           contest == other.contest;
}

// A refused canopy text ends the read with its refusal. Otherwise the plan combines the read
// parachute with the texts' criterion and contest flag.
std::variant<FlightPlan, ParachuteRefusal> ReadPlan(const PlanTexts& texts) {
    std::variant<Parachute, ParachuteRefusal> read = ReadParachute(texts.parachute);
    if (auto* refusal = std::get_if<ParachuteRefusal>(&read)) {
        return std::move(*refusal);
    }
    return FlightPlan{texts.criterion, std::get<Parachute>(read), texts.contest};
}

} // namespace df
