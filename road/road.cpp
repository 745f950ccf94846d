// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "road/road.h"

#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "model/parameters.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "road/messages.h"

namespace df {

namespace {

// The tool names the rejected field in its message instead of beeping.
class SilentWarner : public FieldWarner {
public:
    void Warn(InputField) override {}
};

// The field whose value overflowed while `texts` were read: the first one
// that, with the default texts after it, makes the reading overflow. Only
// for the error: the overflow leaves no trace of its field, so the texts are
// read again, field by field.
std::optional<InputField> OverflowingField(const InputTexts& texts) {
    InputTexts prefix = DefaultInputTexts();
    for (std::size_t k = 0; k < kInputFieldCount; ++k) {
        prefix[k] = texts[k];
        TRocketParameters params;
        SilentWarner warner;
        try {
            ClearFpuFlags();
            ReadParametersRejected(prefix, warner, params);
        } catch (const OverflowError&) {
            return static_cast<InputField>(k);
        }
    }
    return std::nullopt;
}

// The chosen model once the six texts are read into `params` and the basic
// model flew: the model texts are read, the six texts not again.
void FlyChosenModel(const InputTexts& texts, const TRocketParameters& params,
                    const ModelChoice& choice, StartOutcome& outcome) {
    auto canopy = ReadParachute(choice.parachute);
    if (auto* refusal = std::get_if<ParachuteRefusal>(&canopy)) {
        outcome.texts.reset();
        outcome.grounded = false;
        outcome.refusedParachute = std::move(*refusal);
        return;
    }
    const FlightPlan plan{choice.criterion, std::get<Parachute>(canopy), choice.contest};
    // The fuller model's Start shows its own result or error, whatever the basic model's.
    auto flown = FlyBothModels(
        {texts, choice.texts}, params,
        choice.model == Model::Extended ? BasicErrors::Keep : BasicErrors::Raise, plan);
    if (const auto* refusal = std::get_if<RocketRefusal>(&flown)) {
        // The six texts are taken: a model field is refused.
        outcome.texts.reset();
        outcome.grounded = false;
        outcome.refusedModelField =
            Refusal{std::get<ExtraField>(refusal->field), std::move(refusal->reason)};
        return;
    }
    ModelFlights& flights = std::get<ModelFlights>(flown);
    if (choice.model == Model::Extended) {
        const ExtendedFlight& flight = flights.extended.flight;
        outcome.texts = flights.extendedChute ? ExtendedResultTexts(flight, *flights.extendedChute)
                                              : ExtendedResultTexts(flight);
        outcome.grounded = !flight.liftsOff;
    } else {
        outcome.texts = flights.basicChute ? ResultTexts(flights.basic, *flights.basicChute)
                                           : ResultTexts(flights.basic);
        outcome.grounded = outcome.grounded || !(flights.basic.BurnoutVelocity > 0);
    }
    if (choice.contest) {
        outcome.brokenLimits = BrokenLimits(kFlightTimeContest, flights.inputs.overpressure,
                                            flights.inputs.volume, flights.options.fill);
    }
    outcome.flights = std::move(flights);
}

} // namespace

bool ModelChoice::WindowModel() const {
    const ParachuteTexts none;
    return model == Model::Basic && !chosenFill && CriterionOf() == Criterion::Velocity &&
           !contest && parachute.diameter == none.diameter && parachute.cw == none.cw &&
           parachute.opens == none.opens;
}

Criterion ModelChoice::CriterionOf() const {
    return criterion.value_or(model == Model::Extended ? Criterion::Height : Criterion::Velocity);
}

std::string RefusedParachuteMessage(const ParachuteRefusal& refusal, const ModelChoice& choice) {
    const std::string_view texts[] = {choice.parachute.diameter, choice.parachute.cw,
                                      choice.parachute.opens};
    const auto index = static_cast<std::size_t>(refusal.field);
    return "Ungültige Eingabe im Feld »" + std::string(kParachuteCaptions[index]) + "« (--" +
           kParachuteOptions[index].name + "=" + Visible(texts[index]) + "): " + refusal.reason;
}

std::string RefusedModelFieldMessage(const Refusal& refusal, const ModelChoice& choice) {
    return RejectedFieldMessage(refusal.field, choice.texts[Index(refusal.field)], refusal.reason);
}

StartOutcome RunStart(const InputTexts& texts, WindowState& window, ChartPainter& painter) {
    StartOutcome outcome;
    try {
        // As each event handler of the window: flags of earlier work are not ours.
        ClearFpuFlags();
        SilentWarner warner;
        try {
            outcome.rejected = ReadParametersRejected(texts, warner, window.params);
        } catch (const OverflowError&) {
            // The window says only "Gleitkommaüberlauf"; the tool names the field.
            outcome.rejected = OverflowingField(texts);
            outcome.tooLarge = outcome.rejected.has_value();
            if (!outcome.tooLarge) {
                throw;
            }
        }
        if (outcome.rejected) {
            return outcome;
        }
        try {
            Simulate(window.params, window.results);
            outcome.texts = ResultTexts(window.results);
            // The lift-off test looks at each fill's first slice; a best fill
            // that reached a burnout velocity evidently flew all the same.
            outcome.grounded = !LiftsOff(window.params) && !(window.results.BurnoutVelocity > 0);
        } catch (const Error&) {
            if (window.choice.model != Model::Extended) {
                throw;
            }
            // The basic model's error is not the fuller model's: that one flies next.
        }
        if (!window.choice.WindowModel()) {
            FlyChosenModel(texts, window.params, window.choice, outcome);
            return outcome;
        }
        if (outcome.grounded) {
            return outcome;
        }
        painter.Paint(ChartKind::Flight, [&window](Canvas& canvas) {
            DrawFlightChart(window.results, canvas, window.flightMapping, window.mousePos);
        });
        painter.Paint(ChartKind::Optimum, [&window](Canvas& canvas) {
            DrawOptimumChart(window.results, window.params.Volume, canvas, window.optimumMapping);
        });
    } catch (const Error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

WindowState StartedWindow(ChartPainter& painter) {
    WindowState window;
    const StartOutcome outcome = RunStart(DefaultInputTexts(), window, painter);
    Assert(outcome.texts && !outcome.error, "Start mit den Vorgabewerten fehlgeschlagen");
    return window;
}

} // namespace df
