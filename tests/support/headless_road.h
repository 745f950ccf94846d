// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The Start road without a window, shared by the fuzzer and the soak test:
// six input texts through parameter reading, the simulation, the result texts
// and both charts, each drawn on a fresh white QImage canvas.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <QImage>
#include <QSize>

#include "model/fields.h"
#include "model/records.h"

namespace df::test {

struct RoadOutcome {
    // The field at which parameter reading stopped; nothing ran after it.
    std::optional<InputField> rejected;
    // The German message of the df::Error that ended the road; empty if none.
    std::string error;
    // The seven result texts, when the road came as far.
    std::optional<std::array<std::string, kResultFieldCount>> texts;
    TRocketParameters params;
    TFlightResults results;
    // The two charts as far as they were drawn; null when not begun.
    QImage flightChart;
    QImage optimumChart;

    bool Succeeded() const { return !rejected && error.empty(); }
};

// Runs the road from clear floating-point flags. A df::Error ends it and is
// kept in the outcome; any other exception passes. Needs a QGuiApplication.
RoadOutcome RunHeadlessRoad(const std::array<std::string, kInputFieldCount>& texts,
                            QSize chartSize);

// What no outcome may show, as a readable fault; empty for a sound outcome:
// a result text with a non-finite number, an end with neither results nor a
// message (an empty one included), steps run after a rejected field.
std::string RoadFault(const RoadOutcome& outcome);

// The six texts as one line for a report: each quoted, bytes outside printable
// ASCII as \xNN, each cut after `maxLength` bytes.
std::string Describe(const std::array<std::string, kInputFieldCount>& texts,
                     std::size_t maxLength = 80);

} // namespace df::test
