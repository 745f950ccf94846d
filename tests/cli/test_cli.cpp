// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <cmath>
#include <cstdlib>

#include <regex>
#include <streambuf>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "cli/options.h"
#include "cli_tool.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/simulation.h"

namespace df {
namespace {

// The off-screen charts of every Start draw text.
const auto* const kGui = WithGui();

// With no options the tool reads its default input texts, so stdout must match kDefaultReport byte
// for byte and stderr stay empty; any change to labels, tabs, padding or the decimal comma fails
// here.
TEST(Cli, DefaultsPrintTheSevenResultFieldsOnOneLineEach) {
    const ToolRun run = RunTool({});
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, kDefaultReport);
    EXPECT_EQ(run.err, "");
}

TEST(Cli, OptionsReplaceTheDefaultTexts) {
    // The nozzle diameter is given as two arguments, "--nozzle-diameter" then "2,2", and the run
    // still succeeds, so an option's value may also follow as the next argument.
    const ToolRun run = RunTool({"--volume=2,0", "--mass=150", "--pressure=4,0",
                                 "--rocket-diameter=10,0", "--nozzle-diameter", "2,2", "--cw=0,5"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    // Each line is a label, a tab, then a right-aligned number with a decimal comma and its unit;
    // the field widths stay the same as in the default report.
    EXPECT_EQ(run.out, "opt. Füllung\t 0,87 l\n"
                       "Höhe-max\t  40,99 m\n"
                       "v-Brennschluss\t 40,3 m/s\n"
                       "Gesamtflugzeit\t    5,87 s\n"
                       "Steigzeit\t    2,63 s\n"
                       "Fallzeit\t    3,24 s\n"
                       "v-Aufschlag\t-20,82 m/s\n");
}

// A rocket that never lifts off keeps the optimal fill and the thrust time of
// the start-up Start, as the window does; then the tool says it stays down.
TEST(Cli, NoLiftOffShowsTheStartUpLeftoversThenSaysSo) {
    // With 5000 g and 0,5 bar the thrust stays below the weight, which makes the exit status
    // kExitFailed while the seven lines are still printed.
    const ToolRun run = RunTool({"--mass=5000", "--pressure=0,5"});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.out, "opt. Füllung\t 0,74 l\n"
                       "Höhe-max\t   0,00 m\n"
                       "v-Brennschluss\t  0,0 m/s\n"
                       "Gesamtflugzeit\t    0,07 s\n"
                       "Steigzeit\t    0,07 s\n"
                       "Fallzeit\t    0,00 s\n"
                       "v-Aufschlag\t  0,00 m/s\n");
    // The reason comes on stderr as one line after kPrefix, and it follows the full report on
    // stdout.
    EXPECT_EQ(run.err, std::string(kPrefix) +
                           "Die Rakete hebt nicht ab: Ihr Schub ist kleiner als ihr Gewicht.\n");
}

// One refused call: the arguments after the program name, the exit status they must give, and the
// stderr text that follows kPrefix.
struct FailureCase {
    QStringList options;
    int status;
    std::string message; // after the program name, without the line end
};

// Every message is one line that starts with the program name; a usage error
// ends with the pointer to the help.
TEST(Cli, FailuresPrintOneGermanLineAndNoResults) {
    // Only usage errors get this suffix; bad field values and failures of the computation end
    // without it, as the table shows.
    const std::string help = " (Hilfe: druckflieger-cli --help)";
    // With several bad options only the first is reported: "--mass=" wins over "--cw=abc". The
    // echo is cut to 80 shown characters, counting an escape by its shown length: 79 x plus "…"
    // makes 80, and "\x01" (4 characters) plus 75 x plus "…" makes 80 as well.
    const FailureCase cases[] = {
        {{"--volume=1.5"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Volumen in l« (--volume=1.5): "
         "Dezimalkomma statt Punkt verwenden"},
        {{"--rocket-diameter=-9"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Raketendurchmesser in cm« (--rocket-diameter=-9): "
         "Wert muss größer als 0 sein"},
        {{"--mass=", "--cw=abc"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=): Zahl erwartet"},
        {{"--cw=abc"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=abc): Zahl erwartet"},
        {{"--nozzle-diameter=2.2E1"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Düsendurchmesser in cm« (--nozzle-diameter=2.2E1): "
         "Dezimalkomma statt Punkt verwenden"},
        // Rejected by the unit conversion, although the window would not beep.
        {{"--volume=1E-43"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Volumen in l« (--volume=1E-43): Wert zu klein"},
        // A number too large for its field names the field.
        {{"--volume=1E39"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Volumen in l« (--volume=1E39): Wert zu groß"},
        {{"--mass=1E39"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=1E39): Wert zu groß"},
        {{"--pressure=1E34"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Überdruck in bar« (--pressure=1E34): Wert zu groß"},
        {{"--cw=1E5000"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=1E5000): Wert zu groß"},
        {{"--cw=-1E5000"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=-1E5000): Wert muss größer als "
         "0 sein"},
        {{"--measured-flight-time=1E30"},
         kExitRejected,
         "Ungültige Flugzeit »1E30« bei --measured-flight-time: Wert zu groß" + help},
        {{"--measured-flight-time=5:1E5000"},
         kExitRejected,
         "Ungültige Messunsicherheit »1E5000« bei --measured-flight-time: Wert zu groß" + help},
        {{"--measured-flight-time=5:-0,1"},
         kExitRejected,
         "Ungültige Messunsicherheit »-0,1« bei --measured-flight-time: Sekunden ab 0 erwartet" +
             help},
        {{"--vary=pressure:1:1E5000:1"},
         kExitRejected,
         "Ungültige Zahl »1E5000« in --vary=pressure:1:1E5000:1: Wert zu groß" + help},
        // An echoed text is cut to 80 characters.
        {{"--cw=" + QString(100000, 'x')},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=" + std::string(79, 'x') +
             "…): Zahl erwartet"},
        {{"--cw=\x01" + QString(100, 'x')},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=\\x01" + std::string(75, 'x') +
             "…): Zahl erwartet"},
        // Charts are drawn only when asked for, and only they have a size.
        {{"--json", "--size=8192x8192"},
         kExitRejected,
         "--size gilt nur für Diagramme: es braucht --flight-chart, --optimum-chart oder "
         "--study-chart" +
             help},
        {{"--nozzle-diameter=1E-30"}, kExitFailed, "Gleitkommadivision durch Null"},
        {{"--cw=1E-44", "--json"}, kExitFailed, "Gleitkommadivision durch Null"},
        {{"--foo"}, kExitRejected, "Unbekannte Option »--foo«" + help},
        {{"--volume"},
         kExitRejected,
         "Ungültiger Aufruf: jede Option mit Wert braucht ihn "
         "(--name=WERT); --json, --help und --version nehmen keinen" +
             help},
        {{"--json=ja"},
         kExitRejected,
         "Ungültiger Aufruf: jede Option mit Wert braucht ihn "
         "(--name=WERT); --json, --help und --version nehmen keinen" +
             help},
        {{"1,5"}, kExitRejected, "Unerwartetes Argument »1,5«" + help},
        {{"--volume=1", "--volume=2"}, kExitRejected, "Option --volume mehrfach angegeben" + help},
        {{"--json", "--json"}, kExitRejected, "Option --json mehrfach angegeben" + help},
        {{"-h", "--help"}, kExitRejected, "Option --help mehrfach angegeben" + help},
        {{"--cw=0,5", "--measured-flight-time=5"},
         kExitRejected,
         "--measured-flight-time und --cw lassen sich nicht verbinden" + help},
        {{"--measured-flight-time=5.5"},
         kExitRejected,
         "Ungültige Flugzeit »5.5« bei --measured-flight-time: Dezimalkomma statt Punkt "
         "verwenden" +
             help},
        {{"--measured-flight-time=0"},
         kExitRejected,
         "Ungültige Flugzeit »0« bei --measured-flight-time: Sekunden größer als 0 erwartet" +
             help},
        // Control characters of the user's text are shown, not sent to the terminal.
        {{"--cw=\x1b[2J"},
         kExitRejected,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=\\x1B[2J): Zahl erwartet"},
        {{"--\x1b]0;x\x07"}, kExitRejected, "Unbekannte Option »--\\x1B]0;x\\x07«" + help},
    };
    // The joined arguments label each failed expectation, so the row of the table that broke is
    // visible.
    for (const FailureCase& c : cases) {
        const std::string args = c.options.join(' ').toStdString();
        const ToolRun run = RunTool(c.options);
        EXPECT_EQ(run.status, c.status) << args;
        // A refused or failed call must print nothing on stdout, not even the partial results.
        EXPECT_EQ(run.out, "") << args;
        // The whole stderr is compared, so exactly one line with one trailing newline is allowed.
        EXPECT_EQ(run.err, kPrefix + c.message + "\n") << args;
    }
}

// Help and version both succeed, with their text on stdout and nothing on stderr.
TEST(Cli, HelpAndVersion) {
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_EQ(help.err, "");
    // Each string only has to appear somewhere in the help text; neither order nor layout is
    // checked.
    for (const char* option : {"Aufruf: druckflieger-cli",
                               "--volume=TEXT",
                               "--mass=TEXT",
                               "--pressure=TEXT",
                               "--rocket-diameter=TEXT",
                               "--nozzle-diameter=TEXT",
                               "--cw=TEXT",
                               "--json",
                               "--flight-chart=DATEI",
                               "--optimum-chart=DATEI",
                               "--size=BxH",
                               "--csv=DATEI",
                               "--trajectory-csv=DATEI",
                               "--vary=OPTION:VON:BIS:SCHRITT",
                               "--study-chart=DATEI",
                               "--study-csv=DATEI",
                               "SEKUNDEN[:UNSICHERHEIT]",
                               "--measured-flight-time=SEKUNDEN",
                               "--help",
                               "--version",
                               "Exit-Status"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, kExitSuccess);
    // The version line must be the program name, a space, two dot-separated numbers and a newline,
    // and nothing else.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("druckflieger-cli [0-9]+\\.[0-9]+\n")))
        << version.out;
}

// A stream whose every write fails, as stdout on a full disk.
class FullBuffer : public std::streambuf {
protected:
    // Writing a single character reports end-of-file, so a put through this buffer fails.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // A bulk write stores no characters, which makes the stream that owns this buffer set its bad
    // bit.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// The four calls cover the plain report, the JSON report, the help text and a CSV sent to stdout
// through "-"; each must end as kExitFailed when stdout cannot take its output.
TEST(Cli, FailedWriteToStdoutIsAnError) {
    for (const QStringList& options :
         {QStringList{}, QStringList{"--json"}, QStringList{"--help"}, QStringList{"--csv=-"}}) {
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        // RunCli takes the whole argument list with the program name first, plus the two streams
        // it writes to.
        const int status = RunCli(QStringList{"druckflieger-cli"} + options, out, err);
        EXPECT_EQ(status, kExitFailed) << options.join(' ').toStdString();
        // rfind with position 0 returns 0 only when err starts with the prefix and the message, so
        // only the start of the line is checked and the text after it is left open.
        EXPECT_EQ(err.str().rfind(std::string(kPrefix) +
                                      "Die Standardausgabe kann nicht geschrieben werden",
                                  0),
                  0u)
            << err.str();
    }
}

// Fixture that runs the tool with --json and also computes the same inputs in-process, so that
// each number can be compared with what the model gives.
class CliJson : public ::testing::Test {
protected:
    // `status`: a chart may fail after the report is out.
    QJsonObject Report(const QStringList& options, int status = kExitSuccess) {
        // "--json" is appended to the caller's options, which therefore never pass it themselves.
        const ToolRun run = RunTool(options + QStringList{"--json"});
        EXPECT_EQ(run.status, status) << run.err;
        // The raw text is kept for the checks that parsing cannot show, such as a written "-0" or
        // the form of an exponent.
        raw_ = run.out;
        QJsonParseError error;
        // If parsing fails the expectation below reports the raw text, and the returned object is
        // empty, so the later lookups fail too.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(raw_), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << raw_;
        return doc.object();
    }

    // The same inputs in-process, after a start-up run with the defaults.
    void Expected(const std::array<std::string, kInputFieldCount>& texts) {
        // Warnings are ignored here; only whether ReadParameters accepts the texts matters.
        NullWarner warner;
        ASSERT_TRUE(ReadParameters(DefaultInputTexts(), warner, params_));
        // The start-up run fills results_ first, because some results of a later Start keep values
        // from it, as the no-lift-off test shows.
        Simulate(params_, results_);
        // The second read and Simulate reuse params_ and results_ from the start-up run, in the
        // same order as the tool.
        ASSERT_TRUE(ReadParameters(texts, warner, params_));
        Simulate(params_, results_);
    }

    // Stdout of the last Report call.
    std::string raw_;
    TRocketParameters params_;
    TFlightResults results_;

private:
    // FieldWarner whose Warn does nothing.
    class NullWarner : public FieldWarner {
    public:
        void Warn(InputField) override {}
    };
};

// Equal as doubles: the float went out exactly and reads back unchanged.
void ExpectNumber(const QJsonValue& value, double expected, const std::string& name) {
    // Both checks compare with operator== on doubles, so the JSON must carry enough digits for the
    // float's exact double value to read back, for example 0.21400000154972076 for a mass of 214
    // g.
    ASSERT_TRUE(value.isDouble()) << name;
    EXPECT_EQ(value.toDouble(), expected) << name;
}

// Works for any container of floats whose size() can be compared; each element is labelled as
// name[i].
template <typename Array>
void ExpectNumbers(const QJsonValue& value, const Array& expected, const std::string& name) {
    ASSERT_TRUE(value.isArray()) << name;
    const QJsonArray numbers = value.toArray();
    // The sizes are asserted first, so the loop below never indexes past the end of the JSON
    // array.
    ASSERT_EQ(static_cast<std::size_t>(numbers.size()), expected.size()) << name;
    int i = 0;
    for (const float e : expected) {
        ExpectNumber(numbers[i], e, name + "[" + std::to_string(i) + "]");
        ++i;
    }
}

// The plain run and the in-process run both start from the default input texts, so every number
// must agree exactly.
TEST_F(CliJson, HoldsEveryNumberExactly) {
    const QJsonObject report = Report({});
    Expected(DefaultInputTexts());
    // QJsonObject lists its keys sorted, so this requires exactly these four top-level keys.
    EXPECT_EQ(report.keys(), (QStringList{"model", "parameters", "results", "texts"}));
    EXPECT_EQ(report["model"].toString(), "basic");

    const QJsonObject p = report["parameters"].toObject();
    // Exactly five parameter entries, and each is checked below by name.
    EXPECT_EQ(p.keys().size(), 5);
    ExpectNumber(p["DragFactor"], params_.DragFactor, "DragFactor");
    ExpectNumber(p["Volume"], params_.Volume, "Volume");
    ExpectNumber(p["EmptyMass"], params_.EmptyMass, "EmptyMass");
    ExpectNumber(p["NozzleArea"], params_.NozzleArea, "NozzleArea");
    ExpectNumber(p["Overpressure"], params_.Overpressure, "Overpressure");

    const QJsonObject r = report["results"].toObject();
    // Eleven results: the ten checked by name plus SweepWater, which is checked below.
    EXPECT_EQ(r.keys().size(), 11);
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

    // The water of each sweep entry, m^3: 5 % of the bottle to 90 % in steps of 0,5 %.
    const QJsonArray water = r["SweepWater"].toArray();
    // From 5 % to 90 % in steps of 0,5 % gives (90 − 5) / 0,5 + 1 = 171 entries.
    ASSERT_EQ(water.size(), 171);
    EXPECT_DOUBLE_EQ(water[0].toDouble(), params_.Volume * 0.05);
    // Index 89 is 5 % + 89 · 0,5 % = 49,5 % of the bottle, which for a 1,5 l bottle is 0,7425 l
    // and is shown as " 0,74 l". The float comparison allows for the double in the JSON against
    // the float OptimalFill.
    EXPECT_FLOAT_EQ(static_cast<float>(water[89].toDouble()), results_.OptimalFill); // step 99
    EXPECT_DOUBLE_EQ(water[170].toDouble(), params_.Volume * 0.9);

    // The texts array holds the seven padded value strings of the plain report, in the same order
    // and without labels or tabs.
    EXPECT_EQ(report["texts"].toArray().toVariantList(),
              (QVariantList{" 0,74 l", "  40,72 m", " 37,2 m/s", "    5,82 s", "    2,67 s",
                            "    3,15 s", "-22,01 m/s"}));
}

TEST_F(CliJson, WritesNegativeZeroAsMinusZero) {
    const QJsonObject report = Report({"--mass=5000", "--pressure=0,5"}, kExitFailed);
    // The trailing comma makes the search match a bare -0 and not a number such as -0.5;
    // BurnoutVelocity must not start with -0.
    EXPECT_NE(raw_.find("\"ImpactVelocity\":-0,"), std::string::npos) << raw_;
    EXPECT_EQ(raw_.find("\"BurnoutVelocity\":-0"), std::string::npos) << raw_;
    // The text for the same negative zero has no minus sign.
    EXPECT_EQ(report["texts"][6].toString(), "  0,00 m/s");
}

// No number comes out as a long row of digits: 1E25 Pa is written with its exponent.
TEST_F(CliJson, LargeNumbersKeepTheirExponent) {
    // 1E20 bar in the JSON is the float 1E25 Pa, widened to a double.
    const QJsonObject report = Report({"--pressure=1E20"}, kExitFailed);
    Expected({"1,5", "214", "1E20", "9,0", "2,2", "0,7"});
    // The float nearest 1E25 is 1.000000071494503e+25, written in exponent form.
    EXPECT_NE(raw_.find("\"Overpressure\":1.000000071494503e+25"), std::string::npos) << raw_;
    // No run of 22 digits may appear anywhere in the raw output, so no large number is written out
    // in full.
    EXPECT_FALSE(std::regex_search(raw_, std::regex("[0-9]{22}"))) << raw_;
    EXPECT_NE(raw_.find("\"EmptyMass\":0.21400000154972076"), std::string::npos) << raw_;
    // The exponent form still reads back as the exact double of the in-process parameter.
    ExpectNumber(report["parameters"]["Overpressure"], params_.Overpressure, "Overpressure");
}

// The built program, once, with the streams of a real process.
TEST(CliProgram, RunsFromTheCommandLine) {
    // Runs the built binary at DF_CLI_PATH; with --pressure=6,0 its stdout must equal the default
    // report.
    QProcess tool;
    tool.start(DF_CLI_PATH, {"--pressure=6,0"});
    // waitForFinished waits at most 60000 ms and returns false on a timeout or a failed start;
    // errorString then tells which.
    ASSERT_TRUE(tool.waitForFinished(60000)) << tool.errorString().toStdString();
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), kExitSuccess);
    EXPECT_EQ(tool.readAllStandardOutput().toStdString(), kDefaultReport);
    EXPECT_EQ(tool.readAllStandardError().toStdString(), "");

    // Standard output on a full disk.
    QProcess full;
    // Every write to /dev/full fails with "no space left on device", and the message reports that
    // cause in German.
    full.setStandardOutputFile("/dev/full");
    full.start(DF_CLI_PATH, {"--json"});
    ASSERT_TRUE(full.waitForFinished(60000)) << full.errorString().toStdString();
    EXPECT_EQ(full.exitCode(), kExitFailed);
    EXPECT_EQ(full.readAllStandardError().toStdString(),
              std::string(kPrefix) + "Die Standardausgabe kann nicht geschrieben werden: kein "
                                     "Platz mehr auf dem Datenträger.\n");
}

// A file name that is not UTF-8 would be written under another name: it is refused.
TEST(CliProgram, RefusesANameThatIsNotUtf8) {
    // QTemporaryDir deletes the directory with everything in it when the test ends.
    QTemporaryDir dir;
    // The shell's printf puts the byte 0xFF into the file name, which is not valid UTF-8; stderr
    // is thrown away and only the exit status is checked.
    const std::string command = "cd '" + dir.path().toStdString() +
                                "' && '" DF_CLI_PATH
                                "' --csv=\"$(printf 'x\\377.csv')\" 2>/dev/null";
    // std::system returns a wait status, so the exit code is read through WIFEXITED and
    // WEXITSTATUS.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitRejected);
    // The directory must stay empty, so no file was written under any name.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
} // namespace df
