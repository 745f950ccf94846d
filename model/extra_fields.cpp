// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/extra_fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <numeric>

#include "model/input_reasons.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr double kCentimetre = 0.01;    // m per cm
constexpr double kLitre = 0.001;        // m^3 per l
// Applied as the factor 1 + 1e-12 on the nozzle diameter, so a tube diameter at most that much
// wider, relatively, still passes.
constexpr double kSameDiameter = 1e-12; // relative

// Indexes the array by the field's enum value, so the texts must be stored in ExtraField's order.
const std::string& TextOf(const ExtraTexts& texts, ExtraField field) {
    return texts[Index(field)];
}

// Also true for empty text, since all_of on an empty range holds; the cast to unsigned char keeps
// isspace defined for bytes above 127, such as those of umlauts.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// The text's number when it is a finite double, else nothing.
std::optional<double> Number(std::string_view text) {
    const std::optional<long double> number = ParseNumber(text);
    // Finiteness is checked after narrowing to double, so a long double too large for double,
    // which would turn infinite, is refused as well.
    if (!number || !std::isfinite(static_cast<double>(*number))) {
        return std::nullopt;
    }
    return static_cast<double>(*number);
}

// A number > 0, or the refusal with NumberReason.
std::optional<double> Positive(const ExtraTexts& texts, ExtraField field,
                               std::optional<Refusal>& refusal) {
    const std::string& text = TextOf(texts, field);
    const std::optional<double> number = Number(text);
    if (number && *number > 0) {
        return number;
    }
    // Writes into the caller's optional, which the callers return unchanged as their result.
    refusal = Refusal{field, NumberReason(text)};
    return std::nullopt;
}

// A number >= 0, or the refusal.
std::optional<double> NotNegative(const ExtraTexts& texts, ExtraField field,
                                  std::optional<Refusal>& refusal) {
    const std::string& text = TextOf(texts, field);
    const std::optional<double> number = Number(text);
    if (!number) {
        refusal = Refusal{field, NumberReason(text)};
    } else if (*number < 0) {
        refusal = Refusal{field, "Wert darf nicht negativ sein"};
    } else {
        return number;
    }
    return std::nullopt;
}

} // namespace

ExtraTexts DefaultExtraTexts() {
    ExtraTexts texts;
    std::transform(kExtraFieldTexts.begin(), kExtraFieldTexts.end(), texts.begin(),
                   [](const ExtraFieldTexts& field) { return std::string(field.defaultText); });
    return texts;
}

// Everything is read into the local `read`, and `options` is assigned only at the end, so a
// refusal leaves the caller's options untouched.
std::optional<Refusal> ReadModelOptions(const ExtraTexts& texts, double volume,
                                        double nozzleDiameter, ModelOptions& options) {
    std::optional<Refusal> refusal;
    ModelOptions read;
    const std::optional<double> length = NotNegative(texts, ExtraField::TubeLength, refusal);
    if (!length) {
        return refusal;
    }
    read.tubeLength = *length * kCentimetre;
    // With a length of 0 the diameter field is never read, so its text may then be anything and
    // tubeDiameter stays 0.
    if (read.tubeLength > 0) {
        const std::optional<double> diameter = Positive(texts, ExtraField::TubeDiameter, refusal);
        if (!diameter) {
            return refusal;
        }
        read.tubeDiameter = *diameter * kCentimetre;
        // Equal diameters pass whatever the rounding of their unit conversions.
        if (read.tubeDiameter > nozzleDiameter * (1 + kSameDiameter)) {
            return Refusal{ExtraField::TubeDiameter,
                           "Das Startrohr muss in die Düse passen: höchstens der Düsendurchmesser"};
        }
    }
    const std::optional<double> discharge = Positive(texts, ExtraField::Discharge, refusal);
    if (!discharge) {
        return refusal;
    }
    // Positive has already excluded values up to 0, so μ ends up in (0, 1].
    if (*discharge > 1) {
        return Refusal{ExtraField::Discharge, "Wert darf höchstens 1 sein"};
    }
    read.dischargeCoefficient = *discharge;
    const std::string& fill = TextOf(texts, ExtraField::Fill);
    std::string word(fill);
    // Only spaces are trimmed, and letters are lowercased, so " Optimal " matches; any other text
    // is parsed from the untrimmed original.
    word.erase(0, word.find_first_not_of(' '));
    word.erase(word.find_last_not_of(' ') + 1);
    std::transform(word.begin(), word.end(), word.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    if (word != kOptimalFill) {
        const std::optional<double> litres = Number(fill);
        if (!litres) {
            return Refusal{ExtraField::Fill,
                           NumberReason(fill) + " oder »" + std::string(kOptimalFill) + "«"};
        }
        if (!(*litres > 0)) {
            return Refusal{ExtraField::Fill, NumberReason(fill)};
        }
        // Compares in m^3 after conversion; a fill equal to the volume is refused as well, e.g. 2
        // l in a 2 l bottle.
        if (!(*litres * kLitre < volume)) {
            return Refusal{ExtraField::Fill, "Füllung muss kleiner als das Flaschenvolumen sein"};
        }
        // For the word, read.fill stays empty, which stands for the best fill.
        read.fill = *litres * kLitre;
    }
    options = read;
    return std::nullopt;
}

std::optional<Refusal> ReadMeasuredFlight(const ExtraTexts& texts, MeasuredFlight& flight) {
    std::optional<Refusal> refusal;
    MeasuredFlight read;
    std::string times = TextOf(texts, ExtraField::Times);
    // Semicolons become blanks, so "1,2; 3,4" splits into "1,2" and "3,4"; runs of separators are
    // skipped by find_first_not_of.
    std::replace(times.begin(), times.end(), ';', ' ');
    std::size_t at = times.find_first_not_of(' ');
    while (at != std::string::npos) {
        // For the last token find gives npos, which min clamps to the text's end.
        const std::size_t end = std::min(times.find(' ', at), times.size());
        const std::string time = times.substr(at, end - at);
        const std::optional<double> seconds = Number(time);
        if (!seconds || !(*seconds > 0)) {
            return Refusal{ExtraField::Times, NumberReason(time) + ": »" + time + "«"};
        }
        read.times.push_back(*seconds);
        at = times.find_first_not_of(' ', end);
    }
    // Mean divides by the count, so it is only called with at least one time.
    if (!read.times.empty()) {
        read.flightTime = Mean(read.times);
    }

    const bool noBase = IsBlank(TextOf(texts, ExtraField::BaseLine));
    const bool noAngle = IsBlank(TextOf(texts, ExtraField::Elevation));
    // If either field holds text, both are read with Positive, so a blank partner is refused
    // rather than taken as absent.
    if (!noBase || !noAngle) {
        const std::optional<double> base = Positive(texts, ExtraField::BaseLine, refusal);
        if (!base) {
            return refusal;
        }
        const std::optional<double> angle = Positive(texts, ExtraField::Elevation, refusal);
        if (!angle) {
            return refusal;
        }
        // The angle must stay below 90 because tan grows without bound as it nears 90 degrees.
        if (!(*angle < 90)) {
            return Refusal{ExtraField::Elevation, "Winkel muss kleiner als 90 Grad sein"};
        }
        double eye = 0;
        // A blank eye height counts as 0; a given one may be 0 but not negative.
        if (!IsBlank(TextOf(texts, ExtraField::EyeHeight))) {
            const std::optional<double> entered =
                NotNegative(texts, ExtraField::EyeHeight, refusal);
            if (!entered) {
                return refusal;
            }
            eye = *entered;
        }
        read.apexHeight = SightedHeight(*base, *angle, eye);
    }
    flight = read;
    return std::nullopt;
}

double SightedHeight(double baseLine, double elevationDegrees, double eyeHeight) {
    return eyeHeight + baseLine * std::tan(elevationDegrees * std::numbers::pi / 180);
}

double Mean(const std::vector<double>& values) {
    // The values must not be empty: a count of 0 would give 0 / 0.
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double DeviationPercent(double model, double measured) {
    // Example: model 110, measured 100 gives (110 - 100) / 100 * 100 = +10.
    return (model - measured) / measured * 100;
}

std::string DeviationText(double percent) {
    std::string text = FormatFixed(percent, 0, 1);
    // A plus sign is added unless the text already starts with a minus or is exactly "0,0"; for
    // example, 3.24 becomes "+3,2 %".
    if (text.front() != '-' && text != "0,0") {
        text.insert(0, "+");
    }
    return text + " %";
}

} // namespace df
