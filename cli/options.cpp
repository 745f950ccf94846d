// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <cmath>
#include <map>
#include <utility>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include "cli/messages.h"
#include "model/input_reasons.h"
#include "platform/numtext.h"
#include "road/road.h"

namespace df {

namespace {

// Turns the command line into a Request, or throws a UsageError with a German message, before
// anything is computed. ParseArguments registers every option with QCommandLineParser. It refuses
// unknown options, stray arguments and repeats, then fills the Request one field at a time: --vary
// becomes a list of value texts, chart paths become formats and --size becomes pixels. Once every
// value is read, RejectConflicts checks the options against each other and against the chosen
// model. RejectSharedTargets then makes sure that no two outputs name one file and that the
// standard output carries at most one thing. The option name constants serve the registration, the
// lookups and the messages alike.
constexpr const char* kJson = "json";
constexpr const char* kVersion = "version";
constexpr const char* kFlightChart = "flight-chart";
constexpr const char* kOptimumChart = "optimum-chart";
constexpr const char* kStudyChart = "study-chart";
constexpr const char* kSize = "size";
constexpr const char* kSweepCsv = "csv";
constexpr const char* kFlightCsv = "trajectory-csv";
constexpr const char* kVary = "vary";
constexpr const char* kMeasured = "measured-flight-time";
constexpr const char* kStudyCsv = "study-csv";
constexpr const char* kTrace = "measured-trace";
constexpr const char* kTraceColumns = "trace-columns";
constexpr const char* kModel = "model";
constexpr const char* kOptimise = "optimise";
constexpr const char* kContest = "contest";
constexpr const char* kLandingSpeed = "landing-speed";
// When the limit is reached, the loop in TargetOf stops and goes on with whatever link it has
// reached, so a cycle of links cannot keep it running.
constexpr int kMostLinks = 40; // symbolic links followed in a path, as the kernel
// RejectRepeats allows this many --vary options. RejectConflicts then compares the fields of the
// two and the product of their run counts.
constexpr int kMaxVariations = 2;
constexpr long double kRoundingAllowance = 1E-12L; // relative, far above the quotient's rounding

// A one-letter name gets a single dash and any other name two, so "h" becomes "-h" and "vary"
// becomes "--vary". The name passes through Visible first.
std::string Dashed(const QString& name) {
    return (name.size() == 1 ? "-" : "--") + Visible(name);
}

// Every option at most once, --vary at most twice.
void RejectRepeats(const QStringList& given) {
    // The counts are keyed by the long name, so both spellings of help share one counter.
    std::map<QString, int> counts;
    for (const QString& name : given) {
        // QCommandLineParser::optionNames reports each name as it was typed. Folding "h" into
        // "help" makes "-h --help" count as a repeat of one option.
        const QString key = name == QLatin1String("h") ? QStringLiteral("help") : name;
        const int count = ++counts[key];
        // --vary may appear kMaxVariations times and every other option once. The occurrence past
        // the limit throws, for example a third --vary or a second --json.
        if (key == QLatin1String(kVary) ? count > kMaxVariations : count > 1) {
            throw UsageError("Option " + Dashed(key) + " mehrfach angegeben" +
                             (key == QLatin1String(kVary) ? " (höchstens zweimal)" : ""));
        }
    }
}

// Reads one of VON, BIS or SCHRITT. A text that parses but is not finite is refused like one that
// does not parse. The message quotes the whole --vary value, so the user sees which part failed.
long double StudyNumber(const QString& text, const QString& whole) {
    const std::string utf8 = text.toStdString();
    const auto number = ParseNumber(utf8);
    if (!number || !std::isfinite(*number)) {
        throw UsageError("Ungültige Zahl " + Quoted(text) + " in --vary=" + Visible(whole) + ": " +
                         NumberReason(utf8));
    }
    return *number;
}

// Turns OPTION:VON:BIS:SCHRITT into the input field and the list of its values. For
// "pressure:2:8:0,5" the field is pressure with from 2, to 8 and step 0.5. That gives floor(6 /
// 0.5 · (1 + 1e-12)) = 12 steps, and so 13 texts: 2, 2.5, …, 8. The split is at colons, so a
// decimal comma stays inside its number.
Variation ParseVariation(const QString& text) {
    const QStringList parts = text.split(':');
    // A missing or extra colon, as in "pressure:2:8", fails here, before any name or number is
    // looked at.
    if (parts.size() != 4) {
        throw UsageError("Ungültige Variation " + Quoted(text) +
                         ": erwartet OPTION:VON:BIS:SCHRITT, z. B. --vary=pressure:2:8:0,5");
    }
    Variation variation;
    bool known = false;
    // The loop does not break, so every entry of kInputOptions is compared, and a later match
    // would overwrite an earlier one.
    for (const InputOption& option : kInputOptions) {
        if (parts[0] == QLatin1String(option.name)) {
            variation.field = option.field;
            known = true;
        }
    }
    if (!known) {
        throw UsageError("Unbekannte Eingabe " + Quoted(parts[0]) + " in --vary: erwartet " +
                         "volume, mass, pressure, rocket-diameter, nozzle-diameter oder cw");
    }
    const long double from = StudyNumber(parts[1], text);
    const long double to = StudyNumber(parts[2], text);
    const long double step = StudyNumber(parts[3], text);
    // A zero or negative step is refused. VON equal to BIS is allowed and gives a single run.
    if (!(step > 0) || to < from) {
        throw UsageError("Ungültige Variation " + Quoted(text) +
                         ": der Schritt muss größer als 0 sein und BIS nicht kleiner als VON");
    }
    // An allowance of the rounding only, so that 2:8:0,1 ends at 8 although
    // 6 / 0.1 may round below 60, and 1:1,9999999995:1 stops at 1.
    const long double steps = std::floor((to - from) / step * (1 + kRoundingAllowance));
    // steps counts intervals, so the runs number steps + 1. Requiring steps < kMaxStudyRuns keeps
    // the runs at most kMaxStudyRuns. A quotient that overflows to infinity also fails this test.
    if (!(steps < kMaxStudyRuns)) {
        throw UsageError("Zu viele Läufe in --vary=" + Visible(text) + ": höchstens " +
                         std::to_string(kMaxStudyRuns) + " je Studie");
    }
    // Each value is computed as from + k · step rather than by adding the step again and again, so
    // rounding does not build up along the list. The values are stored as text, like the other
    // inputs of a Request.
    for (int k = 0; k <= static_cast<int>(steps); ++k) {
        variation.texts.push_back(FormatGeneral(from + k * step));
    }
    return variation;
}

// The suffix is compared in lower case, so "Bild.PNG" counts as png. Only the last dot counts, so
// "a.tar.svg" gives svg. "-" is always PNG. A name without a known suffix throws.
ChartFile ChartFileOf(const char* option, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (path == QLatin1String(kStdoutPath) || suffix == QLatin1String("png")) {
        return {path, ChartFormat::Png};
    }
    if (suffix == QLatin1String("pdf")) {
        return {path, ChartFormat::Pdf};
    }
    if (suffix == QLatin1String("svg")) {
        return {path, ChartFormat::Svg};
    }
    throw UsageError("Unbekanntes Bildformat in --" + std::string(option) + "=" + Visible(path) +
                     ": der Dateiname muss auf .png, .pdf oder .svg enden");
}

// The file a path ends in: its symbolic links followed, also one that points
// to a file not yet there.
QString TargetOf(const QString& path) {
    // Starts from the path as given. Each hop replaces it with the target of the link, until a
    // non-link is reached or kMostLinks hops are used.
    QFileInfo info(path);
    for (int hop = 0; hop < kMostLinks && info.isSymLink(); ++hop) {
        info.setFile(info.symLinkTarget());
    }
    // canonicalFilePath also resolves links in the folders and ".." parts, so two spellings of one
    // existing file yield one key.
    if (info.exists()) {
        return info.canonicalFilePath();
    }
    // canonicalFilePath is empty for a file that does not exist, so the folder is resolved instead
    // and the name appended. "out/../a.csv" and "a.csv" thus meet in one key. A missing folder is
    // kept as its absolute path.
    const QFileInfo folder(info.absolutePath());
    return (folder.exists() ? folder.canonicalFilePath() : folder.absoluteFilePath()) + '/' +
           info.fileName();
}

// Two outputs to one file would overwrite each other; the standard output
// holds one output, and none beside the --json report or a study's table.
void RejectSharedTargets(const std::vector<std::pair<const char*, QString>>& outputs,
                         bool stdoutTaken) {
    // Maps each resolved target to the first option that named it, so the message can name both
    // options.
    std::map<QString, const char*> owners;
    for (const auto& [option, path] : outputs) {
        // An empty value such as --csv= is refused here. The Request cannot tell an empty path
        // from no output at all.
        if (path.isEmpty()) {
            throw UsageError("Leerer Dateiname bei --" + std::string(option));
        }
        QString key = path;
        // "-" is not resolved and stays the key "-". Two options that both give "-" therefore
        // collide in the map even when nothing else holds the standard output.
        if (path != QLatin1String(kStdoutPath)) {
            key = TargetOf(path);
        } else if (stdoutTaken) {
            throw UsageError("--" + std::string(option) +
                             "=- geht nicht: die Standardausgabe ist schon belegt");
        }
        // emplace keeps the existing entry, so at names the earlier owner, and that owner comes
        // first in the message.
        if (const auto [at, fresh] = owners.emplace(key, option); !fresh) {
            throw UsageError("--" + std::string(at->second) + " und --" + option +
                             " nennen dieselbe Datei " + Quoted(path));
        }
    }
}

// m/s of --landing-speed, > 0 and finite.
double LandingSpeed(const QString& text) {
    // A value that parses but is zero, negative, NaN or infinite gets the "m/s größer als 0"
    // reason. Only a text that does not parse at all gets NumberReason, so "0" and "abc" get
    // different messages.
    const std::string utf8 = text.toStdString();
    const auto speed = ParseNumber(utf8);
    if (speed && *speed > 0 && std::isfinite(*speed)) {
        return static_cast<double>(*speed);
    }
    throw UsageError("Ungültige Aufschlaggeschwindigkeit " + Quoted(text) + " bei --" +
                     kLandingSpeed + ": " +
                     (speed ? std::string("m/s größer als 0 erwartet") : NumberReason(utf8)));
}

// The match is exact and case-sensitive, so "Height" is refused. "time" maps to
// Criterion::FlightTime.
Criterion CriterionOf(const QString& text) {
    const std::pair<const char*, Criterion> names[] = {{"velocity", Criterion::Velocity},
                                                       {"height", Criterion::Height},
                                                       {"time", Criterion::FlightTime}};
    for (const auto& [name, criterion] : names) {
        if (text == QLatin1String(name)) {
            return criterion;
        }
    }
    throw UsageError("Unbekanntes Kriterium " + Quoted(text) +
                     ": erwartet --optimise=velocity, height oder time");
}

// The option that leaves the window's road for the chosen model's, or nothing.
std::optional<std::string> ChosenBy(const QCommandLineParser& parser, const Request& request) {
    // The order of the checks decides which option a message names. --fill comes first, then
    // --model=extended. After that a ModelChoice is built from the same Request fields, and if
    // WindowModel holds for it, nothing is named.
    if (request.chosenFill) {
        return "--fill";
    }
    if (request.model == Model::Extended) {
        return "--model=extended";
    }
    const ModelChoice choice{request.model,     request.modelTexts, request.chosenFill,
                             request.parachute, request.criterion,  request.contest};
    if (choice.WindowModel()) {
        return std::nullopt;
    }
    // The first parachute option that was given is named, in the order of kParachuteOptions.
    for (const ParachuteOption& option : kParachuteOptions) {
        if (parser.isSet(option.name)) {
            return "--" + std::string(option.name);
        }
    }
    // With no parachute option given, --contest is named if set, otherwise --optimise.
    return "--" + std::string(parser.isSet(kContest) ? kContest : kOptimise);
}

// Runs after the whole Request is filled, so it can weigh parser flags together with parsed
// values. The first conflict found throws, so the order of the checks decides which message the
// user sees.
void RejectConflicts(const QCommandLineParser& parser, const Request& request) {
    // Throws only when both options were given. Either one alone passes.
    const auto forbid = [&](const char* first, const char* second) {
        if (parser.isSet(first) && parser.isSet(second)) {
            throw UsageError("--" + std::string(first) + " und --" + second +
                             " lassen sich nicht verbinden");
        }
    };
    // --vary excludes each of these outputs. A pair of options is reported with --vary first.
    for (const char* other :
         {kJson, kFlightChart, kOptimumChart, kSweepCsv, kFlightCsv, kMeasured, kTrace}) {
        forbid(kVary, other);
    }
    if (parser.isSet(kStudyCsv) && !parser.isSet(kVary)) {
        throw UsageError("--study-csv braucht --vary");
    }
    // --size only sets the pixel size of chart files, so it needs at least one of the three chart
    // options.
    if (parser.isSet(kSize) && !parser.isSet(kFlightChart) && !parser.isSet(kOptimumChart) &&
        !parser.isSet(kStudyChart)) {
        throw UsageError("--size gilt nur für Diagramme: es braucht --flight-chart, "
                         "--optimum-chart oder --study-chart");
    }
    // OptionOf(InputField::Cw) is the option that sets cw directly. It cannot be combined with a
    // measured flight time.
    forbid(kMeasured, OptionOf(InputField::Cw).name);
    forbid(kMeasured, kTrace);
    if (parser.isSet(kTraceColumns) && !parser.isSet(kTrace)) {
        throw UsageError("--trace-columns braucht --measured-trace");
    }
    // In the basic model, every model option except the fill is refused. --fill passes because
    // both models accept it.
    if (request.model == Model::Basic) {
        for (const ModelOption& option : kModelOptions) {
            if (option.field != ExtraField::Fill && parser.isSet(option.name)) {
                throw UsageError("--" + std::string(option.name) +
                                 " gilt nur für das erweiterte Modell (--model=extended)");
            }
        }
    }
    // The charts draw the basic model's best fill by its burnout velocity, without a canopy.
    if (const std::optional<std::string> chosen = ChosenBy(parser, request)) {
        for (const char* option : {kFlightChart, kOptimumChart}) {
            if (parser.isSet(option)) {
                throw UsageError("--" + std::string(option) + " geht nicht mit " + *chosen);
            }
        }
    }
    // The flight table knows no canopy.
    if (parser.isSet(kFlightCsv) && request.parachute.diameter != ParachuteTexts{}.diameter) {
        throw UsageError("--trajectory-csv geht nicht mit --parachute-diameter");
    }
    if (request.chosenFill && parser.isSet(kSweepCsv)) {
        throw UsageError("--csv ist die Füllungsreihe: mit --fill gibt es keine");
    }
    if (parser.isSet(kStudyChart) && !parser.isSet(kVary)) {
        throw UsageError("--study-chart braucht --vary");
    }
    // Two --vary options on one input are refused. Different inputs form a grid of runs instead.
    if (request.variations.size() == 2 &&
        request.variations[0].field == request.variations[1].field) {
        throw UsageError("Zweimal --vary für dieselbe Eingabe");
    }
    // An input cannot both be fixed by its own option and be varied.
    for (const Variation& variation : request.variations) {
        if (parser.isSet(OptionOf(variation.field).name)) {
            throw UsageError("--" + std::string(OptionOf(variation.field).name) +
                             " und --vary für dieselbe Eingabe lassen sich nicht verbinden");
        }
    }
    // Each list is already below kMaxStudyRuns on its own, so only the product is checked here. A
    // list of 20 values and one of 30 give 600 runs.
    if (request.variations.size() == 2 &&
        request.variations[0].texts.size() * request.variations[1].texts.size() >
            static_cast<std::size_t>(kMaxStudyRuns)) {
        throw UsageError("Zu viele Läufe: " +
                         std::to_string(request.variations[0].texts.size() *
                                        request.variations[1].texts.size()) +
                         ", höchstens " + std::to_string(kMaxStudyRuns) + " je Studie");
    }
}

} // namespace

// The pattern allows at most five digits a side, so toInt cannot overflow. Zero and sides above
// kMaxChartSide are refused afterwards. An upper-case X, spaces or a sign do not match. "492x492"
// gives QSize(492, 492), and leading zeros are accepted.
std::optional<QSize> ParseChartSize(const QString& text) {
    static const QRegularExpression pattern("^([0-9]{1,5})x([0-9]{1,5})$");
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > kMaxChartSide || height > kMaxChartSide) {
        return std::nullopt;
    }
    return QSize(width, height);
}

Request ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // A single-dash word such as -json is read as the long option --json, not as the letters j, s,
    // o, n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // One option under two names. isSet(help) is true for either spelling.
    const QCommandLineOption help(QStringList{"h", "help"});
    parser.addOption(help);
    parser.addOption(QCommandLineOption(kVersion));
    parser.addOption(QCommandLineOption(kJson));
    for (const InputOption& input : kInputOptions) {
        // A value name makes the option take a value, so a bare --mass without a value fails the
        // parse.
        parser.addOption(QCommandLineOption(input.name, {}, "TEXT"));
    }
    for (const ModelOption& option : kModelOptions) {
        parser.addOption(QCommandLineOption(option.name, {}, "TEXT"));
    }
    for (const ParachuteOption& option : kParachuteOptions) {
        parser.addOption(QCommandLineOption(option.name, {}, "TEXT"));
    }
    for (const char* option :
         {kFlightChart, kOptimumChart, kStudyChart, kSize, kSweepCsv, kFlightCsv, kVary, kMeasured,
          kStudyCsv, kModel, kTrace, kTraceColumns, kOptimise, kContest, kLandingSpeed}) {
        parser.addOption(QCommandLineOption(option, {}, "WERT"));
    }
    // The parse fails on an unknown option and on a valued option without its value. An unknown
    // name is reported first, with the more specific message.
    if (!parser.parse(arguments)) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
            throw UsageError("Unbekannte Option »" + Dashed(unknown.first()) + "«");
        }
        throw UsageError("Ungültiger Aufruf: jede Option mit Wert braucht ihn "
                         "(--name=WERT); --json, --help und --version nehmen keinen");
    }
    // positionalArguments leaves out the program name, which is the first of the arguments, so any
    // further bare word is refused.
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        throw UsageError("Unerwartetes Argument " + Quoted(extra.first()));
    }
    // Repeats are refused before any value is read, so a repeated option never reaches its parser
    // below.
    RejectRepeats(parser.optionNames());

    Request request;
    request.help = parser.isSet(help);
    request.version = parser.isSet(kVersion);
    request.json = parser.isSet(kJson);
    for (const InputOption& input : kInputOptions) {
        if (parser.isSet(input.name)) {
            // Only the inputs that were given overwrite the defaults from DefaultInputTexts. The
            // values stay text here, unparsed.
            request.texts[Index(input.field)] = parser.value(input.name).toStdString();
        }
    }
    // Without --model the request keeps the basic model. "basic" is accepted explicitly, and every
    // other word throws.
    if (parser.isSet(kModel)) {
        const QString model = parser.value(kModel);
        if (model == QLatin1String("extended")) {
            request.model = Model::Extended;
        } else if (model != QLatin1String("basic")) {
            throw UsageError("Unbekanntes Modell " + Quoted(model) +
                             ": erwartet --model=basic oder --model=extended");
        }
    }
    for (const ModelOption& option : kModelOptions) {
        if (parser.isSet(option.name)) {
            request.modelTexts[Index(option.field)] = parser.value(option.name).toStdString();
        }
    }
    // Set by the presence of the fill option alone, whatever the model. RejectConflicts and
    // ChosenBy use it later.
    request.chosenFill = parser.isSet(OptionOf(ExtraField::Fill).name);
    // Indexed by the numeric value of option.field, so the order diameter, cw, opens must follow
    // that of the parachute field enum.
    std::string* const canopyTexts[] = {&request.parachute.diameter, &request.parachute.cw,
                                        &request.parachute.opens};
    for (const ParachuteOption& option : kParachuteOptions) {
        if (parser.isSet(option.name)) {
            *canopyTexts[static_cast<std::size_t>(option.field)] =
                parser.value(option.name).toStdString();
        }
    }
    if (parser.isSet(kOptimise)) {
        request.criterion = CriterionOf(parser.value(kOptimise));
    }
    if (parser.isSet(kContest)) {
        // Only the one contest name is known. Any other value, including an empty one, throws.
        if (parser.value(kContest) != QLatin1String("flugzeit")) {
            throw UsageError("Unbekannter Wettbewerb " + Quoted(parser.value(kContest)) +
                             ": erwartet --contest=flugzeit");
        }
        request.contest = true;
    }
    if (parser.isSet(kLandingSpeed)) {
        request.landingSpeed = LandingSpeed(parser.value(kLandingSpeed));
    }
    // Each option that writes a file, with its raw path, kept for RejectSharedTargets after all
    // checks.
    std::vector<std::pair<const char*, QString>> outputs;
    // The path is recorded before ChartFileOf checks its suffix. ChartFileOf throws on an unknown
    // format, so the request never holds such a chart.
    const auto chart = [&](const char* option, std::optional<ChartFile>& file) {
        if (parser.isSet(option)) {
            outputs.emplace_back(option, parser.value(option));
            file = ChartFileOf(option, parser.value(option));
        }
    };
    chart(kFlightChart, request.flightChart);
    chart(kOptimumChart, request.optimumChart);
    chart(kStudyChart, request.studyChart);
    // The table paths are stored without checks here. Empty and shared paths are refused later by
    // RejectSharedTargets.
    for (const auto& [option, path] :
         {std::pair{kSweepCsv, &request.sweepCsv}, std::pair{kFlightCsv, &request.flightCsv},
          std::pair{kStudyCsv, &request.studyCsv}}) {
        if (parser.isSet(option)) {
            *path = parser.value(option);
            outputs.emplace_back(option, *path);
        }
    }
    // Without --size the charts keep kChartPageSize.
    if (parser.isSet(kSize)) {
        const QString size = parser.value(kSize);
        const auto parsed = ParseChartSize(size);
        if (!parsed) {
            throw UsageError("Ungültige Bildgröße " + Quoted(size) +
                             ": erwartet BREITExHÖHE in Pixeln, je 1 bis " +
                             std::to_string(kMaxChartSide) + ", z. B. 492x492");
        }
        request.size = *parsed;
    }
    // values returns every --vary in the order given, at most two after RejectRepeats. The
    // variations keep that order.
    for (const QString& vary : parser.values(kVary)) {
        request.variations.push_back(ParseVariation(vary));
    }
    if (parser.isSet(kMeasured)) {
        request.measuredFlightTime = ParseMeasuredTime(parser.value(kMeasured).toStdString());
    }
    if (parser.isSet(kTrace)) {
        request.measuredTrace = parser.value(kTrace).toStdString();
    }
    // Splits at the comma and trims each side. " t , h " gives {"t", "h"}, while "t,,h" or "t,"
    // are refused.
    if (parser.isSet(kTraceColumns)) {
        const QStringList names = parser.value(kTraceColumns).split(QLatin1Char(','));
        if (names.size() != 2 || names[0].trimmed().isEmpty() || names[1].trimmed().isEmpty()) {
            throw UsageError("--trace-columns erwartet ZEIT,HÖHE: zwei Spaltennamen oder "
                             "-nummern, durch ein Komma getrennt");
        }
        request.traceColumns = {names[0].trimmed().toStdString(), names[1].trimmed().toStdString()};
    }
    // Conflicts are checked before shared targets, so a user who makes both kinds of mistake is
    // told about the conflict.
    RejectConflicts(parser, request);
    // A study's table goes to the standard output unless --study-csv takes it.
    RejectSharedTargets(outputs, request.json ||
                                     (!request.variations.empty() && request.studyCsv.isEmpty()));
    return request;
}

} // namespace df
