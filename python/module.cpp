// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The module druckflieger: the Start road (road/), its studies and its
// stopwatch, with numpy arrays and German errors. The interpreter lock is
// released while the model computes.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/comparison.h"
#include "model/extended_model.h"
#include "model/flight_laws.h"
#include "model/input_reasons.h"
#include "model/result_texts.h"
#include "model/trace.h"
#include "model/trace_fit.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "python/arguments.h"
#include "python/docstrings.h"
#include "road/messages.h"
#include "road/options.h"
#include "road/road.h"
#include "road/stopwatch.h"
#include "road/study.h"

namespace py = pybind11;

namespace df::python {

namespace {

// Upper bound for the points of Result.trajectory(); Trajectory() refuses any count outside 1 to
// this value with a ValueError before any computing starts.
constexpr int kMaxTrajectorySteps = 1000000;

// The exception classes, made at import and kept by the module for as long as
// the interpreter runs.
PyObject* gInputError = nullptr;
// Set once in the module's init and never reset; RaiseFlightError calls this class to build each
// instance it raises.
PyObject* gFlightError = nullptr;
// The Trajectory namedtuple class; the init releases its reference into this pointer, so the class
// stays alive for the interpreter's lifetime.
PyObject* gTrajectory = nullptr;

// The window after its start-up Start with the default texts, made once.
const WindowState& Started() {
    // A function-local static, so it is built on the first call only; callers copy it, which lets
    // every Start begin from the same start-up window.
    static const WindowState window = [] {
        NoCharts none;
        return StartedWindow(none);
    }();
    return window;
}

// One entry of Result.phases; the basic model always gives three of these, and the extended model
// gives one per PhaseEnd of its flight.
struct Phase {
    std::string name;
    double endTime = 0;     // s since launch
    double endHeight = 0;   // m
    double endVelocity = 0; // m/s, positive upwards
};

// Holds both what Python reads and what is needed to rebuild it: pickling keeps only inputs,
// choice and landingSpeed, and runs the Start again on load.
struct Result {
    std::string model;
    double optimalFill = 0;      // m^3
    double maxHeight = 0;        // m
    double burnoutVelocity = 0;  // m/s
    double flightTime = 0;       // s
    double ascentTime = 0;       // s
    double fallTime = 0;         // s
    double impactVelocity = 0;   // m/s, negative
    double burnoutHeight = 0;    // m
    double burnoutTime = 0;      // s
    double terminalVelocity = 0; // m/s, positive
    py::tuple texts;
    py::dict parameters;
    py::array sweepWater;
    py::array apexHeights;
    py::array burnoutVelocities;
    std::vector<Phase> phases;
    // What was flown: a pickled result holds these and flies them again.
    InputTexts inputs;
    // The model switch and option texts of the Start, kept so that pickling can store and replay
    // them.
    ModelChoice choice;
    // Read by Trajectory() for the basic model, which rebuilds its table from these results.
    TFlightResults basic;                   // the basic model's results, for its flight laws
    // Set only by ExtendedResultOf; when it is present, Trajectory() samples this flight and
    // ignores `basic`.
    std::optional<ExtendedFlight> extended; // the fuller model's flight
    // For the extended model, a dict of six energy terms; the basic model leaves it None.
    py::object energy = py::none();
    // The canopy and the criterion, as the tool's JSON gives them: the dict
    // of its "Parachute" object, the name of its "Criterion"; None without.
    py::object parachute = py::none();
    py::object criterion = py::none();
    // Filled by AddParachute from the outcome's broken limits; it stays empty without contest.
    py::list brokenLimits;              // the contest's German sentences, one per broken limit
    std::optional<double> landingSpeed; // m/s, asked for: flown again when unpickled
};

// What fit_cw() returns; its fields are brace-initialised in declaration order by FitCwOf and by
// the unpickler, so a new field must be added in both places.
struct CwFitResult {
    double cw = 0;
    std::string cwText;                // four decimals, decimal comma
    // Parsed from the fit's lowest and highest texts; an unparseable text becomes 0.
    std::pair<double, double> cwRange; // the least and the greatest cw that fit
    std::pair<std::string, std::string> cwRangeTexts;
    double measuredFlightTime = 0; // s, the mean of the times given
    std::string uncertaintyText;   // "±0,1 s", as the tool writes it
    Result result;
};

// Sets the Python error indicator to the ready-made instance and throws error_already_set, so
// pybind11 hands that exact object on to Python instead of translating a C++ exception.
[[noreturn]] void Raise(PyObject* type, const py::object& error) {
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

// `field` names what was refused: a field's caption, or the measured time.
[[noreturn]] void RaiseInputError(const std::string& message, const std::string& field,
                                  const std::string& argument, const std::string& text,
                                  const std::string& reason) {
    // Builds the instance by calling the class with the message, then attaches the four attributes
    // that callers read.
    py::object error = py::handle(gInputError)(message);
    error.attr("field") = field;
    error.attr("argument") = argument;
    error.attr("text") = py::str(text);
    error.attr("reason") = reason;
    Raise(gInputError, error);
}

// A field's text refused with `reason`, worded as the tool words it.
[[noreturn]] void RaiseRefused(const std::string& caption, const std::string& argument,
                               const std::string& text, const std::string& reason) {
    // With caption "Volumen in l", argument "volume" and reason "Zahl erwartet", the message reads
    // "Ungültige Eingabe im Feld »Volumen in l« (volume=…): Zahl erwartet", with the text shown
    // through Visible().
    RaiseInputError("Ungültige Eingabe im Feld »" + caption + "« (" + argument + "=" +
                        Visible(text) + "): " + reason,
                    caption, argument, text, reason);
}

// Raises for one of the main input fields; `tooLarge` picks kTooLarge as the reason, and otherwise
// NumberReason() words why the text is not a number.
[[noreturn]] void RaiseRejected(InputField field, const std::string& text, bool tooLarge) {
    RaiseRefused(OneLineCaption(TextsOf(field).caption), KeywordOf(field), text,
                 tooLarge ? kTooLarge : NumberReason(text));
}

// `grounded` and `result` override the class-level defaults of False and None that the module init
// sets.
[[noreturn]] void RaiseFlightError(const std::string& message, bool grounded = false,
                                   py::object result = py::none()) {
    py::object error = py::handle(gFlightError)(message);
    error.attr("grounded") = grounded;
    error.attr("result") = std::move(result);
    Raise(gFlightError, error);
}

// A numpy array of `values` in the type `Value`.
template <typename Value, typename Values> py::array_t<Value> ArrayOf(const Values& values) {
    // Converts element by element into a vector of `Value` first (float, for instance), then
    // builds the numpy array from that buffer; with no base object, pybind11 copies the data into
    // the new array.
    const std::vector<Value> copy(values.begin(), values.end());
    return py::array_t<Value>(static_cast<py::ssize_t>(copy.size()), copy.data());
}

// Maps the window's basic results into a Result; PhaseEndTime[2] is the apex time and
// PhaseEndTime[3] the landing time, as the ascent and flight times below use them.
Result BasicResult(const WindowState& window, const ResultTextArray& texts) {
    const TRocketParameters& p = window.params;
    const TFlightResults& r = window.results;
    Result result;
    result.model = "basic";
    result.optimalFill = r.OptimalFill;
    result.maxHeight = r.MaxHeight;
    result.burnoutVelocity = r.BurnoutVelocity;
    result.flightTime = r.PhaseEndTime[3];
    result.ascentTime = r.PhaseEndTime[2];
    // As the window's text forms it, in extended precision.
    result.fallTime =
        static_cast<double>(static_cast<long double>(r.PhaseEndTime[3]) - r.PhaseEndTime[2]);
    result.impactVelocity = r.ImpactVelocity;
    result.burnoutHeight = r.BurnoutHeight;
    result.burnoutTime = r.BurnoutTime;
    result.terminalVelocity = r.TerminalVelocity;
    // The texts the Start formed are converted into a Python tuple of strings.
    result.texts = py::cast(texts);
    // The parameters of the basic model, in the units it holds them.
    result.parameters["drag_factor"] = p.DragFactor;
    result.parameters["volume"] = p.Volume;
    result.parameters["empty_mass"] = p.EmptyMass;
    result.parameters["nozzle_area"] = p.NozzleArea;
    result.parameters["overpressure"] = p.Overpressure;
    std::vector<double> water;
    // The loop includes kSweepLastIndex, so the array has kSweepLastIndex + 1 fills, each
    // converted from the volume by SweepWater().
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        water.push_back(ToDouble(SweepWater(n, p.Volume)));
    }
    result.sweepWater = ArrayOf<double>(water);
    // float32 arrays, the precision of the basic model's sweep tables.
    result.apexHeights = ArrayOf<float>(r.ApexHeights);
    result.burnoutVelocities = ArrayOf<float>(r.BurnoutVelocities);
    // Burnout ends at the burnout height and velocity, the apex at the maximum height with
    // velocity 0, and landing at height 0 with the impact velocity.
    result.phases = {
        {PhaseName(1), r.PhaseEndTime[1], r.BurnoutHeight, r.BurnoutVelocity},
        {PhaseName(2), r.PhaseEndTime[2], r.MaxHeight, 0},
        {PhaseName(3), r.PhaseEndTime[3], 0, r.ImpactVelocity},
    };
    // Kept whole so that Trajectory() can rebuild the flight table later without running the Start
    // again.
    result.basic = r;
    return result;
}

// The Trajectory tuple of `samples` (time s, height m, velocity m/s, phase),
// the numbers in the model's `Value` type.
template <typename Value, typename Samples> py::object TrajectoryOf(const Samples& samples) {
    // Splits the samples into three numeric columns and one column of German phase names.
    std::vector<Value> time, height, velocity;
    py::list phase;
    for (const auto& p : samples) {
        time.push_back(p.time);
        height.push_back(p.height);
        velocity.push_back(p.velocity);
        phase.append(std::string(PhaseName(p.phase)));
    }
    // Calls the namedtuple class directly; the phase names become a numpy array of strings through
    // numpy.array.
    return py::handle(gTrajectory)(ArrayOf<Value>(time), ArrayOf<Value>(height),
                                   ArrayOf<Value>(velocity),
                                   py::module_::import("numpy").attr("array")(phase));
}

// Samples the stored flight with `points` steps, either from the extended flight or from the basic
// results.
py::object Trajectory(const Result& result, int points) {
    if (points < 1 || points > kMaxTrajectorySteps) {
        throw py::value_error("points: 1 bis " + std::to_string(kMaxTrajectorySteps) +
                              " Zeitschritte erwartet");
    }
    if (result.extended) {
        std::vector<ExtendedSample> samples;
        {
            // The GIL is released only while C++ computes; the samples are turned into Python
            // objects after it has been taken back.
            py::gil_scoped_release release;
            samples = result.extended->Trajectory(points);
        }
        // Extended samples come out as float64, the basic table further down as float32.
        return TrajectoryOf<double>(samples);
    }
    std::vector<FlightPoint> table;
    std::optional<std::string> error;
    {
        // The model's Error is caught inside the released block and only kept as a string, because
        // a Python exception may only be raised once the GIL is held again.
        py::gil_scoped_release release;
        try {
            // Resets the floating-point status flags right before the table is computed.
            ClearFpuFlags();
            table = FlightTableWithEnds(result.basic, points);
        } catch (const Error& e) {
            error = e.what();
        }
    }
    if (error) {
        RaiseFlightError(*error);
    }
    return TrajectoryOf<float>(table);
}

// ---- inputs

using Arguments = std::array<py::handle, kInputFieldCount>;

// Arguments are taken in InputField index order, so Simulate must pass its six inputs in that same
// order.
InputTexts TextsOf(const Arguments& arguments) {
    InputTexts texts;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        texts[i] = FieldText(arguments[i], KeywordOf(static_cast<InputField>(i)));
    }
    return texts;
}

// The field texts of keyword arguments over the defaults; TypeError for any
// keyword that is not a field (or is in `refused`).
InputTexts TextsOf(const py::kwargs& inputs, const std::vector<std::string>& refused = {}) {
    // Starts from the defaults, so any field that is not given keeps its default text.
    InputTexts texts = DefaultInputTexts();
    for (const auto& [key, value] : inputs) {
        const std::string keyword = py::str(key);
        const auto field = FieldOfKeyword(keyword);
        // Both unknown keywords and those listed in `refused` raise TypeError; fit_cw() refuses
        // "cw", and study() refuses its varied keywords so that they cannot also be fixed.
        if (!field || std::find(refused.begin(), refused.end(), keyword) != refused.end()) {
            throw py::type_error("unerwartetes Argument »" + keyword + "«");
        }
        texts[Index(*field)] = FieldText(value, keyword);
    }
    return texts;
}

// A str other than "basic" or "extended" raises ValueError with its repr; any non-str raises
// TypeError.
Model ModelOf(py::handle model) {
    if (py::isinstance<py::str>(model)) {
        const std::string name = py::str(model);
        if (name == "basic" || name == "extended") {
            return name == "basic" ? Model::Basic : Model::Extended;
        }
        throw py::value_error("model: \"basic\" oder \"extended\" erwartet, nicht " +
                              std::string(py::repr(model)));
    }
    throw py::type_error("model: \"basic\" oder \"extended\" erwartet");
}

// ---- simulate

struct RoadRun {
    // The window after the Start together with the Start's outcome; callers read both to form
    // results or errors.
    WindowState window;
    StartOutcome outcome;
};

// One Start on the road, `choice` its model switch.
RoadRun RunRoad(const InputTexts& texts, const ModelChoice& choice = {}) {
    // The whole Start runs without the GIL, so nothing in it may touch Python objects; the texts
    // and the choice are plain C++ values.
    py::gil_scoped_release release;
    // Copies the start-up window, and then the choice replaces its model switch, so no state from
    // an earlier Start carries over.
    RoadRun run{Started(), {}};
    run.window.choice = choice;
    NoCharts none;
    run.outcome = RunStart(texts, run.window, none);
    return run;
}

// Builds a Result from the extended model; a rocket that does not lift off raises FlightError with
// grounded=True and no result.
Result ExtendedResultOf(const ExtendedInputs& inputs, const ExtendedResults& computed) {
    const ExtendedFlight& f = computed.flight;
    if (!f.liftsOff) {
        RaiseFlightError(kGroundedMessage, true);
    }
    Result result;
    result.model = "extended";
    result.optimalFill = f.water;
    result.maxHeight = f.maxHeight;
    result.burnoutVelocity = f.burnoutVelocity;
    result.flightTime = f.landingTime;
    result.ascentTime = f.apexTime;
    // Fall time is landing time less apex time: for example, apex 2.1 s and landing 6.4 s give 4.3
    // s.
    result.fallTime = f.landingTime - f.apexTime;
    result.impactVelocity = f.impactVelocity;
    result.burnoutHeight = f.burnoutHeight;
    result.burnoutTime = f.burnoutTime;
    result.terminalVelocity = f.terminalVelocity;
    result.texts = py::cast(ExtendedResultTexts(f));
    // The extended model's parameters, taken from its inputs as they stand.
    result.parameters["volume"] = inputs.volume;
    result.parameters["empty_mass"] = inputs.emptyMass;
    result.parameters["overpressure"] = inputs.overpressure;
    result.parameters["rocket_diameter"] = inputs.rocketDiameter;
    result.parameters["nozzle_diameter"] = inputs.nozzleDiameter;
    result.parameters["cw"] = inputs.cw;
    result.parameters["launch_tube_length"] = inputs.tubeLength;
    result.parameters["launch_tube_diameter"] = inputs.tubeDiameter;
    result.parameters["discharge_coefficient"] = inputs.dischargeCoefficient;
    result.sweepWater = ArrayOf<double>(computed.sweepWater);
    result.apexHeights = ArrayOf<double>(computed.apexHeights);
    result.burnoutVelocities = ArrayOf<double>(computed.burnoutVelocities);
    // One Phase for each phase end that the flight records.
    for (const PhaseEnd& end : f.phases) {
        result.phases.push_back(
            {std::string(PhaseName(end.phase)), end.time, end.height, end.velocity});
    }
    py::dict energy;
    energy["air_work"] = f.energy.airWork;
    energy["rocket_kinetic"] = f.energy.rocketKinetic;
    energy["exhaust"] = f.energy.exhaust;
    energy["drag_work"] = f.energy.dragWork;
    energy["potential"] = f.energy.potential;
    energy["landing_loss"] = f.energy.landingLoss;
    result.energy = energy;
    // Stored for Trajectory(), which samples it again on request.
    result.extended = f;
    return result;
}

// InputError for a field the Start refused, as the tool words it.
void RaiseIfRefused(const RoadRun& run, const InputTexts& texts) {
    // Checks in order: a main input, then a model option, then a canopy field; only the first
    // refusal found is raised, and it returns quietly when there is none.
    const StartOutcome& outcome = run.outcome;
    if (outcome.rejected) {
        RaiseRejected(*outcome.rejected, texts[Index(*outcome.rejected)], outcome.tooLarge);
    }
    if (const std::optional<Refusal>& refusal = outcome.refusedModelField) {
        // The model option's text is taken from the choice, not from `texts`, because these fields
        // live in the model switch.
        RaiseRefused(std::string(kExtraFieldTexts[Index(refusal->field)].caption),
                     KeywordOf(refusal->field), run.window.choice.texts[Index(refusal->field)],
                     refusal->reason);
    }
    if (const std::optional<ParachuteRefusal>& refusal = outcome.refusedParachute) {
        const ParachuteTexts& canopy = run.window.choice.parachute;
        // This order (diameter, cw, opens) must match the index order of the parachute field enum,
        // which kParachuteCaptions and ApplyPlan also rely on.
        const std::string canopyTexts[] = {canopy.diameter, canopy.cw, canopy.opens};
        const auto index = static_cast<std::size_t>(refusal->field);
        RaiseRefused(std::string(kParachuteCaptions[index]), KeywordOf(refusal->field),
                     canopyTexts[index], refusal->reason);
    }
}

// None for a value that is not there (NaN in the tool's JSON is its null).
py::object NumberOrNone(std::optional<double> value) {
    // A present value becomes a Python float, and an absent one becomes None.
    return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// The canopy's flight in place of the bare one's, and the parts the tool's
// JSON adds: "Parachute" and "Criterion".
void AddParachute(const RoadRun& run, std::optional<double> landingSpeed, Result& result) {
    // Called after the Result is built and overwrites it: with a canopy flight, its height, times
    // and impact velocity replace those of the bare rocket, while the burnout figures stay.
    const ModelChoice& choice = run.window.choice;
    const ParachuteReport report = ParachuteOf(run.window, run.outcome, landingSpeed);
    result.landingSpeed = landingSpeed;
    // The contest's sentences are copied in whether or not a canopy is flown.
    for (const std::string& limit : run.outcome.brokenLimits) {
        result.brokenLimits.append(limit);
    }
    if (const std::optional<ChuteFlight>& chute = report.flight) {
        result.maxHeight = chute->maxHeight;
        result.flightTime = chute->landingTime;
        result.ascentTime = chute->AscentTime();
        result.fallTime = chute->FallTime();
        result.impactVelocity = chute->impactVelocity;
    }
    // `criterion` is set whenever an optimise criterion, the contest or a canopy plays a part, and
    // names what CriterionOf() resolves to.
    if (choice.criterion || choice.contest || report.canopy) {
        // Indexed by the Criterion enum value, so the order must match the enum and the list in
        // ApplyPlan.
        const char* names[] = {"velocity", "height", "time"};
        result.criterion = py::str(names[static_cast<std::size_t>(choice.CriterionOf())]);
    }
    // Without a canopy and without landing_speed, `parachute` stays None.
    if (!report.canopy && !landingSpeed) {
        return;
    }
    // Points at the opening motion only when the canopy flight records one; the open_* entries are
    // None otherwise.
    const Motion* opening =
        report.flight && report.flight->opening ? &*report.flight->opening : nullptr;
    py::dict parachute;
    parachute["diameter"] =
        NumberOrNone(report.canopy ? std::optional(report.canopy->diameter) : std::nullopt);
    parachute["cw"] = report.cw;
    parachute["open_time"] = NumberOrNone(opening ? std::optional(opening->time) : std::nullopt);
    parachute["open_height"] =
        NumberOrNone(opening ? std::optional(opening->height) : std::nullopt);
    parachute["descent_rate"] =
        NumberOrNone(report.flight ? std::optional(report.flight->descentRate) : std::nullopt);
    // Given as a magnitude: an impact velocity of -4.2 m/s becomes 4.2.
    parachute["landing_speed"] = NumberOrNone(
        report.flight ? std::optional(std::abs(report.flight->impactVelocity)) : std::nullopt);
    parachute["required_diameter"] = NumberOrNone(report.requiredDiameter);
    result.parachute = parachute;
}

// The result of a Start, or the error the tool reports for it; a grounded
// basic rocket's result is what the window shows, with the earlier fill.
Result ShownResult(const RoadRun& run, const InputTexts& texts,
                   std::optional<double> landingSpeed = {}) {
    // Refusals come first as InputError; a Start without result texts is a FlightError carrying
    // the outcome's message, or kAssertionFailed when it has none.
    RaiseIfRefused(run, texts);
    const StartOutcome& outcome = run.outcome;
    if (!outcome.texts) {
        RaiseFlightError(outcome.error.value_or(std::string(kAssertionFailed)));
    }
    // Extended results are built from the model's flights, but their texts are replaced with those
    // the Start formed.
    if (outcome.flights && run.window.choice.model == Model::Extended) {
        Result result = ExtendedResultOf(outcome.flights->inputs, outcome.flights->extended);
        result.texts = py::cast(*outcome.texts);
        result.inputs = texts;
        result.choice = run.window.choice;
        AddParachute(run, landingSpeed, result);
        return result;
    }
    // The basic path shows a copy of the window; with flights, their parameters and results take
    // the window's place, and without them the window's own, including the earlier fill of a
    // grounded rocket.
    WindowState shown = run.window;
    if (outcome.flights) {
        shown.params = outcome.flights->params;
        shown.results = outcome.flights->basic;
        if (run.window.choice.chosenFill) { // flown after the window's sweep: its arrays stay
            shown.results.ApexHeights = run.window.results.ApexHeights;
            shown.results.BurnoutVelocities = run.window.results.BurnoutVelocities;
        }
    }
    // The canopy parts are added after the basic numbers, so they overwrite the bare flight's
    // figures.
    Result result = BasicResult(shown, *outcome.texts);
    result.inputs = texts;
    result.choice = run.window.choice;
    AddParachute(run, landingSpeed, result);
    return result;
}

// The result of a Start; FlightError with the shown result for a grounded rocket.
Result ResultOf(const RoadRun& run, const InputTexts& texts,
                std::optional<double> landingSpeed = {}) {
    // Builds the Result in full first, so that a grounded rocket's FlightError can carry it as its
    // `result` attribute.
    Result result = ShownResult(run, texts, landingSpeed);
    if (run.outcome.grounded) {
        RaiseFlightError(kGroundedMessage, true, py::cast(result));
    }
    return result;
}

// The keyword arguments that choose the model, shared by simulate(), study(),
// fit_cw() and fit_trace(); their defaults are the tool's.
struct ModelArguments {
    // Borrowed handles to the call's arguments, valid only while the call lasts.
    py::handle model, fill, tubeLength, tubeDiameter, discharge;
};

// The model switch of `arguments`; ValueError for a fuller model's option
// given to the basic model.
ModelChoice ChoiceOf(const ModelArguments& arguments) {
    // The model's name is checked first, then each extended-only option, then fill.
    ModelChoice choice;
    choice.model = ModelOf(arguments.model);
    // The fuller model's options and the values their keywords default to.
    const std::array<std::tuple<py::handle, ExtraField, long double>, 3> options = {{
        {arguments.tubeLength, ExtraField::TubeLength, 0},
        {arguments.tubeDiameter, ExtraField::TubeDiameter, 2},
        {arguments.discharge, ExtraField::Discharge, 1},
    }};
    // For the basic model, each option must parse to its default (0, 2, 1): launch_tube_length=0.0
    // passes, while 0.5 or a text that does not parse raises ValueError; for the extended model,
    // the texts are kept and checked later by the Start.
    for (const auto& [value, field, byDefault] : options) {
        std::string text = FieldText(value, KeywordOf(field));
        if (choice.model == Model::Extended) {
            choice.texts[Index(field)] = std::move(text);
        } else if (ParseNumber(text) != std::optional(byDefault)) {
            throw py::value_error("launch_tube_length, launch_tube_diameter und "
                                  "discharge_coefficient nur mit model=\"extended\"");
        }
    }
    // Any fill other than None is stored as text for either model and marks the fill as chosen.
    if (!arguments.fill.is_none()) {
        choice.texts[Index(ExtraField::Fill)] =
            FieldText(arguments.fill, KeywordOf(ExtraField::Fill));
        choice.chosenFill = true;
    }
    return choice;
}

// The keyword arguments of the canopy and the sweep's criterion.
struct PlanArguments {
    py::handle diameter, cw, opens, optimise, contest;
};

// A keyword that takes one of `names` or None; ValueError for anything else.
std::optional<std::size_t> NameOf(py::handle value, const char* keyword,
                                  const std::vector<std::string>& names) {
    if (value.is_none()) {
        return std::nullopt;
    }
    if (py::isinstance<py::str>(value)) {
        const auto text = value.cast<std::string>();
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (text == names[k]) {
                return k;
            }
        }
    }
    std::string expected;
    for (const std::string& name : names) {
        // For {"velocity", "height", "time"} this builds "velocity", "height", "time" with quotes,
        // the list the message shows.
        expected += (expected.empty() ? "\"" : ", \"") + name + "\"";
    }
    throw py::value_error(std::string(keyword) + ": " + expected + " oder None erwartet, nicht " +
                          std::string(py::repr(value)));
}

void ApplyPlan(const PlanArguments& arguments, ModelChoice& choice) {
    // Indexed by the parachute field enum, in the same order as the handles below and as in
    // RaiseIfRefused.
    std::string* const texts[] = {&choice.parachute.diameter, &choice.parachute.cw,
                                  &choice.parachute.opens};
    const py::handle values[] = {arguments.diameter, arguments.cw, arguments.opens};
    // Each canopy option in kParachuteOptions has its text written into the matching slot.
    for (const ParachuteOption& option : kParachuteOptions) {
        const auto index = static_cast<std::size_t>(option.field);
        *texts[index] = FieldText(values[index], KeywordOf(option.field));
    }
    if (const auto criterion =
            NameOf(arguments.optimise, "optimise", {"velocity", "height", "time"})) {
        // The criterion is set only when optimise is given, so an earlier value on the choice
        // stays otherwise.
        choice.criterion = static_cast<Criterion>(*criterion);
    }
    // Contest accepts only "flugzeit"; None leaves it off.
    choice.contest = NameOf(arguments.contest, "contest", {"flugzeit"}).has_value();
}

// m/s of landing_speed, > 0 and finite, read as the tool reads --landing-speed.
std::optional<double> LandingSpeedOf(py::handle value) {
    if (value.is_none()) {
        return std::nullopt;
    }
    const auto speed = ParseNumber(FieldText(value, "landing_speed"));
    // `!(x > 0)` also refuses NaN, and isfinite() refuses infinity.
    if (!speed || !(*speed > 0) || !std::isfinite(*speed)) {
        throw py::value_error("landing_speed: m/s größer als 0 erwartet, nicht " +
                              std::string(py::repr(value)));
    }
    return static_cast<double>(*speed);
}

// Checks the model options, the plan and landing_speed before reading the six inputs, so argument
// errors are raised before any Start runs.
Result Simulate(py::handle volume, py::handle mass, py::handle pressure, py::handle rocketDiameter,
                py::handle nozzleDiameter, py::handle cw, py::handle model, py::handle fill,
                py::handle tubeLength, py::handle tubeDiameter, py::handle discharge,
                py::handle parachuteDiameter, py::handle parachuteCw, py::handle parachuteOpens,
                py::handle optimise, py::handle contest, py::handle landingSpeed) {
    ModelChoice choice = ChoiceOf({model, fill, tubeLength, tubeDiameter, discharge});
    ApplyPlan({parachuteDiameter, parachuteCw, parachuteOpens, optimise, contest}, choice);
    const std::optional<double> speed = LandingSpeedOf(landingSpeed);
    const InputTexts texts =
        TextsOf(Arguments{volume, mass, pressure, rocketDiameter, nozzleDiameter, cw});
    // A single Start; ResultOf raises a grounded rocket's FlightError with its result.
    return ResultOf(RunRoad(texts, choice), texts, speed);
}

// A pickled result: its inputs and model switch, flown again when unpickled.
py::tuple ResultState(const Result& result) {
    const ModelChoice& choice = result.choice;
    const std::optional<int> criterion =
        choice.criterion ? std::optional(static_cast<int>(*choice.criterion)) : std::nullopt;
    return py::make_tuple(
        result.inputs, choice.model == Model::Extended, choice.texts, choice.chosenFill,
        py::make_tuple(choice.parachute.diameter, choice.parachute.cw, choice.parachute.opens),
        criterion, choice.contest, result.landingSpeed);
}

// Accepts four or eight parts; a four-part state has no canopy, criterion, contest or landing
// speed.
Result ResultFromState(const py::tuple& state) {
    // Four parts: pickled before the canopy came.
    if (state.size() != 4 && state.size() != 8) {
        throw std::runtime_error("druckflieger.Result: unbekannter Zustand");
    }
    const auto inputs = state[0].cast<InputTexts>();
    ModelChoice choice;
    choice.model = state[1].cast<bool>() ? Model::Extended : Model::Basic;
    choice.texts = state[2].cast<ExtraTexts>();
    choice.chosenFill = state[3].cast<bool>();
    std::optional<double> landingSpeed;
    if (state.size() == 8) {
        const auto canopy = state[4].cast<std::array<std::string, 3>>();
        choice.parachute = {canopy[0], canopy[1], canopy[2]};
        if (const auto criterion = state[5].cast<std::optional<int>>()) {
            choice.criterion = static_cast<Criterion>(*criterion);
        }
        choice.contest = state[6].cast<bool>();
        landingSpeed = state[7].cast<std::optional<double>>();
    }
    // The numbers are computed again rather than read from the state, and ShownResult is used so
    // that a grounded rocket unpickles without raising.
    return ShownResult(RunRoad(inputs, choice), inputs, landingSpeed);
}

// ---- study

// A study's table: numpy columns by name, one row per run.
struct StudyTable {
    // `runs` is the row count, which __len__ returns; it is not the number of columns.
    py::dict columns;
    std::size_t runs = 0;
};

// Column order: the varied keywords, then status, optimal_fill and the result columns.
StudyTable TableOf(const std::vector<Variation>& variations,
                   const std::vector<std::string>& keywords, const std::vector<StudyRow>& rows) {
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    StudyTable table;
    table.runs = rows.size();
    py::dict& columns = table.columns;
    for (std::size_t k = 0; k < variations.size(); ++k) {
        std::vector<double> values;
        for (const StudyRow& row : rows) {
            // The varied value is parsed back from each row's text; a text that does not parse
            // becomes NaN.
            values.push_back(
                static_cast<double>(ParseNumber(row.values[k])
                                        .value_or(std::numeric_limits<long double>::quiet_NaN())));
        }
        columns[py::str(keywords[k])] = ArrayOf<double>(values);
    }
    py::list status;
    for (const StudyRow& row : rows) {
        status.append(StatusText(row));
    }
    // Status strings go into an object-dtype array.
    columns["status"] = py::module_::import("numpy").attr("array")(status, "object");
    // The results in SI units: the fill in m^3 as the model holds it, not the
    // litres of the window's text.
    std::vector<float> fill;
    for (const StudyRow& row : rows) {
        fill.push_back(row.fill ? static_cast<float>(*row.fill) : kNone);
    }
    columns["optimal_fill"] = ArrayOf<float>(fill);
    // Index 0 is skipped by the loop below, because the fill comes from row.fill in m^3 instead.
    constexpr std::array<const char*, kResultFieldCount> kNames = {
        nullptr,       "max_height", "burnout_velocity", "flight_time",
        "ascent_time", "fall_time",  "impact_velocity"};
    for (std::size_t i = 1; i < kResultFieldCount; ++i) {
        std::vector<float> values;
        for (const StudyRow& row : rows) {
            // A result that a row lacks becomes NaN.
            values.push_back(row.results[i].value_or(kNone));
        }
        columns[kNames[i]] = ArrayOf<float>(values);
    }
    return table;
}

// Runs the product of one or two varied inputs, with the remaining inputs fixed by keyword, and
// returns a column table.
StudyTable Study(py::handle vary, py::handle model, py::handle fill, py::handle tubeLength,
                 py::handle tubeDiameter, py::handle discharge, py::handle parachuteDiameter,
                 py::handle parachuteCw, py::handle parachuteOpens, py::handle optimise,
                 py::handle contest, const py::kwargs& fixed) {
    if (!py::isinstance<py::dict>(vary)) {
        throw py::type_error("vary: dict erwartet, z. B. {\"pressure\": [2, 4, 6]}");
    }
    const py::dict varied = py::reinterpret_borrow<py::dict>(vary);
    // An empty dict and more than two keys are both refused.
    if (varied.size() < 1 || varied.size() > 2) {
        throw py::value_error("vary: eine oder zwei Eingaben erwartet");
    }
    std::vector<Variation> variations;
    std::vector<std::string> keywords;
    std::size_t runs = 1;
    for (const auto& [key, values] : varied) {
        const std::string keyword = py::str(key);
        const auto field = FieldOfKeyword(keyword);
        if (!field) {
            throw py::type_error("vary: unbekannte Eingabe »" + keyword + "«");
        }
        // A str or bytes counts as one value, not a sequence, so it is refused here.
        if (py::isinstance<py::str>(values) || py::isinstance<py::bytes>(values) ||
            !py::isinstance<py::iterable>(values)) {
            throw py::type_error("vary[\"" + keyword + "\"]: Folge von Werten erwartet");
        }
        Variation variation{*field, {}};
        for (const py::handle value : values) {
            variation.texts.push_back(FieldText(value, keyword));
        }
        if (variation.texts.empty()) {
            throw py::value_error("vary[\"" + keyword + "\"]: keine Werte");
        }
        // Runs is the product of the value counts: for example, {"pressure": [2, 4, 6], "volume":
        // [1, 1.5]} gives 6 runs; it is checked against kMaxStudyRuns after each key.
        runs *= variation.texts.size();
        if (runs > static_cast<std::size_t>(kMaxStudyRuns)) {
            throw py::value_error("höchstens " + std::to_string(kMaxStudyRuns) +
                                  " Läufe in einer Studie");
        }
        variations.push_back(std::move(variation));
        keywords.push_back(keyword);
    }
    // A fixed keyword that repeats a varied one raises TypeError.
    const InputTexts texts = TextsOf(fixed, keywords);
    WindowState started = Started();
    started.choice = ChoiceOf({model, fill, tubeLength, tubeDiameter, discharge});
    ApplyPlan({parachuteDiameter, parachuteCw, parachuteOpens, optimise, contest}, started.choice);

    // A fixed input the window refuses stops the study before its first run
    // (the varied inputs at their defaults), as in the tool.
    InputTexts probe = texts;
    for (const Variation& variation : variations) {
        // Varied fields take their defaults in the probe, so only the fixed inputs and the options
        // can cause a refusal here.
        probe[Index(variation.field)] = DefaultInputTexts()[Index(variation.field)];
    }
    // The probe's outcome is checked only for refusals; flight errors are left to the runs.
    RaiseIfRefused(RunRoad(probe, started.choice), probe);

    // Ctrl-C: the calling thread looks for signals between its polls; a
    // handler that raises (KeyboardInterrupt) stops the study, no new run
    // starts, and the rows done so far go with the exception.
    std::atomic<bool> stop{false};
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    StudyHooks hooks;
    hooks.stop = &stop;
    // Progress may be reported while this thread holds no GIL, so the hook takes it before
    // checking signals; once stop is set, later calls return without taking it.
    hooks.progress = [&](std::size_t, std::size_t) {
        if (stop) {
            return;
        }
        const py::gil_scoped_acquire hold;
        if (PyErr_CheckSignals() != 0) {
            stop = true;
            // Saves the handler's exception and clears the indicator, so it can be restored after
            // the rows are turned into a table.
            PyErr_Fetch(&type, &value, &traceback);
        }
    };
    std::vector<StudyRow> rows;
    {
        // Released so that the hook can take the GIL while the study runs.
        const py::gil_scoped_release release;
        rows = RunStudy(variations, texts, started, hooks);
    }
    // Built from the rows finished so far, even after a stop.
    StudyTable table = TableOf(variations, keywords, rows);
    if (type != nullptr) {
        // Normalising makes `value` an exception instance, so the `rows` attribute can be set on
        // it.
        PyErr_NormalizeException(&type, &value, &traceback);
        if (value != nullptr) {
            PyObject_SetAttrString(value, "rows", py::cast(std::move(table)).ptr());
        }
        // Hands the three references back to the error indicator, and error_already_set raises it
        // in Python.
        PyErr_Restore(type, value, traceback);
        throw py::error_already_set();
    }
    return table;
}

// ---- the stopwatch

// The text of the measured times: one time, or a sequence of them with ';'
// between, as the window's stopwatch field takes them.
std::string TimesText(py::handle seconds) {
    // Two times become their two field texts joined by ';'; an empty sequence raises ValueError.
    constexpr const char* kArgument = "measured_flight_time";
    // A str or bytes, or anything that is not iterable, is read as a single time.
    if (py::isinstance<py::str>(seconds) || py::isinstance<py::bytes>(seconds) ||
        !py::isinstance<py::iterable>(seconds)) {
        return FieldText(seconds, kArgument);
    }
    std::string text;
    for (const py::handle time : seconds) {
        text += (text.empty() ? "" : ";") + FieldText(time, kArgument);
    }
    if (text.empty()) {
        throw py::value_error("measured_flight_time: keine Zeiten");
    }
    return text;
}

// The measured time as the tool's --measured-flight-time=SECONDS:UNCERTAINTY
// reads it; InputError naming the argument that it refuses.
MeasuredTime MeasuredTimeOf(py::handle seconds, py::handle uncertainty) {
    // Reads the seconds first, then the uncertainty, each in its own try, so an error names the
    // argument at fault.
    MeasuredTime measured;
    for (const bool isSeconds : {true, false}) {
        // Each part on its own, so that a refusal names its argument.
        const char* argument = isSeconds ? "measured_flight_time" : "uncertainty";
        const std::string text = isSeconds ? TimesText(seconds) : FieldText(uncertainty, argument);
        try {
            // A ':' would join time and uncertainty in one text, which is not accepted here.
            if (text.find(':') != std::string::npos) {
                throw UsageError("Ungültige Flugzeit " + Quoted(text) +
                                 " bei --measured-flight-time: Zahl erwartet");
            }
            // The uncertainty alone is read by prefixing a placeholder time: uncertainty 0.2 is
            // parsed as "1:0.2", and only its uncertainty part is kept.
            const MeasuredTime read = ParseMeasuredTime(isSeconds ? text : "1:" + text);
            (isSeconds ? measured.seconds : measured.uncertainty) =
                isSeconds ? read.seconds : read.uncertainty;
        } catch (const UsageError& e) {
            std::string message = e.what();
            const std::string option = "--measured-flight-time";
            // Puts the Python argument's name in place of the option's name in the message.
            if (const auto at = message.find(option); at != std::string::npos) {
                message.replace(at, option.size(), argument);
            }
            // The reason is the text after the last ": ": for "… bei measured_flight_time: Zahl
            // erwartet" it is "Zahl erwartet".
            RaiseInputError(message, isSeconds ? "Flugzeit" : "Messunsicherheit", argument, text,
                            message.substr(message.rfind(": ") + 2));
        }
    }
    return measured;
}

// Fits cw so that the flight matches the measured time, then flies again with the fitted cw to
// give its Result.
CwFitResult FitCwOf(py::handle seconds, py::handle uncertainty, py::handle model, py::handle fill,
                    py::handle tubeLength, py::handle tubeDiameter, py::handle discharge,
                    py::handle parachuteDiameter, py::handle parachuteCw, py::handle parachuteOpens,
                    py::handle optimise, py::handle contest, const py::kwargs& inputs) {
    const MeasuredTime measured = MeasuredTimeOf(seconds, uncertainty);
    // cw is refused as a keyword, because the fit chooses it.
    InputTexts texts = TextsOf(inputs, {KeywordOf(InputField::Cw)});
    WindowState started = Started();
    started.choice = ChoiceOf({model, fill, tubeLength, tubeDiameter, discharge});
    ApplyPlan({parachuteDiameter, parachuteCw, parachuteOpens, optimise, contest}, started.choice);
    CwFit fit;
    {
        // FitCw runs without the GIL; it gets only C++ values.
        py::gil_scoped_release release;
        fit = FitCw(texts, measured, started);
    }
    if (fit.failure) {
        (void)ResultOf(RoadRun{started, *fit.failure}, texts);
    }
    if (fit.grounded) {
        RaiseFlightError(kGroundedMessage, true);
    }
    // No cw, or a flight time that hardly depends on cw, raises FlightError with NoFitMessage().
    if (!fit.cw || fit.HardlyDepends()) {
        RaiseFlightError(NoFitMessage(fit, measured));
    }
    // The fitted text takes cw's place, so the final Start flies the fitted value exactly as the
    // text gives it.
    texts[Index(InputField::Cw)] = *fit.cw;
    const auto number = [](const std::string& cw) {
        // Parses a cw text to a number; a text that does not parse gives 0.
        return static_cast<double>(ParseNumber(cw).value_or(0));
    };
    // Positional brace-init in CwFitResult's field order; the last Start raises as simulate()
    // would.
    return {number(*fit.cw),
            *fit.cw,
            {number(fit.lowest), number(fit.highest)},
            {fit.lowest, fit.highest},
            static_cast<double>(measured.seconds),
            UncertaintyText(measured),
            ResultOf(RunRoad(texts, started.choice), texts)};
}

// ---- a measured trace

// The tool's JSON object "Trace" in SI units; None where the tool writes null.
struct TraceFitResult {
    // "basic" or "extended", the model used for the fit.
    std::string model;
    // The number of trace points that were read.
    std::size_t points = 0;
    double apex = 0;                               // m above the launch level
    double apexTime = 0;                           // s since launch
    double flightTime = 0;                         // s
    // Absent when the fit gives no deviation.
    std::optional<double> rmse, mae, maxDeviation; // m, the model less the trace
    // Present only when the fit gives a cw.
    std::optional<double> fittedCw;
    py::array time;   // s since launch
    py::array height; // m above the launch level
};

// `work(stop)` on a thread of its own while this one waits without the lock
// and looks for signals: a handler that raises (Ctrl-C) stops the work, and
// its exception is raised here once the work has ended.
template <typename Work> auto Interruptible(Work work) {
    // The lambda holds `source` and `work` by reference, so this function must not return before
    // the work ends.
    StopSource source;
    auto done = std::async(std::launch::async, [&] { return work(source.get_token()); });
    bool interrupted = false;
    {
        const py::gil_scoped_release release;
        // Polls every 20 ms, holding the GIL only during each signal check.
        while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            const py::gil_scoped_acquire hold;
            if (PyErr_CheckSignals() != 0) {
                // Asks the work to stop and leaves the loop; the Python exception set by the
                // handler stays pending.
                source.request_stop();
                interrupted = true;
                break;
            }
        }
        // Waits for the work to end before the GIL is taken back and the lambda's references go
        // out of scope.
        done.wait();
    }
    if (interrupted) {
        // Raises the handler's pending exception; the work's own result is dropped.
        throw py::error_already_set();
    }
    // get() returns the work's value, or rethrows an exception that the work threw.
    return done.get();
}

// The trace of a path, or of two sequences of times and heights.
MeasuredTrace TraceOf(py::handle pathOrArrays, py::handle columns) {
    // Reads a trace either from a file path or from two sequences; a refusal becomes an InputError
    // on path_or_arrays.
    constexpr const char* kArgument = "path_or_arrays";
    const py::module_ os = py::module_::import("os");
    std::variant<MeasuredTrace, TraceRefusal> read;
    std::string shown; // the path as the tool names it
    if (py::isinstance<py::str>(pathOrArrays) || py::isinstance<py::bytes>(pathOrArrays) ||
        py::isinstance(pathOrArrays, os.attr("PathLike"))) {
        // fspath() accepts str, bytes and PathLike; fsdecode() gives the text that messages show.
        const py::object path = os.attr("fspath")(pathOrArrays);
        shown = py::str(os.attr("fsdecode")(path));
        // A bytes path is passed on as its raw bytes; otherwise the decoded text is used.
        const std::string bytes =
            py::isinstance<py::bytes>(path) ? std::string(py::bytes(path)) : shown;
        TraceColumns named;
        if (!columns.is_none()) {
            // columns must be a pair, not a string; each name or number goes through FieldText.
            if (py::isinstance<py::str>(columns) || py::len(columns) != 2) {
                throw py::type_error("columns: (ZEIT, HÖHE) erwartet, Spaltennamen ohne "
                                     "Einheit oder Nummern ab 1");
            }
            const py::sequence pair = py::reinterpret_borrow<py::sequence>(columns);
            named = {FieldText(pair[0], "columns"), FieldText(pair[1], "columns")};
        }
        // The release lasts to the end of this branch, so no Python call may follow it there.
        const py::gil_scoped_release release;
        read = ReadTraceFile(bytes, named);
    } else {
        if (!columns.is_none()) {
            throw py::value_error("columns nur mit einer Datei");
        }
        if (!py::isinstance<py::sequence>(pathOrArrays) || py::len(pathOrArrays) != 2) {
            throw py::type_error(std::string(kArgument) +
                                 ": Pfad oder (Zeiten in s, Höhen in m) erwartet");
        }
        const py::sequence pair = py::reinterpret_borrow<py::sequence>(pathOrArrays);
        using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
        const auto times = pair[0].cast<Doubles>();
        const auto heights = pair[1].cast<Doubles>();
        // Both arrays must be one-dimensional and of equal length.
        if (times.ndim() != 1 || heights.ndim() != 1 || times.size() != heights.size()) {
            throw py::value_error(std::string(kArgument) +
                                  ": Zeiten und Höhen als zwei gleich lange Folgen erwartet");
        }
        std::vector<TracePoint> samples(static_cast<std::size_t>(times.size()));
        for (py::ssize_t i = 0; i < times.size(); ++i) {
            samples[static_cast<std::size_t>(i)] = {times.at(i), heights.at(i)};
        }
        shown = "(Zeiten, Höhen)";
        const py::gil_scoped_release release;
        read = TraceOfSamples(samples);
    }
    // The refusal's reason is used both in the message and as the `reason` attribute.
    if (const auto* refusal = std::get_if<TraceRefusal>(&read)) {
        RaiseInputError("Messreihe " + Quoted(shown) + ": " + refusal->reason, "Messreihe",
                        kArgument, shown, refusal->reason);
    }
    return std::get<MeasuredTrace>(std::move(read));
}

// Fits the chosen model to a measured height trace and reports the trace's shape and the
// deviations.
TraceFitResult FitTrace(py::handle pathOrArrays, py::handle columns, py::handle model,
                        py::handle fill, py::handle tubeLength, py::handle tubeDiameter,
                        py::handle discharge, py::handle parachuteDiameter, py::handle parachuteCw,
                        py::handle parachuteOpens, py::handle optimise, py::handle contest,
                        const py::kwargs& inputs) {
    ModelChoice choice = ChoiceOf({model, fill, tubeLength, tubeDiameter, discharge});
    ApplyPlan({parachuteDiameter, parachuteCw, parachuteOpens, optimise, contest}, choice);
    const InputTexts texts = TextsOf(inputs);
    // The trace is read before any Start, so a bad file or array is refused first.
    const MeasuredTrace trace = TraceOf(pathOrArrays, columns);
    // The rocket as the tool holds it against the trace: refused, failing or
    // grounded as simulate() says.
    const RoadRun run = RunRoad(texts, choice);
    // The flight plan comes from the Start's flights, or stays at its default without them.
    const FlightPlan plan = run.outcome.flights ? run.outcome.flights->plan : FlightPlan{};
    (void)ResultOf(run, texts);
    const RocketTexts rocket{texts, choice.texts};
    // The fit runs through Interruptible: it is run on its own thread without the GIL and can be
    // stopped with Ctrl-C; the lambda captures only C++ values by reference.
    const auto [fit, flown] = Interruptible([&](StopToken stop) {
        const auto both = FlyBothModels(rocket, plan);
        const auto* flights = std::get_if<ModelFlights>(&both);
        // Without ModelFlights, `flown` is false and a FlightError follows.
        if (!flights) {
            return std::pair{TraceFit{}, false};
        }
        return std::pair{choice.model == Model::Extended
                             ? FitExtendedToTrace(*flights, trace, stop)
                             : FitBasicToTrace(rocket, *flights, trace, stop),
                         true};
    });
    if (!flown) {
        RaiseFlightError(std::string(kAssertionFailed));
    }
    // Apex, apex time and flight time come from the trace itself, not from the model.
    const TraceShape shape = ShapeOf(trace);
    TraceFitResult result;
    result.model = choice.model == Model::Extended ? "extended" : "basic";
    result.points = trace.points.size();
    result.apex = shape.apex;
    result.apexTime = shape.apexTime;
    result.flightTime = shape.flightTime;
    if (fit.deviation) {
        result.rmse = fit.deviation->rmse;
        result.mae = fit.deviation->mae;
        result.maxDeviation = fit.deviation->largest;
    }
    if (fit.cw) {
        result.fittedCw = static_cast<double>(*fit.cw);
    }
    // The trace's points are returned as float64 arrays.
    std::vector<double> time, height;
    for (const TracePoint& point : trace.points) {
        time.push_back(point.time);
        height.push_back(point.height);
    }
    result.time = ArrayOf<double>(time);
    result.height = ArrayOf<double>(height);
    return result;
}

} // namespace

} // namespace df::python

// The module's init: it builds the exception classes and the Trajectory type, binds the result
// types, and defines the four functions.
PYBIND11_MODULE(druckflieger, m) {
    using namespace df::python;
    namespace df = ::df;
    py::options options;
    // pybind11's generated signatures are turned off, because each docstring supplies its own.
    options.disable_function_signatures(); // each docstring opens with its own
    m.doc() = kModuleDoc;

    // reinterpret_steal takes ownership of the new reference that PyErr_NewExceptionWithDoc
    // returns.
    const py::object error = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "druckflieger.Error", "Base of the module's errors; str() is the German message.",
        PyExc_Exception, nullptr));
    // InputError derives from both Error and ValueError, so `except ValueError` also catches it.
    gInputError = PyErr_NewExceptionWithDoc(
        "druckflieger.InputError",
        "An input the window's field refuses.\n\nAttributes\n----------\nfield : str\n    The "
        "field's caption (\"Volumen in l\").\nargument : str\n    The keyword argument.\ntext : "
        "str\n    The text the field read.\nreason : str\n    Why, in German (\"Zahl erwartet\").",
        py::make_tuple(error, py::handle(PyExc_ValueError)).ptr(), nullptr);
    // FlightError derives from Error and RuntimeError.
    gFlightError = PyErr_NewExceptionWithDoc(
        "druckflieger.FlightError",
        "A computation that fails, with the German message the window shows.\n\nAttributes\n"
        "----------\ngrounded : bool\n    True for a rocket that does not lift off.\nresult : "
        "Result or None\n    For a grounded rocket, what the window shows for it (the optimal "
        "fill and\n    thrust time left from its start-up).",
        py::make_tuple(error, py::handle(PyExc_RuntimeError)).ptr(), nullptr);
    if (gInputError == nullptr || gFlightError == nullptr) {
        throw py::error_already_set();
    }
    // Class-level defaults, so an instance raised without setting them still has both attributes.
    py::handle(gFlightError).attr("grounded") = false;
    py::handle(gFlightError).attr("result") = py::none();
    m.attr("Error") = error;
    m.attr("InputError") = py::handle(gInputError);
    m.attr("FlightError") = py::handle(gFlightError);

    // A namedtuple of four fields; `__module__` is set so that repr and pickle refer to
    // druckflieger.
    py::object trajectory = py::module_::import("collections")
                                .attr("namedtuple")("Trajectory", "time height velocity phase");
    trajectory.attr("__module__") = "druckflieger";
    trajectory.attr("__doc__") = "The flight over time: numpy arrays time (s), height (m), "
                                 "velocity (m/s, positive upwards), phase (German name).";
    gTrajectory = trajectory.release().ptr();
    m.attr("Trajectory") = py::handle(gTrajectory);

    // Phase pickles as a tuple of its four fields, restored in the same order.
    py::class_<Phase>(m, "Phase", "One flight phase: its German name and where it ends.")
        .def(py::pickle(
            [](const Phase& p) {
                return py::make_tuple(p.name, p.endTime, p.endHeight, p.endVelocity);
            },
            [](const py::tuple& t) {
                return Phase{t[0].cast<std::string>(), t[1].cast<double>(), t[2].cast<double>(),
                             t[3].cast<double>()};
            }))
        .def_readonly("name", &Phase::name, "German name (\"Antrieb\", \"Steigflug\", \"Fall\").")
        .def_readonly("end_time", &Phase::endTime, "s since launch")
        .def_readonly("end_height", &Phase::endHeight, "m")
        .def_readonly("end_velocity", &Phase::endVelocity, "m/s, positive upwards")
        .def("__repr__", [](const Phase& p) {
            // The repr shows only the name and the end time.
            return "Phase(" + std::string(py::repr(py::str(p.name))) +
                   ", end_time=" + std::string(py::repr(py::float_(p.endTime))) + ")";
        });

    // All attributes are read-only; pickling stores inputs and options and flies them again
    // through ResultFromState.
    py::class_<Result>(m, "Result", kResultDoc)
        .def_readonly("model", &Result::model)
        .def_readonly("optimal_fill", &Result::optimalFill, "m^3")
        .def_readonly("max_height", &Result::maxHeight, "m")
        .def_readonly("burnout_velocity", &Result::burnoutVelocity, "m/s")
        .def_readonly("flight_time", &Result::flightTime, "s")
        .def_readonly("ascent_time", &Result::ascentTime, "s")
        .def_readonly("fall_time", &Result::fallTime, "s")
        .def_readonly("impact_velocity", &Result::impactVelocity, "m/s, negative")
        .def_readonly("burnout_height", &Result::burnoutHeight, "m")
        .def_readonly("burnout_time", &Result::burnoutTime, "s")
        .def_readonly("terminal_velocity", &Result::terminalVelocity, "m/s, positive")
        .def_readonly("texts", &Result::texts)
        .def_readonly("parameters", &Result::parameters)
        .def_readonly("sweep_water", &Result::sweepWater)
        .def_readonly("apex_heights", &Result::apexHeights)
        .def_readonly("burnout_velocities", &Result::burnoutVelocities)
        .def_readonly("phases", &Result::phases)
        .def_readonly("energy", &Result::energy)
        .def_readonly("parachute", &Result::parachute,
                      "dict of diameter (m), cw, open_time (s), open_height (m), descent_rate "
                      "(m/s), landing_speed (m/s, a magnitude), required_diameter (m); None "
                      "where not given or not opened; None without canopy and landing_speed")
        .def_readonly("criterion", &Result::criterion,
                      "\"velocity\", \"height\" or \"time\": what chose the fill; None "
                      "without optimise, contest and canopy")
        .def_readonly("broken_limits", &Result::brokenLimits,
                      "with contest: one German sentence per limit the inputs break")
        .def("trajectory", &Trajectory, kTrajectoryDoc, py::arg("points") = 200)
        .def(py::pickle(&ResultState, &ResultFromState))
        .def("__repr__", [](const Result& r) {
            // The repr lists the model followed by the reprs of the result texts.
            std::string text =
                "druckflieger.Result(model=" + std::string(py::repr(py::str(r.model)));
            for (const py::handle t : r.texts) {
                text += ", " + std::string(py::repr(t));
            }
            return text + ")";
        });

    // The nested `result` is pickled through Result's own pickling, so it is flown again when
    // loaded.
    py::class_<CwFitResult>(m, "CwFit", kCwFitDoc)
        .def_readonly("cw", &CwFitResult::cw)
        .def_readonly("cw_text", &CwFitResult::cwText)
        .def_readonly("cw_range", &CwFitResult::cwRange)
        .def_readonly("cw_range_texts", &CwFitResult::cwRangeTexts)
        .def_readonly("measured_flight_time", &CwFitResult::measuredFlightTime, "s")
        .def_readonly("uncertainty_text", &CwFitResult::uncertaintyText)
        .def_readonly("result", &CwFitResult::result)
        .def(py::pickle(
            [](const CwFitResult& f) {
                // Tuple order must match CwFitResult's fields, because the loader
                // brace-initialises them by position.
                return py::make_tuple(f.cw, f.cwText, f.cwRange, f.cwRangeTexts,
                                      f.measuredFlightTime, f.uncertaintyText, f.result);
            },
            [](const py::tuple& t) {
                return CwFitResult{t[0].cast<double>(),
                                   t[1].cast<std::string>(),
                                   t[2].cast<std::pair<double, double>>(),
                                   t[3].cast<std::pair<std::string, std::string>>(),
                                   t[4].cast<double>(),
                                   t[5].cast<std::string>(),
                                   t[6].cast<Result>()};
            }));

    // TraceFit pickles all eleven fields as they are; the arrays are not computed again.
    py::class_<TraceFitResult>(m, "TraceFit", kTraceFitDoc)
        .def_readonly("model", &TraceFitResult::model)
        .def_readonly("points", &TraceFitResult::points)
        .def_readonly("apex", &TraceFitResult::apex, "m")
        .def_readonly("apex_time", &TraceFitResult::apexTime, "s")
        .def_readonly("flight_time", &TraceFitResult::flightTime, "s")
        .def_readonly("rmse", &TraceFitResult::rmse, "m")
        .def_readonly("mae", &TraceFitResult::mae, "m")
        .def_readonly("max_deviation", &TraceFitResult::maxDeviation, "m, model less trace")
        .def_readonly("fitted_cw", &TraceFitResult::fittedCw)
        .def_readonly("time", &TraceFitResult::time, "s since launch")
        .def_readonly("height", &TraceFitResult::height, "m above the launch level")
        .def(py::pickle(
            [](const TraceFitResult& f) {
                // The order must match TraceFitResult's fields for the positional loader below.
                return py::make_tuple(f.model, f.points, f.apex, f.apexTime, f.flightTime, f.rmse,
                                      f.mae, f.maxDeviation, f.fittedCw, f.time, f.height);
            },
            [](const py::tuple& t) {
                return TraceFitResult{t[0].cast<std::string>(),
                                      t[1].cast<std::size_t>(),
                                      t[2].cast<double>(),
                                      t[3].cast<double>(),
                                      t[4].cast<double>(),
                                      t[5].cast<std::optional<double>>(),
                                      t[6].cast<std::optional<double>>(),
                                      t[7].cast<std::optional<double>>(),
                                      t[8].cast<std::optional<double>>(),
                                      t[9].cast<py::array>(),
                                      t[10].cast<py::array>()};
            }))
        .def("__repr__", [](const TraceFitResult& f) {
            // Shows None for an absent value.
            const auto shown = [](const std::optional<double>& value) {
                return std::string(py::repr(py::cast(value)));
            };
            return "druckflieger.TraceFit(model=" + std::string(py::repr(py::str(f.model))) +
                   ", points=" + std::to_string(f.points) + ", rmse=" + shown(f.rmse) +
                   ", fitted_cw=" + shown(f.fittedCw) + ")";
        });

    // A mapping-like view over the column dict: items are looked up by name, and __len__ counts
    // runs, not columns.
    py::class_<StudyTable>(m, "StudyTable", kStudyTableDoc)
        .def("__getitem__",
             [](const StudyTable& t, const py::str& name) { return t.columns[name]; })
        .def("__len__", [](const StudyTable& t) { return t.runs; })
        .def("__iter__", [](const StudyTable& t) { return py::iter(t.columns); })
        .def("__contains__",
             [](const StudyTable& t, const py::handle& name) { return t.columns.contains(name); })
        .def("keys", [](const StudyTable& t) { return t.columns.attr("keys")(); })
        .def_readonly("columns", &StudyTable::columns)
        .def("to_dataframe",
             [](const StudyTable& t) {
                 // pandas is imported only when this is called, so the module itself does not need
                 // it.
                 return py::module_::import("pandas").attr("DataFrame")(t.columns);
             })
        .def("__repr__",
             [](const StudyTable& t) {
                 return "druckflieger.StudyTable(" + std::to_string(t.runs) + " Läufe, " +
                        std::string(py::repr(py::list(t.columns))) + ")";
             })
        .def(py::pickle([](const StudyTable& t) { return py::make_tuple(t.columns, t.runs); },
                        [](const py::tuple& s) {
                            // Restores the dict and the run count as they were pickled.
                            return StudyTable{s[0].cast<py::dict>(), s[1].cast<std::size_t>()};
                        }));

    // The model's keywords, keyword-only after the leading arguments, in each of
    // the functions.
    const auto define = [&m](const char* name, auto function, const char* doc, auto... leading) {
        // The shared options are keyword-only after the leading arguments; their order must match
        // the C++ parameters that follow the leading ones, and the remaining keywords reach the
        // function's kwargs.
        m.def(name, function, doc, leading..., py::kw_only(), py::arg("model") = "basic",
              py::arg("fill") = py::none(), py::arg("launch_tube_length") = 0.0,
              py::arg("launch_tube_diameter") = 2.0, py::arg("discharge_coefficient") = 1.0,
              py::arg("parachute_diameter") = 0, py::arg("parachute_cw") = 0.8,
              py::arg("parachute_opens") = "apex", py::arg("optimise") = py::none(),
              py::arg("contest") = py::none());
    };
    // simulate() declares the same options itself, because it adds landing_speed; its six
    // positional defaults must follow InputField order.
    m.def("simulate", &Simulate, kSimulateDoc, py::arg("volume") = 1.5, py::arg("mass") = 214,
          py::arg("pressure") = 6.0, py::arg("rocket_diameter") = 9.0,
          py::arg("nozzle_diameter") = 2.2, py::arg("cw") = 0.7, py::kw_only(),
          py::arg("model") = "basic", py::arg("fill") = py::none(),
          py::arg("launch_tube_length") = 0.0, py::arg("launch_tube_diameter") = 2.0,
          py::arg("discharge_coefficient") = 1.0, py::arg("parachute_diameter") = 0,
          py::arg("parachute_cw") = 0.8, py::arg("parachute_opens") = "apex",
          py::arg("optimise") = py::none(), py::arg("contest") = py::none(),
          py::arg("landing_speed") = py::none());
    // study() takes only vary first; the fixed inputs arrive as keywords.
    define("study", &Study, kStudyDoc, py::arg("vary"));
    // The uncertainty defaults to 0.1 s.
    define("fit_cw", &FitCwOf, kFitCwDoc, py::arg("measured_flight_time"),
           py::arg("uncertainty") = 0.1);
    // columns defaults to None, which lets ReadTraceFile choose the columns itself.
    define("fit_trace", &FitTrace, kFitTraceDoc, py::arg("path_or_arrays"),
           py::arg("columns") = py::none());
}
