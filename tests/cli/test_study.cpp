// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies and the stopwatch fit.
#include <cmath>
#include <string>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "cli/road.h"
#include "cli/stopwatch.h"
#include "cli/study.h"
#include "cli_tool.h"
#include "model/fields.h"
#include "model/value_tables.h"
#include "platform/numtext.h"

namespace df {
namespace {

const auto* const kGui = WithGui();

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         from = end + 2, end = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// Each row of a 2 x 2 study holds what a single run with those texts shows.
TEST(Study, GridRowsAreTheSingleRuns) {
    const ToolRun study = RunTool({"--vary=pressure:4:6:2", "--vary=mass:214:5000:4786"});
    ASSERT_EQ(study.status, kExitSuccess) << study.err;
    const std::vector<std::string> rows = Lines(study.out);
    ASSERT_EQ(rows.size(), 5u) << study.out;
    EXPECT_EQ(rows[0], "\xEF\xBB\xBFÜberdruck in bar;Leermasse in g;opt. Füllung in l;"
                       "Höhe-max in m;v-Brennschluss in m/s;Gesamtflugzeit in s;Steigzeit in s;"
                       "Fallzeit in s;v-Aufschlag in m/s;Fehler");
    const char* pairs[][2] = {{"4", "214"}, {"4", "5000"}, {"6", "214"}, {"6", "5000"}};
    for (int k = 0; k < 4; ++k) {
        const std::string prefix = std::string(pairs[k][0]) + ";" + pairs[k][1] + ";";
        ASSERT_EQ(rows[k + 1].rfind(prefix, 0), 0u) << rows[k + 1];
        const ToolRun single = RunTool(
            {QString("--pressure=") + pairs[k][0], QString("--mass=") + pairs[k][1], "--json"});
        const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(single.out))
                                  .object()["results"]
                                  .toObject();
        const auto f = [&r](const char* name, int i = -1) {
            const QJsonValue v = i < 0 ? r[name] : r[name][i];
            return static_cast<long double>(v.toDouble());
        };
        // The seven results, as the study forms them from the single run's numbers.
        const float expected[] = {static_cast<float>(f("OptimalFill") * 1000),
                                  static_cast<float>(f("MaxHeight")),
                                  static_cast<float>(f("BurnoutVelocity")),
                                  static_cast<float>(f("PhaseEndTime", 2)),
                                  static_cast<float>(f("PhaseEndTime", 1)),
                                  static_cast<float>(f("PhaseEndTime", 2) - f("PhaseEndTime", 1)),
                                  static_cast<float>(f("ImpactVelocity"))};
        const std::string cells = rows[k + 1].substr(prefix.size());
        std::size_t at = 0;
        for (int c = 0; c < 7; ++c) {
            const std::size_t end = cells.find(';', at);
            EXPECT_EQ(cells.substr(at, end - at), CsvNumber(expected[c]))
                << "row " << k << " column " << c;
            at = end + 1;
        }
        EXPECT_EQ(cells.substr(at), "") << "no error";
    }
}

// A failed run is its row's German error; the study goes on.
TEST(Study, FailedRunIsItsRowsError) {
    const ToolRun study = RunTool({"--vary=nozzle-diameter:0:2:1"});
    ASSERT_EQ(study.status, kExitSuccess) << study.err;
    const std::vector<std::string> rows = Lines(study.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "0;;;;;;;;Ungültige Eingabe im Feld »Düsendurchmesser in cm« "
                       "(--nozzle-diameter=0): Wert muss größer als 0 sein");
    EXPECT_EQ(rows[3].rfind("2;0,", 0), 0u) << rows[3];
    EXPECT_EQ(rows[3].back(), ';') << rows[3];
}

TEST(Study, ValuesRunFromFromToTo) {
    const ToolRun study = RunTool({"--vary=cw:0,1:0,5:0,1"});
    ASSERT_EQ(study.status, kExitSuccess) << study.err;
    const std::vector<std::string> rows = Lines(study.out);
    ASSERT_EQ(rows.size(), 6u);
    const char* values[] = {"0,1", "0,2", "0,3", "0,4", "0,5"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rows[k + 1].substr(0, rows[k + 1].find(';')), values[k]);
    }
}

struct UsageCase {
    QStringList options;
    const char* message;
};

TEST(Study, LimitsAndConflictsAreUsageErrors) {
    const UsageCase cases[] = {
        {{"--vary=pressure:1:10000:0,5"},
         "Zu viele Läufe in --vary=pressure:1:10000:0,5: "
         "höchstens 10000 je Studie"},
        {{"--vary=pressure:1:1000:1", "--vary=mass:1:100:1"},
         "Zu viele Läufe: 100000, höchstens 10000 je Studie"},
        {{"--vary=pressure:1:1E30:1E-30"}, "Zu viele Läufe"},
        {{"--vary=pressure:8:2:1"}, "der Schritt muss größer als 0 sein"},
        {{"--vary=pressure:2:8:0"}, "der Schritt muss größer als 0 sein"},
        {{"--vary=pressure:2:8"}, "erwartet OPTION:VON:BIS:SCHRITT"},
        {{"--vary=druck:2:8:1"}, "Unbekannte Eingabe »druck«"},
        {{"--vary=pressure:2.5:8:1"}, "Dezimalkomma statt Punkt verwenden"},
        {{"--vary=cw:1:2:1", "--vary=cw:1:2:1"}, "Zweimal --vary für dieselbe Eingabe"},
        {{"--vary=cw:1:2:1", "--cw=1"}, "--cw und --vary für dieselbe Eingabe"},
        {{"--vary=cw:1:2:1", "--vary=mass:1:2:1", "--vary=volume:1:2:1"}, "höchstens zweimal"},
        {{"--vary=cw:1:2:1", "--json"}, "--vary und --json lassen sich nicht verbinden"},
        {{"--study-chart=s.png"}, "--study-chart braucht --vary"},
    };
    for (const UsageCase& c : cases) {
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, kExitRejected) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind(kPrefix, 0), 0u) << run.err;
    }
}

TEST(Study, ChartOfOneAndOfTwoInputs) {
    QTemporaryDir dir;
    const QString line = dir.filePath("line.png");
    const ToolRun one = RunTool({"--vary=pressure:2:8:2", "--study-chart=" + line});
    ASSERT_EQ(one.status, kExitSuccess) << one.err;
    const QImage lines(line);
    ASSERT_EQ(lines.size(), QSize(492, 492));
    const QString map = dir.filePath("map.svg");
    const ToolRun two =
        RunTool({"--vary=pressure:2:8:3", "--vary=cw:0,5:1:0,5", "--study-chart=" + map});
    ASSERT_EQ(two.status, kExitSuccess) << two.err;
    QFile svg(map);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
}

TEST(Study, ProgressBarFillsUp) {
    EXPECT_EQ(ProgressBar(0, 4), "\r[" + std::string(40, ' ') + "] 0 / 4");
    EXPECT_EQ(ProgressBar(1, 4), "\r[" + std::string(10, '#') + std::string(30, ' ') + "] 1 / 4");
    EXPECT_EQ(ProgressBar(4, 4), "\r[" + std::string(40, '#') + "] 4 / 4");
}

// The fitted cw, typed into the window, gives the measured flight time.
TEST(Stopwatch, FittedCwGivesTheMeasuredTime) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    for (const float measured : {4.6f, 5.0f, 5.82f, 7.0f, 7.49f}) {
        const CwFit fit = FitCw(DefaultInputTexts(), measured, started);
        ASSERT_FALSE(fit.failure);
        ASSERT_TRUE(fit.cw) << measured;
        InputTexts texts = DefaultInputTexts();
        texts[Index(InputField::Cw)] = *fit.cw;
        WindowState window = started;
        ASSERT_TRUE(RunStart(texts, window, noCharts).texts);
        EXPECT_NEAR(window.results.PhaseEndTime[3], measured, 0.01) << "cw " << *fit.cw;
    }
}

// The flight time falls as cw grows, which the bisection relies on.
TEST(Stopwatch, FlightTimeFallsWithCw) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    float previous = INFINITY;
    for (const char* cw : {"0,05", "0,2", "0,5", "0,7", "1", "1,5", "2"}) {
        InputTexts texts = DefaultInputTexts();
        texts[Index(InputField::Cw)] = cw;
        WindowState window = started;
        ASSERT_TRUE(RunStart(texts, window, noCharts).texts);
        EXPECT_LT(window.results.PhaseEndTime[3], previous) << cw;
        previous = window.results.PhaseEndTime[3];
    }
}

TEST(Stopwatch, ToolPrintsTheCwWithItsResults) {
    const ToolRun run = RunTool({"--measured-flight-time=5,82"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out.rfind("Widerstandsbeiwert cw\t0,6987\nopt. Füllung\t", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Gesamtflugzeit\t    5,82 s\n"), std::string::npos) << run.out;

    const ToolRun json = RunTool({"--measured-flight-time=5,82", "--json"});
    ASSERT_EQ(json.status, kExitSuccess) << json.err;
    EXPECT_NE(json.out.find("\"cw\":\"0,6987\""), std::string::npos) << json.out;

    const ToolRun none = RunTool({"--measured-flight-time=50"});
    EXPECT_EQ(none.status, kExitFailed);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, std::string(kPrefix) +
                            "Kein cw von 0,05 bis 2 passt zur gemessenen Flugzeit 50,00 s: die "
                            "berechnete Gesamtflugzeit liegt zwischen 4,59 s (cw 2) und 7,50 s "
                            "(cw 0,05).\n");

    const ToolRun rejected = RunTool({"--measured-flight-time=5", "--mass=0"});
    EXPECT_EQ(rejected.status, kExitRejected);
    EXPECT_NE(rejected.err.find("»Leermasse in g« (--mass=0)"), std::string::npos) << rejected.err;
}

} // namespace
} // namespace df
