// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// One Start on the road: the texts, the charts it hands on, where it stops.
#include "road/road.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/fields.h"
#include "model/result_texts.h"
#include "road/messages.h"
#include "tests/support/recording_canvas.h"

namespace df {
namespace {

// Draws each chart on a recording canvas and keeps which were drawn.
class RecordedCharts : public ChartPainter {
public:
    void Paint(ChartKind kind, const DrawFunction& draw) override {
        kinds.push_back(kind);
        test::RecordingCanvas canvas;
        draw(canvas);
        calls.push_back(canvas.Log().size());
    }
    std::vector<ChartKind> kinds;
    std::vector<std::size_t> calls; // drawing calls of each chart
};

InputTexts With(InputField field, const std::string& text) {
    InputTexts texts = DefaultInputTexts();
    texts[Index(field)] = text;
    return texts;
}

// The seven texts of the window's start-up.
const ResultTextArray kDefaultTexts = {" 0,74 l",    "  40,72 m",  " 37,2 m/s", "    5,82 s",
                                       "    2,67 s", "    3,15 s", "-22,01 m/s"};

TEST(Start, DefaultTextsGiveTheWindowsTextsAndBothCharts) {
    RecordedCharts charts;
    WindowState window;
    const StartOutcome outcome = RunStart(DefaultInputTexts(), window, charts);
    ASSERT_TRUE(outcome.texts);
    EXPECT_EQ(*outcome.texts, kDefaultTexts);
    EXPECT_EQ(*outcome.texts, ResultTexts(window.results));
    EXPECT_FALSE(outcome.rejected);
    EXPECT_FALSE(outcome.grounded);
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.flights);
    EXPECT_EQ(charts.kinds, (std::vector{ChartKind::Flight, ChartKind::Optimum}));
    for (const std::size_t calls : charts.calls) {
        EXPECT_GT(calls, 100u);
    }
}

TEST(Start, StartedWindowKeepsTheStartUp) {
    NoCharts none;
    const WindowState window = StartedWindow(none);
    EXPECT_EQ(ResultTexts(window.results), kDefaultTexts);
    EXPECT_TRUE(window.choice.WindowModel());
}

// A refused field stops the road before anything is computed; the message
// names the field, its option and why.
TEST(Start, RejectedFieldStopsTheRoad) {
    struct Case {
        InputField field;
        const char* text;
        bool tooLarge;
        const char* message;
    };
    const Case cases[] = {
        {InputField::Mass, "0", false,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=0): Wert muss größer als 0 sein"},
        {InputField::Mass, "0.214", false,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=0.214): Dezimalkomma statt Punkt "
         "verwenden"},
        {InputField::Mass, "1E39", true,
         "Ungültige Eingabe im Feld »Leermasse in g« (--mass=1E39): Wert zu groß"},
        {InputField::Cw, "1E39", true,
         "Ungültige Eingabe im Feld »Widerstandsbeiwert cw« (--cw=1E39): Wert zu groß"},
    };
    for (const Case& c : cases) {
        RecordedCharts charts;
        NoCharts none;
        WindowState window = StartedWindow(none);
        const StartOutcome outcome = RunStart(With(c.field, c.text), window, charts);
        ASSERT_EQ(outcome.rejected, c.field) << c.text;
        EXPECT_EQ(outcome.tooLarge, c.tooLarge) << c.text;
        EXPECT_FALSE(outcome.texts);
        EXPECT_FALSE(outcome.error);
        EXPECT_TRUE(charts.kinds.empty());
        EXPECT_EQ(RejectedFieldMessage(c.field, c.text, outcome.tooLarge), c.message);
    }
}

// A rocket that does not lift off: the texts stand, with the fill and the
// times left from the Start before, and no chart follows.
TEST(Start, GroundedRocketEndsAfterItsTexts) {
    NoCharts none;
    WindowState window = StartedWindow(none);
    InputTexts texts = With(InputField::Pressure, "0,5");
    texts[Index(InputField::Mass)] = "6000";
    RecordedCharts charts;
    const StartOutcome outcome = RunStart(texts, window, charts);
    ASSERT_TRUE(outcome.texts);
    EXPECT_TRUE(outcome.grounded);
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(charts.kinds.empty());
    EXPECT_EQ((*outcome.texts)[0], kDefaultTexts[0]) << "the start-up's fill";
    EXPECT_EQ((*outcome.texts)[1], "   0,00 m");

    // A rocket that flies is not grounded.
    WindowState flying = StartedWindow(none);
    EXPECT_FALSE(RunStart(With(InputField::Pressure, "0,5"), flying, charts).grounded);
}

// A chart that fails leaves the texts standing, with its German message.
TEST(Start, FailingChartKeepsTheTexts) {
    NoCharts none;
    WindowState window = StartedWindow(none);
    RecordedCharts charts;
    const StartOutcome outcome = RunStart(With(InputField::Pressure, "1E30"), window, charts);
    ASSERT_TRUE(outcome.texts);
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.error->empty());
    EXPECT_FALSE(charts.kinds.empty());

    WindowState unpainted = StartedWindow(none);
    EXPECT_FALSE(RunStart(With(InputField::Pressure, "1E30"), unpainted, none).error)
        << "without charts nothing fails";
}

// Another model than the window's: both models fly from the six texts as
// the road read them, exactly as FlyBothModels reads them itself, and no
// chart is drawn.
TEST(Start, ChosenModelFliesAsTheComparisonDoes) {
    struct Case {
        Model model;
        bool chosenFill;
        InputTexts six;
        ExtraTexts extra;
    };
    ExtraTexts tube = DefaultExtraTexts();
    tube[Index(ExtraField::TubeLength)] = "20";
    ExtraTexts fill = DefaultExtraTexts();
    fill[Index(ExtraField::Fill)] = "0,5";
    const Case cases[] = {
        {Model::Extended, false, DefaultInputTexts(), tube},
        {Model::Extended, true, With(InputField::Pressure, "4"), fill},
        {Model::Basic, true, With(InputField::Cw, "0,35"), fill},
    };
    for (const Case& c : cases) {
        NoCharts none;
        WindowState window = StartedWindow(none);
        window.choice.model = c.model;
        window.choice.texts = c.extra;
        window.choice.chosenFill = c.chosenFill;
        RecordedCharts charts;
        const StartOutcome outcome = RunStart(c.six, window, charts);
        ASSERT_TRUE(outcome.flights);
        ASSERT_TRUE(outcome.texts);
        EXPECT_TRUE(charts.kinds.empty());
        const ModelFlights expected = std::get<ModelFlights>(FlyBothModels({c.six, c.extra}));
        const ModelFlights& flown = *outcome.flights;
        EXPECT_EQ(flown.params.Volume, expected.params.Volume);
        EXPECT_EQ(flown.params.EmptyMass, expected.params.EmptyMass);
        EXPECT_EQ(flown.params.Overpressure, expected.params.Overpressure);
        EXPECT_EQ(flown.params.NozzleArea, expected.params.NozzleArea);
        EXPECT_EQ(flown.params.DragFactor, expected.params.DragFactor);
        EXPECT_EQ(ResultTexts(flown.basic), ResultTexts(expected.basic));
        EXPECT_EQ(flown.basic.PhaseEndTime[3], expected.basic.PhaseEndTime[3]);
        EXPECT_EQ(flown.basic.MaxHeight, expected.basic.MaxHeight);
        EXPECT_EQ(flown.extended.flight.landingTime, expected.extended.flight.landingTime);
        EXPECT_EQ(flown.extended.flight.maxHeight, expected.extended.flight.maxHeight);
        EXPECT_EQ(*outcome.texts, c.model == Model::Extended
                                      ? ExtendedResultTexts(expected.extended.flight)
                                      : ResultTexts(expected.basic));
    }
}

// Where the basic model fails, a Start of the fuller model shows the fuller
// model's flight all the same and keeps the basic model's error aside; a
// Start of the basic model ends on its error. A fill that leaves the basic
// model's slices too small to divide by fails its chosen fill; a nozzle of
// 1E-30 cm fails its whole sweep, and the fuller model's rocket does not lift off.
TEST(Start, BasicModelsErrorStopsOnlyTheBasicModel) {
    const struct {
        const char* name;
        Model model;
        InputTexts six;
        const char* fill; // l, or "optimal"
        bool flies;       // the chosen model's texts and flights, no error
        bool grounded;
    } cases[] = {
        {"fuller, full bottle", Model::Extended, DefaultInputTexts(), "1,4999", true, false},
        {"basic, full bottle", Model::Basic, DefaultInputTexts(), "1,4999", false, false},
        {"fuller, no nozzle", Model::Extended, With(InputField::NozzleDiameter, "1E-30"), "optimal",
         true, true},
    };
    for (const auto& c : cases) {
        NoCharts none;
        WindowState window = StartedWindow(none);
        ExtraTexts extra = DefaultExtraTexts();
        extra[Index(ExtraField::Fill)] = c.fill;
        window.choice.model = c.model;
        window.choice.texts = extra;
        window.choice.chosenFill = c.model == Model::Basic;
        const StartOutcome outcome = RunStart(c.six, window, none);
        EXPECT_EQ(outcome.error.has_value(), !c.flies)
            << c.name << ": " << outcome.error.value_or("no error");
        ASSERT_EQ(outcome.flights.has_value(), c.flies) << c.name;
        if (!c.flies) {
            continue;
        }
        const ExtendedFlight& flight = outcome.flights->extended.flight;
        EXPECT_TRUE(outcome.flights->basicError) << c.name << ": the basic model did fail here";
        ASSERT_TRUE(outcome.texts) << c.name;
        EXPECT_EQ(*outcome.texts, ExtendedResultTexts(flight)) << c.name;
        EXPECT_EQ(outcome.grounded, c.grounded) << c.name;
        EXPECT_EQ(flight.liftsOff, !c.grounded) << c.name;
    }
}

TEST(Start, RefusedModelFieldHasNoTexts) {
    NoCharts none;
    WindowState window = StartedWindow(none);
    window.choice.model = Model::Extended;
    window.choice.texts[Index(ExtraField::Discharge)] = "1,5";
    const StartOutcome outcome = RunStart(DefaultInputTexts(), window, none);
    ASSERT_TRUE(outcome.refusedModelField);
    EXPECT_FALSE(outcome.texts);
    EXPECT_FALSE(outcome.flights);
    EXPECT_EQ(RefusedModelFieldMessage(*outcome.refusedModelField, window.choice),
              "Ungültige Eingabe im Feld »Ausflusszahl μ der Düse« "
              "(--discharge-coefficient=1,5): Wert darf höchstens 1 sein");
    // A refused input field comes first, as in the window.
    const StartOutcome first = RunStart(With(InputField::Volume, "x"), window, none);
    EXPECT_EQ(first.rejected, InputField::Volume);
    EXPECT_FALSE(first.refusedModelField);
}

// A canopy, a criterion or the contest leave the window's road: both models
// fly the plan, and the texts are the chosen model's flight with the canopy.
TEST(Start, FlightPlanChoicesFlyBothModelsUnderThePlan) {
    const struct {
        const char* name;
        Model model;
        ParachuteTexts canopy;
        std::optional<Criterion> criterion;
        bool contest;
        FlightPlan plan; // what the texts above stand for
    } cases[] = {
        {"basic, 60 cm at the apex",
         Model::Basic,
         {"60", "0,8", "apex"},
         {},
         false,
         {{}, {0.6, 0.8, {}}, false}},
        {"fuller, 40 cm on a timer",
         Model::Extended,
         {"40", "1,2", "3,5"},
         {},
         false,
         {{}, {0.4, 1.2, 3.5}, false}},
        {"basic, by time in the contest",
         Model::Basic,
         {"60", "0,8", "apex"},
         Criterion::FlightTime,
         true,
         {Criterion::FlightTime, {0.6, 0.8, {}}, true}},
        {"fuller, by velocity, no canopy",
         Model::Extended,
         {},
         Criterion::Velocity,
         false,
         {Criterion::Velocity, {}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoCharts none;
        WindowState window = StartedWindow(none);
        window.choice.model = c.model;
        window.choice.parachute = c.canopy;
        window.choice.criterion = c.criterion;
        window.choice.contest = c.contest;
        EXPECT_FALSE(window.choice.WindowModel());
        RecordedCharts charts;
        const StartOutcome outcome = RunStart(DefaultInputTexts(), window, charts);
        ASSERT_TRUE(outcome.flights);
        ASSERT_TRUE(outcome.texts);
        EXPECT_TRUE(charts.kinds.empty());
        const ModelFlights expected = std::get<ModelFlights>(
            FlyBothModels({DefaultInputTexts(), DefaultExtraTexts()}, c.plan));
        EXPECT_EQ(outcome.flights->plan, c.plan);
        const bool chute = c.plan.parachute.Present();
        ASSERT_EQ(expected.basicChute.has_value(), chute);
        ResultTextArray texts;
        if (c.model == Model::Basic) {
            texts = chute ? ResultTexts(expected.basic, *expected.basicChute)
                          : ResultTexts(expected.basic);
        } else {
            texts = chute ? ExtendedResultTexts(expected.extended.flight, *expected.extendedChute)
                          : ExtendedResultTexts(expected.extended.flight);
        }
        EXPECT_EQ(*outcome.texts, texts);
        // The default rocket's 6 bar break the contest's 5 bar, and only those.
        EXPECT_EQ(outcome.brokenLimits.size(), c.contest ? 1u : 0u);
    }
}

// The window's road stays when nothing of the plan is chosen: the basic
// model's own criterion and the canopy's default texts.
TEST(Start, TheWindowsOwnPlanKeepsTheWindowsRoad) {
    ModelChoice choice;
    EXPECT_TRUE(choice.WindowModel());
    choice.criterion = Criterion::Velocity;
    EXPECT_TRUE(choice.WindowModel());
    for (const auto& change : std::vector<std::function<void(ModelChoice&)>>{
             [](ModelChoice& c) { c.criterion = Criterion::Height; },
             [](ModelChoice& c) { c.contest = true; },
             [](ModelChoice& c) { c.parachute.diameter = "0,0"; },
             [](ModelChoice& c) { c.parachute.cw = "1"; },
             [](ModelChoice& c) { c.parachute.opens = "2"; }}) {
        ModelChoice changed;
        change(changed);
        EXPECT_FALSE(changed.WindowModel());
    }
    // A canopy of 0 cm on the choice's road gives the window's texts.
    NoCharts none;
    WindowState window = StartedWindow(none);
    window.choice.parachute.diameter = "0,0";
    const StartOutcome outcome = RunStart(DefaultInputTexts(), window, none);
    ASSERT_TRUE(outcome.texts && outcome.flights);
    EXPECT_EQ(*outcome.texts, kDefaultTexts);
    EXPECT_FALSE(outcome.flights->basicChute);
}

TEST(Start, RefusedCanopyTextHasNoTexts) {
    const struct {
        ParachuteTexts canopy;
        const char* message;
    } cases[] = {
        {{"-5", "0,8", "apex"},
         "Ungültige Eingabe im Feld »Schirmdurchmesser in cm« (--parachute-diameter=-5): "},
        {{"60", "0", "apex"},
         "Ungültige Eingabe im Feld »Widerstandsbeiwert des Schirms« (--parachute-cw=0): "},
        {{"60", "0,8", "gipfel"},
         "Ungültige Eingabe im Feld »Öffnung nach s« (--parachute-opens=gipfel): "},
    };
    for (const auto& c : cases) {
        NoCharts none;
        WindowState window = StartedWindow(none);
        window.choice.parachute = c.canopy;
        const StartOutcome outcome = RunStart(DefaultInputTexts(), window, none);
        ASSERT_TRUE(outcome.refusedParachute) << c.message;
        EXPECT_FALSE(outcome.texts);
        EXPECT_FALSE(outcome.flights);
        const std::string message =
            RefusedParachuteMessage(*outcome.refusedParachute, window.choice);
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
        EXPECT_GT(message.size(), std::string(c.message).size()) << "a reason follows";
        // A refused input field comes first, as in the window.
        const StartOutcome first = RunStart(With(InputField::Volume, "x"), window, none);
        EXPECT_EQ(first.rejected, InputField::Volume);
        EXPECT_FALSE(first.refusedParachute);
    }
}

} // namespace
} // namespace df
