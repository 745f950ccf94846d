// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/chart_export.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/errors.h"

namespace df {

namespace {

struct InputOption {
    InputField field;
    const char* name;
    const char* help; // German
};

constexpr std::array<InputOption, kInputFieldCount> kInputOptions = {{
    {InputField::Volume, "volume", "Flaschenvolumen in Litern"},
    {InputField::Mass, "mass", "Leermasse der Rakete in Gramm"},
    {InputField::Pressure, "pressure", "Überdruck der Luft beim Start in bar"},
    {InputField::RocketDiameter, "rocket-diameter", "Raketendurchmesser in cm"},
    {InputField::NozzleDiameter, "nozzle-diameter", "Düsendurchmesser in cm"},
    {InputField::Cw, "cw", "Widerstandsbeiwert cw (ohne Einheit)"},
}};

constexpr const char* kJsonOption = "json";
constexpr const char* kFlightChartOption = "flight-chart";
constexpr const char* kOptimumChartOption = "optimum-chart";
constexpr const char* kSizeOption = "size";

// A command line that the tool cannot follow; the message is German.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Request {
    std::array<std::string, kInputFieldCount> texts = DefaultInputTexts();
    bool json = false;
    bool help = false;
    ChartRequest charts;
};

std::string Quoted(const QString& text) {
    return "»" + text.toStdString() + "«";
}

Request ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{"h", "help"});
    const QCommandLineOption jsonOption(kJsonOption);
    parser.addOption(helpOption);
    parser.addOption(jsonOption);
    for (const InputOption& input : kInputOptions) {
        parser.addOption(QCommandLineOption(input.name, {}, "TEXT"));
    }
    parser.addOption(QCommandLineOption(kFlightChartOption, {}, "FILE"));
    parser.addOption(QCommandLineOption(kOptimumChartOption, {}, "FILE"));
    parser.addOption(QCommandLineOption(kSizeOption, {}, "WxH"));
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            throw UsageError("Unbekannte Option " + Quoted((name.size() == 1 ? "-" : "--") + name));
        }
        throw UsageError("Ungültiger Aufruf: jede Eingabe-Option braucht einen Wert "
                         "(--name=TEXT), --json und --help nehmen keinen");
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        throw UsageError("Unerwartetes Argument " + Quoted(extra.first()));
    }
    Request request;
    request.help = parser.isSet(helpOption);
    request.json = parser.isSet(jsonOption);
    for (const InputOption& input : kInputOptions) {
        if (parser.isSet(input.name)) {
            request.texts[Index(input.field)] = parser.value(input.name).toStdString();
        }
    }
    request.charts.flightChart = parser.value(kFlightChartOption);
    request.charts.optimumChart = parser.value(kOptimumChartOption);
    if (parser.isSet(kSizeOption)) {
        const QString size = parser.value(kSizeOption);
        const auto parsed = ParseChartSize(size);
        if (!parsed) {
            throw UsageError("Ungültige Bildgröße " + Quoted(size) +
                             ": erwartet BREITExHÖHE in Pixeln, je 1 bis " +
                             std::to_string(kMaxChartSide) + ", z. B. 492x492");
        }
        request.charts.size = *parsed;
    }
    return request;
}

std::string HelpText() {
    std::string text = "Aufruf: druckflieger-cli [Optionen]\n\n"
                       "Berechnet den Flug einer Wasserrakete ohne Fenster, wie ein Klick auf "
                       "»Start«:\nsucht die Wasserfüllung mit der höchsten "
                       "Brennschlussgeschwindigkeit und gibt die\nsieben Ergebnisse aus, je "
                       "Zeile Beschriftung, Tabulator und Ergebnistext.\n"
                       "Jeder TEXT wird wie im Eingabefeld gelesen (Dezimalkomma, z. B. "
                       "--volume=1,5);\neine fehlende Option nimmt den Vorgabewert.\n\n"
                       "Optionen:\n";
    constexpr std::size_t kHelpColumn = 26; // wider than the longest option
    for (const InputOption& input : kInputOptions) {
        const std::string option = "  --" + std::string(input.name) + "=TEXT";
        text += option + std::string(kHelpColumn - option.size(), ' ') + input.help + " (Vorgabe " +
                std::string(TextsOf(input.field).defaultText) + ")\n";
    }
    text += "  --json                  Eingaben in SI-Einheiten, alle Ergebnisse und die\n"
            "                          sieben Ergebnistexte als ein JSON-Objekt\n"
            "  --flight-chart=FILE     Flugcharakteristik als PNG-Bild speichern\n"
            "  --optimum-chart=FILE    Optimierungsdiagramm als PNG-Bild speichern\n"
            "  --size=WxH              Bildgröße in Pixeln (Vorgabe 492x492)\n"
            "  -h, --help              diese Hilfe\n\n"
            "Exit-Status: 0 Erfolg, 1 Fehler bei der Berechnung (z. B. Gleitkommaüberlauf),\n"
            "2 ungültige Eingabe oder ungültiger Aufruf.\n";
    return text;
}

// A caption on one line: without its line break and trailing blanks.
std::string OneLine(std::string_view caption) {
    std::string line(caption);
    for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n")) {
        line.erase(at, 2);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The tool names the rejected field in its message instead of beeping.
class SilentWarner : public FieldWarner {
public:
    void Warn(InputField) override {}
};

std::string TextReport(const std::array<std::string, kResultFieldCount>& texts) {
    std::string report;
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        report += OneLine(kResultCaptions[i]) + '\t' + texts[i] + '\n';
    }
    return report;
}

// QJsonValue keeps no negative zero, so -0 goes in as this string and is put
// back as a number after writing; no other string holds a control character.
constexpr char kNegativeZeroMark[] = "\x01-0";
constexpr char kWrittenNegativeZeroMark[] = "\"\\u0001-0\"";

// Every float is exact as a double, and Qt writes doubles so that they read
// back unchanged.
QJsonValue Number(float value) {
    if (value == 0 && std::signbit(value)) {
        return QString::fromLatin1(kNegativeZeroMark);
    }
    return static_cast<double>(value);
}

template <typename Array> QJsonArray Numbers(const Array& values) {
    QJsonArray numbers;
    for (const float value : values) {
        numbers.append(Number(value));
    }
    return numbers;
}

std::string JsonReport(const TRocketParameters& params, const TFlightResults& results,
                       const std::array<std::string, kResultFieldCount>& texts) {
    const QJsonObject parameters{
        {"DragFactor", Number(params.DragFactor)},     {"Volume", Number(params.Volume)},
        {"EmptyMass", Number(params.EmptyMass)},       {"NozzleArea", Number(params.NozzleArea)},
        {"Overpressure", Number(params.Overpressure)},
    };
    const QJsonObject resultObject{
        {"ImpactVelocity", Number(results.ImpactVelocity)},
        {"TerminalVelocity", Number(results.TerminalVelocity)},
        {"BurnoutVelocity", Number(results.BurnoutVelocity)},
        {"BurnoutHeight", Number(results.BurnoutHeight)},
        {"BurnoutTime", Number(results.BurnoutTime)},
        {"OptimalFill", Number(results.OptimalFill)},
        {"PhaseEndTime", Numbers(results.PhaseEndTime)},
        {"MaxHeight", Number(results.MaxHeight)},
        {"ApexHeights", Numbers(results.ApexHeights)},
        {"BurnoutVelocities", Numbers(results.BurnoutVelocities)},
    };
    QJsonArray textArray;
    for (const std::string& text : texts) {
        textArray.append(QString::fromStdString(text));
    }
    const QJsonObject report{
        {"parameters", parameters}, {"results", resultObject}, {"texts", textArray}};
    QByteArray json = QJsonDocument(report).toJson(QJsonDocument::Compact);
    json.replace(kWrittenNegativeZeroMark, "-0");
    return json.toStdString() + '\n';
}

// The Start road without a window; the report, or the exit status of a rejection.
int Compute(const Request& request, std::string& report, std::ostream& err) {
    TRocketParameters params;
    SilentWarner warner;
    if (const auto rejected = ReadParametersRejected(request.texts, warner, params)) {
        err << "Ungültige Eingabe im Feld »" << OneLine(TextsOf(*rejected).caption) << "«\n";
        return kExitRejected;
    }
    TFlightResults results;
    Simulate(params, results);
    const auto texts = ResultTexts(results);
    if (request.charts.Any()) {
        ExportCharts(request.charts, params, results);
    }
    report = request.json ? JsonReport(params, results, texts) : TextReport(texts);
    return kExitSuccess;
}

} // namespace

int RunCli(const QStringList& arguments, std::ostream& out, std::ostream& err) {
    Request request;
    try {
        request = ParseArguments(arguments);
    } catch (const UsageError& e) {
        err << e.what() << "\nHilfe: druckflieger-cli --help\n";
        return kExitRejected;
    }
    if (request.help) {
        out << HelpText() << std::flush;
        return kExitSuccess;
    }
    std::string report;
    try {
        if (const int status = Compute(request, report, err); status != kExitSuccess) {
            return status;
        }
    } catch (const Error& e) {
        err << e.what() << '\n';
        return kExitFailed;
    }
    out << report << std::flush;
    return kExitSuccess;
}

} // namespace df
