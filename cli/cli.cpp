// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <limits>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include <QSaveFile>

#include "charts/study_chart.h"
#include "cli/chart_export.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/reports.h"
#include "model/comparison.h"
#include "model/extended_physics.h"
#include "model/input_reasons.h"
#include "model/result_texts.h"
#include "model/trace.h"
#include "model/trace_fit.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "road/road.h"
#include "road/stopwatch.h"
#include "road/study.h"

namespace df {

namespace {

// Builds the --help text as fixed prose plus option lines laid out by the line lambda. The option
// names, their help and their defaults are read from kInputOptions, kModelOptions and
// kParachuteOptions, so the defaults printed follow those tables.
std::string HelpText() {
    std::string text =
        "Aufruf: druckflieger-cli [Optionen]\n\n"
        "Berechnet den Flug einer Wasserrakete ohne Fenster, genau wie das Fenster:\n"
        "erst der Start mit den Vorgabewerten, den das Fenster beim Öffnen ausführt,\n"
        "dann ein Klick auf »Start« mit den angegebenen Werten, jeweils den ganzen Weg:\n"
        "Eingaben lesen, rechnen (die Wasserfüllung mit der höchsten\n"
        "Brennschlussgeschwindigkeit), die sieben Ergebnistexte, beide Diagramme\n"
        "(nur vermessen, wenn keine Bilddatei verlangt ist). Dieselben Eingaben geben\n"
        "im Fenster und hier dieselben Texte; hebt die Rakete nicht ab, folgt den\n"
        "Texten die Meldung dazu. Ausgabe: je Ergebnis eine Zeile mit Beschriftung,\n"
        "Tabulator und Text. Jeder TEXT wird wie im Eingabefeld gelesen (Dezimalkomma,\n"
        "z. B. --volume=1,5); eine fehlende Option nimmt den Vorgabewert. Eine Option\n"
        "mit Wert steht als --name=WERT oder --name WERT. Jede Option darf nur einmal\n"
        "stehen (--vary höchstens zweimal).\n\n"
        "Eingaben:\n";
    constexpr std::size_t kHelpColumn = 28; // wider than the longest option
    // An option too long for its column gets its help on the lines below.
    const auto line = [&](std::string option, const std::string& help) {
        // The extra 3 covers the two-space indent and at least one space before the help. A
        // 25-character option gives 28, which is not over the limit, so it fits: two spaces, 25
        // characters and one space of padding put the help at column 28. A 26-character option
        // gives 29, so it goes on a line of its own.
        if (option.size() + 3 > kHelpColumn) {
            text += "  " + option + "\n";
            // Once the option is cleared, the help that follows is padded by kHelpColumn - 2
            // spaces, the same column as every other help text. This also keeps the padding count
            // from going below zero.
            option.clear();
        }
        // An empty help writes nothing more. For a long option such as
        // --optimise=velocity|height|time, that leaves only the option's own line, and the help
        // follows through line("", …) calls.
        if (!help.empty()) {
            // Continuation calls pass an empty option, so they get 26 spaces of padding and line
            // up under the help above.
            text += "  " + option + std::string(kHelpColumn - 2 - option.size(), ' ') + help + "\n";
        }
    };
    // Each input option shows the default text that the input field itself uses, taken from
    // TextsOf(field).
    for (const InputOption& input : kInputOptions) {
        line("--" + std::string(input.name) + "=TEXT",
             std::string(input.help) + " (Vorgabe " +
                 std::string(TextsOf(input.field).defaultText) + ")");
    }
    text += "\nModell:\n";
    line("--model=basic|extended", "basic: das Grundmodell (Vorgabe); extended: das");
    line("", "erweiterte Modell mit Startrohr, Ausflusszahl der");
    line("", "Düse und Luftstoß nach dem Wasser");
    for (const ModelOption& option : kModelOptions) {
        // Model options take their defaults from kExtraFieldTexts, indexed by the option's field.
        const std::string defaultText(kExtraFieldTexts[Index(option.field)].defaultText);
        line("--" + std::string(option.name) + "=TEXT",
             std::string(option.help) + " (Vorgabe " + defaultText + ")");
    }
    line("", "Startrohr und Ausflusszahl nur mit");
    line("", "--model=extended; --fill mit beiden Modellen: die");
    line("", "Ergebnisse dieser Füllung, --json ohne die");
    line("", "Füllungsreihe, kein --csv. Studie und Stoppuhr");
    line("", "rechnen das gewählte Modell; mit --model=extended");
    line("", "oder --fill keine Flug- und Optimierungsdiagramme");
    text += "\nFallschirm und Flugzeit:\n";
    for (const ParachuteOption& option : kParachuteOptions) {
        const ParachuteTexts defaults;
        // The array order (diameter, cw, opens) is indexed by option.field cast to a number, so
        // that enum's order must match this list.
        const std::string texts[] = {defaults.diameter, defaults.cw, defaults.opens};
        line("--" + std::string(option.name) + "=TEXT",
             std::string(option.help) + " (Vorgabe " +
                 texts[static_cast<std::size_t>(option.field)] + ")");
    }
    line("", "der Schirm öffnet sofort ganz; ab dann zählt sein");
    line("", "Widerstand zu dem der Rakete. Mit Schirm zeigen");
    line("", "die sieben Zeilen den Flug mit Schirm, dazu die");
    line("", "Sinkgeschwindigkeit, Zeit und Höhe der Öffnung");
    line("--optimise=velocity|height|time", "");
    line("", "wonach die beste Füllung gewählt wird: velocity");
    line("", "die Brennschlussgeschwindigkeit (Vorgabe des");
    line("", "Grundmodells), height die Gipfelhöhe (Vorgabe des");
    line("", "erweiterten Modells), time die längste Flugzeit");
    line("--contest=flugzeit", "der Flugzeit-Wettbewerb: 5 bar, Flasche höchstens");
    line("", "1,5 l, höchstens 1 l Wasser; die Füllungsreihe");
    line("", "bleibt beim erlaubten Wasser. Jede verletzte");
    line("", "Grenze steht als Warnung auf der Fehlerausgabe;");
    line("", "gerechnet wird trotzdem (Exit-Status 0)");
    line("--landing-speed=M/S", "gibt den Schirmdurchmesser in cm aus, dessen");
    line("", "Sinkgeschwindigkeit M/S ist (Zeile »Fallschirm für");
    line("", "v-Aufschlag«)");
    line("", "Ohne --model=extended, --fill, Schirm, --contest");
    line("", "und mit dem eigenen Kriterium rechnet der Start wie");
    line("", "das Fenster; sonst keine Flug- und");
    line("", "Optimierungsdiagramme, mit Schirm keine");
    line("", "--trajectory-csv. --json gibt »Criterion« und");
    line("", "»Parachute« (Diameter, Cw, OpenTime, OpenHeight,");
    line("", "DescentRate, LandingSpeed als Betrag,");
    line("", "RequiredDiameter; SI-Einheiten, null wo nicht");
    line("", "gegeben oder nicht geöffnet)");
    text += "\nAusgaben:\n";
    line("--json", "statt der Zeilen ein JSON-Objekt: die Eingaben in");
    line("", "SI-Einheiten, alle Ergebnisse, die Wassermenge");
    line("", "jedes Füllungsschritts (m³) und die sieben Texte;");
    line("", "beim erweiterten Modell dazu das Ende jeder Phase");
    line("", "und die Energiebilanz des Antriebs in J");
    line("--flight-chart=DATEI", "Flugcharakteristik speichern");
    line("--optimum-chart=DATEI", "Optimierungsdiagramm speichern");
    line("", "Format nach der Endung: .png als Bild, .pdf oder");
    line("", ".svg als Vektorzeichnung; »-« schreibt ein PNG");
    line("", "auf die Standardausgabe");
    line("--size=BxH", "Größe der Diagrammdateien in Pixeln (Vorgabe");
    line("", "492x492, je Seite 1 bis " + std::to_string(kMaxChartSide) + "); nur mit");
    line("", "einem Diagramm");
    line("--csv=DATEI", "Füllungsreihe als CSV: Wasser in l, Gipfelhöhe");
    line("", "in m, Brennschlussgeschwindigkeit in m/s");
    line("--trajectory-csv=DATEI",
         "Flug als CSV in " + std::to_string(kFlightCsvSteps) + " Zeitschritten: Zeit in s,");
    line("", "Höhe in m, Geschwindigkeit in m/s, Phase; dazu");
    line("", "die genauen Phasenenden als eigene Zeilen");
    text += "  Die CSV-Dateien haben die Form von »Werte speichern« im Fenster: UTF-8,\n"
            "  Semikolon, Dezimalkomma. DATEI »-« ist die Standardausgabe, die dann nur\n"
            "  diese Ausgabe enthält. Alle Ausgaben entstehen erst im Speicher; schlägt\n"
            "  etwas fehl, bleibt jede Datei unverändert. FIFOs und Geräte werden direkt\n"
            "  beschrieben, nie ersetzt. Zwei Ausgaben in dieselbe Datei sind ein\n"
            "  Aufruffehler.\n\n"
            "Parameterstudie:\n";
    line("--vary=OPTION:VON:BIS:SCHRITT", "variiert eine Eingabe von VON bis BIS, z. B.");
    line("", "--vary=pressure:2:8:0,5; ein zweites --vary");
    line("", "ergibt ein Gitter aus allen Paaren. Je Wert die");
    line("", "ganze Optimierung (ohne Diagramme) und auf der");
    line("", "Standardausgabe eine CSV-Zeile: die Werte, die");
    line("", "sieben Ergebnisse, der Status »ok«, »hebt nicht");
    line("", "ab« oder der Fehlertext (die Studie läuft weiter).");
    line("", "Feste Eingaben und Dateien werden vorher geprüft;");
    line("", "gelingt kein Lauf, Exit-Status 1 ohne Diagramm.");
    line("", "Höchstens " + std::to_string(kMaxStudyRuns) + " Läufe, auf alle Kerne verteilt;");
    line("", "ein Fortschrittsbalken, wenn die Fehlerausgabe");
    line("", "ein Terminal ist");
    line("--study-csv=DATEI", "die Tabelle in DATEI, jede Zeile, sobald sie");
    line("", "fertig ist; SIGINT/SIGTERM behalten die fertigen");
    line("", "Zeilen und nennen ihre Zahl (Exit-Status 1)");
    line("--study-chart=DATEI", "Gipfelhöhe und Brennschlussgeschwindigkeit über");
    line("", "dem variierten Wert; bei zwei Eingaben eine");
    line("", "Farbkarte der Gipfelhöhe mit Skala");
    text += "\nStoppuhr:\n";
    line("--measured-flight-time=SEKUNDEN[:UNSICHERHEIT]", "");
    line("", "SEKUNDEN: eine Stoppuhrzeit oder mehrere, durch");
    line("", "»;« oder Leerzeichen getrennt (ihr Mittel);");
    line("", "sucht den Widerstandsbeiwert cw von 0,05 bis 2,");
    line("", "dessen Gesamtflugzeit der gemessenen am nächsten");
    line("", "kommt, und gibt ihn (vier Nachkommastellen) mit");
    line("", "dem Bereich der cw, die innerhalb der");
    line("", "UNSICHERHEIT passen (Vorgabe 0,1 s), vor den");
    line("", "Ergebnissen dieses cw aus (bei --json »cw« und");
    line("", "»cwRange«); nicht zusammen mit --cw. Passt kein");
    line("", "cw oder jedes, oder hebt die Rakete nicht ab,");
    line("", "sagt es eine Meldung (Exit-Status 1)");
    text += "\nMessreihe:\n";
    line("--measured-trace=DATEI", "eine gemessene Flugkurve (Höhenmesser, Barometer");
    line("", "des Telefons, Videoanalyse) als Tabelle mit Tab,");
    line("", "»;«, »,« oder Leerzeichen; Einheiten aus der");
    line("", "Kopfzeile (s, ms, m, ft, Pa, hPa), Luftdruck wird");
    line("", "zur Höhe über dem Start; t = 0 beim Start. Gibt");
    line("", "Gipfelhöhe, Gipfelzeit und Flugzeit der Messreihe,");
    line("", "die Abweichungen des gewählten Modells und den");
    line("", "angepassten cw (»cw aus Messreihe«) aus (bei");
    line("", "--json »Trace«); eine unlesbare Datei nennt ihre");
    line("", "Zeile (Exit-Status 2); nicht mit --vary oder");
    line("", "--measured-flight-time");
    line("--trace-columns=ZEIT,HÖHE", "die Spalten der Messreihe: Name ohne Einheit");
    line("", "oder Nummer ab 1 (sonst geraten)");
    text += "\nSonstiges:\n";
    line("-h, --help", "diese Hilfe");
    line("--version", "Versionsnummer");
    text += "\nMeldungen stehen auf der Fehlerausgabe und beginnen mit »druckflieger-cli: «.\n"
            "Exit-Status: 0 Erfolg; 1 Fehler bei der Berechnung, beim Zeichnen (die\n"
            "Ergebnistexte stehen dann schon da, wie im Fenster) oder beim Schreiben,\n"
            "eine Rakete, die nicht abhebt; 2 ungültige Eingabe (mit Feld, Option und\n"
            "Grund, auch »Wert zu groß«) oder ungültiger Aufruf.\n";
    return text;
}

// The report as the requested output, before any file is written.
void Print(std::ostream& out, const std::string& text) {
    // Goes through WriteStdout, the same writer StreamedTable uses for the path "-".
    WriteStdout(out, QByteArray::fromStdString(text));
}

// Reports true when the sweep CSV, the flight CSV or either chart is sent to "-". In that case
// RunSingle keeps its text report off standard output, so the stream carries only that table or
// picture. The study outputs are not checked here.
bool UsesStdout(const Request& request) {
    for (const QString* path : {&request.sweepCsv, &request.flightCsv}) {
        if (*path == QLatin1String(kStdoutPath)) {
            return true;
        }
    }
    for (const auto* chart : {&request.flightChart, &request.optimumChart}) {
        if (*chart && (*chart)->path == QLatin1String(kStdoutPath)) {
            return true;
        }
    }
    return false;
}

// Gives no format when the chart was not requested, so ChartExporter is handed nothing for it.
std::optional<ChartFormat> FormatOf(const std::optional<ChartFile>& file) {
    return file ? std::optional(file->format) : std::nullopt;
}

// Bundles the request's model, extra texts, chosen fill, parachute, criterion and contest into the
// ModelChoice that the window state carries and that the messages quote.
ModelChoice ChoiceOf(const Request& request) {
    return {request.model,     request.modelTexts, request.chosenFill,
            request.parachute, request.criterion,  request.contest};
}

// The canopy that flew in `outcome` on the chosen model, and the diameter for
// --landing-speed of the chosen model's empty rocket.
ParachuteReport ParachuteOf(const Request& request, const WindowState& window,
                            const StartOutcome& outcome) {
    ParachuteReport report;
    // Flights exist only when the Start ran the chosen model's own road. Without them there is no
    // canopy flight, and cw keeps its default.
    const ModelFlights* flights = outcome.flights ? &*outcome.flights : nullptr;
    if (flights) {
        // The cw is taken even when no canopy is present, because the required diameter below
        // needs it.
        report.cw = flights->plan.parachute.cw;
        if (flights->plan.parachute.Present()) {
            report.canopy = flights->plan.parachute;
            report.flight =
                request.model == Model::Extended ? flights->extendedChute : flights->basicChute;
        }
    }
    report.landingSpeed = request.landingSpeed;
    // Without --landing-speed no diameter is computed, and the report keeps only the canopy data.
    if (!request.landingSpeed) {
        return report;
    }
    if (request.model == Model::Extended) {
        // Needs a positive terminal velocity, and otherwise leaves requiredDiameter unset. For
        // example, a terminal velocity of 20 m/s with a drag factor of 0.005 kg/m gives a mass of
        // 400 · 0.005 / 9.81 ≈ 0.204 kg.
        if (flights && flights->extended.flight.terminalVelocity > 0) {
            const ExtendedFlight& flight = flights->extended.flight;
            const double drag = extended::Rocket(flights->inputs, flight.water).dragFactor; // kg/m
            // kg: the rocket after its thrust, from its terminal velocity sqrt(m g / k),
            // as its flight after burnout takes it (more than the empty mass: air stays).
            const double mass =
                flight.terminalVelocity * flight.terminalVelocity * drag / extended::kGravity;
            report.requiredDiameter =
                RequiredDiameter(mass, drag, report.cw, *request.landingSpeed);
        }
        // The extended model never falls back to the basic parameters below. Without flights it
        // reports no diameter.
        return report;
    }
    // The basic model uses the flown parameters when the Start returned flights, and otherwise the
    // parameters of the window's own start.
    const TRocketParameters& params = flights ? flights->params : window.params;
    report.requiredDiameter =
        RequiredDiameter(params.EmptyMass, params.DragFactor, report.cw, *request.landingSpeed);
    return report;
}

// The exit status and message of a Start that did not reach its texts.
int Stopped(const StartOutcome& outcome, const InputTexts& texts, const ModelChoice& choice,
            std::ostream& err) {
    // The checks run in a fixed order. A refused model field, a refused parachute and a rejected
    // input field are each exit 2. Only after those does the outcome's error apply, with exit 1.
    // The error is dereferenced, so one of these four must be set.
    if (outcome.refusedModelField) {
        Report(err, RefusedModelFieldMessage(*outcome.refusedModelField, choice));
        return kExitRejected;
    }
    if (outcome.refusedParachute) {
        Report(err, RefusedParachuteMessage(*outcome.refusedParachute, choice));
        return kExitRejected;
    }
    if (outcome.rejected) {
        // Quotes the rejected field's own text and passes tooLarge on to the message.
        Report(err, RejectedFieldMessage(*outcome.rejected, texts[Index(*outcome.rejected)],
                                         outcome.tooLarge));
        return kExitRejected;
    }
    Report(err, *outcome.error);
    return kExitFailed;
}

// The fitted cw and the range of cw that fits, as lines of the report.
std::string CwLines(const CwFit& fit, const MeasuredTime& measured) {
    // Writes two report lines: the cw caption, a tab and the fitted cw, then the range of fitting
    // cw for the stated uncertainty. It dereferences fit.cw, which RunSingle checks before calling
    // it.
    return OneLineCaption(TextsOf(InputField::Cw).caption) + '\t' + *fit.cw + '\n' + "cw-Bereich " +
           UncertaintyText(measured) + '\t' + fit.lowest + " bis " + fit.highest + '\n';
}

// The tables of the chosen model, when it is not the window's.
std::vector<Output> ChosenTables(const Request& request, const ModelFlights& flights) {
    // Used only when the Start returned the chosen model's flights. The extended model writes its
    // own sweep and flight tables, and the basic model writes the chosen fill's. Chart files are
    // never built here.
    std::vector<Output> outputs;
    if (!request.sweepCsv.isEmpty()) {
        outputs.push_back(
            {request.sweepCsv,
             QByteArray::fromStdString(request.model == Model::Extended
                                           ? ExtendedSweepCsv(flights.extended)
                                           : SweepCsv(flights.basic, flights.params.Volume))});
    }
    if (!request.flightCsv.isEmpty()) {
        outputs.push_back({request.flightCsv,
                           QByteArray::fromStdString(
                               request.model == Model::Extended
                                   ? ExtendedFlightCsv(flights.extended.flight, kFlightCsvSteps)
                                   : FlightCsv(flights.basic, kFlightCsvSteps, true))});
    }
    return outputs;
}

// The chosen model's rocket held against the trace: both models flown from
// the accepted texts, the deviations and the cw fitted for the chosen one.
std::optional<TraceReport> CompareTrace(const Request& request, const InputTexts& texts,
                                        const StartOutcome& outcome, const MeasuredTrace& trace) {
    const RocketTexts rocket{texts, request.modelTexts};
    // Flies both models again from the accepted texts and the flown plan, or from a default
    // FlightPlan when the Start returned no flights.
    const auto flown =
        FlyBothModels(rocket, outcome.flights ? outcome.flights->plan : FlightPlan{});
    const auto* flights = std::get_if<ModelFlights>(&flown);
    // When FlyBothModels returns anything other than flights, the trace gets no report.
    if (!flights) {
        return std::nullopt;
    }
    return TraceReport{trace.points.size(), ShapeOf(trace),
                       request.model == Model::Extended ? FitExtendedToTrace(*flights, trace)
                                                        : FitBasicToTrace(rocket, *flights, trace)};
}

int RunSingle(const Request& request, std::ostream& out, std::ostream& err) {
    std::optional<MeasuredTrace> trace;
    // The trace file is read before any computation, so an unreadable file stops the run with exit
    // 2 and nothing else printed.
    if (!request.measuredTrace.empty()) {
        auto read = ReadTraceFile(request.measuredTrace, request.traceColumns);
        if (const auto* refusal = std::get_if<TraceRefusal>(&read)) {
            Report(err, "Messreihe " + Quoted(request.measuredTrace) + ": " + refusal->reason);
            return kExitRejected;
        }
        trace = std::move(std::get<MeasuredTrace>(read));
    }
    MeasuredCharts measuredCharts;
    // Runs the window's opening start with the default values first, as the window does, before
    // the requested Start.
    WindowState window = StartedWindow(measuredCharts);
    window.choice = ChoiceOf(request);
    InputTexts texts = request.texts;
    std::optional<CwFit> fit;
    // The cw is fitted first, and the Start then runs with that cw. A refused input is passed to
    // Stopped, a rocket that stays on the ground is exit 1, and no cw or one the flight time
    // hardly depends on is also exit 1.
    if (request.measuredFlightTime) {
        fit = FitCw(texts, *request.measuredFlightTime, window);
        if (fit->failure) {
            return Stopped(*fit->failure, texts, window.choice, err);
        }
        if (fit->grounded) {
            Report(err, kGroundedMessage);
            return kExitFailed;
        }
        if (!fit->cw || fit->HardlyDepends()) {
            Report(err, NoFitMessage(*fit, *request.measuredFlightTime));
            return kExitFailed;
        }
        // Overwriting the cw text makes the Start, the JSON and the trace all use the fitted
        // value.
        texts[Index(InputField::Cw)] = *fit->cw;
    }

    ChartExporter charts(request.size, FormatOf(request.flightChart),
                         FormatOf(request.optimumChart));
    // RunStart also draws the requested charts into the exporter.
    const StartOutcome outcome = RunStart(texts, window, charts);
    // Without texts the Start stopped before its results, and Stopped gives the message and the
    // exit status.
    if (!outcome.texts) {
        return Stopped(outcome, texts, window.choice, err);
    }
    // Broken contest limits are only warnings, and the computation goes on.
    for (const std::string& limit : outcome.brokenLimits) {
        Report(err, limit);
    }
    const std::string cwLines = fit ? CwLines(*fit, *request.measuredFlightTime) : "";
    const ParachuteReport parachute = ParachuteOf(request, window, outcome);
    const bool parachuteShown = parachute.canopy || request.landingSpeed;
    const CwFit* fitted = fit ? &*fit : nullptr;
    // The trace is compared only for a rocket that lifted off without error.
    const std::optional<TraceReport> traced = trace && !outcome.grounded && !outcome.error
                                                  ? CompareTrace(request, texts, outcome, *trace)
                                                  : std::nullopt;
    if (request.json) {
        // Without flights the JSON is the window's own. Otherwise it is the extended model's
        // report or the chosen fill's.
        std::string json = !outcome.flights ? JsonReport(window, *outcome.texts, fitted)
                           : request.model == Model::Extended
                               ? ExtendedJsonReport(*outcome.flights, *outcome.texts, fitted)
                               : ChosenFillJsonReport(*outcome.flights, *outcome.texts, fitted);
        // The criterion is added when it was chosen, when a contest is set or when a canopy flew.
        if (request.criterion || request.contest || parachute.canopy) {
            json = WithCriterion(json, window.choice.CriterionOf());
        }
        if (parachuteShown) {
            json = WithParachute(json, parachute);
        }
        Print(out, traced ? WithTrace(json, *traced) : json);
    } else if (!UsesStdout(request)) {
        Print(out, cwLines + TextReport(*outcome.texts) + ParachuteLines(parachute) +
                       (traced ? TraceLines(*traced) : ""));
    } else if (fit) {
        // The standard output carries a table: the fit goes beside it.
        Report(err, OneLineCaption(TextsOf(InputField::Cw).caption) + " " + *fit->cw +
                        " (cw-Bereich " + UncertaintyText(*request.measuredFlightTime) + ": " +
                        fit->lowest + " bis " + fit->highest + ")");
    }
    // When a table or chart holds standard output, the trace lines go to the error stream instead.
    if (traced && UsesStdout(request) && !request.json) {
        Report(err, TraceLines(*traced));
    }
    // These checks come after the texts are printed, so the texts appear before the message, as in
    // the window. The run ends with exit 1 and writes no file.
    if (outcome.grounded) {
        Report(err, kGroundedMessage);
        return kExitFailed;
    }
    if (outcome.error) {
        Report(err, *outcome.error);
        return kExitFailed;
    }

    // The tables are a step of their own, as "Werte speichern" in the window:
    // flags left by the drawing and the report are not theirs.
    ClearFpuFlags();
    // With the chosen model's flights, only its tables are written, and the exporter's charts are
    // not used.
    if (outcome.flights) {
        WriteOutputs(ChosenTables(request, *outcome.flights), out);
        return kExitSuccess;
    }
    std::vector<Output> outputs;
    for (const auto& [file, kind] : {std::pair{&request.flightChart, ChartKind::Flight},
                                     std::pair{&request.optimumChart, ChartKind::Optimum}}) {
        if (*file) {
            // Each requested chart takes the bytes that the exporter drew during RunStart.
            outputs.push_back({(*file)->path, *charts.Bytes(kind)});
        }
    }
    if (!request.sweepCsv.isEmpty()) {
        outputs.push_back({request.sweepCsv, QByteArray::fromStdString(
                                                 SweepCsv(window.results, window.params.Volume))});
    }
    if (!request.flightCsv.isEmpty()) {
        outputs.push_back({request.flightCsv, QByteArray::fromStdString(FlightCsv(
                                                  window.results, kFlightCsvSteps, true))});
    }
    // All outputs are collected first, so every file's bytes exist before WriteOutputs writes any
    // of them.
    WriteOutputs(outputs, out);
    return kExitSuccess;
}

// The axis keeps the caption, the texts for labels and their numbers. A text that ParseNumber
// cannot read becomes 0.
StudyAxis AxisOf(const Variation& variation) {
    StudyAxis axis{OneLineCaption(TextsOf(variation.field).caption), {}, variation.texts};
    for (const std::string& text : variation.texts) {
        axis.values.push_back(static_cast<float>(ParseNumber(text).value_or(0)));
    }
    return axis;
}

QByteArray StudyChart(const Request& request, const std::vector<StudyRow>& rows) {
    // Failed runs and missing results become NaN gaps, so the chart breaks its line there instead
    // of drawing a zero. Index 1 feeds the heights and index 2 the velocities.
    std::vector<float> heights;
    std::vector<float> velocities;
    constexpr float kGap = std::numeric_limits<float>::quiet_NaN();
    for (const StudyRow& row : rows) {
        const bool drawn = row.status != RunStatus::Failed;
        heights.push_back(drawn ? row.results[1].value_or(kGap) : kGap);
        velocities.push_back(drawn ? row.results[2].value_or(kGap) : kGap);
    }
    const StudyAxis x = AxisOf(request.variations[0]);
    // One variation draws both curves over its values. Two variations draw a map of the heights
    // over both axes. The lambdas capture locals by reference, which is fine because EncodeChart
    // calls them before this function returns.
    const DrawFunction draw =
        request.variations.size() == 1
            ? DrawFunction([&](Canvas& canvas) { DrawStudyChart(canvas, x, heights, velocities); })
            : DrawFunction([&](Canvas& canvas) {
                  DrawStudyMap(canvas, x, AxisOf(request.variations[1]), heights);
              });
    return EncodeChart(request.size, request.studyChart->format, draw,
                       QStringLiteral("Parameterstudie"));
}

// Set by SIGINT or SIGTERM while a study streams its rows: the study stops
// starting runs, keeps the rows done and says so.
std::atomic<bool> gInterrupted{false};
// A lock-free atomic may be stored from a signal handler, which is all OnInterrupt does.
static_assert(std::atomic<bool>::is_always_lock_free);

// Only sets the flag. The study polls it through hooks.stop.
extern "C" void OnInterrupt(int) {
    gInterrupted.store(true);
}

class InterruptCatcher {
public:
    // Clears the flag first, so an earlier interrupt does not stop this study. It then installs
    // OnInterrupt for both signals with an empty mask and no flags, and saves the previous
    // actions.
    InterruptCatcher() {
        gInterrupted.store(false);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        for (std::size_t k = 0; k < kSignals.size(); ++k) {
            sigaction(kSignals[k], &action, &previous_[k]);
        }
    }
    // Puts the saved actions back, so after the study the signals act as before.
    ~InterruptCatcher() {
        for (std::size_t k = 0; k < kSignals.size(); ++k) {
            sigaction(kSignals[k], &previous_[k], nullptr);
        }
    }
    // Not copyable, because a copy would restore the saved actions a second time.
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    // kSignals and previous_ are indexed together, one saved action per signal.
    static constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
    std::array<struct sigaction, 2> previous_{};
};

// The rows of --study-csv as they finish: into a temporary file beside the
// target (QSaveFile), each row flushed, renamed over the target at the end,
// also when the study was interrupted; or onto the standard output.
class StreamedTable {
public:
    // Only a real path gets a QSaveFile. It is checked for writability first and opened before any
    // row exists. The path "-" opens nothing.
    StreamedTable(const QString& path, std::ostream& out) : path_(path), out_(out) {
        if (path_ != QLatin1String(kStdoutPath)) {
            CheckWritable(path_);
            file_.emplace(path_);
            // A FIFO or a device is written as it stands.
            file_->setDirectWriteFallback(true);
            // errno is cleared so that any value it holds after open comes from this open.
            errno = 0;
            if (!file_->open(QIODevice::WriteOnly)) {
                throw Error("Die Datei " + Quoted(path_) + " kann nicht geschrieben werden.");
            }
        }
    }
    void Write(const std::string& text) {
        if (!file_) {
            WriteStdout(out_, QByteArray::fromStdString(text));
            return;
        }
        // Every row is written and flushed on its own, so finished rows reach the temporary file
        // at once. A short write or a failed flush throws Error, which RunCli reports as exit 1.
        // The QSaveFile is then never committed, and the target stays unchanged.
        if (file_->write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()) ||
            !file_->flush()) {
            throw Error("Die Datei " + Quoted(path_) + " kann nicht geschrieben werden.");
        }
    }
    void Commit() {
        // The commit that renames the temporary file over the target runs while a SignalsHeld is
        // alive. Nothing is done for standard output.
        const SignalsHeld held;
        if (file_ && !file_->commit()) {
            throw Error("Die Datei " + Quoted(path_) + " kann nicht geschrieben werden.");
        }
    }

private:
    QString path_;
    std::ostream& out_;
    std::optional<QSaveFile> file_;
};

int RunStudyCommand(const Request& request, std::ostream& out, std::ostream& err,
                    bool progressBar) {
    MeasuredCharts measured;
    WindowState started = StartedWindow(measured);
    started.choice = ChoiceOf(request);
    // Fixed inputs are checked before any run, so a bad one gives exit 2 before the study starts.
    if (const auto rejected = RejectedFixedInput(request.variations, request.texts, started)) {
        Report(err, *rejected);
        return kExitRejected;
    }
    if (request.studyChart) {
        // The study chart's path is checked before the runs, so a bad path fails before the long
        // computation.
        CheckWritable(request.studyChart->path);
    }
    std::optional<StreamedTable> streamed;
    std::optional<InterruptCatcher> catcher;
    StudyHooks hooks;
    hooks.charts = &measured;
    // Only a streamed table writes its header first, appends each row through hooks.finished and
    // catches SIGINT and SIGTERM. Without --study-csv the signals keep their usual action.
    if (!request.studyCsv.isEmpty()) {
        streamed.emplace(request.studyCsv, out);
        streamed->Write(StudyCsvHeader(request.variations));
        hooks.finished = [&streamed](const StudyRow& row) { streamed->Write(StudyCsvRow(row)); };
        catcher.emplace();
        hooks.stop = &gInterrupted;
    }
    if (progressBar) {
        hooks.progress = [&err](std::size_t done, std::size_t total) {
            err << ProgressBar(done, total) << std::flush;
        };
    }
    const std::vector<StudyRow> rows = RunStudy(request.variations, request.texts, started, hooks);
    if (progressBar) {
        // Ends the progress bar's line before any message follows.
        err << '\n' << std::flush;
    }
    // The expected count is the product of the variations' value counts. For example, pressure
    // from 2 to 8 in steps of 0,5 has 13 values, and with a second axis of 5 values that makes 65
    // runs.
    std::size_t runs = 1;
    for (const Variation& variation : request.variations) {
        runs *= variation.texts.size();
    }
    if (streamed) {
        // The file is committed even after an interrupt, so the finished rows stay in the target.
        streamed->Commit();
        // Fewer rows than runs means the study stopped early. That is exit 1, and no chart is
        // drawn.
        if (rows.size() < runs) {
            Report(err, "Studie abgebrochen: " + std::to_string(rows.size()) + " von " +
                            std::to_string(runs) + " Läufen fertig, ihre Zeilen stehen in " +
                            Quoted(request.studyCsv) + ".");
            return kExitFailed;
        }
    } else {
        // Without streaming, the whole table is printed at once after all runs.
        Print(out, StudyCsv(request.variations, rows));
    }
    // When no run succeeded, it is exit 1 and no chart. Any streamed table has already been
    // committed by then.
    if (std::none_of(rows.begin(), rows.end(),
                     [](const StudyRow& row) { return row.status == RunStatus::Ok; })) {
        Report(err, "Kein Lauf der Studie ist gelungen; kein Diagramm.");
        return kExitFailed;
    }
    if (request.studyChart) {
        WriteOutputs({{request.studyChart->path, StudyChart(request, rows)}}, out);
    }
    return kExitSuccess;
}

} // namespace

// Parses the arguments and then takes one road: help, version, a study when --vary is given, or
// else a single Start.
int RunCli(const QStringList& arguments, std::ostream& out, std::ostream& err, bool progressBar) {
    Request request;
    try {
        request = ParseArguments(arguments);
    } catch (const UsageError& e) {
        Report(err, std::string(e.what()) + " (Hilfe: druckflieger-cli --help)");
        return kExitRejected;
    }
    try {
        if (request.help) {
            Print(out, HelpText());
            return kExitSuccess;
        }
        if (request.version) {
            Print(out, std::string(kToolName) + " " + DF_VERSION + "\n");
            return kExitSuccess;
        }
        if (!request.variations.empty()) {
            return RunStudyCommand(request, out, err, progressBar);
        }
        return RunSingle(request, out, err);
    } catch (const Error& e) {
        Report(err, e.what());
    } catch (const std::bad_alloc&) {
        Report(err, "Zu wenig Arbeitsspeicher.");
    }
    return kExitFailed;
}

} // namespace df
