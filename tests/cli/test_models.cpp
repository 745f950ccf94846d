// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool with the fuller model and a chosen fill: its options, its JSON
// against the model functions, and the flight table's phase ends.
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cli/options.h"
#include "cli_tool.h"
#include "model/comparison.h"
#include "road/road.h"

namespace df {
namespace {

// One row of the option table: the tool's arguments, the exit status they must give, and the
// stderr text after kPrefix. An empty message means stderr must stay fully empty.
struct OptionCase {
    QStringList options;
    int status;
    std::string message; // the German message after the prefix; empty: none
};

// Suffix carried by usage-level refusals (an option for the wrong model, an unknown model, an
// option clash). The field-validation messages in the table end without it, so each expected
// string spells out which kind it is.
const std::string kHelp = " (Hilfe: druckflieger-cli --help)";

// Each case runs the tool once with the listed arguments. A successful run prints its report, and
// a refused run prints nothing to stdout. The expected stderr is checked character for character.
TEST(CliModelOptions, AcceptRefuseOrNeedTheFullerModel) {
    // Cases cover the fuller-model options accepted or refused depending on the model, both the
    // "--opt=value" and the "--opt value" forms, refused field texts, and option clashes.
    const std::vector<OptionCase> cases = {
        {{"--model=extended", "--launch-tube-length=20", "--launch-tube-diameter=2,0"},
         kExitSuccess,
         ""},
        {{"--model=extended", "--discharge-coefficient=0,9", "--fill=0,5"}, kExitSuccess, ""},
        {{"--model=basic", "--fill=0,5"}, kExitSuccess, ""},
        {{"--model", "extended", "--fill", "optimal"}, kExitSuccess, ""},
        {{"--launch-tube-length=20"},
         kExitRejected,
         "--launch-tube-length gilt nur für das erweiterte Modell (--model=extended)" + kHelp},
        {{"--model=basic", "--launch-tube-diameter=2"},
         kExitRejected,
         "--launch-tube-diameter gilt nur für das erweiterte Modell (--model=extended)" + kHelp},
        {{"--discharge-coefficient=0,9"},
         kExitRejected,
         "--discharge-coefficient gilt nur für das erweiterte Modell (--model=extended)" + kHelp},
        {{"--model=linear"},
         kExitRejected,
         "Unbekanntes Modell »linear«: erwartet --model=basic oder --model=extended" + kHelp},
        {{"--model=extended", "--discharge-coefficient=1,5"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Ausflusszahl μ der Düse« (--discharge-coefficient=1,5): "
         "Wert darf höchstens 1 sein"},
        {{"--model=extended", "--launch-tube-length=2.0"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Startrohrlänge in cm« (--launch-tube-length=2.0): "
         "Dezimalkomma statt Punkt verwenden"},
        {{"--model=extended", "--fill=viel"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Füllung in l« (--fill=viel): Zahl erwartet oder »optimal«"},
        {{"--fill=1,5"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Füllung in l« (--fill=1,5): Füllung muss kleiner als das "
         "Flaschenvolumen sein"},
        // A refused input field comes first, as in the window.
        {{"--model=extended", "--volume=x", "--fill=viel"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Volumen in l« (--volume=x): Zahl erwartet"},
        {{"--fill=0,5", "--csv=-"},
         kExitRejected,
         "--csv ist die Füllungsreihe: mit --fill gibt es keine" + kHelp},
        {{"--model=extended", "--flight-chart=f.png"},
         kExitRejected,
         "--flight-chart geht nicht mit --model=extended" + kHelp},
    };
    for (const OptionCase& c : cases) {
        // The joined options name the case in every failure message, because all cases run inside
        // one test.
        const std::string name = c.options.join(' ').toStdString();
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        // A success expects stderr to be empty. A refusal expects exactly one line: kPrefix, then
        // the message, then a newline.
        EXPECT_EQ(run.err, c.message.empty() ? "" : kPrefix + c.message + "\n") << name;
        if (c.status == kExitSuccess) {
            // A successful run prints the seven result lines, so stdout holds exactly seven
            // newlines.
            EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 7) << name << run.out;
        } else {
            EXPECT_EQ(run.out, "") << name;
        }
    }
}

// Runs the tool with --json appended, then checks the exit status (success unless told otherwise)
// and that stdout parses. On a parse failure the expectation fails and an empty object comes back,
// so later lookups read Qt's defaults.
QJsonObject Json(const QStringList& options, int status = kExitSuccess) {
    const ToolRun run = RunTool(options + QStringList{"--json"});
    EXPECT_EQ(run.status, status) << run.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return doc.object();
}

// The flights the model functions give for the default rocket and these model texts.
ModelFlights Flights(const std::vector<std::pair<ExtraField, std::string>>& model) {
    // Starts from the default rocket's input texts and extra texts, then overwrites only the named
    // extra fields. The flight therefore differs from the default only where the test's options
    // do.
    RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
    for (const auto& [field, text] : model) {
        texts.extra[Index(field)] = text;
    }
    // std::get throws if FlyBothModels yields its other alternative, which fails the calling test
    // instead of reading a wrong member.
    return std::get<ModelFlights>(FlyBothModels(texts));
}

// Compares a JSON array to the expected values element by element, with exact equality. The
// ASSERTs return only from this helper, so the calling test carries on after a size mismatch.
void ExpectDoubles(const QJsonValue& value, const std::vector<double>& expected,
                   const std::string& name) {
    ASSERT_TRUE(value.isArray()) << name;
    ASSERT_EQ(static_cast<std::size_t>(value.toArray().size()), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(value[static_cast<qsizetype>(i)].toDouble(), expected[i])
            << name << "[" << i << "]";
    }
}

TEST(CliModelJson, ExtendedReportHoldsTheModelsNumbers) {
    // The tool and Flights get the same three extra values, so the JSON must equal the model
    // functions' doubles bit for bit. That is why EXPECT_EQ is used rather than a tolerance.
    const QJsonObject report = Json({"--model=extended", "--launch-tube-length=20",
                                     "--launch-tube-diameter=2,0", "--discharge-coefficient=0,9"});
    const ExtendedResults all = Flights({{ExtraField::TubeLength, "20"},
                                         {ExtraField::TubeDiameter, "2,0"},
                                         {ExtraField::Discharge, "0,9"}})
                                    .extended;
    const ExtendedFlight& f = all.flight;
    EXPECT_EQ(report["model"].toString(), "extended");
    const QJsonObject r = report["results"].toObject();
    // Each JSON key is paired with a struct member. "OptimalFill" reports f.water, the fill the
    // flight actually used.
    const std::vector<std::pair<const char*, double>> numbers = {
        {"MaxHeight", f.maxHeight},
        {"BurnoutVelocity", f.burnoutVelocity},
        {"BurnoutHeight", f.burnoutHeight},
        {"BurnoutTime", f.burnoutTime},
        {"OptimalFill", f.water},
        {"ImpactVelocity", f.impactVelocity},
        {"TerminalVelocity", f.terminalVelocity}};
    for (const auto& [key, value] : numbers) {
        EXPECT_EQ(r[key].toDouble(), value) << key;
    }
    // PhaseEndTime holds three times in this order: burnout, apex, landing. Later tests index it
    // as [1] for the apex and [2] for the landing.
    ExpectDoubles(r["PhaseEndTime"], {f.burnoutTime, f.apexTime, f.landingTime}, "PhaseEndTime");
    ExpectDoubles(r["ApexHeights"], all.apexHeights, "ApexHeights");
    ExpectDoubles(r["BurnoutVelocities"], all.burnoutVelocities, "BurnoutVelocities");
    ExpectDoubles(r["SweepWater"], all.sweepWater, "SweepWater");
    // The sweep has 171 entries, indices 0 to 170.
    EXPECT_EQ(r["SweepWater"].toArray().size(), 171);

    const QJsonArray phases = r["Phases"].toArray();
    // Each JSON phase pairs with the flight's PhaseEnd at the same index, so both order and values
    // must match.
    ASSERT_EQ(static_cast<std::size_t>(phases.size()), f.phases.size());
    QStringList names;
    for (qsizetype i = 0; i < phases.size(); ++i) {
        const PhaseEnd& end = f.phases[static_cast<std::size_t>(i)];
        names << phases[i]["Name"].toString();
        EXPECT_EQ(phases[i]["EndTime"].toDouble(), end.time) << i;
        EXPECT_EQ(phases[i]["EndHeight"].toDouble(), end.height) << i;
        EXPECT_EQ(phases[i]["EndVelocity"].toDouble(), end.velocity) << i;
    }
    // There are five phases, in flight order. The CSV test expects the same names, in the same
    // order, in the flight table.
    EXPECT_EQ(names, (QStringList{"Startrohr", "Wasser", "Luftstoß", "Steigflug", "Fall"}));

    const QJsonObject e = r["Energy"].toObject();
    const std::vector<std::pair<const char*, double>> energy = {
        {"AirWork", f.energy.airWork},     {"RocketKinetic", f.energy.rocketKinetic},
        {"Potential", f.energy.potential}, {"Exhaust", f.energy.exhaust},
        {"DragWork", f.energy.dragWork},   {"LandingLoss", f.energy.landingLoss}};
    // The Energy object must have exactly six keys. An extra key would fail here, even though the
    // loop below checks only the listed ones.
    EXPECT_EQ(e.keys().size(), static_cast<qsizetype>(energy.size()));
    for (const auto& [key, value] : energy) {
        EXPECT_EQ(e[key].toDouble(), value) << key;
    }
    // The report's texts array must follow ExtendedResultTexts entry by entry. Only as many
    // entries as that function returns are compared.
    const auto texts = ExtendedResultTexts(f);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(report["texts"][static_cast<qsizetype>(i)].toString().toStdString(), texts[i])
            << i;
    }
}

// The seven lines a user reads are the JSON's numbers rounded to the shown
// decimals, the fall time the landing's time after the apex; in either
// model, with the best or a chosen fill.
TEST(CliModelText, LinesReadTheJsonNumbers) {
    // The empty list is the default basic model with the best fill. The last case is the fuller
    // model with a chosen fill and another cw.
    const QStringList cases[] = {{},
                                 {"--pressure=3"},
                                 {"--model=extended"},
                                 {"--model=extended", "--launch-tube-length=20"},
                                 {"--model=extended", "--fill=0,3", "--cw=0,4"}};
    for (const QStringList& options : cases) {
        const std::string what = options.join(' ').toStdString();
        // The plain run gives the printed lines, and Json runs the same options again to get the
        // numbers.
        const ToolRun text = RunTool(options);
        ASSERT_EQ(text.status, kExitSuccess) << what << ": " << text.err;
        const QJsonObject r = Json(options)["results"].toObject();
        // The apex and landing are entries 1 and 2 of PhaseEndTime, and the fall time is their
        // difference. For example, a landing at 5,00 s and an apex at 2,40 s give 2,60 s.
        const double landing = r["PhaseEndTime"][2].toDouble();
        const double apex = r["PhaseEndTime"][1].toDouble();
        // Each entry pairs the expected value of a printed line with the size of its last shown
        // digit. OptimalFill is in m^3, so it is multiplied by 1000 to read in litres.
        const struct {
            const char* caption;
            double value;
            double unit; // of the last shown digit
        } lines[] = {{"opt. Füllung", r["OptimalFill"].toDouble() * 1000, 0.01},
                     {"Höhe-max", r["MaxHeight"].toDouble(), 0.01},
                     {"v-Brennschluss", r["BurnoutVelocity"].toDouble(), 0.1},
                     {"Gesamtflugzeit", landing, 0.01},
                     {"Steigzeit", apex, 0.01},
                     {"Fallzeit", landing - apex, 0.01},
                     {"v-Aufschlag", r["ImpactVelocity"].toDouble(), 0.01}};
        // Empty parts are dropped, so the trailing newline adds no eighth entry.
        const QStringList printed =
            QString::fromStdString(text.out).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(printed.size(), 7) << text.out;
        for (qsizetype i = 0; i < 7; ++i) {
            const auto& line = lines[i];
            // The caption is the text before the first tab.
            EXPECT_EQ(printed[i].section('\t', 0, 0).toStdString(), line.caption) << what;
            // The number is the first space-separated token after the tab, with the decimal comma
            // turned into a point. For example, "   0,07 s" reads as 0.07.
            const double shown = printed[i]
                                     .section('\t', 1)
                                     .trimmed()
                                     .section(' ', 0, 0)
                                     .replace(',', '.')
                                     .toDouble();
            // Rounding to the last shown digit moves a value by at most half a unit. The tiny
            // excess over 0.5 lets a value lying exactly on a rounding boundary pass despite
            // binary error: 0.01 × 0.5000001 is about 0.005000001.
            EXPECT_NEAR(shown, line.value, line.unit * 0.5000001)
                << what << ", " << line.caption << ": " << printed[i].toStdString();
        }
    }
}

// A chosen fill: no sweep arrays, the chosen fill where the best one stood.
TEST(CliModelJson, ChosenFillHasNoSweep) {
    // Both models are run with the same chosen fill of 0,5 l.
    for (const char* model : {"--model=basic", "--model=extended"}) {
        const QJsonObject r = Json({model, "--fill=0,5"})["results"].toObject();
        // A chosen fill runs a single flight, so the three sweep arrays are absent from the JSON
        // rather than empty.
        for (const char* key : {"ApexHeights", "BurnoutVelocities", "SweepWater"}) {
            EXPECT_FALSE(r.contains(key)) << model << " " << key;
        }
        // 0,5 l is 0.0005 m^3, and the chosen fill appears under the OptimalFill key.
        EXPECT_NEAR(r["OptimalFill"].toDouble(), 0.0005, 1e-10) << model;
        // A height above 10 m shows a real flight, not a grounded zero.
        EXPECT_GT(r["MaxHeight"].toDouble(), 10) << model;
    }
}

// The basic model's chosen fill on the sweep's grid gives that entry's numbers.
TEST(CliModelJson, BasicFillOnTheGridEqualsItsSweepEntry) {
    // The default run sweeps, giving the arrays that each chosen fill is checked against.
    const QJsonObject sweep = Json({})["results"].toObject();
    struct GridCase {
        const char* fill; // l
        qsizetype entry;  // of the sweep arrays
    };
    // In litres, entry 0 is 0,075 and entry 90 is 0,75, a step of (0,75 − 0,075) / 90 = 0,0075. So
    // entry 170 is 0,075 + 170 × 0,0075 = 1,35, and entry 89 is 0,075 + 89 × 0,0075 = 0,7425.
    for (const GridCase c : {GridCase{"0,075", 0}, GridCase{"0,75", 90}, GridCase{"1,35", 170},
                             GridCase{"0,7425", 89}}) {
        const QJsonObject r = Json({QString("--fill=") + c.fill})["results"].toObject();
        // The apex of a chosen fill comes from the flight laws, the sweep's from its own step.
        EXPECT_FLOAT_EQ(static_cast<float>(r["MaxHeight"].toDouble()),
                        static_cast<float>(sweep["ApexHeights"][c.entry].toDouble()))
            << c.fill;
        // The burnout velocity must match exactly, unlike the apex, which is compared at float
        // precision.
        EXPECT_EQ(r["BurnoutVelocity"].toDouble(), sweep["BurnoutVelocities"][c.entry].toDouble())
            << c.fill;
    }
    // The best fill chosen by hand: every result as the sweep leaves it.
    const QJsonObject best = Json({"--fill=0,7425"})["results"].toObject();
    // Loops over the chosen-fill run's keys only, since that JSON has no sweep arrays. Every key
    // it does have must hold exactly the sweep run's value.
    for (const QString& key : best.keys()) {
        EXPECT_EQ(best[key], sweep[key]) << key.toStdString();
    }
}

// A rocket that does not lift off (5000 g at 0,5 bar), in either model: the
// seven texts, the message, the exit status and every number of the JSON.
// The basic model keeps the start-up's best fill and thrust time (0,74 l,
// 0,0738637 s); the fuller model, whose apexes are all 0, names the smallest
// fill of its sweep and no time at all.
TEST(CliGrounded, EveryTextAndNumber) {
    // Each case pairs the model options with the exact stdout, the expected OptimalFill in m^3,
    // and the burnout time with its tolerance.
    struct GroundedCase {
        QStringList model;
        const char* report;
        double fill;      // m^3, OptimalFill
        double time;      // s, BurnoutTime and each PhaseEndTime
        double tolerance; // of `time`
    };
    // The basic cases' fills are float literals widened to double, so EXPECT_DOUBLE_EQ compares
    // against the single-precision value. In the extended sweep case, 0.05 × 0.0015 = 7.5e-5 m^3
    // is 0,075 l, printed as 0,08 l.
    const GroundedCase cases[] = {
        {{},
         "opt. Füllung\t 0,74 l\nHöhe-max\t   0,00 m\nv-Brennschluss\t  0,0 m/s\n"
         "Gesamtflugzeit\t    0,07 s\nSteigzeit\t    0,07 s\nFallzeit\t    0,00 s\n"
         "v-Aufschlag\t  0,00 m/s\n",
         static_cast<double>(7.425e-4F),
         0.0738637,
         5e-8},
        {{"--model=extended"},
         "opt. Füllung\t 0,08 l\nHöhe-max\t   0,00 m\nv-Brennschluss\t  0,0 m/s\n"
         "Gesamtflugzeit\t    0,00 s\nSteigzeit\t    0,00 s\nFallzeit\t    0,00 s\n"
         "v-Aufschlag\t  0,00 m/s\n",
         0.05 * 0.0015,
         0,
         0},
        // A chosen fill: the basic model's water leaves while the rocket stands.
        {{"--fill=0,5"},
         "opt. Füllung\t 0,50 l\nHöhe-max\t   0,00 m\nv-Brennschluss\t  0,0 m/s\n"
         "Gesamtflugzeit\t    0,15 s\nSteigzeit\t    0,15 s\nFallzeit\t    0,00 s\n"
         "v-Aufschlag\t  0,00 m/s\n",
         static_cast<double>(5e-4F),
         0.15275,
         5e-6},
        {{"--model=extended", "--fill=0,5"},
         "opt. Füllung\t 0,50 l\nHöhe-max\t   0,00 m\nv-Brennschluss\t  0,0 m/s\n"
         "Gesamtflugzeit\t    0,00 s\nSteigzeit\t    0,00 s\nFallzeit\t    0,00 s\n"
         "v-Aufschlag\t  0,00 m/s\n",
         5e-4,
         0,
         0},
    };
    // Grounded runs end with one stderr line, kGroundedMessage after the prefix, in both text and
    // JSON mode.
    const std::string message = kPrefix + std::string(kGroundedMessage) + "\n";
    for (const GroundedCase& c : cases) {
        // Every case adds the same 5000 g mass and 0,5 bar pressure to its model options.
        const QStringList options = c.model + QStringList{"--mass=5000", "--pressure=0,5"};
        const std::string what = options.join(' ').toStdString();
        const ToolRun text = RunTool(options);
        // The run exits with kExitFailed, yet the seven lines are still printed in full.
        EXPECT_EQ(text.status, kExitFailed) << what;
        EXPECT_EQ(text.out, c.report) << what;
        EXPECT_EQ(text.err, message) << what;

        const ToolRun json = RunTool(options + QStringList{"--json"});
        EXPECT_EQ(json.status, kExitFailed) << what;
        EXPECT_EQ(json.err, message) << what;
        const QJsonObject report =
            QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
        const QJsonObject r = report["results"].toObject();
        for (const char* key :
             {"MaxHeight", "BurnoutVelocity", "BurnoutHeight", "ImpactVelocity"}) {
            EXPECT_EQ(r[key].toDouble(-1), 0) << what << " " << key;
        }
        EXPECT_DOUBLE_EQ(r["OptimalFill"].toDouble(), c.fill) << what;
        EXPECT_NEAR(r["BurnoutTime"].toDouble(-1), c.time, c.tolerance) << what;
        // Every phase end must fall on the burnout time, which is 0 s in the extended cases.
        for (const QJsonValue end : r["PhaseEndTime"].toArray()) {
            EXPECT_EQ(end.toDouble(-1), r["BurnoutTime"].toDouble()) << what;
        }
        EXPECT_EQ(r["PhaseEndTime"].toArray().size(), 3) << what;
        // A chosen fill has no sweep.
        const bool swept = !options.contains("--fill=0,5");
        EXPECT_EQ(r.contains("ApexHeights"), swept) << what;
        for (const char* sweep : {"ApexHeights", "BurnoutVelocities"}) {
            const QJsonArray values = r[sweep].toArray();
            // toArray of an absent key is empty, so a size of 0 also covers the chosen-fill runs.
            // A sweep keeps all 171 entries, each of them 0.
            EXPECT_EQ(values.size(), swept ? 171 : 0) << what << " " << sweep;
            EXPECT_TRUE(std::all_of(values.begin(), values.end(),
                                    [](const QJsonValue& v) { return v.toDouble(-1) == 0; }))
                << what << " " << sweep;
        }
        // The JSON's texts are the printed ones.
        QStringList printed;
        // Takes the part of each printed line after its first tab, padding spaces kept (for
        // example " 0,74 l"). The JSON texts must hold those same padded strings.
        for (const QString& line : QString::fromUtf8(c.report).split('\n', Qt::SkipEmptyParts)) {
            printed << line.section('\t', 1);
        }
        QStringList texts;
        for (const QJsonValue t : report["texts"].toArray()) {
            texts << t.toString();
        }
        EXPECT_EQ(texts, printed) << what;
        if (!c.model.contains("--model=extended")) {
            // The empty rocket's terminal velocity (m/s), an impact of minus zero.
            EXPECT_NEAR(r["TerminalVelocity"].toDouble(), 130.175, 5e-4);
            // Searches the raw output because a parsed -0 compares equal to 0. The text must carry
            // a literal -0 for ImpactVelocity.
            EXPECT_NE(json.out.find("\"ImpactVelocity\":-0,"), std::string::npos) << json.out;
        } else {
            if (swept) {
                // With a sweep, the extended model reports its smallest fill: OptimalFill equals
                // SweepWater entry 0.
                EXPECT_EQ(r["OptimalFill"], r["SweepWater"][0]);
            }
            // The extended model reports no phases at all, and all six energy terms must be 0.
            EXPECT_EQ(r["Phases"].toArray().size(), 0) << json.out;
            const QJsonObject energy = r["Energy"].toObject();
            EXPECT_EQ(energy.size(), 6);
            for (const QString& key : energy.keys()) {
                EXPECT_EQ(energy[key].toDouble(-1), 0) << key.toStdString();
            }
        }
    }
}

// A fill the basic model cannot fly (its slices too small to divide by): the
// fuller model's report holds the fuller model's numbers under its own name,
// the basic model's Start ends on its error.
TEST(CliModelJson, NamesTheModelThatFlewWhereTheBasicModelFails) {
    // With a fill of 1,4999 l, the basic model exits failed with a floating-point division-by-zero
    // message, even though JSON was requested.
    const ToolRun basic = RunTool({"--model=basic", "--fill=1,4999", "--json"});
    EXPECT_EQ(basic.status, kExitFailed);
    EXPECT_EQ(basic.err, kPrefix + std::string("Gleitkommadivision durch Null\n"));
    // The same fill must succeed in the fuller model.
    const QJsonObject report = Json({"--model=extended", "--fill=1,4999"});
    EXPECT_EQ(report["model"].toString().toStdString(), "extended");
    const QJsonObject r = report["results"].toObject();
    // 1,4999 l is 1.4999e-3 m^3.
    EXPECT_NEAR(r["OptimalFill"].toDouble(), 1.4999e-3, 1e-12);
    EXPECT_TRUE(r.contains("Phases")) << "the fuller model's phases";
    // A landing time above zero shows that a flight took place.
    EXPECT_GT(r["PhaseEndTime"][2].toDouble(), 0);
}

// One parsed row of the trajectory CSV: time, height and velocity as numbers, plus the phase name.
struct Row {
    double time, height, velocity; // s, m, m/s
    QString phase;
};

// Writes the trajectory CSV through the tool into a temporary folder, then reads it back into
// rows.
std::vector<Row> FlightRows(const QStringList& options) {
    // The folder and file are removed when this function returns, after the rows have been copied
    // out.
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    const ToolRun run = RunTool(options + QStringList{"--trajectory-csv=" + path});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<Row> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Starts at 1 to skip the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = QString::fromUtf8(lines[i].trimmed()).split(';');
        // Only lines with four cells count, which drops the empty piece after the last newline.
        if (cells.size() == 4) {
            const auto number = [&](int k) {
                return QString(cells[k]).replace(',', '.').toDouble();
            };
            rows.push_back({number(0), number(1), number(2), cells[3]});
        }
    }
    return rows;
}

// Returns the first row whose time is exactly equal, or nullptr when there is none. The test
// relies on phase ends being written at their exact times.
const Row* RowAt(const std::vector<Row>& rows, double time) {
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.time == time; });
    return at == rows.end() ? nullptr : &*at;
}

// The exact phase ends stand among the time steps, in time order.
TEST(CliModelCsv, FlightTableHoldsThePhaseEnds) {
    const std::vector<Row> basic = FlightRows({});
    const QJsonObject b = Json({})["results"].toObject();
    // The table holds two rows beyond the kFlightCsvSteps + 1 rows of the time grid.
    ASSERT_EQ(basic.size(), static_cast<std::size_t>(kFlightCsvSteps + 1 + 2));
    // The basic model's table holds 32-bit numbers.
    const auto single = [](double value) { return static_cast<float>(value); };
    // Each PhaseEndTime must match some row's time at float precision.
    for (const QJsonValue end : b["PhaseEndTime"].toArray()) {
        EXPECT_TRUE(std::any_of(basic.begin(), basic.end(), [&](const Row& row) {
            return single(row.time) == single(end.toDouble());
        })) << end.toDouble();
    }
    // The row with the largest velocity must carry the burnout velocity.
    const auto fastest =
        std::max_element(basic.begin(), basic.end(),
                         [](const Row& a, const Row& c) { return a.velocity < c.velocity; });
    EXPECT_EQ(single(fastest->velocity), single(b["BurnoutVelocity"].toDouble()));

    const QStringList extended = {"--model=extended", "--launch-tube-length=20"};
    const std::vector<Row> rows = FlightRows(extended);
    const QJsonObject e = Json(extended)["results"].toObject();
    // The extended table's rows must be in time order.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const Row& a, const Row& c) { return a.time <= c.time; }));
    // Each phase end must appear as a row at exactly its time, with exactly its height and
    // velocity.
    for (const QJsonValue end : e["Phases"].toArray()) {
        const Row* row = RowAt(rows, end["EndTime"].toDouble());
        ASSERT_NE(row, nullptr) << end["Name"].toString().toStdString();
        EXPECT_EQ(row->height, end["EndHeight"].toDouble());
        EXPECT_EQ(row->velocity, end["EndVelocity"].toDouble());
    }
    QStringList names;
    // Collapses consecutive rows of the same phase into one name. A phase that recurs after
    // another would appear twice and fail the comparison.
    for (const Row& row : rows) {
        if (names.isEmpty() || names.back() != row.phase) {
            names << row.phase;
        }
    }
    EXPECT_EQ(names, (QStringList{"Startrohr", "Wasser", "Luftstoß", "Steigflug", "Fall"}));
}

// A study runs the chosen model: each row holds the fuller model's results.
TEST(CliModelStudy, RunsTheFullerModel) {
    // --vary=pressure:4:6:2 runs the study at 4 and 6 bar.
    const ToolRun run =
        RunTool({"--model=extended", "--launch-tube-length=20", "--vary=pressure:4:6:2"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    // Rows end in CRLF. A header plus one row per pressure makes three lines.
    const QStringList lines = QString::fromStdString(run.out).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out;
    for (const QString pressure : {"4", "6"}) {
        // Rebuilds the same rocket for each pressure so the model function can be called directly.
        RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
        texts.six[Index(InputField::Pressure)] = pressure.toStdString();
        texts.extra[Index(ExtraField::TubeLength)] = "20";
        const ExtendedFlight f = std::get<ModelFlights>(FlyBothModels(texts)).extended.flight;
        // Row 1 holds 4 bar and row 2 holds 6 bar.
        const QStringList cells = lines[pressure == "4" ? 1 : 2].split(';');
        ASSERT_EQ(cells.size(), 9) << lines.join('\n').toStdString();
        // Study cells are compared at float precision, so both sides are cast.
        const auto number = [&](int k) { return QString(cells[k]).replace(',', '.').toFloat(); };
        // Cell 1 is the water in litres (f.water in m^3 times 1000). Cells 2 to 4 are max height,
        // burnout velocity and landing time, and cell 8 is the row's status.
        EXPECT_EQ(number(1), static_cast<float>(f.water * 1000)) << pressure.toStdString();
        EXPECT_EQ(number(2), static_cast<float>(f.maxHeight)) << pressure.toStdString();
        EXPECT_EQ(number(3), static_cast<float>(f.burnoutVelocity)) << pressure.toStdString();
        EXPECT_EQ(number(4), static_cast<float>(f.landingTime)) << pressure.toStdString();
        EXPECT_EQ(cells[8], "ok");
    }
}

// The stopwatch fits the fuller model's cw: its flight time is the measured one.
TEST(CliModelStudy, StopwatchFitsTheChosenModel) {
    // For each model, the tool fits a cw so that a 0,5 l flight matches a measured flight time of
    // 5 s.
    for (const char* model : {"--model=extended", "--model=basic"}) {
        const QJsonObject report = Json({model, "--fill=0,5", "--measured-flight-time=5"});
        // The fitted cw comes back as text and is fed unchanged into the model function's Cw
        // field, with the same fill.
        const std::string cw = report["cw"].toString().toStdString();
        RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
        texts.six[Index(InputField::Cw)] = cw;
        texts.extra[Index(ExtraField::Fill)] = "0,5";
        const ModelFlights flights = std::get<ModelFlights>(FlyBothModels(texts));
        // Takes the extended flight's landing time, or entry 3 of the basic model's own
        // PhaseEndTime. The tool's JSON entry 2 must equal it.
        const double time = std::string(model) == "--model=extended"
                                ? flights.extended.flight.landingTime
                                : flights.basic.PhaseEndTime[3];
        // The refit flight must last 5 s within 0,005 s.
        EXPECT_NEAR(time, 5, 0.005) << model << " cw " << cw;
        // mid(8) drops "--model=" (eight characters), leaving "extended" or "basic" as the
        // report's model name.
        EXPECT_EQ(report["model"].toString(), QString(model).mid(8)) << model;
        EXPECT_EQ(report["results"]["PhaseEndTime"][2].toDouble(), time) << model;
    }
}

} // namespace
} // namespace df
