// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc/rocket_runs.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>

#include "doc/flugmappe_physics.h"
#include "model/parameters.h"
#include "model/simulation.h"
#include "model/trace_fit.h"
#include "platform/checked.h"
#include "platform/numtext.h"

namespace df::doc {

namespace {

// The document is made in one go: a rejected field is a mistake in its tables.
class RejectingWarner : public FieldWarner {
public:
    void Warn(InputField field) override {
        throw std::runtime_error("Eingabefeld nicht positiv: " +
                                 std::string(TextsOf(field).caption));
    }
};

// The parameters of `inputs`, as the window reads them.
RocketRun Read(const InputTexts& inputs) {
    RocketRun run{inputs, {}, {}};
    RejectingWarner warner;
    // Qt's own arithmetic between the runs may leave status flags behind.
    ClearFpuFlags();
    if (!ReadParameters(inputs, warner, run.params)) {
        throw std::runtime_error("Eingaben abgelehnt");
    }
    return run;
}

} // namespace

RocketRun RunRocket(const InputTexts& inputs) {
    RocketRun run = Read(inputs);
    Simulate(run.params, run.results);
    return run;
}

RocketRun RunFill(const InputTexts& inputs, double water) {
    RocketRun run = Read(inputs);
    SimulateFill(run.params, water, run.results);
    return run;
}

ExtendedInputs ExtendedOf(const InputTexts& inputs) {
    const auto field = [&](InputField f) {
        return static_cast<double>(TextToFloat(inputs[Index(f)]));
    };
    ExtendedInputs e;
    e.volume = field(InputField::Volume) / 1000;                // l to m^3
    e.emptyMass = field(InputField::Mass) / 1000;               // g to kg
    e.overpressure = field(InputField::Pressure) * 1e5;         // bar to Pa
    e.rocketDiameter = field(InputField::RocketDiameter) / 100; // cm to m
    e.nozzleDiameter = field(InputField::NozzleDiameter) / 100; // cm to m
    e.cw = field(InputField::Cw);
    return e;
}

std::vector<RocketRun> Vary(InputField field, const std::vector<std::string>& texts) {
    std::vector<RocketRun> runs;
    for (const std::string& text : texts) {
        InputTexts inputs = DefaultInputTexts();
        inputs[Index(field)] = text;
        runs.push_back(RunRocket(inputs));
    }
    return runs;
}

WithoutPulse FlightWithoutPulse(const ExtendedInputs& inputs, const ExtendedFlight& flight) {
    constexpr double kG = 9.81; // m/s^2
    WithoutPulse result{flight.water, flight.maxHeight, flight.landingTime};
    if (!flight.liftsOff || !flight.airPulseEndTime) {
        return result; // the water phase was the last powered one
    }
    // The water has left: the rocket carries its empty mass and all the air.
    const double air = inputs.volume - flight.water;                        // m^3
    const double airMass = (inputs.overpressure + kAmbientPressure) * air / // kg
                           (kTrueGasConstant * 293);
    const double drag = 0.5 * inputs.cw * 1.3 * M_PI * inputs.rocketDiameter * // kg/m
                        inputs.rocketDiameter / 4;
    const double terminal = std::sqrt(kG * (inputs.emptyMass + airMass) / drag); // m/s
    for (const PhaseEnd& end : flight.phases) {
        if (end.phase == ExtendedPhase::Water) {
            const double ratio = end.velocity / terminal;
            result.maxHeight =
                end.height + terminal * terminal / (2 * kG) * std::log1p(ratio * ratio);
            const double rise = terminal / kG * std::atan(ratio); // s
            const double fall = terminal / kG *                   // s
                                std::acosh(std::exp(kG * result.maxHeight / (terminal * terminal)));
            result.flightTime = end.time + rise + fall;
        }
    }
    return result;
}

// What the tool prints, standard and error output, for `options`.
std::string ToolAnswer(const std::string& tool, const std::string& options) {
    const std::string command = "'" + tool + "' " + options + " 2>&1";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        throw std::runtime_error("Kann " + tool + " nicht starten");
    }
    std::string answer;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        answer.append(buffer.data(), n);
    }
    return answer;
}

std::string FillOption(double water) {
    return " --fill=" + FormatFixed(water * 1000, 0, 2);
}

// The cw that the tool's stopwatch fits to `seconds` for the default rocket
// with the fill `water` (m^3), in the model that `options` choose: its line
// "Widerstandsbeiwert cw 1,1502".
std::string ToolCw(const std::string& tool, const std::string& options, double water,
                   double seconds) {
    const std::string answer =
        ToolAnswer(tool, options + FillOption(water) +
                             " --measured-flight-time=" + FormatFixed(seconds, 0, 2));
    static const std::regex kLine("Widerstandsbeiwert cw\\s+([0-9]+,[0-9]+)");
    std::smatch cw;
    if (!std::regex_search(answer, cw, kLine)) {
        throw std::runtime_error("Die Stoppuhr des Werkzeugs antwortet nicht wie erwartet: " +
                                 answer);
    }
    return cw[1];
}

// Writes the example's trace to `path`: a semicolon table with decimal
// commas and the height above sea level, the noise drawn from a fixed seed.
void WriteTraceExample(const std::string& path, const RocketRun& flown) {
    const HeightAt height = BasicHeightAt(flown.results);
    std::mt19937 random(27);
    std::normal_distribution<double> noise(0, kTraceNoise);
    std::string text = "Zeit in s;Höhe in m\n";
    const double end = kTraceLaunch + flown.results.PhaseEndTime[3] + 1; // s
    for (int i = 0; i * kTraceStep < end; ++i) {
        const double t = i * kTraceStep; // s on the altimeter's clock
        text += FormatFixed(t, 0, 2) + ";" +
                FormatFixed(kTraceAltitude + height(t - kTraceLaunch) + noise(random), 0, 2) + "\n";
    }
    std::ofstream file(path, std::ios::binary);
    if (!(file << text)) {
        throw std::runtime_error("Kann " + path + " nicht schreiben");
    }
}

// The tool's lines for the trace at `path` and the runs the document draws.
TraceExample TraceExampleOf(const std::string& tool, const std::string& path) {
    InputTexts inputs = DefaultInputTexts();
    inputs[Index(InputField::Cw)] = FormatFixed(kTraceCw, 0, 2);
    WriteTraceExample(path, RunFill(inputs, kChosenFill));
    TraceExample example;
    const std::string answer =
        ToolAnswer(tool, FillOption(kChosenFill) + " --measured-trace='" + path + "'");
    static const std::regex kLine("(Messreihe: [^\t\n]+|Abweichung \\(RMSE\\)|Mittlere absolute "
                                  "Abweichung|Größte Abweichung|cw aus Messreihe)\t([^\n]+)");
    for (auto it = std::sregex_iterator(answer.begin(), answer.end(), kLine);
         it != std::sregex_iterator(); ++it) {
        example.tool[(*it)[1]] = (*it)[2];
    }
    if (example.tool.size() != 7) {
        throw std::runtime_error("Das Werkzeug antwortet auf die Messreihe nicht wie erwartet: " +
                                 answer);
    }
    auto read = ReadTraceFile(path);
    if (const auto* refusal = std::get_if<TraceRefusal>(&read)) {
        throw std::runtime_error(path + ": " + refusal->reason);
    }
    example.trace = std::get<MeasuredTrace>(std::move(read));
    const InputTexts defaults = DefaultInputTexts();
    example.given = RunFill(defaults, kChosenFill);
    inputs[Index(InputField::Cw)] = example.tool.at("cw aus Messreihe");
    example.fitted = RunFill(inputs, kChosenFill);
    const TFlightResults& fitted = example.fitted.results;
    example.fittedRmse =
        DeviationFromTrace(example.trace, BasicHeightAt(fitted), fitted.PhaseEndTime[3])
            .value_or(TraceDeviation{})
            .rmse;
    return example;
}

DocumentRuns MakeDocumentRuns(const std::string& tool, const std::string& traceFile) {
    DocumentRuns runs;
    const InputTexts defaults = DefaultInputTexts();
    runs.standard = RunRocket(defaults);
    runs.pressures = Vary(InputField::Pressure, {"1,0", "1,5", "2,0", "2,5", "3,0", "3,5", "4,0",
                                                 "4,5", "5,0", "5,5", "6,0"});
    for (const RocketRun& run : runs.pressures) {
        runs.pressuresExtended.push_back(SimulateExtended(ExtendedOf(run.inputs)));
    }
    runs.nozzles = Vary(InputField::NozzleDiameter, {"1,0", "1,5", "2,2"});
    runs.chosen = RunFill(defaults, kChosenFill);
    runs.extendedInputs = ExtendedOf(defaults);
    const ExtendedInputs& e = runs.extendedInputs;
    runs.extended = SimulateExtended(e);
    runs.chosenExtended = SimulateExtended(e, kChosenFill);
    // The best fill without the air pulse, over the sweep's fills.
    for (const double water : runs.extended.sweepWater) {
        const WithoutPulse flight = FlightWithoutPulse(e, FlyExtended(e, water));
        if (flight.maxHeight > runs.withoutPulse.maxHeight) {
            runs.withoutPulse = flight;
        }
    }
    ExtendedInputs losses = e;
    losses.dischargeCoefficient = kDischargeCoefficient;
    runs.nozzleLosses = SimulateExtended(losses);
    ExtendedInputs tube = e;
    tube.tubeLength = kTubeLength;
    tube.tubeDiameter = kTubeDiameter;
    runs.launchTube = SimulateExtended(tube);
    tube.dischargeCoefficient = kDischargeCoefficient;
    runs.allEffects = SimulateExtended(tube);
    runs.tableFills = {0.2e-3, 0.4e-3, 0.6e-3, 0.8e-3, 1.0e-3};
    for (const double water : runs.tableFills) {
        runs.tableBasic.push_back(RunFill(defaults, water));
        runs.tableExtended.push_back(SimulateExtended(e, water));
    }
    // The drag factor of the density at 20 °C: cw scaled by 1,204 / 1,3.
    InputTexts warm = defaults;
    warm[Index(InputField::Cw)] =
        FormatFixed(TextToFloat(defaults[Index(InputField::Cw)]) * WarmAirDensity() / 1.3L, 0, 4);
    runs.warmAir = RunRocket(warm);
    for (const char* cw : {"0,05", "2"}) {
        InputTexts inputs = defaults;
        inputs[Index(InputField::Cw)] = cw;
        runs.cwRange.push_back(RunFill(inputs, kChosenFill));
    }
    runs.toolCw = ToolCw(tool, "", kChosenFill, kExampleFlightTime);
    runs.toolCwExtended = ToolCw(tool, "--model=extended", kChosenFill, kExampleFlightTime);
    runs.trace = TraceExampleOf(tool, traceFile);
    runs.chute = MakeChuteRuns();
    return runs;
}

} // namespace df::doc
