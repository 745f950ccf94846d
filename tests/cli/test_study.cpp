// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies and the stopwatch fit of the tool (the runs themselves
// are tested in tests/road).
#include <regex>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "cli_tool.h"
#include "model/value_tables.h"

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

struct GridCase {
    QStringList options; // the study's, without --vary
    QStringList vary;
    std::string header; // empty: not checked
    // Each row's single run: the varied values as options, in the row's order.
    std::vector<QStringList> runs;
};

// The value of an option "--name=value" as the study writes it.
std::string ValueOf(const QString& option) {
    return option.mid(option.indexOf('=') + 1).toStdString();
}

// Each row of a study holds, column by column, what a single run with those
// texts gives in its JSON, in either model, with the best or a chosen fill.
TEST(Study, RowsAreTheSingleRuns) {
    const GridCase cases[] = {
        {{},
         {"--vary=pressure:4:6:2", "--vary=mass:214:5000:4786"},
         "\xEF\xBB\xBFÜberdruck in bar;Leermasse in g;opt. Füllung in l;Höhe-max in m;"
         "v-Brennschluss in m/s;Gesamtflugzeit in s;Steigzeit in s;Fallzeit in s;"
         "v-Aufschlag in m/s;Status",
         {{"--pressure=4", "--mass=214"},
          {"--pressure=4", "--mass=5000"},
          {"--pressure=6", "--mass=214"},
          {"--pressure=6", "--mass=5000"}}},
        {{"--model=extended", "--launch-tube-length=20"},
         {"--vary=pressure:4:6:2", "--vary=cw:0,3:0,9:0,6"},
         "",
         {{"--pressure=4", "--cw=0,3"},
          {"--pressure=4", "--cw=0,9"},
          {"--pressure=6", "--cw=0,3"},
          {"--pressure=6", "--cw=0,9"}}},
        {{"--model=extended", "--fill=0,5"},
         {"--vary=mass:100:300:200"},
         "",
         {{"--mass=100"}, {"--mass=300"}}},
    };
    for (const GridCase& c : cases) {
        const std::string study = (c.options + c.vary).join(' ').toStdString();
        const ToolRun run = RunTool(c.options + c.vary);
        ASSERT_EQ(run.status, kExitSuccess) << study << ": " << run.err;
        const std::vector<std::string> rows = Lines(run.out);
        ASSERT_EQ(rows.size(), c.runs.size() + 1) << run.out;
        if (!c.header.empty()) {
            EXPECT_EQ(rows[0], c.header);
        }
        for (std::size_t k = 0; k < c.runs.size(); ++k) {
            std::string prefix;
            for (const QString& option : c.runs[k]) {
                prefix += ValueOf(option) + ";";
            }
            ASSERT_EQ(rows[k + 1].rfind(prefix, 0), 0u) << study << ": " << rows[k + 1];
            const ToolRun single = RunTool(c.options + c.runs[k] + QStringList{"--json"});
            ASSERT_EQ(single.status, kExitSuccess) << single.err;
            const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(single.out))
                                      .object()["results"]
                                      .toObject();
            const auto f = [&r](const char* name, int i = -1) {
                return (i < 0 ? r[name] : r[name][i]).toDouble();
            };
            // The seven results in 32 bits; the fall time is the landing's
            // time after the apex (exact for the basic model's 32-bit times).
            const float expected[] = {
                static_cast<float>(f("OptimalFill") * 1000),
                static_cast<float>(f("MaxHeight")),
                static_cast<float>(f("BurnoutVelocity")),
                static_cast<float>(f("PhaseEndTime", 2)),
                static_cast<float>(f("PhaseEndTime", 1)),
                static_cast<float>(f("PhaseEndTime", 2) - f("PhaseEndTime", 1)),
                static_cast<float>(f("ImpactVelocity"))};
            const char* columns[] = {"opt. Füllung", "Höhe-max", "v-Brennschluss", "Gesamtflugzeit",
                                     "Steigzeit",    "Fallzeit", "v-Aufschlag"};
            const std::string cells = rows[k + 1].substr(prefix.size());
            std::size_t at = 0;
            for (int col = 0; col < 7; ++col) {
                const std::size_t end = cells.find(';', at);
                EXPECT_EQ(cells.substr(at, end - at), CsvNumber(expected[col]))
                    << study << ", Zeile " << k + 1 << ", " << columns[col];
                at = end + 1;
            }
            EXPECT_EQ(cells.substr(at), "ok");
        }
    }
}

// Each row says what happened to its rocket, and holds only its rocket's
// numbers: a refused value, one too large, a rocket that stays on the ground,
// a chart that fails after the texts stood; the study goes on.
TEST(Study, EveryRowSaysWhatHappened) {
    struct Case {
        QStringList options;
        int row; // 1 is the first after the header
        const char* line;
        int status = kExitSuccess; // kExitFailed: no run succeeded
    };
    const Case cases[] = {
        {{"--vary=nozzle-diameter:0:2:1"},
         1,
         "0;;;;;;;;Ungültige Eingabe im Feld »Düsendurchmesser in cm« "
         "(--nozzle-diameter=0): Wert muss größer als 0 sein"},
        {{"--vary=mass:1E38:1E39:9E38"},
         2,
         "1E39;;;;;;;;Ungültige Eingabe im Feld »Leermasse in g« (--mass=1E39): Wert zu groß",
         kExitFailed},
        // The fill and the times the window shows are the start-up's: left out.
        {{"--pressure=0,5", "--vary=mass:2000:6000:2000"}, 2, "4000;;0;0;;;;;hebt nicht ab"},
        {{"--pressure=0,5", "--vary=mass:2000:6000:2000"}, 3, "6000;;0;0;;;;;hebt nicht ab"},
        {{"--model=extended", "--pressure=0,5", "--vary=mass:2000:6000:2000"},
         3,
         "6000;;0;0;;;;;hebt nicht ab"},
    };
    for (const Case& c : cases) {
        const ToolRun study = RunTool(c.options);
        ASSERT_EQ(study.status, c.status) << study.err;
        const std::vector<std::string> rows = Lines(study.out);
        ASSERT_LT(c.row, static_cast<int>(rows.size())) << study.out;
        EXPECT_EQ(rows[static_cast<std::size_t>(c.row)], c.line);
    }
    // The single run of a grounded rocket: the window's texts, then that it stays down.
    const ToolRun single = RunTool({"--pressure=0,5", "--mass=6000"});
    EXPECT_EQ(single.status, kExitFailed);
    EXPECT_EQ(single.out.rfind("opt. Füllung\t 0,74 l\nHöhe-max\t   0,00 m\n", 0), 0u)
        << single.out;
    EXPECT_EQ(single.err, std::string(kPrefix) +
                              "Die Rakete hebt nicht ab: Ihr Schub ist kleiner als ihr Gewicht.\n");
    // A chart that fails: the numbers are the rocket's, the status is the chart's error.
    const ToolRun chart = RunTool({"--vary=pressure:1E30:1E30:1"});
    EXPECT_EQ(chart.status, kExitFailed) << "no run succeeded";
    const std::vector<std::string> rows = Lines(chart.out);
    ASSERT_EQ(rows.size(), 2u) << chart.out;
    const ToolRun singleChart = RunTool({"--pressure=1E30"});
    ASSERT_EQ(singleChart.status, kExitFailed);
    ASSERT_FALSE(singleChart.out.empty());
    const std::string error = singleChart.err.substr(std::string(kPrefix).size());
    EXPECT_TRUE(rows[1].ends_with(";" + error.substr(0, error.size() - 1))) << rows[1];
    EXPECT_EQ(rows[1].find(";;"), std::string::npos) << rows[1];
}

// The fixed inputs are read before the first run; a study without a
// successful run draws no chart.
TEST(Study, BadFixedInputOrNoSuccessStopsIt) {
    QTemporaryDir dir;
    const QString chart = dir.filePath("s.png");
    struct Case {
        QStringList options;
        int status;
        const char* message;
        bool table;
    };
    const Case cases[] = {
        {{"--mass=0.214", "--vary=pressure:1:8:0,01", "--study-chart=" + chart},
         kExitRejected,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=0.214): Dezimalkomma statt Punkt "
         "verwenden",
         false},
        {{"--mass=1E39", "--vary=pressure:1:2:1"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=1E39): Wert zu groß",
         false},
        {{"--vary=pressure:1:2:1", "--study-chart=" + dir.filePath("missing/s.png")},
         kExitFailed,
         "kann nicht geschrieben werden: der Ordner existiert nicht",
         false},
        {{"--vary=nozzle-diameter:0:0:1", "--study-chart=" + chart},
         kExitFailed,
         "Kein Lauf der Studie ist gelungen",
         true},
        {{"--pressure=0,5", "--vary=mass:4000:6000:2000", "--study-chart=" + chart},
         kExitFailed,
         "Kein Lauf der Studie ist gelungen",
         true},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.empty(), !c.table) << run.out;
        EXPECT_FALSE(QFile::exists(chart)) << c.message;
    }
}

// The values end at the given end within rounding, never beyond it.
TEST(Study, ValuesRunFromFromToTo) {
    struct Case {
        const char* vary;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"cw:0,1:0,5:0,1", {"0,1", "0,2", "0,3", "0,4", "0,5"}},
        {"volume:1:1,9999999995:1", {"1"}},
        {"volume:1:2,0000000001:1", {"1", "2"}},
        {"pressure:2:2,3:0,1", {"2", "2,1", "2,2", "2,3"}},
    };
    for (const Case& c : cases) {
        const ToolRun study = RunTool({QString("--vary=") + c.vary});
        ASSERT_EQ(study.status, kExitSuccess) << study.err;
        const std::vector<std::string> rows = Lines(study.out);
        std::vector<std::string> values;
        for (std::size_t k = 1; k < rows.size(); ++k) {
            values.push_back(rows[k].substr(0, rows[k].find(';')));
        }
        EXPECT_EQ(values, c.values) << c.vary;
    }
}

// Rows as they finish, into the file of --study-csv: the same table as on
// the standard output, and nothing there.
TEST(Study, StreamedTableIsTheTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("study.csv");
    const ToolRun table = RunTool({"--vary=pressure:1:3:1", "--vary=cw:0,5:1:0,5"});
    ASSERT_EQ(table.status, kExitSuccess) << table.err;
    const ToolRun streamed =
        RunTool({"--vary=pressure:1:3:1", "--vary=cw:0,5:1:0,5", "--study-csv=" + path});
    ASSERT_EQ(streamed.status, kExitSuccess) << streamed.err;
    EXPECT_EQ(streamed.out, "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), table.out);
}

// SIGTERM during a study that streams its rows: the rows done so far stay,
// in order, and the tool says how many.
TEST(Study, InterruptedStudyKeepsItsRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("study.csv");
    QProcess tool;
    tool.start(DF_CLI_PATH, {"--vary=pressure:1:10000:1", "--study-csv=" + path});
    ASSERT_TRUE(tool.waitForStarted());
    // Waits until rows stand in the file the tool writes (an unnamed one, open as a descriptor).
    const QString fds = "/proc/" + QString::number(tool.processId()) + "/fd";
    qint64 written = 0;
    for (int wait = 0; wait < 600 && written < 2000; ++wait) {
        QThread::msleep(50);
        for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::Files | QDir::System)) {
            if (fd.symLinkTarget().startsWith(dir.path())) {
                written = fd.size();
            }
        }
    }
    ASSERT_GE(written, 2000) << "no rows appeared";
    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), kExitFailed);
    const std::string err = tool.readAllStandardError().toStdString();
    const std::smatch match = [&err] {
        std::smatch m;
        std::regex_search(err, m,
                          std::regex("Studie abgebrochen: ([0-9]+) von 10000 Läufen fertig, ihre "
                                     "Zeilen stehen in ».*study.csv«\\.\n$"));
        return m;
    }();
    ASSERT_EQ(match.size(), 2u) << err;
    const std::size_t done = std::stoul(match[1].str());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<std::string> rows = Lines(file.readAll().toStdString());
    ASSERT_EQ(rows.size(), done + 1);
    ASSERT_GE(done, 2u);
    // The rows are those of the same study cut short.
    const ToolRun shorter = RunTool({"--vary=pressure:1:" + QString::number(done) + ":1"});
    EXPECT_EQ(Lines(shorter.out), rows);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"study.csv"});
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

TEST(Stopwatch, ToolPrintsTheCwWithItsResults) {
    const ToolRun run = RunTool({"--measured-flight-time=5,82"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out.rfind("Widerstandsbeiwert cw\t0,6987\ncw-Bereich ±0,1 s\t0,6335 bis "
                            "0,7689\nopt. Füllung\t",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("Gesamtflugzeit\t    5,82 s\n"), std::string::npos) << run.out;

    const ToolRun json = RunTool({"--measured-flight-time=5,82", "--json"});
    ASSERT_EQ(json.status, kExitSuccess) << json.err;
    EXPECT_NE(json.out.find("\"cw\":\"0,6987\",\"cwRange\":[\"0,6335\",\"0,7689\"]}"),
              std::string::npos)
        << json.out;

    // With a table on the standard output the fit goes to the error output.
    const ToolRun table = RunTool({"--measured-flight-time=5,82", "--csv=-"});
    ASSERT_EQ(table.status, kExitSuccess) << table.err;
    EXPECT_EQ(table.err,
              std::string(kPrefix) +
                  "Widerstandsbeiwert cw 0,6987 (cw-Bereich ±0,1 s: 0,6335 bis 0,7689)\n");

    const ToolRun rejected = RunTool({"--measured-flight-time=5", "--mass=0"});
    EXPECT_EQ(rejected.status, kExitRejected);
    EXPECT_NE(rejected.err.find("»Leermasse in g« (--mass=0)"), std::string::npos) << rejected.err;
}

// The range's ends count as printed: the default rocket flies 4,59 s to 7,50 s.
TEST(Stopwatch, EndsAreInclusiveAsPrinted) {
    struct Case {
        const char* measured;
        const char* cw; // nullptr: no cw fits
    };
    const Case cases[] = {
        {"7,50", "0,05"},  {"7,60", "0,05"},    {"7,50:0", "0,05"},  {"4,59:0", "2"}, {"4,49", "2"},
        {"7,61", nullptr}, {"7,51:0", nullptr}, {"4,58:0", nullptr}, {"50", nullptr},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({QString("--measured-flight-time=") + c.measured});
        if (c.cw) {
            EXPECT_EQ(run.status, kExitSuccess) << c.measured << run.err;
            EXPECT_EQ(run.out.rfind("Widerstandsbeiwert cw\t" + std::string(c.cw) + "\n", 0), 0u)
                << c.measured << run.out;
        } else {
            EXPECT_EQ(run.status, kExitFailed) << c.measured;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("die berechnete Gesamtflugzeit liegt zwischen 4,59 s (cw 2) "
                                   "und 7,50 s (cw 0,05)."),
                      std::string::npos)
                << c.measured << run.err;
        }
    }
}

// A rocket that stays down has no flight time; one whose flight time hardly
// depends on cw gives no cw at all.
TEST(Stopwatch, SaysWhenTheTimeTellsNothing) {
    struct Case {
        QStringList options;
        const char* message;
    };
    const Case cases[] = {
        {{"--pressure=0,5", "--mass=6000", "--measured-flight-time=0,07"},
         "Die Rakete hebt nicht ab: Ihr Schub ist kleiner als ihr Gewicht.\n"},
        {{"--pressure=0,5", "--mass=2000", "--measured-flight-time=0,25"},
         "Die Flugzeit hängt kaum von cw ab: jedes cw von 0,05 bis 2 passt zur gemessenen "
         "Flugzeit 0,25 s (±0,1 s), die berechnete Gesamtflugzeit liegt zwischen 0,25 s (cw 2) "
         "und 0,25 s (cw 0,05); die Messung bestimmt cw nicht.\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, kExitFailed);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, kPrefix + std::string(c.message));
    }
}

} // namespace
} // namespace df
