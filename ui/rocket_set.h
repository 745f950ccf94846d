// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A set of kept rockets as a JSON file: each rocket's name and its texts as
// typed (decimal comma), so that a loaded rocket reads as it was entered.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QString>

#include "model/comparison.h"
#include "model/extra_fields.h"
#include "ui/flight_plan_texts.h"

namespace df {

inline constexpr int kMaxKeptRockets = 6;

struct NamedRocket {
    QString name;      // not empty
    RocketTexts texts; // the measurement texts of `texts.extra` are not kept
    PlanTexts plan{};  // its canopy, criterion and contest
    bool operator==(const NamedRocket&) const = default;
};

// The texts of the measured flight, indexed from ExtraField::Times on.
inline constexpr std::size_t kMeasurementFieldCount = kExtraFieldCount - Index(ExtraField::Times);
using MeasurementTexts = std::array<std::string, kMeasurementFieldCount>;

// A measured trace as its file held it, read anew whenever it is loaded.
struct TraceText {
    QString name;     // the file's name, without its folder
    std::string text; // the file's contents in UTF-8
    bool operator==(const TraceText&) const = default;
};

// The kept rockets and the measurement they are compared with.
struct RocketSet {
    std::vector<NamedRocket> rockets;
    std::optional<MeasurementTexts> measurement;   // none in a file of version 1
    std::optional<TraceText> trace = std::nullopt; // a measured trace, from version 3 on
    bool operator==(const RocketSet&) const = default;
};

// The file of a set of at most kMaxKeptRockets rockets: an object with
// "format" "Druckflieger-Raketensatz", "version" 3, "rockets", each
// {"name": ..., "inputs": {"volume": "1,5", ...}, "parachute": {...}} with
// the keys of the tool's options, "measurement" {"times": "4,1; 4,3", ...},
// and where there is one "trace" {"name": "flug.csv", "text": "t;h\n..."}.
// Version 1, written before the measurement was kept, has no "measurement";
// versions 1 and 2, written before the canopy and the trace were kept, have
// neither, and a rocket of version 3 without "parachute" flies the default plan.
QByteArray RocketSetJson(const RocketSet& set);

// The set of a file of version 1, 2 or 3, or the German reason why it is none.
// The texts are taken as they stand; whether they read is the caller's question.
std::variant<RocketSet, QString> ReadRocketSet(const QByteArray& bytes);

} // namespace df
