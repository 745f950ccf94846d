// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A set of kept rockets as a JSON file: each rocket's name and its texts as
// typed (decimal comma), so that a loaded rocket reads as it was entered.
#pragma once

#include <variant>
#include <vector>

#include <QByteArray>
#include <QString>

#include "model/comparison.h"

namespace df {

inline constexpr int kMaxKeptRockets = 6;

struct NamedRocket {
    QString name;      // not empty
    RocketTexts texts; // the measurement texts of `texts.extra` are not kept
    bool operator==(const NamedRocket&) const = default;
};

// The file of a set of at most kMaxKeptRockets rockets: an object with
// "format" "Druckflieger-Raketensatz", "version" 1 and "rockets", each
// {"name": ..., "inputs": {"volume": "1,5", ...}} with the keys of the
// tool's options.
QByteArray RocketSetJson(const std::vector<NamedRocket>& rockets);

// The rockets of a set file, or the German reason why it is none. The texts
// are taken as they stand; whether they read is the caller's question.
std::variant<std::vector<NamedRocket>, QString> ReadRocketSet(const QByteArray& bytes);

} // namespace df
