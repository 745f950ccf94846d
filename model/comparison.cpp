// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comparison.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "model/flight_laws.h"
#include "model/input_reasons.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "model/value_tables.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace df {

namespace {

constexpr double kGravity = 9.81; // m/s^2, as both models take it
constexpr const char* kNone = "–";
constexpr const char* kNoLiftOff = "hebt nicht ab";

// The fit and the lift-off check read fields without the window's beep.
class Quiet : public FieldWarner {
public:
    void Warn(InputField) override {}
};

// Removes leading blanks only. For an empty or all-blank text, find_first_not_of gives npos, and
// the min clamps it to the size, so substr returns "" instead of throwing.
std::string Trimmed(const std::string& text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string Seconds(double time, int decimals) {
    return FormatFixed(time, 0, decimals) + " s";
}

// The number of a text that ReadParameters accepted, with its unit factor.
double Entered(const SixTexts& six, InputField field, double unit) {
    // Callers pass only texts that ReadParameters accepted, so the value_or(0) never hides a
    // refusal. For example, a volume of 1.5 l times the unit 1e-3 gives 0.0015 m^3.
    return static_cast<double>(ParseNumber(six[Index(field)]).value_or(0)) * unit;
}

// Reads the six texts; the refused one, or nothing.
std::optional<RocketRefusal> ReadSix(const SixTexts& six, TRocketParameters& params) {
    // The reason of a refusal is NumberReason of the refused text itself, the same wording the
    // main window gives.
    Quiet quiet;
    const std::optional<InputField> refused = ReadParametersRejected(six, quiet, params);
    if (refused) {
        return RocketRefusal{*refused, NumberReason(six[Index(*refused)])};
    }
    return std::nullopt;
}

void FlyBasic(const TRocketParameters& params, const ModelOptions& options, const FlightPlan& plan,
              TFlightResults& results) {
    // Clears the floating-point flags before the run, so the flags present when it ends are this
    // run's own.
    ClearFpuFlags();
    // A chosen fill flies that one fill. Otherwise Simulate sweeps the fills, aiming at the plan's
    // criterion or else the basic model's own, the burnout velocity.
    if (options.fill) {
        SimulateFill(params, *options.fill, results);
    } else {
        Simulate(params, GoalOf(plan, Criterion::Velocity), results);
    }
}

ExtendedResults FlyExtended(const ExtendedInputs& inputs, const ModelOptions& options,
                            const FlightPlan& plan) {
    // Same choice as FlyBasic, except that the fuller model's own criterion is the apex height.
    if (options.fill) {
        return SimulateExtended(inputs, options.fill);
    }
    return SimulateExtended(inputs, GoalOf(plan, Criterion::Height));
}

bool BasicLiftsOff(const TFlightResults& results) {
    // PhaseEndTime[3] serves as the basic model's landing time throughout. A NaN velocity or time
    // fails the comparisons, so it counts as no lift-off.
    return results.BurnoutVelocity > 0 && results.PhaseEndTime[3] > 0;
}

// Gives steps + 1 samples from 0 to landing, with the last set to exactly `landing` rather than
// the rounded product. For example, landing 4 s and 4 steps give 0, 1, 2, 3 and 4 s; with 0 steps
// the only sample is at the landing.
std::vector<HeightSample> SampledHeights(double landing, int steps,
                                         const std::function<double(double)>& height) {
    std::vector<HeightSample> samples;
    for (int i = 0; i <= steps; ++i) {
        const double t = i == steps ? landing : landing * i / steps; // s
        samples.push_back({t, height(t)});
    }
    return samples;
}

} // namespace

SweepGoal GoalOf(const FlightPlan& plan, Criterion own) {
    SweepGoal goal;
    // The plan's criterion overrides the model's own. A contest plan also caps the sweep's water
    // at the contest's largest fill.
    goal.criterion = plan.criterion.value_or(own);
    goal.parachute = plan.parachute;
    if (plan.contest) {
        goal.mostWater = kFlightTimeContest.mostWater;
    }
    return goal;
}

double ModelFlights::BasicLanding() const {
    // With a canopy, the canopy flight's landing; otherwise the end of the basic model's last
    // phase.
    return basicChute ? basicChute->landingTime : static_cast<double>(basic.PhaseEndTime[3]);
}

double ModelFlights::ExtendedLanding() const {
    return extendedChute ? extendedChute->landingTime : extended.flight.landingTime;
}

double ModelFlights::BasicHeightAt(double t) const {
    // With a canopy, the height comes from the canopy law after burnout. Without one, it comes
    // from the basic model's own flight law, which takes the time as float.
    if (basicChute) {
        return HeightAfterBurnout(params, basic, plan.parachute, t);
    }
    return FlightAt(basic, static_cast<float>(t)).height;
}

double ModelFlights::ExtendedHeightAt(double t) const {
    if (extendedChute) {
        return HeightAfterBurnout(inputs, extended.flight, plan.parachute, t);
    }
    return extended.flight.At(t).height;
}

std::variant<ModelFlights, RocketRefusal> FlyBothModels(const RocketTexts& texts,
                                                        const FlightPlan& plan) {
    TRocketParameters params;
    // Reads the six texts quietly; the first refused one is returned before anything flies.
    if (std::optional<RocketRefusal> refusal = ReadSix(texts.six, params)) {
        return *refusal;
    }
    // The overload used here always raises the basic model's errors.
    return FlyBothModels(texts, params, BasicErrors::Raise, plan);
}

std::variant<ModelFlights, RocketRefusal> FlyBothModels(const RocketTexts& texts,
                                                        const TRocketParameters& params,
                                                        BasicErrors basicErrors,
                                                        const FlightPlan& plan) {
    ModelFlights flights;
    flights.params = params;
    flights.plan = plan;
    ExtendedInputs& inputs = flights.inputs;
    inputs.volume = Entered(texts.six, InputField::Volume, 1e-3);                 // l -> m^3
    inputs.emptyMass = Entered(texts.six, InputField::Mass, 1e-3);                // g -> kg
    inputs.overpressure = Entered(texts.six, InputField::Pressure, 1e5);          // bar -> Pa
    inputs.rocketDiameter = Entered(texts.six, InputField::RocketDiameter, 1e-2); // cm -> m
    inputs.nozzleDiameter = Entered(texts.six, InputField::NozzleDiameter, 1e-2); // cm -> m
    inputs.cw = Entered(texts.six, InputField::Cw, 1);
    // The model texts are read after the six, with the volume and nozzle diameter already in SI. A
    // refusal keeps its own field, an ExtraField.
    if (std::optional<Refusal> refusal =
            ReadModelOptions(texts.extra, inputs.volume, inputs.nozzleDiameter, flights.options)) {
        return RocketRefusal{refusal->field, refusal->reason};
    }
    // Only the fuller model takes the launch tube and the discharge coefficient from the options;
    // the basic model flies without them.
    inputs.tubeLength = flights.options.tubeLength;
    inputs.tubeDiameter = flights.options.tubeDiameter;
    inputs.dischargeCoefficient = flights.options.dischargeCoefficient;
    try {
        FlyBasic(flights.params, flights.options, plan, flights.basic);
    } catch (const Error& e) {
        // With Keep, the message is stored and `basic` keeps its partial results, while the fuller
        // model still flies below.
        if (basicErrors == BasicErrors::Raise) {
            throw;
        }
        flights.basicError = e.what();
        ClearFpuFlags(); // the flags of the basic model's error are not the fuller model's
    }
    // After the basic model, whose errors the main window's Start raises first.
    if (std::optional<std::string> reason = DragRefusal(inputs)) {
        return RocketRefusal{InputField::Cw, std::move(*reason)};
    }
    flights.extended = FlyExtended(inputs, flights.options, plan);
    // The canopy flies only a model that flew. The basic model is skipped when its error was kept
    // or it did not lift off; the fuller one is skipped without lift-off.
    if (plan.parachute.Present()) {
        if (!flights.basicError && BasicLiftsOff(flights.basic)) {
            flights.basicChute = FlyAfterBurnout(flights.params, flights.basic, plan.parachute);
        }
        if (flights.extended.flight.liftsOff) {
            flights.extendedChute =
                FlyAfterBurnout(inputs, flights.extended.flight, plan.parachute);
        }
    }
    return flights;
}

std::vector<HeightSample> BasicHeights(const TFlightResults& results, int steps) {
    std::vector<HeightSample> samples;
    if (!BasicLiftsOff(results)) {
        return samples;
    }
    // The samples are the points of the basic model's flight table, so their times follow that
    // table rather than SampledHeights.
    for (const FlightPoint& point : FlightTable(results, steps)) {
        samples.push_back({point.time, point.height});
    }
    return samples;
}

std::vector<HeightSample> ExtendedHeights(const ExtendedFlight& flight, int steps) {
    std::vector<HeightSample> samples;
    if (!flight.liftsOff) {
        return samples;
    }
    for (const ExtendedSample& sample : flight.Trajectory(steps)) {
        samples.push_back({sample.time, sample.height});
    }
    return samples;
}

std::vector<HeightSample> BasicHeights(const ModelFlights& flights, int steps) {
    // Without a canopy, the model's own table is used. With one, the combined height law is
    // sampled evenly up to the canopy landing.
    if (!flights.basicChute) {
        return BasicHeights(flights.basic, steps);
    }
    return SampledHeights(flights.basicChute->landingTime, steps,
                          [&](double t) { return flights.BasicHeightAt(t); });
}

std::vector<HeightSample> ExtendedHeights(const ModelFlights& flights, int steps) {
    if (!flights.extendedChute) {
        return ExtendedHeights(flights.extended.flight, steps);
    }
    return SampledHeights(flights.extendedChute->landingTime, steps,
                          [&](double t) { return flights.ExtendedHeightAt(t); });
}

ComparisonTable CompareWithMeasurement(const ModelFlights& flights,
                                       const MeasuredFlight& measured) {
    ComparisonTable table;
    const std::array<std::string, kResultFieldCount> basic =
        flights.basicChute ? ResultTexts(flights.basic, *flights.basicChute)
                           : ResultTexts(flights.basic);
    const ExtendedFlight& flight = flights.extended.flight;
    std::array<std::string, kResultFieldCount> extended;
    // Every extended cell starts as "hebt nicht ab" and is replaced only when the fuller model
    // lifted off, with its canopy texts when it has a canopy.
    extended.fill(kNoLiftOff);
    if (flights.extendedChute) {
        extended = ExtendedResultTexts(flight, *flights.extendedChute);
    } else if (flight.liftsOff) {
        extended = ExtendedResultTexts(flight);
    }
    for (std::size_t row = 0; row < kResultFieldCount; ++row) {
        table[row][0] = Trimmed(basic[row]);
        table[row][1] = Trimmed(extended[row]);
    }
    // The two rows after the results hold the end of the water phase and of the air pulse: column
    // 0 is the basic model, column 1 the fuller one.
    const std::size_t water = kResultFieldCount;
    const std::size_t pulse = kResultFieldCount + 1;
    table[water][0] = Seconds(flights.basic.BurnoutTime, 3);
    table[pulse][0] = kNone; // the basic model ends its thrust with the water
    table[water][1] = flight.liftsOff ? Seconds(flight.waterEndTime, 3) : kNoLiftOff;
    // No lift-off gives "hebt nicht ab"; a lift-off without a recorded air pulse end gives "–".
    table[pulse][1] = !flight.liftsOff         ? kNoLiftOff
                      : flight.airPulseEndTime ? Seconds(*flight.airPulseEndTime, 3)
                                               : kNone;

    // Fills the measurement and both deviation cells of one row; the fuller model's deviation is
    // "–" when it did not lift off.
    const auto compare = [&](std::size_t row, double value, double basicValue, double extendedValue,
                             const std::string& text) {
        table[row][2] = text;
        table[row][3] = DeviationText(DeviationPercent(basicValue, value));
        table[row][4] =
            flight.liftsOff ? DeviationText(DeviationPercent(extendedValue, value)) : kNone;
    };
    // A row is filled only for a measured value; the measurement and deviation cells of the other
    // rows stay empty strings.
    if (measured.flightTime) {
        compare(kTotalTimeRow, *measured.flightTime, flights.BasicLanding(),
                flights.ExtendedLanding(), Seconds(*measured.flightTime, 2));
    }
    if (measured.apexHeight) {
        // With a canopy, each model's apex is taken from its canopy flight.
        compare(kMaxHeightRow, *measured.apexHeight,
                flights.basicChute ? flights.basicChute->maxHeight : flights.basic.MaxHeight,
                flights.extendedChute ? flights.extendedChute->maxHeight : flight.maxHeight,
                FormatFixed(*measured.apexHeight, 0, 2) + " m");
    }
    return table;
}

namespace {

// The basic model's flight at `cw` and the inputs it read.
struct BasicAtCw {
    TRocketParameters params;
    TFlightResults results;
};

std::optional<BasicAtCw> FlyBasicWithCw(const RocketTexts& texts, const ModelFlights& flights,
                                        long double cw) {
    // The cw is written as text into the Cw field and all six are read again, so it passes through
    // the same reading and storage as a typed value.
    SixTexts six = texts.six;
    six[Index(InputField::Cw)] = FormatGeneral(cw);
    BasicAtCw flown;
    try {
        // A refused text gives nothing, like an Error from reading or flying. Both lie inside the
        // try, so a raise from either is caught.
        if (ReadSix(six, flown.params)) {
            return std::nullopt;
        }
        FlyBasic(flown.params, flights.options, flights.plan, flown.results);
    } catch (const Error&) {
        return std::nullopt; // an overflow at this cw
    }
    return flown;
}

} // namespace

std::optional<TFlightResults> FlyBasicAtCw(const RocketTexts& texts, const ModelFlights& flights,
                                           long double cw) {
    std::optional<BasicAtCw> flown = FlyBasicWithCw(texts, flights, cw);
    return flown ? std::optional<TFlightResults>(flown->results) : std::nullopt;
}

std::optional<ExtendedFlight> FlyExtendedAtCw(const ModelFlights& flights, long double cw) {
    // A copy of the inputs with the new cw, so `flights` stays unchanged; nothing is returned
    // without lift-off.
    ExtendedInputs inputs = flights.inputs;
    inputs.cw = static_cast<double>(cw);
    ExtendedResults results = FlyExtended(inputs, flights.options, flights.plan);
    if (!results.flight.liftsOff) {
        return std::nullopt;
    }
    return std::move(results.flight);
}

namespace {

// t in s; 0 outside the flight.
double Aloft(double t, double landing, const std::function<double(double)>& height) {
    // Zero at and before the launch and at and after the landing; `height` is called only strictly
    // between.
    return t <= 0 || t >= landing ? 0.0 : height(t);
}

HeightLaw Curve(double landing, std::function<double(double)> height) {
    return {[landing, height = std::move(height)](double t) { return Aloft(t, landing, height); },
            landing};
}

} // namespace

std::optional<HeightLaw> BasicCurve(const ModelFlights& flights) {
    if (flights.basicError || !BasicLiftsOff(flights.basic)) {
        return std::nullopt;
    }
    // The lambda captures `flights` by reference, which is why the flights must outlive the curve.
    return Curve(flights.BasicLanding(), [&flights](double t) { return flights.BasicHeightAt(t); });
}

std::optional<HeightLaw> ExtendedCurve(const ModelFlights& flights) {
    if (!flights.extended.flight.liftsOff) {
        return std::nullopt;
    }
    return Curve(flights.ExtendedLanding(),
                 [&flights](double t) { return flights.ExtendedHeightAt(t); });
}

std::optional<HeightLaw> BasicCurveAtCw(const RocketTexts& texts, const ModelFlights& flights,
                                        long double cw) {
    std::optional<BasicAtCw> flown = FlyBasicWithCw(texts, flights, cw);
    // Only a positive burnout velocity is checked here; `flown` already excludes refusals and
    // overflows.
    if (!flown || !(flown->results.BurnoutVelocity > 0)) {
        return std::nullopt;
    }
    // Shared ownership lets every copy of the curve's function use one flight, kept alive by the
    // curve itself rather than by `flights`.
    auto shared = std::make_shared<const BasicAtCw>(std::move(*flown));
    const Parachute& parachute = flights.plan.parachute;
    if (!parachute.Present()) {
        return Curve(shared->results.PhaseEndTime[3], [shared](double t) {
            return static_cast<double>(FlightAt(shared->results, static_cast<float>(t)).height);
        });
    }
    // The canopy landing is computed once here; the law then evaluates only heights.
    const double landing = FlyAfterBurnout(shared->params, shared->results, parachute).landingTime;
    return Curve(landing, [shared, parachute](double t) {
        return HeightAfterBurnout(shared->params, shared->results, parachute, t);
    });
}

std::optional<HeightLaw> ExtendedCurveAtCw(const ModelFlights& flights, long double cw) {
    // The canopy flight needs the inputs at this cw, so the lambda captures its own copy of them
    // beside the shared flight.
    ExtendedInputs inputs = flights.inputs;
    inputs.cw = static_cast<double>(cw);
    std::optional<ExtendedFlight> flight = FlyExtendedAtCw(flights, cw);
    if (!flight) {
        return std::nullopt;
    }
    auto shared = std::make_shared<const ExtendedFlight>(std::move(*flight));
    const Parachute& parachute = flights.plan.parachute;
    if (!parachute.Present()) {
        return Curve(shared->landingTime, [shared](double t) { return shared->At(t).height; });
    }
    const double landing = FlyAfterBurnout(inputs, *shared, parachute).landingTime;
    return Curve(landing, [shared, inputs, parachute](double t) {
        return HeightAfterBurnout(inputs, *shared, parachute, t);
    });
}

CwSearch FitBasicCw(const RocketTexts& texts, const ModelFlights& flights, double measured,
                    StopToken stop) {
    // SearchCw calls this function for each candidate cw. After a stop request, every call returns
    // nothing, which per the header ends the search as failed.
    return SearchCw(
        [&](long double cw) -> std::optional<double> {
            if (stop.stop_requested()) {
                return std::nullopt;
            }
            const std::optional<BasicAtCw> flown = FlyBasicWithCw(texts, flights, cw);
            if (!flown) {
                return std::nullopt;
            }
            // The canopy applies only to a rocket that lifted off. Otherwise the end of the last
            // phase is returned, even when it is not positive.
            if (flights.plan.parachute.Present() && BasicLiftsOff(flown->results)) {
                return FlyAfterBurnout(flown->params, flown->results, flights.plan.parachute)
                    .landingTime;
            }
            return flown->results.PhaseEndTime[3];
        },
        measured);
}

CwSearch FitExtendedCw(const ModelFlights& flights, double measured, StopToken stop) {
    return SearchCw(
        [&](long double cw) -> std::optional<double> {
            if (stop.stop_requested()) {
                return std::nullopt;
            }
            const std::optional<ExtendedFlight> flight = FlyExtendedAtCw(flights, cw);
            if (!flight) {
                return std::nullopt;
            }
            // The canopy flight is recomputed with inputs at the candidate cw, since
            // `flights.inputs` holds the entered cw.
            if (flights.plan.parachute.Present()) {
                ExtendedInputs inputs = flights.inputs;
                inputs.cw = static_cast<double>(cw);
                return FlyAfterBurnout(inputs, *flight, flights.plan.parachute).landingTime;
            }
            return flight->landingTime;
        },
        measured);
}

std::vector<EnergyRow> EnergyRows(const ModelFlights& flights) {
    const TFlightResults& basic = flights.basic;
    // For example, 0.1 kg at 20 m/s gives 0.5 · 0.1 · 400 = 20 J of kinetic energy. At a burnout
    // height of 10 m, the potential energy is 0.1 · 9.81 · 10 = 9.81 J.
    const double mass = flights.params.EmptyMass;  // kg: the water has left at burnout
    const double velocity = basic.BurnoutVelocity; // m/s
    const ExtendedFlight& flight = flights.extended.flight;
    const EnergyBudget& energy = flight.energy;
    // The fuller model's energies are given only for a lift-off; otherwise each of its cells is
    // empty.
    const auto extended = [&](double joules) {
        return flight.liftsOff ? std::optional<double>(joules) : std::nullopt;
    };
    return {
        {"Arbeit der Luft", std::nullopt, extended(energy.airWork)},
        {"Bewegungsenergie", 0.5 * mass * velocity * velocity, extended(energy.rocketKinetic)},
        {"Lageenergie", mass * kGravity * basic.BurnoutHeight, extended(energy.potential)},
        {"Abgas", std::nullopt, extended(energy.exhaust)},
        {"Luftwiderstand", std::nullopt, extended(energy.dragWork)},
        {"Aufschlag", std::nullopt, extended(energy.landingLoss)},
    };
}

std::string HeightsCsv(const std::vector<NamedFlights>& rockets, int steps) {
    std::vector<std::string> header{"Zeit in s"};
    // The time axis runs to the latest landing of all rockets. The basic landing always counts,
    // the fuller model's only after a lift-off.
    double last = 0; // s, the latest landing
    for (const NamedFlights& rocket : rockets) {
        const std::string prefix = rocket.name.empty() ? "" : rocket.name + ": ";
        header.push_back(prefix + "Höhe Grundmodell in m");
        header.push_back(prefix + "Höhe erweitertes Modell in m");
        last = std::max(last, rocket.flights->BasicLanding());
        if (rocket.flights->extended.flight.liftsOff) {
            last = std::max(last, rocket.flights->ExtendedLanding());
        }
    }
    std::string out = CsvStart();
    AppendCsvRow(out, header);
    for (int i = 0; i <= steps; ++i) {
        // For example, a last landing of 5 s and 5 steps give rows at 0, 1, 2, 3, 4 and 5 s.
        const double t = last * i / steps; // s
        std::vector<std::string> row{CsvNumber(t)};
        for (const NamedFlights& rocket : rockets) {
            const ModelFlights& flights = *rocket.flights;
            // A cell stays empty after that model's landing. So a rocket that lands at 3 s has
            // empty cells in the rows at 4 and 5 s.
            const bool basicFlies =
                flights.basic.BurnoutVelocity > 0 && t <= flights.BasicLanding();
            row.push_back(basicFlies ? CsvNumber(flights.BasicHeightAt(t)) : std::string());
            row.push_back(flights.extended.flight.liftsOff && t <= flights.ExtendedLanding()
                              ? CsvNumber(flights.ExtendedHeightAt(t))
                              : std::string());
        }
        AppendCsvRow(out, row);
    }
    return out;
}

std::string EnergyCsv(const ModelFlights& flights) {
    // An empty cell marks an energy that the model does not give, as opposed to a value of zero.
    const auto cell = [](const std::optional<double>& joules) {
        return joules ? CsvNumber(*joules) : std::string();
    };
    std::string out = CsvStart();
    AppendCsvRow(out, {"Energie", "Grundmodell in J", "Erweitertes Modell in J"});
    // One row per EnergyRow, in EnergyRows' order.
    for (const EnergyRow& row : EnergyRows(flights)) {
        AppendCsvRow(out, {std::string(row.name), cell(row.basic), cell(row.extended)});
    }
    return out;
}

} // namespace df
