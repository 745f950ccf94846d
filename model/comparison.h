// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Model against measurement: one rocket flown by the basic and the fuller
// model from the same texts, their height curves, the comparison table with a
// measured flight, the stopwatch fit of cw and the energy of the thrust.
#pragma once

#include "platform/stop_token.h"
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/cw_fit.h"
#include "model/extended_model.h"
#include "model/extra_fields.h"
#include "model/fields.h"
#include "model/parachute.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "model/sweep_goal.h"

namespace df {

using SixTexts = std::array<std::string, kInputFieldCount>;

// The texts that make one rocket: the six fields and the model fields (the
// measurement fields of `extra` are not read here).
struct RocketTexts {
    SixTexts six;
    ExtraTexts extra;
    bool operator==(const RocketTexts&) const = default;
};

// A refused text of a rocket: its field and the German reason.
struct RocketRefusal {
    std::variant<InputField, ExtraField> field;
    std::string reason;
};

// What the fill sweep of both models looks for, and how their flights end
// after burnout.
struct FlightPlan {
    // Empty: each model's own, the basic model's burnout velocity and the
    // fuller model's apex.
    std::optional<Criterion> criterion;
    Parachute parachute;  // none by default: the bare flight
    bool contest = false; // the sweep keeps to kFlightTimeContest's water
    bool operator==(const FlightPlan&) const = default;
};

// The sweep goal of `plan` for a model whose own criterion is `own`.
SweepGoal GoalOf(const FlightPlan& plan, Criterion own);

// One rocket flown by both models.
struct ModelFlights {
    TRocketParameters params; // the basic model's inputs, as ReadParameters stores them
    ExtendedInputs inputs;    // the fuller model's, from the same texts in double precision
    ModelOptions options;
    TFlightResults basic;     // of the best fill (Simulate) or of the chosen one (SimulateFill)
    ExtendedResults extended; // of the same choice
    // German message of the basic model's error when it was kept
    // (BasicErrors::Keep); `basic` then holds what it wrote before the error.
    std::optional<std::string> basicError;
    FlightPlan plan;
    // With the plan's canopy: each model's flight after burnout; empty for a
    // model without a flight (its error kept, no lift-off) or without a canopy.
    std::optional<ChuteFlight> basicChute;
    std::optional<ChuteFlight> extendedChute;

    // s: each model's flight time, with the canopy when there is one.
    double BasicLanding() const;
    double ExtendedLanding() const;
    // m: each model's height at t (s, 0 to its landing), with the canopy.
    double BasicHeightAt(double t) const;
    double ExtendedHeightAt(double t) const;
};

// What an error of the basic model does to the flight of both: it is raised,
// as in the window "Modell und Messung", whose table shows both models; or it
// is kept and the fuller model flies on, for a Start of the fuller model alone.
enum class BasicErrors { Raise, Keep };

// Reads the six texts as the main window does (NumberReason for a refused
// one), then the model texts, and flies both models; a drag too large for
// the fuller model (DragRefusal) is refused after the basic model flew.
// Raises the errors of Simulate (an overflow) as the main window's Start does.
// Both sweeps follow `plan`, and a canopy flies both flights after burnout.
std::variant<ModelFlights, RocketRefusal> FlyBothModels(const RocketTexts& texts,
                                                        const FlightPlan& plan = {});
// The same for six texts already read: `params` as ReadParameters stored them
// from `texts.six`, all six taken; the model texts are read here.
std::variant<ModelFlights, RocketRefusal>
FlyBothModels(const RocketTexts& texts, const TRocketParameters& params,
              BasicErrors basicErrors = BasicErrors::Raise, const FlightPlan& plan = {});

struct HeightSample {
    double time = 0;   // s since launch
    double height = 0; // m above the launch place
};

// The basic model's height in `steps` equal time steps, by its flight laws;
// nothing for a rocket that does not lift off.
std::vector<HeightSample> BasicHeights(const TFlightResults& results, int steps);
// The fuller model's, with the exact phase ends; nothing without lift-off.
std::vector<HeightSample> ExtendedHeights(const ExtendedFlight& flight, int steps);
// Each model's heights of `flights` as above, with the plan's canopy open
// after its opening.
std::vector<HeightSample> BasicHeights(const ModelFlights& flights, int steps);
std::vector<HeightSample> ExtendedHeights(const ModelFlights& flights, int steps);

// The rows of the comparison table: the seven results, then these two.
inline constexpr std::size_t kComparisonRows = kResultFieldCount + 2;
inline constexpr std::array<std::string_view, 2> kPhaseEndCaptions = {"Ende der Wasserphase",
                                                                      "Ende des Luftstoßes"};
inline constexpr std::array<std::string_view, 5> kComparisonColumns = {
    "Grundmodell", "Erweitertes Modell", "Messung", "Abweichung Grundmodell in %",
    "Abweichung erweitertes Modell in %"};
inline constexpr std::size_t kTotalTimeRow = 3; // "Gesamtflugzeit"
inline constexpr std::size_t kMaxHeightRow = 1; // "Höhe-max"

using ComparisonTable = std::array<std::array<std::string, 5>, kComparisonRows>;

// The texts of the table: each model's results as the main window writes them
// (without leading blanks), the measured mean flight time and sighted apex
// height, each model's deviation from them; "–" where a model has no value.
ComparisonTable CompareWithMeasurement(const ModelFlights& flights, const MeasuredFlight& measured);

// One model's flight of the same rocket, fill choice and inputs with the drag
// coefficient `cw`; nothing when the texts are refused, the run overflows or
// the rocket does not lift off (fuller model).
std::optional<TFlightResults> FlyBasicAtCw(const RocketTexts& texts, const ModelFlights& flights,
                                           long double cw);
std::optional<ExtendedFlight> FlyExtendedAtCw(const ModelFlights& flights, long double cw);

// One model's flight as a law of time: its height in m at t in s (0 before
// the launch and after the landing), with the plan's canopy.
struct HeightLaw {
    std::function<double(double)> height;
    double landing = 0; // s
};
// Each model's curve of `flights` (which must outlive it); nothing for a
// model without a flight.
std::optional<HeightLaw> BasicCurve(const ModelFlights& flights);
std::optional<HeightLaw> ExtendedCurve(const ModelFlights& flights);
// The curve of the same rocket, fill choice, plan and inputs flown with the
// drag coefficient `cw`; nothing when the texts are refused, the run
// overflows or the rocket does not lift off.
std::optional<HeightLaw> BasicCurveAtCw(const RocketTexts& texts, const ModelFlights& flights,
                                        long double cw);
std::optional<HeightLaw> ExtendedCurveAtCw(const ModelFlights& flights, long double cw);

// The cw for which each model's flight time equals `measured` (s), with the
// same fill choice and inputs. Once `stop` is requested the search ends as failed.
CwSearch FitBasicCw(const RocketTexts& texts, const ModelFlights& flights, double measured,
                    StopToken stop = {});
CwSearch FitExtendedCw(const ModelFlights& flights, double measured, StopToken stop = {});

// The energy of the thrust in J. The fuller model gives all of its budget:
// the air's work, then where it went, the rows after it summing to it up to
// the integration error; "Aufschlag" is the kinetic energy of a rocket that
// fell back onto its launch place during the thrust. The basic model gives
// only the rocket's kinetic and potential energy at burnout, since its thrust
// integration keeps no record of the air's work, the exhaust or the drag, and
// its rocket never falls back during the thrust.
struct EnergyRow {
    std::string_view name;
    std::optional<double> basic;    // J
    std::optional<double> extended; // J
};
std::vector<EnergyRow> EnergyRows(const ModelFlights& flights);

// A rocket of the height chart and its name ("" for the rocket of the inputs).
struct NamedFlights {
    std::string name;
    const ModelFlights* flights = nullptr;
};

// The heights of the chart as CSV (the form of the main window's tables): time
// in s in `steps` equal steps up to the last landing, then the height in m of
// each rocket in each model, empty after that model's landing.
std::string HeightsCsv(const std::vector<NamedFlights>& rockets, int steps);

// The energy of the thrust as CSV: the quantity, then J in each model (empty
// where a model gives none).
std::string EnergyCsv(const ModelFlights& flights);

} // namespace df
