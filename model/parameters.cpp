// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameters.h"

#include <numbers>

#include "platform/checked.h"
#include "platform/numtext.h"

namespace df {

namespace {

using Extended = long double;

constexpr Extended kPi = std::numbers::pi_v<Extended>;
constexpr Extended kAirDensity = 1.3L; // kg/m^3

// Cross-section of a circle, m^2, from its diameter in m.
float CircleArea(float diameter) {
    const Extended half = Extended{diameter} / 2;
    return ToSingle(half * half * kPi);
}

} // namespace

float ReadField(std::string_view text, InputField field, FieldWarner& warner) {
    const Extended entered = TextToFloatDef(text, 0);
    // Flags left by earlier work (the window, the text layout) are not this
    // field's: only the store of its value counts.
    ClearFpuFlags();
    const float value = ToSingle(entered);
    if (!(value > 0)) {
        warner.Warn(field);
    }
    return value;
}

std::optional<InputField>
ReadParametersRejected(const std::array<std::string, kInputFieldCount>& texts, FieldWarner& warner,
                       TRocketParameters& params) {
    const auto read = [&](InputField field) {
        return Extended{ReadField(texts[Index(field)], field, warner)};
    };

    params.Volume = ToSingle(read(InputField::Volume) / 1000); // l -> m^3
    if (!(params.Volume > 0)) {
        return InputField::Volume;
    }
    params.EmptyMass = ToSingle(read(InputField::Mass) / 1000); // g -> kg
    if (!(params.EmptyMass > 0)) {
        return InputField::Mass;
    }
    params.Overpressure = ToSingle(read(InputField::Pressure) * 100000); // bar -> Pa
    if (!(params.Overpressure > 0)) {
        return InputField::Pressure;
    }
    const float rocketDiameter = ToSingle(read(InputField::RocketDiameter) / 100); // cm -> m
    if (!(rocketDiameter > 0)) {
        return InputField::RocketDiameter;
    }
    const float rocketArea = CircleArea(rocketDiameter);                           // m^2
    const float nozzleDiameter = ToSingle(read(InputField::NozzleDiameter) / 100); // cm -> m
    if (!(nozzleDiameter > 0)) {
        return InputField::NozzleDiameter;
    }
    params.NozzleArea = CircleArea(nozzleDiameter);
    const Extended cw = read(InputField::Cw); // drag coefficient, no unit
    if (!(cw > 0)) {
        return InputField::Cw;
    }
    params.DragFactor = ToSingle(0.5L * cw * kAirDensity * rocketArea); // kg/m
    return std::nullopt;
}

bool ReadParameters(const std::array<std::string, kInputFieldCount>& texts, FieldWarner& warner,
                    TRocketParameters& params) {
    return !ReadParametersRejected(texts, warner, params).has_value();
}

} // namespace df
