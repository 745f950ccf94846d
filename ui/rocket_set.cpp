// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rocket_set.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace df {

namespace {

// A file is taken only when its "format" is exactly this text.
const QString kFormat = QStringLiteral("Druckflieger-Raketensatz");
// Written into every file; the reader takes any whole version from kVersionWithoutMeasurement up
// to this one.
constexpr int kVersion = 3;
// A file of this version is read without measurement and trace, whatever else it holds.
constexpr int kVersionWithoutMeasurement = 1;
const QString kTraceKey = QStringLiteral("trace");

// The keys of the six inputs (indexed by InputField) and of the model texts
// (indexed by ExtraField, the first four), as the tool names its options.
constexpr std::array<const char*, kInputFieldCount> kSixKeys = {
    "volume", "mass", "pressure", "rocket-diameter", "nozzle-diameter", "cw"};
// Only the first four extra texts are kept per rocket; the measurement texts after them go to the
// set's own "measurement" block.
constexpr std::array<const char*, 4> kModelKeys = {"launch-tube-length", "launch-tube-diameter",
                                                   "discharge-coefficient", "fill"};
constexpr std::array<const char*, kMeasurementFieldCount> kMeasurementKeys = {
    "times", "base-line", "elevation", "eye-height"};

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A rocket's plan, a block of its own: the canopy's texts as the core reads
// them ("apex" for the apex), the criterion as the tool's --optimise names
// it and the contest as its --contest; an empty text for neither.
const QString kPlanKey = QStringLiteral("parachute");
// Same order as the pointers ChuteTexts returns: diameter, cw, opens.
constexpr std::array<const char*, 3> kChuteKeys = {"parachute-diameter", "parachute-cw",
                                                   "parachute-opens"};
const QString kCriterionKey = QStringLiteral("optimise");
const QString kContestKey = QStringLiteral("contest");
// The only contest a file may name; on reading, the plan's flag is true exactly when this text is
// there.
const QString kContestName = QStringLiteral("flugzeit");
// Indexed by Criterion.
constexpr std::array<const char*, 3> kCriterionNames = {"velocity", "height", "time"};

// Pointers into `texts`, valid while it lives, so one loop over kChuteKeys serves both writing and
// reading.
std::array<std::string*, 3> ChuteTexts(ParachuteTexts& texts) {
    return {&texts.diameter, &texts.cw, &texts.opens};
}

// Takes the plan by value because ChuteTexts needs a non-const reference. A criterion is written
// as its name, so Criterion index 1 becomes "height", and an absent criterion or contest is
// written as an empty text.
QJsonObject PlanJson(PlanTexts plan) {
    QJsonObject block;
    const std::array<std::string*, 3> chute = ChuteTexts(plan.parachute);
    for (std::size_t i = 0; i < kChuteKeys.size(); ++i) {
        block.insert(QLatin1String(kChuteKeys[i]), Text(*chute[i]));
    }
    block.insert(kCriterionKey, plan.criterion
                                    ? QLatin1String(kCriterionNames[std::size_t(*plan.criterion)])
                                    : QLatin1String(""));
    block.insert(kContestKey, plan.contest ? kContestName : QString());
    return block;
}

// Fills `plan` from `block`, or says in German what is wrong with it.
std::optional<QString> ReadPlanJson(const QJsonObject& block, PlanTexts& plan) {
    // Each canopy text must be a JSON string; texts go into `plan` as they are read, so after a
    // refusal the plan is partly filled and the caller drops it.
    const std::array<std::string*, 3> chute = ChuteTexts(plan.parachute);
    for (std::size_t i = 0; i < kChuteKeys.size(); ++i) {
        const QJsonValue value = block.value(QLatin1String(kChuteKeys[i]));
        if (!value.isString()) {
            return QStringLiteral("Der Text „%1“ fehlt.").arg(QLatin1String(kChuteKeys[i]));
        }
        *chute[i] = value.toString().toStdString();
    }
    // A missing or non-string criterion reads as empty and leaves plan.criterion as it was.
    const QString criterion = block.value(kCriterionKey).toString();
    if (!criterion.isEmpty()) {
        const auto* found = std::ranges::find_if(
            kCriterionNames, [&](const char* name) { return QLatin1String(name) == criterion; });
        if (found == kCriterionNames.end()) {
            return QStringLiteral("Das Kriterium „%1“ ist unbekannt.").arg(criterion);
        }
        // The position of the found name is the Criterion value, the reverse of PlanJson.
        plan.criterion = static_cast<Criterion>(found - kCriterionNames.begin());
    }
    const QString contest = block.value(kContestKey).toString();
    if (!contest.isEmpty() && contest != kContestName) {
        return QStringLiteral("Der Wettbewerb „%1“ ist unbekannt.").arg(contest);
    }
    plan.contest = !contest.isEmpty();
    return std::nullopt;
}

} // namespace

// Each rocket becomes an object with its name, ten input texts under their option keys and its
// plan block; the texts are written as they stand, unchecked.
QByteArray RocketSetJson(const RocketSet& set) {
    QJsonArray list;
    for (const NamedRocket& rocket : set.rockets) {
        QJsonObject inputs;
        for (std::size_t i = 0; i < kSixKeys.size(); ++i) {
            inputs.insert(QLatin1String(kSixKeys[i]), Text(rocket.texts.six[i]));
        }
        for (std::size_t i = 0; i < kModelKeys.size(); ++i) {
            inputs.insert(QLatin1String(kModelKeys[i]), Text(rocket.texts.extra[i]));
        }
        list.append(QJsonObject{{QStringLiteral("name"), rocket.name},
                                {QStringLiteral("inputs"), inputs},
                                {kPlanKey, PlanJson(rocket.plan)}});
    }
    // Written even for a set without measurement, as four empty texts; such a file reads back with
    // a measurement of empty texts, not none.
    QJsonObject measurement;
    for (std::size_t i = 0; i < kMeasurementKeys.size(); ++i) {
        measurement.insert(QLatin1String(kMeasurementKeys[i]),
                           set.measurement ? Text((*set.measurement)[i]) : QString());
    }
    QJsonObject file{{QStringLiteral("format"), kFormat},
                     {QStringLiteral("version"), kVersion},
                     {QStringLiteral("rockets"), list},
                     {QStringLiteral("measurement"), measurement}};
    if (set.trace) {
        file.insert(kTraceKey, QJsonObject{{QStringLiteral("name"), set.trace->name},
                                           {QStringLiteral("text"), Text(set.trace->text)}});
    }
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

// Checks run top-down and the first failure is returned as its German text; no partly read set is
// ever returned.
std::variant<RocketSet, QString> ReadRocketSet(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return QStringLiteral("Die Datei ist kein gültiges JSON (Zeichen %1: %2).")
            .arg(error.offset)
            .arg(error.errorString());
    }
    const QJsonObject set = document.object();
    // An array at the top reads as an empty object, so it is refused here like a missing or
    // different format.
    if (!document.isObject() || set.value(QStringLiteral("format")).toString() != kFormat) {
        return QStringLiteral("Die Datei ist kein Raketensatz von Druckflieger.");
    }
    const QJsonValue version = set.value(QStringLiteral("version"));
    // The version must be a JSON number without fraction from 1 to 3, so 2.5, 4 or the string "3"
    // are refused.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) ||
        version.toDouble() < kVersionWithoutMeasurement || version.toDouble() > kVersion) {
        return QStringLiteral("Der Raketensatz hat eine unbekannte Version; gelesen werden die "
                              "Versionen %1 bis %2.")
            .arg(kVersionWithoutMeasurement)
            .arg(kVersion);
    }
    const QJsonValue list = set.value(QStringLiteral("rockets"));
    if (!list.isArray()) {
        return QStringLiteral("Im Raketensatz fehlt die Liste der Raketen.");
    }
    // More than kMaxKeptRockets entries are refused before any rocket is read.
    if (list.toArray().size() > kMaxKeptRockets) {
        return QStringLiteral("Ein Raketensatz hat höchstens %1 Raketen, diese Datei hat %2.")
            .arg(kMaxKeptRockets)
            .arg(list.toArray().size());
    }
    std::vector<NamedRocket> rockets;
    for (const QJsonValue& entry : list.toArray()) {
        // One-based place of the entry for messages; each accepted rocket adds one to `rockets`.
        const qsizetype number = qsizetype(rockets.size()) + 1;
        // An entry that is no object reads as empty and is refused for its missing name.
        const QJsonObject rocket = entry.toObject();
        // Blanks around the name are dropped, so a name of blanks only is refused.
        const QString name = rocket.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty()) {
            return QStringLiteral("Rakete %1 des Raketensatzes hat keinen Namen.").arg(number);
        }
        const QJsonObject inputs = rocket.value(QStringLiteral("inputs")).toObject();
        // Defaults first: the loop below overwrites the six texts and the first four extra texts,
        // while the remaining extra texts keep their defaults.
        NamedRocket read{name, {DefaultInputTexts(), DefaultExtraTexts()}};
        // Writes the text even when the value is no string, an empty one then; the false result
        // makes the caller refuse the rocket anyway.
        const auto take = [&](const char* key, std::string& text) {
            const QJsonValue value = inputs.value(QLatin1String(key));
            text = value.toString().toStdString();
            return value.isString();
        };
        for (std::size_t i = 0; i < kSixKeys.size() + kModelKeys.size(); ++i) {
            const bool six = i < kSixKeys.size();
            // Ten keys in one loop: i = 7 reads kModelKeys[1] into extra[1].
            const char* key = six ? kSixKeys[i] : kModelKeys[i - kSixKeys.size()];
            if (!take(key, six ? read.texts.six[i] : read.texts.extra[i - kSixKeys.size()])) {
                return QStringLiteral("Bei der Rakete „%1“ fehlt der Text „%2“.")
                    .arg(name, QLatin1String(key));
            }
        }
        // The plan is read only when the key exists; a value that is no object reads as empty and
        // fails on its first canopy text.
        if (rocket.contains(kPlanKey)) {
            if (std::optional<QString> refused =
                    ReadPlanJson(rocket.value(kPlanKey).toObject(), read.plan)) {
                return QStringLiteral("Beim Fallschirm der Rakete „%1“: %2").arg(name, *refused);
            }
        }
        rockets.push_back(read);
    }
    RocketSet read{std::move(rockets), std::nullopt};
    // Version 1 stops here and ignores any measurement or trace in the file.
    if (version.toDouble() == kVersionWithoutMeasurement) {
        return read;
    }
    // A missing block reads as empty and fails on "times".
    const QJsonObject measurement = set.value(QStringLiteral("measurement")).toObject();
    // Filled in place; one missing text drops the whole set with the error.
    read.measurement.emplace();
    for (std::size_t i = 0; i < kMeasurementKeys.size(); ++i) {
        const QJsonValue value = measurement.value(QLatin1String(kMeasurementKeys[i]));
        if (!value.isString()) {
            return QStringLiteral("In der Messung des Raketensatzes fehlt der Text „%1“.")
                .arg(QLatin1String(kMeasurementKeys[i]));
        }
        (*read.measurement)[i] = value.toString().toStdString();
    }
    // Older versions and a set without a trace have no "trace".
    if (set.contains(kTraceKey)) {
        // Read whenever the key is present, in version 2 as well; name and text must both be
        // strings.
        const QJsonObject trace = set.value(kTraceKey).toObject();
        const QJsonValue name = trace.value(QStringLiteral("name"));
        const QJsonValue text = trace.value(QStringLiteral("text"));
        if (!name.isString() || !text.isString()) {
            return QStringLiteral("Die Messreihe des Raketensatzes ist unvollständig.");
        }
        read.trace = TraceText{name.toString(), text.toString().toStdString()};
    }
    return read;
}

} // namespace df
