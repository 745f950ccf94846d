// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/simulation.h"

namespace df {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunTool(const QStringList& options) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(QStringList{"druckflieger-cli"} + options, out, err);
    return {status, out.str(), err.str()};
}

TEST(Cli, DefaultsPrintTheSevenResultFields) {
    const Outcome run = RunTool({});
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, "opt. Füllung\t 0,74 l\n"
                       "Höhe-max\t  40,72 m\n"
                       "v-Brennschluss\t 37,2 m/s\n"
                       "Gesamt-flugzeit\t    5,82 s\n"
                       "Steigzeit\t    2,67 s\n"
                       "Fallzeit\t    3,15 s\n"
                       "v-Aufschlag\t-22,01 m/s\n");
    EXPECT_EQ(run.err, "");
}

TEST(Cli, OptionsReplaceTheDefaultTexts) {
    const Outcome run = RunTool({"--volume=2,0", "--mass=150", "--pressure=4,0",
                                 "--rocket-diameter=10,0", "--nozzle-diameter", "2,2", "--cw=0,5"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "opt. Füllung\t 0,87 l");
}

struct FailureCase {
    QStringList options;
    int status;
    std::string err; // its beginning
};

TEST(Cli, FailuresPrintNothingButTheirMessage) {
    const FailureCase cases[] = {
        {{"--volume=1.5"}, kExitRejected, "Ungültige Eingabe im Feld »Volumen in l«\n"},
        {{"--rocket-diameter=-9"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Raketendurch-messer in cm«\n"},
        {{"--mass=", "--cw=abc"}, kExitRejected, "Ungültige Eingabe im Feld »Leermasse in g«\n"},
        // Rejected by the unit conversion, although the window would not beep.
        {{"--volume=1E-43"}, kExitRejected, "Ungültige Eingabe im Feld »Volumen in l«\n"},
        {{"--volume=1E39"}, kExitFailed, "Gleitkommaüberlauf\n"},
        {{"--pressure=1E34"}, kExitFailed, "Gleitkommaüberlauf\n"},
        {{"--nozzle-diameter=1E-30"}, kExitFailed, "Gleitkommadivision durch Null\n"},
        {{"--cw=1E-44", "--json"}, kExitFailed, "Gleitkommadivision durch Null\n"},
        {{"--foo"}, kExitRejected, "Unbekannte Option »--foo«\n"},
        {{"--volume"}, kExitRejected, "Ungültiger Aufruf"},
        {{"--json=ja"}, kExitRejected, "Ungültiger Aufruf"},
        {{"1,5"}, kExitRejected, "Unerwartetes Argument »1,5«\n"},
    };
    for (const FailureCase& c : cases) {
        const std::string args = c.options.join(' ').toStdString();
        const Outcome run = RunTool(c.options);
        EXPECT_EQ(run.status, c.status) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << args << ": " << run.err;
    }
}

TEST(Cli, HelpIsGerman) {
    const Outcome run = RunTool({"--help"});
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_NE(run.out.find("Aufruf: druckflieger-cli"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--rocket-diameter=TEXT"), std::string::npos) << run.out;
}

class CliJson : public ::testing::Test {
protected:
    QJsonObject Report(const QStringList& options) {
        const Outcome run = RunTool(options + QStringList{"--json"});
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        raw_ = run.out;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(raw_), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << raw_;
        return doc.object();
    }

    // The same run in-process, to compare the numbers with.
    void Expected(const QStringList& options) {
        std::array<std::string, kInputFieldCount> texts = DefaultInputTexts();
        for (const QString& option : options) {
            const QString value = option.section('=', 1);
            if (option.startsWith("--mass=")) {
                texts[Index(InputField::Mass)] = value.toStdString();
            } else if (option.startsWith("--pressure=")) {
                texts[Index(InputField::Pressure)] = value.toStdString();
            }
        }
        NullWarner warner;
        ASSERT_TRUE(ReadParameters(texts, warner, params_));
        Simulate(params_, results_);
    }

    std::string raw_;
    TRocketParameters params_;
    TFlightResults results_;

private:
    class NullWarner : public FieldWarner {
    public:
        void Warn(InputField) override {}
    };
};

// Equal as doubles: the float went out exactly and reads back unchanged.
void ExpectNumber(const QJsonValue& value, float expected, const std::string& name) {
    ASSERT_TRUE(value.isDouble()) << name;
    EXPECT_EQ(value.toDouble(), static_cast<double>(expected)) << name;
}

template <typename Array>
void ExpectNumbers(const QJsonValue& value, const Array& expected, const std::string& name) {
    ASSERT_TRUE(value.isArray()) << name;
    const QJsonArray numbers = value.toArray();
    ASSERT_EQ(static_cast<std::size_t>(numbers.size()), expected.size()) << name;
    int i = 0;
    for (const float e : expected) {
        ExpectNumber(numbers[i], e, name + "[" + std::to_string(i) + "]");
        ++i;
    }
}

TEST_F(CliJson, HoldsEveryNumberExactly) {
    const QJsonObject report = Report({});
    Expected({});
    EXPECT_EQ(report.keys(), (QStringList{"parameters", "results", "texts"}));

    const QJsonObject p = report["parameters"].toObject();
    EXPECT_EQ(p.keys().size(), 5);
    ExpectNumber(p["DragFactor"], params_.DragFactor, "DragFactor");
    ExpectNumber(p["Volume"], params_.Volume, "Volume");
    ExpectNumber(p["EmptyMass"], params_.EmptyMass, "EmptyMass");
    ExpectNumber(p["NozzleArea"], params_.NozzleArea, "NozzleArea");
    ExpectNumber(p["Overpressure"], params_.Overpressure, "Overpressure");

    const QJsonObject r = report["results"].toObject();
    EXPECT_EQ(r.keys().size(), 10);
    ExpectNumber(r["ImpactVelocity"], results_.ImpactVelocity, "ImpactVelocity");
    ExpectNumber(r["TerminalVelocity"], results_.TerminalVelocity, "TerminalVelocity");
    ExpectNumber(r["BurnoutVelocity"], results_.BurnoutVelocity, "BurnoutVelocity");
    ExpectNumber(r["BurnoutHeight"], results_.BurnoutHeight, "BurnoutHeight");
    ExpectNumber(r["BurnoutTime"], results_.BurnoutTime, "BurnoutTime");
    ExpectNumber(r["OptimalFill"], results_.OptimalFill, "OptimalFill");
    ExpectNumbers(r["PhaseEndTime"], results_.PhaseEndTime, "PhaseEndTime");
    ExpectNumber(r["MaxHeight"], results_.MaxHeight, "MaxHeight");
    ExpectNumbers(r["ApexHeights"], results_.ApexHeights, "ApexHeights");
    ExpectNumbers(r["BurnoutVelocities"], results_.BurnoutVelocities, "BurnoutVelocities");

    EXPECT_EQ(report["texts"].toArray().toVariantList(),
              (QVariantList{" 0,74 l", "  40,72 m", " 37,2 m/s", "    5,82 s", "    2,67 s",
                            "    3,15 s", "-22,01 m/s"}));
}

TEST_F(CliJson, WritesNegativeZeroAsMinusZero) {
    const QStringList tooHeavy = {"--mass=5000", "--pressure=0,5"};
    const QJsonObject report = Report(tooHeavy);
    Expected(tooHeavy);
    ASSERT_TRUE(results_.ImpactVelocity == 0 && std::signbit(results_.ImpactVelocity));
    EXPECT_NE(raw_.find("\"ImpactVelocity\":-0,"), std::string::npos) << raw_;
    EXPECT_EQ(raw_.find("\"BurnoutVelocity\":-0"), std::string::npos) << raw_;
    EXPECT_EQ(report["results"]["ImpactVelocity"].toDouble(), 0.0);
    EXPECT_EQ(report["texts"][6].toString(), "  0,00 m/s");
}

TEST(CliProgram, RunsFromTheCommandLine) {
    QProcess tool;
    tool.start(DF_CLI_PATH, {"--pressure=6,0"});
    ASSERT_TRUE(tool.waitForFinished(60000)) << tool.errorString().toStdString();
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), kExitSuccess);
    const QString firstLine = QString::fromUtf8(tool.readAllStandardOutput()).section('\n', 0, 0);
    EXPECT_EQ(firstLine.toStdString(), "opt. Füllung\t 0,74 l");
    EXPECT_EQ(tool.readAllStandardError().toStdString(), "");
}

} // namespace
} // namespace df
