// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Charts and tables into files: format by suffix, the standard output, sizes.
#include <string>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "cli/options.h"
#include "cli_tool.h"
#include "model/value_tables.h"

namespace df {
namespace {

// Drawing text needs a QGuiApplication.
const auto* const kGui = WithGui();

class ChartExport : public testing::Test {
protected:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(name); }
    QByteArray Bytes(const char* name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ChartExport, SavesBothChartsAtThePageSize) {
    const ToolRun run =
        RunTool({"--flight-chart=" + Path("f.png"), "--optimum-chart=" + Path("o.png")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out, kDefaultReport);
    for (const char* name : {"f.png", "o.png"}) {
        const QImage picture(Path(name));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(492, 492)) << name;
        // The background runs from silver at the top to white at the bottom.
        EXPECT_EQ(picture.pixel(200, 0) & 0xFFFFFF, 0xC0C0C0u) << name;
        EXPECT_EQ(picture.pixel(200, 491) & 0xFFFFFF, 0xFFFFFFu) << name;
    }
    // The flight chart's time axis runs on the origin's row 316 from column 40.
    EXPECT_EQ(QImage(Path("f.png")).pixel(100, 316) & 0xFFFFFF, 0u);
}

struct FormatCase {
    const char* name;
    QByteArray start; // the first bytes of such a file
};

// The suffix decides: a picture, or a vector drawing as PDF or SVG.
TEST_F(ChartExport, FormatFollowsTheSuffix) {
    const FormatCase cases[] = {
        {"f.png", "\x89PNG"}, {"f.PNG", "\x89PNG"}, {"f.pdf", "%PDF"}, {"f.svg", "<?xml"}};
    for (const FormatCase& c : cases) {
        const ToolRun run = RunTool({"--flight-chart=" + Path(c.name)});
        ASSERT_EQ(run.status, kExitSuccess) << run.err;
        EXPECT_TRUE(Bytes(c.name).startsWith(c.start)) << c.name;
        QFile::remove(Path(c.name));
    }
    EXPECT_TRUE(Bytes("f.svg").isEmpty());
    const ToolRun svg = RunTool({"--optimum-chart=" + Path("o.svg")});
    ASSERT_EQ(svg.status, kExitSuccess) << svg.err;
    EXPECT_TRUE(Bytes("o.svg").contains("<svg")) << Bytes("o.svg").left(200).toStdString();
}

TEST_F(ChartExport, OtherSuffixIsAUsageError) {
    for (const char* name : {"f.jpg", "f", "f.png.txt"}) {
        const ToolRun run = RunTool({"--optimum-chart=" + Path(name)});
        EXPECT_EQ(run.status, kExitRejected) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_NE(run.err.find("der Dateiname muss auf .png, .pdf oder .svg enden"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

// "-" is the standard output; it then holds that output alone.
TEST_F(ChartExport, DashWritesToStdout) {
    const ToolRun chart = RunTool({"--flight-chart=-"});
    ASSERT_EQ(chart.status, kExitSuccess) << chart.err;
    EXPECT_TRUE(QImage::fromData(QByteArray::fromStdString(chart.out), "PNG").size() ==
                QSize(492, 492));
    const ToolRun csv = RunTool({"--csv=-"});
    ASSERT_EQ(csv.status, kExitSuccess) << csv.err;
    EXPECT_EQ(csv.out.rfind("\xEF\xBB\xBFWasser in l;", 0), 0u) << csv.out.substr(0, 40);
    EXPECT_FALSE(QFile::exists("-"));
    const ToolRun both = RunTool({"--json", "--trajectory-csv=-"});
    EXPECT_EQ(both.status, kExitRejected);
    EXPECT_EQ(both.err, std::string(kPrefix) +
                            "--trajectory-csv=- geht nicht: die Standardausgabe ist schon belegt "
                            "(Hilfe: druckflieger-cli --help)\n");
}

// Each output written as "-" puts onto the standard output exactly what the
// same run writes into a file, and nothing else: no result lines, no cw.
TEST_F(ChartExport, EveryDashHoldsOnlyItsOutput) {
    struct DashCase {
        QStringList options; // without the output
        const char* output;  // the option that takes "-"
        const char* file;    // the name it is written to for comparison
    };
    const QString table = "--study-csv=" + Path("s.csv");
    const DashCase cases[] = {
        {{}, "--csv", "a.csv"},
        {{}, "--trajectory-csv", "a.csv"},
        {{}, "--flight-chart", "a.png"},
        {{}, "--optimum-chart", "a.png"},
        {{"--measured-flight-time=5,82"}, "--csv", "a.csv"},
        {{"--fill=0,5"}, "--trajectory-csv", "a.csv"},
        {{"--model=extended"}, "--csv", "a.csv"},
        {{"--model=extended"}, "--trajectory-csv", "a.csv"},
        {{"--vary=pressure:4:6:2"}, "--study-csv", "a.csv"},
        {{"--vary=pressure:4:6:2", table}, "--study-chart", "a.png"},
    };
    for (const DashCase& c : cases) {
        const std::string what = (c.options + QStringList{QString(c.output) + "=-"})
                                     .join(' ')
                                     .replace(dir_.path(), "DIR")
                                     .toStdString();
        const ToolRun dash = RunTool(c.options + QStringList{QString(c.output) + "=-"});
        ASSERT_EQ(dash.status, kExitSuccess) << what << ": " << dash.err;
        const ToolRun file =
            RunTool(c.options + QStringList{QString(c.output) + "=" + Path(c.file)});
        ASSERT_EQ(file.status, kExitSuccess) << what << ": " << file.err;
        const QByteArray written = Bytes(c.file);
        EXPECT_FALSE(written.isEmpty()) << what;
        EXPECT_TRUE(QByteArray::fromStdString(dash.out) == written) << what << ":\n"
                                                                    << dash.out.substr(0, 300);
        EXPECT_EQ(dash.out.find("Höhe-max\t"), std::string::npos) << what;
        QFile::remove(Path(c.file));
    }
    EXPECT_FALSE(QFile::exists("-"));
}

// With --json the standard output holds the report alone, one line of JSON:
// no fitted cw before it, no table beside it.
TEST_F(ChartExport, JsonHoldsOnlyItsReport) {
    const QStringList cases[] = {
        {"--fill=0,5", "--measured-flight-time=5"},
        {"--csv=" + Path("a.csv"), "--trajectory-csv=" + Path("t.csv")},
        {"--model=extended", "--trajectory-csv=" + Path("t.csv")},
    };
    for (const QStringList& options : cases) {
        const std::string what = options.join(' ').replace(dir_.path(), "DIR").toStdString();
        const ToolRun run = RunTool(options + QStringList{"--json"});
        ASSERT_EQ(run.status, kExitSuccess) << what << ": " << run.err;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << what << ":\n"
                                                          << run.out.substr(0, 300);
        QJsonParseError error;
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << what << ":\n" << run.out.substr(0, 300);
        EXPECT_TRUE(doc.isObject()) << what;
    }
}

TEST_F(ChartExport, SizeOptionSetsThePicture) {
    const ToolRun run = RunTool({"--size=640x300", "--optimum-chart=" + Path("o.png")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(QImage(Path("o.png")).size(), QSize(640, 300));
    EXPECT_FALSE(QFile::exists(Path("f.png")));
}

TEST_F(ChartExport, RejectsABadSize) {
    for (const char* size : {"0x10", "10", "10x", "x10", "-5x5", "8193x10", "10X10", "1e3x5"}) {
        const ToolRun run = RunTool({QString("--size=") + size, "--flight-chart=" + Path("f.png")});
        EXPECT_EQ(run.status, kExitRejected) << size;
        EXPECT_EQ(run.out, "") << size;
        EXPECT_NE(run.err.find("Ungültige Bildgröße"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(QFile::exists(Path("f.png")));
}

// The window shows the texts, then reports the chart's error; no file is written.
TEST_F(ChartExport, DrawingErrorKeepsTheTextsAndWritesNoFile) {
    for (const char* pressure : {"0,5", "1E30"}) { // grounded, or a chart fails
        const ToolRun run = RunTool({"--mass=5000", QString("--pressure=") + pressure,
                                     "--flight-chart=" + Path("f.png"),
                                     "--optimum-chart=" + Path("o.png"), "--csv=" + Path("s.csv")});
        EXPECT_EQ(run.status, kExitFailed);
        EXPECT_NE(run.out.find("opt. Füllung\t"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, std::string(kPrefix) + (std::string(pressure) == "0,5"
                                                       ? "Die Rakete hebt nicht ab: Ihr Schub ist "
                                                         "kleiner als ihr Gewicht.\n"
                                                       : "Zu viele Teilstriche: Die Achse kann für "
                                                         "diese Werte nicht gezeichnet werden.\n"));
        EXPECT_TRUE(QDir(dir_.path()).isEmpty());
    }
}

// The same tables as the window's "Werte speichern".
TEST_F(ChartExport, CsvFilesHoldTheSweepAndTheFlight) {
    const ToolRun run =
        RunTool({"--csv=" + Path("s.csv"), "--trajectory-csv=" + Path("t.csv"), "--json"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    const QList<QByteArray> sweep = Bytes("s.csv").split('\n');
    ASSERT_EQ(sweep.size(), 1 + 171 + 1); // header, the sweep, after the last CRLF
    EXPECT_EQ(sweep[0], "\xEF\xBB\xBFWasser in l;Gipfelhöhe in m;"
                        "Brennschlussgeschwindigkeit in m/s\r");
    const QList<QByteArray> flight = Bytes("t.csv").split('\n');
    // The steps, burnout and apex (the landing is the last step), after the last CRLF.
    ASSERT_EQ(flight.size(), 1 + kFlightCsvSteps + 1 + 2 + 1);
    EXPECT_EQ(flight[0], "\xEF\xBB\xBFZeit in s;Höhe in m;Geschwindigkeit in m/s;Phase\r");
    EXPECT_EQ(flight[1], "0;0;0;Antrieb\r");
    // Round trip: every number read back from the CSV is the float of the report.
    const QJsonObject results =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out))["results"].toObject();
    const auto number = [](const QByteArray& cell) {
        return QString::fromUtf8(cell).replace(',', '.').toFloat();
    };
    for (int n = 0; n <= 170; ++n) {
        const QList<QByteArray> cells = sweep[1 + n].trimmed().split(';');
        ASSERT_EQ(cells.size(), 3) << n;
        EXPECT_FLOAT_EQ(number(cells[0]),
                        static_cast<float>(results["SweepWater"][n].toDouble() * 1000))
            << n;
        EXPECT_EQ(number(cells[1]), static_cast<float>(results["ApexHeights"][n].toDouble())) << n;
        EXPECT_EQ(number(cells[2]), static_cast<float>(results["BurnoutVelocities"][n].toDouble()))
            << n;
    }
}

} // namespace
} // namespace df
