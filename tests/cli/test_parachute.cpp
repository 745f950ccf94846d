// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool with a canopy, the sweep's criterion and the flight-time contest:
// its options and refusals, the bare flight unchanged, the JSON against the
// model functions, and the canopy size for a landing speed.
#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "cli/options.h"
#include "cli_tool.h"
#include "model/comparison.h"
#include "model/extended_physics.h"
#include "model/parachute.h"
#include "model/result_texts.h"

namespace df {
namespace {

const std::string kHelp = " (Hilfe: druckflieger-cli --help)";

TEST(CliParachute, OptionsAreTakenOrRefused) {
    const struct {
        QStringList options;
        int status;
        std::string err; // the German messages after the prefix, one per line
        int lines;       // of the standard output
    } cases[] = {
        {{"--parachute-diameter=60"}, kExitSuccess, "", 10},
        {{"--parachute-diameter", "45,5", "--parachute-cw=1,2", "--parachute-opens=3"},
         kExitSuccess,
         "",
         10},
        {{"--parachute-diameter=60", "--landing-speed=3", "--model=extended"},
         kExitSuccess,
         "",
         11},
        {{"--landing-speed=4,5"}, kExitSuccess, "", 8},
        {{"--optimise=time"}, kExitSuccess, "", 7},
        {{"--optimise=height", "--model=extended", "--fill=0,5"}, kExitSuccess, "", 7},
        // The contest warns of each broken limit and computes all the same.
        {{"--contest=flugzeit", "--pressure=5"}, kExitSuccess, "", 7},
        {{"--contest=flugzeit", "--volume=2"},
         kExitSuccess,
         "Der Wettbewerb verlangt 5 bar Überdruck, eingegeben sind 6 bar.\n" +
             std::string(kPrefix) +
             "Der Wettbewerb erlaubt Flaschen bis 1,5 l, eingegeben sind 2 l.",
         7},
        {{"--parachute-diameter=-5"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Schirmdurchmesser in cm« (--parachute-diameter=-5): "
         "Wert darf nicht negativ sein",
         0},
        {{"--parachute-diameter=60", "--parachute-cw=0"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert des Schirms« (--parachute-cw=0): "
         "Wert muss größer als 0 sein",
         0},
        {{"--model=extended", "--parachute-opens=gipfel"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Öffnung nach s« (--parachute-opens=gipfel): "
         "Zahl erwartet oder »apex«",
         0},
        // A refused input field comes first, as in the window.
        {{"--volume=x", "--parachute-diameter=x"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Volumen in l« (--volume=x): Zahl erwartet",
         0},
        {{"--optimise=apex"},
         kExitRejected,
         "Unbekanntes Kriterium »apex«: erwartet --optimise=velocity, height oder time" + kHelp,
         0},
        {{"--contest=höhe"},
         kExitRejected,
         "Unbekannter Wettbewerb »höhe«: erwartet --contest=flugzeit" + kHelp,
         0},
        {{"--landing-speed=0"},
         kExitRejected,
         "Ungültige Aufschlaggeschwindigkeit »0« bei --landing-speed: m/s größer als 0 erwartet" +
             kHelp,
         0},
        {{"--landing-speed=3.5"},
         kExitRejected,
         "Ungültige Aufschlaggeschwindigkeit »3.5« bei --landing-speed: "
         "Dezimalkomma statt Punkt verwenden" +
             kHelp,
         0},
        {{"--optimise=time", "--optimise=height"},
         kExitRejected,
         "Option --optimise mehrfach angegeben" + kHelp,
         0},
        // The charts draw the window's flight: the basic model's best fill by
        // its burnout velocity, without a canopy.
        {{"--parachute-diameter=60", "--flight-chart=f.png"},
         kExitRejected,
         "--flight-chart geht nicht mit --parachute-diameter" + kHelp,
         0},
        {{"--optimise=height", "--optimum-chart=f.png"},
         kExitRejected,
         "--optimum-chart geht nicht mit --optimise" + kHelp,
         0},
        {{"--contest=flugzeit", "--flight-chart=f.png"},
         kExitRejected,
         "--flight-chart geht nicht mit --contest" + kHelp,
         0},
        {{"--parachute-diameter=60", "--trajectory-csv=-"},
         kExitRejected,
         "--trajectory-csv geht nicht mit --parachute-diameter" + kHelp,
         0},
    };
    for (const auto& c : cases) {
        const std::string name = c.options.join(' ').toStdString();
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        EXPECT_EQ(run.err, c.err.empty() ? "" : kPrefix + c.err + "\n") << name;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines) << name << run.out;
    }
}

// A canopy of 0 cm is none: every output as without it, also on the road of
// the chosen model that a text other than "0" takes; and the fill sweep of the
// basic model is its own whatever chose the fill.
TEST(CliParachute, NoCanopyGivesTheBareOutputByteForByte) {
    const struct {
        QStringList bare;
        QStringList same;
    } cases[] = {
        {{}, {"--parachute-diameter=0"}},
        {{"--json"}, {"--json", "--parachute-diameter=0,0"}},
        {{"--json", "--fill=0,5"}, {"--json", "--fill=0,5", "--parachute-diameter=0,0"}},
        {{"--model=extended", "--json"},
         {"--model=extended", "--json", "--parachute-diameter=0", "--parachute-opens=2"}},
        {{"--model=extended"}, {"--model=extended", "--parachute-diameter=0,0"}},
        {{"--csv=-"}, {"--csv=-", "--optimise=time"}},
    };
    for (const auto& c : cases) {
        const std::string name = c.same.join(' ').toStdString();
        const ToolRun bare = RunTool(c.bare);
        const ToolRun same = RunTool(c.same);
        EXPECT_EQ(bare.status, kExitSuccess) << name;
        EXPECT_EQ(same.status, bare.status) << name;
        EXPECT_EQ(same.err, bare.err) << name;
        EXPECT_EQ(same.out, bare.out) << name;
    }
}

QJsonObject Json(const QStringList& options) {
    const ToolRun run = RunTool(options + QStringList{"--json"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

RocketTexts Standard() {
    return {DefaultInputTexts(), DefaultExtraTexts()};
}

// The Parachute object and the texts hold the model's own numbers, exactly;
// null where nothing was given or the canopy did not open.
TEST(CliParachute, JsonHoldsTheModelsNumbers) {
    constexpr double kSpeed = 2.5; // m/s, asked for
    const struct {
        const char* name;
        QStringList options;
        bool extended;
        FlightPlan plan;
        const char* criterion;
    } cases[] = {
        {"basic, apex",
         {"--parachute-diameter=60", "--landing-speed=2,5"},
         false,
         {{}, {0.6, 0.8, {}}, false},
         "velocity"},
        {"fuller, timer, by time",
         {"--model=extended", "--parachute-diameter=40", "--parachute-cw=1,1",
          "--parachute-opens=1,5", "--optimise=time", "--landing-speed=2,5"},
         true,
         {Criterion::FlightTime, {0.4, 1.1, 1.5}, false},
         "time"},
        {"basic, contest, by time",
         {"--parachute-diameter=60", "--contest=flugzeit", "--optimise=time", "--pressure=5",
          "--landing-speed=2,5"},
         false,
         {Criterion::FlightTime, {0.6, 0.8, {}}, true},
         "time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject json = Json(c.options);
        RocketTexts texts = Standard();
        if (c.plan.contest) {
            texts.six[Index(InputField::Pressure)] = "5";
        }
        const ModelFlights flights = std::get<ModelFlights>(FlyBothModels(texts, c.plan));
        const ChuteFlight& chute = c.extended ? *flights.extendedChute : *flights.basicChute;
        ASSERT_TRUE(chute.opening);
        const QJsonObject p = json["Parachute"].toObject();
        EXPECT_EQ(p["Diameter"].toDouble(), c.plan.parachute.diameter);
        EXPECT_EQ(p["Cw"].toDouble(), c.plan.parachute.cw);
        EXPECT_EQ(p["OpenTime"].toDouble(), chute.opening->time);
        EXPECT_EQ(p["OpenHeight"].toDouble(), chute.opening->height);
        EXPECT_EQ(p["DescentRate"].toDouble(), chute.descentRate);
        EXPECT_EQ(p["LandingSpeed"].toDouble(), -chute.impactVelocity);
        // The fuller model's rocket after its thrust holds its air besides the
        // empty mass: its mass from the terminal velocity sqrt(m g / k).
        const double drag =
            c.extended ? extended::Rocket(flights.inputs, flights.extended.flight.water).dragFactor
                       : flights.params.DragFactor; // kg/m
        const double mass = c.extended ? std::pow(flights.extended.flight.terminalVelocity, 2) *
                                             drag / extended::kGravity
                                       : flights.params.EmptyMass; // kg
        EXPECT_GT(mass, flights.inputs.emptyMass * (1 - 1e-6));
        const double required = RequiredDiameter(mass, drag, c.plan.parachute.cw, kSpeed);
        EXPECT_NEAR(p["RequiredDiameter"].toDouble(), required, 1e-12);
        EXPECT_EQ(json["Criterion"].toString().toStdString(), c.criterion);
        const auto seven = c.extended ? ExtendedResultTexts(flights.extended.flight, chute)
                                      : ResultTexts(flights.basic, chute);
        for (std::size_t i = 0; i < seven.size(); ++i) {
            EXPECT_EQ(json["texts"][static_cast<qsizetype>(i)].toString().toStdString(), seven[i])
                << i;
        }
        const double fill = c.extended ? flights.extended.flight.water : flights.basic.OptimalFill;
        EXPECT_EQ(json["results"]["OptimalFill"].toDouble(), fill);
    }
    // Without a canopy only what was asked for; a timer after the landing never opens.
    const QJsonObject sizeOnly = Json({"--landing-speed=3"})["Parachute"].toObject();
    EXPECT_GT(sizeOnly["RequiredDiameter"].toDouble(), 0.5);
    for (const char* absent :
         {"Diameter", "OpenTime", "OpenHeight", "DescentRate", "LandingSpeed"}) {
        EXPECT_TRUE(sizeOnly[absent].isNull()) << absent;
    }
    const QJsonObject late =
        Json({"--parachute-diameter=60", "--parachute-opens=100"})["Parachute"].toObject();
    EXPECT_TRUE(late["OpenTime"].isNull() && late["OpenHeight"].isNull());
    EXPECT_GT(late["LandingSpeed"].toDouble(), 20.0) << "the bare fall";
    EXPECT_TRUE(late["RequiredDiameter"].isNull());
}

// The diameter printed for a landing speed, flown, falls at that speed.
TEST(CliParachute, RequiredDiameterGivesBackItsLandingSpeed) {
    for (const QString& model : {QString("basic"), QString("extended")}) {
        for (const double speed : {2.0, 4.5}) { // m/s
            SCOPED_TRACE(model.toStdString() + " " + std::to_string(speed));
            const QString speedText = QString::number(speed).replace('.', ',');
            const double diameter =
                Json({"--model=" + model, "--landing-speed=" + speedText})["Parachute"]
                    .toObject()["RequiredDiameter"]
                    .toDouble(); // m
            const QString centimetres = QString::number(diameter * 100, 'g', 17).replace('.', ',');
            const QJsonObject flown =
                Json({"--model=" + model, "--parachute-diameter=" + centimetres})["Parachute"]
                    .toObject();
            EXPECT_NEAR(flown["DescentRate"].toDouble(), speed, speed * 1e-12);
            // From 40 m the fall has all but reached its steady rate.
            EXPECT_NEAR(flown["LandingSpeed"].toDouble(), speed, speed * 1e-3);
        }
    }
}

} // namespace
} // namespace df
