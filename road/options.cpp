// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "road/options.h"

#include "model/extra_fields.h"
#include "model/input_reasons.h"
#include "platform/numtext.h"
#include "road/messages.h"

namespace df {

namespace {

constexpr long double kMostSeconds = 1E30L; // s, beyond any flight and any stopwatch

// Seconds of --measured-flight-time, or why they are refused; `what` names them.
long double Seconds(std::string_view text, const char* what, bool zeroAllowed) {
    const auto seconds = ParseNumber(text);
    if (seconds && (zeroAllowed ? *seconds >= 0 : *seconds > 0) && *seconds < kMostSeconds) {
        return *seconds;
    }
    std::string reason = NumberReason(text);
    if (seconds) {
        reason = *seconds >= kMostSeconds ? kTooLarge
                 : zeroAllowed            ? "Sekunden ab 0 erwartet"
                                          : "Sekunden größer als 0 erwartet";
    }
    throw UsageError(std::string(what) + " " + Quoted(Utf16Of(text)) +
                     " bei --measured-flight-time: " + reason);
}

// Whether `text` holds several stopwatch times: a ';' or a blank between its
// first and last character that is not a blank.
bool SeveralTimes(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first != std::string_view::npos &&
           text.substr(first, last - first + 1).find_first_of("; ") != std::string_view::npos;
}

// s, the mean of the stopwatch times in `text`, read as the window's stopwatch
// field reads them (';' or blanks between); one time alone as the other
// numbers, in extended precision.
long double MeanSeconds(std::string_view text) {
    if (!SeveralTimes(text)) {
        return Seconds(text, "Ungültige Flugzeit", false);
    }
    ExtraTexts texts = DefaultExtraTexts();
    texts[Index(ExtraField::Times)] = std::string(text);
    MeasuredFlight flight;
    const std::optional<Refusal> refusal = ReadMeasuredFlight(texts, flight);
    const std::string what =
        "Ungültige Flugzeit " + Quoted(Utf16Of(text)) + " bei --measured-flight-time: ";
    if (refusal) {
        throw UsageError(what + refusal->reason);
    }
    if (!(*flight.flightTime < kMostSeconds)) {
        throw UsageError(what + kTooLarge);
    }
    return *flight.flightTime;
}

} // namespace

const ModelOption& OptionOf(ExtraField field) {
    for (const ModelOption& option : kModelOptions) {
        if (option.field == field) {
            return option;
        }
    }
    throw std::invalid_argument("no option for this model field");
}

MeasuredTime ParseMeasuredTime(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t colon = text.find(':', from);
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string_view::npos) {
            break;
        }
        from = colon + 1;
    }
    if (parts.size() > 2) {
        throw UsageError("Ungültige Flugzeit " + Quoted(Utf16Of(text)) +
                         ": erwartet SEKUNDEN oder SEKUNDEN:UNSICHERHEIT, z. B. 5,2:0,2");
    }
    MeasuredTime measured;
    measured.seconds = MeanSeconds(parts[0]);
    if (parts.size() == 2) {
        measured.uncertainty = Seconds(parts[1], "Ungültige Messunsicherheit", true);
    }
    return measured;
}

} // namespace df
