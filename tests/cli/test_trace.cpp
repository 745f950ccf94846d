// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool with a measured trace: the report's lines and JSON object from a
// trace flown at a known cw, and the refusals of a file or a command line.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli_tool.h"
#include "model/comparison.h"
#include "model/trace_fit.h"
#include "tests/support/gui_environment.h"

namespace df {
namespace {

const auto* const kGui = WithGui();

// A file of the test, removed at the end.
class TraceFile {
public:
    explicit TraceFile(const std::string& contents)
        : path_(std::filesystem::temp_directory_path() /
                ("df_cli_trace_" + std::to_string(::getpid()) + "_" + std::to_string(++count_) +
                 ".txt")) {
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TraceFile() { std::filesystem::remove(path_); }
    QString Option() const { return "--measured-trace=" + QString::fromStdString(path_.string()); }
    std::string Path() const { return path_.string(); }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};

// The basic model's default rocket at cw 0,5, sampled at 20 Hz in an
// Arduino's table with semicolons and decimal commas, 1,23 s on the pad.
std::string ArduinoTrace() {
    RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
    texts.six[static_cast<std::size_t>(InputField::Cw)] = "0,5";
    const auto flights = std::get<ModelFlights>(FlyBothModels(texts));
    const HeightAt height = BasicHeightAt(flights.basic);
    std::string text = "Zeit in s;Höhe in m\n";
    char row[64];
    for (int i = 0; i < 180; ++i) {
        const double t = 0.05 * i; // s
        std::snprintf(row, sizeof row, "%.2f;%.3f\n", t, 100 + height(t - 1.23));
        text += row;
    }
    for (char& c : text) {
        c = c == '.' ? ',' : c;
    }
    return text;
}

TEST(CliTrace, ReportsTheTraceAndTheFittedCw) {
    const TraceFile file(ArduinoTrace());
    const ToolRun text = RunTool({file.Option()});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(kDefaultReport), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\ncw aus Messreihe\t0,5"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Messreihe: Flugzeit\t"), std::string::npos) << text.out;

    const ToolRun json = RunTool({file.Option(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject trace =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()["Trace"].toObject();
    EXPECT_EQ(trace["Points"].toInt(), 180);
    EXPECT_NEAR(trace["FittedCw"].toDouble(), 0.5, 0.005) << json.out;
    EXPECT_GT(trace["Apex"].toDouble(), 30) << json.out;
    // The rocket as given has cw 0,7: it flies lower than the trace.
    EXPECT_LT(trace["MaxDeviation"].toDouble(), 0) << json.out;
    EXPECT_GT(trace["Rmse"].toDouble(), trace["Mae"].toDouble() - 1e-12) << json.out;
    EXPECT_GT(trace["FlightTime"].toDouble(), 5) << json.out;
}

TEST(CliTrace, RefusalsExitWithTwo) {
    const std::string kHelp = " (Hilfe: druckflieger-cli --help)"; // after a bad command line
    const TraceFile broken("Zeit in s;Höhe in m\n0;0\n0,05;zehn\n");
    const TraceFile good(ArduinoTrace());
    struct Case {
        QStringList options;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{broken.Option()}, "Messreihe »" + broken.Path() + "«: Zeile 3: „zehn“ ist keine Zahl."},
        {{good.Option(), "--trace-columns=Zeit,Tiefe"},
         "Messreihe »" + good.Path() + "«: Die Messreihe hat keine Spalte „Tiefe“."},
        {{"--trace-columns=1,2"}, "--trace-columns braucht --measured-trace" + kHelp},
        {{good.Option(), "--trace-columns=1"},
         "--trace-columns erwartet ZEIT,HÖHE: zwei Spaltennamen oder -nummern, durch ein "
         "Komma getrennt" +
             kHelp},
        {{good.Option(), "--measured-flight-time=5"},
         "--measured-flight-time und --measured-trace lassen sich nicht verbinden" + kHelp},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), kPrefix + c.message);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace df
