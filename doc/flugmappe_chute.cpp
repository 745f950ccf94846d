// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc/flugmappe_chute.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

#include "doc/print_chart.h"
#include "model/fields.h"
#include "model/simulation.h"
#include "model/sweep_goal.h"
#include "platform/checked.h"
#include "platform/numtext.h"

namespace df::doc {

namespace {

// The closed-form numbers in ChuteValues use this value (the settle time, the drag constant a
// landing speed needs, the drop height), so they agree with the simulated runs only while it
// matches the models.
constexpr double kG = 9.81;        // m/s^2, as the models use it
// Used through atanh in ChuteValues: atanh(0.99) ≈ 2.647, so a descent rate of 5 m/s counts as
// reached after 5/9.81·2.647 ≈ 1.35 s.
constexpr double kSettled = 0.99;  // of the descent rate, "reached" from then on
// ChuteValues compares the larger landing-time gap between the contest's two criteria with this
// value to choose whether the text calls the gap measurable.
constexpr double kStopwatch = 0.2; // s, of a stopwatch started and stopped by hand

// Unit strings handed to Qty, which joins them to a formatted number.
const QString kS = QStringLiteral("s");
const QString kM = QStringLiteral("m");
const QString kMs = QStringLiteral("m/s");
const QString kL = QStringLiteral("l");
const QString kCm = QStringLiteral("cm");
const QString kKgM = QStringLiteral("kg/m");

// The default input and extra fields that every run here starts from; the contest and egg runs
// change one field of a copy.
RocketTexts StandardTexts() {
    return {DefaultInputTexts(), DefaultExtraTexts()};
}

// Flies both models on the given inputs and turns a refusal into an exception. When the plan has a
// canopy, it also checks that both chute flights exist, so callers may dereference basicChute and
// extendedChute without checking.
ModelFlights Fly(const RocketTexts& texts, const FlightPlan& plan) {
    // Qt's own arithmetic between the runs may leave status flags behind.
    ClearFpuFlags();
    auto flown = FlyBothModels(texts, plan);
    // get_if yields null unless the variant holds a refusal.
    if (const auto* refusal = std::get_if<RocketRefusal>(&flown)) {
        throw std::runtime_error("Fallschirmkapitel: Eingabe abgelehnt: " + refusal->reason);
    }
    auto flights = std::get<ModelFlights>(std::move(flown));
    // Only a plan with a canopy needs both chute flights; the bare run passes without them.
    if (plan.parachute.Present() && !(flights.basicChute && flights.extendedChute)) {
        throw std::runtime_error("Fallschirmkapitel: ein Modell fliegt ohne Schirm");
    }
    return flights;
}

// Only the diameter is set. Every other property keeps Parachute's default, which the header's
// runs describe as opening at the apex.
Parachute Canopy(double diameter) {
    Parachute canopy;
    canopy.diameter = diameter;
    return canopy;
}

// A default flight plan whose only change is the canopy; contest and criterion stay at their
// defaults unless the caller sets them.
FlightPlan Plan(double diameter) {
    FlightPlan plan;
    plan.parachute = Canopy(diameter);
    return plan;
}

// Flies the basic model only. It continues the given run's basic flight from burnout with the
// canopy open, using that run's parameters so the rocket matches.
ChuteFlight AtBurnout(const ModelFlights& flights, double diameter) {
    Parachute canopy = Canopy(diameter);
    canopy.openAt = 0; // a timer that fires during the thrust opens it at burnout
    return FlyAfterBurnout(flights.params, flights.basic, canopy);
}

// m³ to litres, e.g. 0.0005 m³ → 0.5 l.
double Litres(double cubicMetres) {
    return cubicMetres * 1000;
}

// kg/m, the standard rocket's drag constant with the canopy open.
double TotalDrag(const ModelFlights& flights, double diameter) {
    return double(flights.params.DragFactor) + Canopy(diameter).DragFactor();
}

// Every value cell is centred; Row leaves the label cell in its default alignment.
QString Cell(const QString& text) {
    return QStringLiteral("<td align=\"center\">%1</td>").arg(text);
}

// A table row: the label first, then one cell for each value, in the order given.
QString Row(const QString& name, const QStringList& cells) {
    QString row = QStringLiteral("<tr><td>%1</td>").arg(name);
    for (const QString& cell : cells) {
        row += Cell(cell);
    }
    return row + QStringLiteral("</tr>");
}

// Both models without and with the canopy: the numbers a class can time or see.
QString FlightRows(const ModelFlights& bare, const ModelFlights& canopy) {
    const ChuteFlight& b = *canopy.basicChute;
    const ChuteFlight& e = *canopy.extendedChute;
    const ExtendedFlight& eb = bare.extended.flight;
    const TFlightResults& bb = bare.basic;
    // Picks the opening's height or its time. Here it is only called for the time; the bare
    // columns show a dash there.
    const auto opening = [](const ChuteFlight& f, bool height) {
        return height ? Num(f.opening->height, 2) : Num(f.opening->time, 2);
    };
    const QString none = QStringLiteral("—");
    // In the basic model PhaseEndTime[2] serves as the apex time and [3] as the landing time, so
    // the fall time is their difference: apex 3.1 s and landing 8.0 s give 4.9 s. Impact
    // velocities are negated so that a downward (negative) velocity shows as a positive speed.
    return Row(QStringLiteral("Gipfelhöhe <i>h</i><sub>max</sub> in m"),
               {Num(bb.MaxHeight, 2), Num(b.maxHeight, 2), Num(eb.maxHeight, 2),
                Num(e.maxHeight, 2)}) +
           Row(QStringLiteral("Schirm öffnet nach s"),
               {none, opening(b, false), none, opening(e, false)}) +
           Row(QStringLiteral("Steigzeit <i>t</i><sub>G</sub> in s"),
               {Num(bb.PhaseEndTime[2], 2), Num(b.AscentTime(), 2), Num(eb.apexTime, 2),
                Num(e.AscentTime(), 2)}) +
           Row(QStringLiteral("Fallzeit <i>t</i><sub>F</sub> in s"),
               {Num(double(bb.PhaseEndTime[3]) - bb.PhaseEndTime[2], 2), Num(b.FallTime(), 2),
                Num(eb.landingTime - eb.apexTime, 2), Num(e.FallTime(), 2)}) +
           Row(QStringLiteral("Gesamtflugzeit <i>t</i><sub>ges</sub> in s"),
               {Num(bb.PhaseEndTime[3], 2), Num(b.landingTime, 2), Num(eb.landingTime, 2),
                Num(e.landingTime, 2)}) +
           Row(QStringLiteral("Aufschlag&shy;geschwindigkeit in m/s"),
               {Num(-bb.ImpactVelocity, 2), Num(-b.impactVelocity, 2), Num(-eb.impactVelocity, 2),
                Num(-e.impactVelocity, 2)});
}

// The contest's best fills, by apex height and by flight time, both models.
QString ContestRows(const ModelFlights& byHeight, const ModelFlights& byTime) {
    // Four rows: basic by height, basic by time, extended by height, extended by time. Each row
    // gives the fill in litres to four decimals, the apex height with the canopy and the landing
    // time. The basic model's fill is OptimalFill; the extended model's is its flight's water.
    const auto basic = [](const char* criterion, const ModelFlights& f) {
        return Row(QStringLiteral("Grundmodell, %1").arg(QString::fromUtf8(criterion)),
                   {Num(Litres(f.basic.OptimalFill), 4), Num(f.basicChute->maxHeight, 2),
                    Num(f.BasicLanding(), 2)});
    };
    const auto extended = [](const char* criterion, const ModelFlights& f) {
        return Row(QStringLiteral("erweitertes Modell, %1").arg(QString::fromUtf8(criterion)),
                   {Num(Litres(f.extended.flight.water), 4), Num(f.extendedChute->maxHeight, 2),
                    Num(f.ExtendedLanding(), 2)});
    };
    return basic("größte Gipfelhöhe", byHeight) + basic("längste Flugzeit", byTime) +
           extended("größte Gipfelhöhe", byHeight) + extended("längste Flugzeit", byTime);
}

// What the two criteria choose in one model, said from its numbers.
QString ContestVerdict(const QString& model, double heightFill, double timeFill, double heightTime,
                       double timeTime) {
    // An exact comparison: only identical fills give the first sentence. Otherwise the fills
    // differ, e.g. by 0.00040 against 0.00045 m³ → 0.0500 l, and the landing times by 7.512
    // against 7.530 s → 18.0 ms.
    if (heightFill == timeFill) {
        return QStringLiteral("Im %1 wählen beide Kriterien dieselbe Füllung, %2. ")
            .arg(model, Qty(Litres(heightFill), 4, kL));
    }
    return QStringLiteral("Im %1 liegen die beiden Füllungen %2 auseinander, ihre Flugzeiten "
                          "nur %3. ")
        .arg(model, Qty(std::abs(Litres(timeFill - heightFill)), 4, kL),
             Qty(1000 * std::abs(timeTime - heightTime), 1, QStringLiteral("ms")));
}

// Each row is labelled with the diameter in cm (0.3 m → 30 cm). It gives the apex opening's height
// and landing time, then the burnout opening's height, landing time and impact speed.
QString EarlyRows(const EarlyOpening& small, const EarlyOpening& large) {
    const auto row = [](const EarlyOpening& o) {
        return Row(Qty(100 * o.diameter, 0, kCm),
                   {Num(o.atApex.maxHeight, 2), Num(o.atApex.landingTime, 2),
                    Num(o.atBurnout.maxHeight, 2), Num(o.atBurnout.landingTime, 2),
                    Num(-o.atBurnout.impactVelocity, 2)});
    };
    return row(small) + row(large);
}

} // namespace

// The bare run comes first, because the egg diameter and both burnout openings are derived from
// it. Each later run flies a copy of the standard inputs, so the runs do not affect one another.
ChuteRuns MakeChuteRuns() {
    ChuteRuns runs;
    const RocketTexts standard = StandardTexts();
    runs.bare = Fly(standard, {});
    runs.canopy = Fly(standard, Plan(kCanopyDiameter));
    // The canopy diameter at which the standard rocket's empty mass, with its own drag constant
    // and the default canopy cw, descends at kEggLandingSpeed.
    runs.eggDiameter = RequiredDiameter(runs.bare.params.EmptyMass, runs.bare.params.DragFactor,
                                        kDefaultCanopyCw, kEggLandingSpeed);

    // The contest rocket differs only in pressure: the contest's overpressure in Pa becomes bar
    // for the input field. Both contest runs then share one plan and change only the criterion.
    RocketTexts contest = standard;
    contest.six[Index(InputField::Pressure)] =
        FormatFixed(kFlightTimeContest.overpressure / 1e5, 0, 1);
    FlightPlan plan = Plan(kCanopyDiameter);
    plan.contest = true;
    plan.criterion = Criterion::Height;
    runs.contestHeight = Fly(contest, plan);
    plan.criterion = Criterion::FlightTime;
    runs.contestTime = Fly(contest, plan);

    // Writes through a pointer into runs.small and runs.large. The apex result is the basic chute
    // flight of a fresh run with that canopy; the burnout result continues the bare run.
    for (auto [opening, diameter] :
         {std::pair{&runs.small, kSmallCanopy}, std::pair{&runs.large, kCanopyDiameter}}) {
        opening->diameter = diameter;
        opening->atApex = *Fly(standard, Plan(diameter)).basicChute;
        opening->atBurnout = AtBurnout(runs.bare, diameter);
    }
    // The chapter teaches that a larger canopy opened at burnout shortens the
    // flight, and that it lands sooner than the bare rocket.
    if (!(runs.large.atBurnout.landingTime < runs.small.atBurnout.landingTime &&
          runs.large.atBurnout.landingTime < runs.bare.basic.PhaseEndTime[3])) {
        // ChuteValues' text states both of these orderings as facts, so a model that breaks them
        // stops the document rather than printing a false sentence.
        throw std::runtime_error("Fallschirmkapitel: der große Schirm beim Brennschluss "
                                 "verkürzt den Flug nicht");
    }

    // The mass field holds grams. It is read, converted to kg, raised by kEggMass and written back
    // as whole grams: 120 → 0.12 kg + 0.06 kg → "180".
    RocketTexts egg = standard;
    const double mass = double(TextToFloat(standard.six[Index(InputField::Mass)])) / 1000; // kg
    egg.six[Index(InputField::Mass)] = FormatFixed(1000 * (mass + kEggMass), 0, 0);
    runs.egg = Fly(egg, Plan(kCanopyDiameter));
    // Continues the egg run's own basic flight, so the burnout opening carries the extra mass too.
    runs.eggAtBurnout = AtBurnout(runs.egg, kCanopyDiameter);
    runs.eggTaskDiameter = RequiredDiameter(runs.egg.params.EmptyMass, runs.egg.params.DragFactor,
                                            kDefaultCanopyCw, kEggLandingSpeed);
    return runs;
}

// Each key names a placeholder in the chapter's text. Values come either bare, from Num, for the
// text to add its unit, or with their unit, from Qty.
std::map<QString, QString> ChuteValues(const ChuteRuns& runs) {
    const ModelFlights& bare = runs.bare;
    const ModelFlights& canopy = runs.canopy;
    const ChuteFlight& chute = *canopy.basicChute;
    const double mass = bare.params.EmptyMass;                   // kg
    const double k = bare.params.DragFactor;                     // kg/m
    const double kCanopy = Canopy(kCanopyDiameter).DragFactor(); // kg/m
    const double kTotal = TotalDrag(bare, kCanopyDiameter);      // kg/m
    const double terminal = bare.basic.TerminalVelocity;         // m/s
    // s: v(t) = v·tanh(g·t/v) from rest reaches kSettled of v after this long.
    const double settle = chute.descentRate / kG * std::atanh(kSettled);
    // kg/m: the drag constant a landing at kEggLandingSpeed needs.
    const double needed = mass * kG / (kEggLandingSpeed * kEggLandingSpeed);

    // The placeholders %1 to %9 take the arguments in order; impact velocities are negated to give
    // speeds.
    const QString flightText =
        QStringLiteral(
            "Der Schirm ändert den Aufstieg nicht: Er öffnet im Gipfel, nach %1 in %2 Höhe. "
            "Danach sinkt die Rakete im Grundmodell mit %3 statt mit bis zu %4; der Flug dauert "
            "%5 statt %6. Im erweiterten Modell sind es %7 statt %8, mit %9 Sinkgeschwindigkeit.")
            .arg(Qty(chute.opening->time, 2, kS), Qty(chute.opening->height, 2, kM),
                 Qty(chute.descentRate, 2, kMs), Qty(-bare.basic.ImpactVelocity, 2, kMs),
                 Qty(chute.landingTime, 2, kS), Qty(bare.basic.PhaseEndTime[3], 2, kS),
                 Qty(canopy.extendedChute->landingTime, 2, kS),
                 Qty(bare.extended.flight.landingTime, 2, kS),
                 Qty(canopy.extendedChute->descentRate, 2, kMs));

    // The contest's table and what it shows.
    const ModelFlights& byHeight = runs.contestHeight;
    const ModelFlights& byTime = runs.contestTime;
    const double mostWater = kFlightTimeContest.mostWater; // m^3
    // True when either model's flight-time choice reaches the contest's water limit; this chooses
    // the closing sentence.
    const bool waterBinds =
        byTime.basic.OptimalFill >= mostWater || byTime.extended.flight.water >= mostWater;
    // The larger of the two models' landing-time gaps between the criteria. Below kStopwatch, the
    // text calls the difference too small to time by hand.
    const double timeGap =
        std::max(std::abs(byTime.BasicLanding() - byHeight.BasicLanding()),
                 std::abs(byTime.ExtendedLanding() - byHeight.ExtendedLanding()));
    const QString contestText =
        ContestVerdict(QStringLiteral("Grundmodell"), byHeight.basic.OptimalFill,
                       byTime.basic.OptimalFill, byHeight.BasicLanding(), byTime.BasicLanding()) +
        ContestVerdict(QStringLiteral("erweiterten Modell"), byHeight.extended.flight.water,
                       byTime.extended.flight.water, byHeight.ExtendedLanding(),
                       byTime.ExtendedLanding()) +
        (timeGap < kStopwatch
             ? QStringLiteral("Das ist weit weniger, als eine Stoppuhr auflöst (etwa %1). Mit "
                              "dem Schirm im Gipfel ist die Fallzeit fast die Gipfelhöhe geteilt "
                              "durch die Sinkgeschwindigkeit: Die Füllung, die am höchsten "
                              "steigt, fliegt auch fast am längsten. ")
                   .arg(Qty(kStopwatch, 1, kS))
             : QStringLiteral("Dieser Unterschied ist mit der Stoppuhr messbar. ")) +
        (waterBinds ? QStringLiteral("Die Grenze von %1 Wasser bestimmt hier die Füllung.")
                          .arg(Qty(Litres(mostWater), 0, kL))
                    : QStringLiteral("Die Grenze von %1 Wasser schränkt die Flasche von %2 "
                                     "hier nicht ein.")
                          .arg(Qty(Litres(mostWater), 0, kL),
                               Qty(Litres(kFlightTimeContest.mostVolume), 1, kL)));

    // The early opening.
    const EarlyOpening& small = runs.small;
    const EarlyOpening& large = runs.large;
    // The claim "früher als ganz ohne Schirm" rests on the ordering that MakeChuteRuns checks
    // before these runs can reach here.
    const QString earlyText =
        QStringLiteral(
            "Öffnet der Schirm von %1 schon beim Brennschluss, bremst er den ganzen Aufstieg: Die "
            "Rakete kommt nur %2 hoch und landet nach %3, früher als ganz ohne Schirm (%4); mit "
            "dem kleineren von %5 sind es %6 und %7. Im Gipfel geöffnet fliegt der größere "
            "länger, %8 gegen %9.")
            .arg(Qty(100 * large.diameter, 0, kCm), Qty(large.atBurnout.maxHeight, 2, kM),
                 Qty(large.atBurnout.landingTime, 2, kS), Qty(bare.basic.PhaseEndTime[3], 2, kS),
                 Qty(100 * small.diameter, 0, kCm), Qty(small.atBurnout.maxHeight, 2, kM),
                 Qty(small.atBurnout.landingTime, 2, kS), Qty(large.atApex.landingTime, 2, kS),
                 Qty(small.atApex.landingTime, 2, kS));

    // Task 7: the egg passenger.
    const ModelFlights& egg = runs.egg;
    // The egg run's empty mass, which already includes kEggMass.
    const double eggMass = egg.params.EmptyMass;                                   // kg
    const double eggNeeded = eggMass * kG / (kEggLandingSpeed * kEggLandingSpeed); // kg/m
    const ChuteFlight& eggChute = *egg.basicChute;
    // Chooses which verdict solution72 prints about the egg.
    const bool eggSafe = eggChute.descentRate <= kEggLandingSpeed;
    // %1 is used twice, and %9 repeats the canopy's share without its unit for use inside the
    // formula. The diameter is floored to whole cm to fit "gut %7", e.g. 0.634 m → 63 cm, while
    // eggdiametercm rounds up.
    const QString solution71 =
        QStringLiteral(
            "Mit <i>m</i> = %1 und <i>k</i> = %2 wie in Abschnitt 4 ist "
            "<i>m</i>·<i>g</i>/<i>v</i>² = %1·9,81"
            "&#8239;m/s²/(%3)² = %4; abzüglich <i>k</i> bleiben für den Schirm %5. Daraus "
            "<i>D</i> = √(8·%9/(π·1,3·0,8))&#8239;m = %6, also ein Schirm von gut %7 "
            "Durchmesser. Das Werkzeug nennt mit der Leermasse %8 denselben Wert in der Zeile "
            "„Fallschirm für v-Aufschlag“.")
            .arg(Qty(eggMass, 3, QStringLiteral("kg")),
                 Num(double(egg.params.DragFactor) * 1e3, 3) +
                     QStringLiteral("·10<sup>−3</sup>&#8239;kg/m"),
                 Qty(kEggLandingSpeed, 0, kMs), Qty(eggNeeded, 3, kKgM),
                 Qty(eggNeeded - double(egg.params.DragFactor), 3, kKgM),
                 Qty(runs.eggTaskDiameter, 3, kM),
                 Qty(std::floor(100 * runs.eggTaskDiameter), 0, kCm),
                 Qty(1000 * eggMass, 0, QStringLiteral("g")),
                 Num(eggNeeded - double(egg.params.DragFactor), 3));
    // The egg rocket's descent rate with the chapter's canopy, set against kEggLandingSpeed.
    const QString solution72 =
        QStringLiteral("<i>v</i> = √(<i>m</i>·<i>g</i>/(<i>k</i> + %1)) = %2. %3 Das Grundmodell "
                       "lässt sie nach %4 mit %5 landen.")
            .arg(Qty(kCanopy, 3, kKgM), Qty(eggChute.descentRate, 2, kMs),
                 eggSafe ? QStringLiteral("Das ist nicht mehr als %1: Das Ei hat gute Chancen.")
                               .arg(Qty(kEggLandingSpeed, 0, kMs))
                         : QStringLiteral("Das ist mehr als %1: Das Ei ist in Gefahr, der "
                                          "Schirm ist zu klein.")
                               .arg(Qty(kEggLandingSpeed, 0, kMs)),
                 Qty(eggChute.landingTime, 2, kS), Qty(-eggChute.impactVelocity, 2, kMs));
    // Compares the egg rocket's burnout opening with its apex opening: lower, shorter, and the
    // impact speed as a positive number.
    const QString solution73 =
        QStringLiteral(
            "Beim Brennschluss geöffnet, bremst der Schirm schon den Aufstieg: Die Rakete steigt "
            "nur %1 statt %2 hoch und landet nach %3 statt %4, mit %5. Der Flug wird kürzer, "
            "und für die Zeitwertung ist das schlecht. Sicher aufgehen soll der Schirm trotzdem: "
            "Ein Zeitgeber, der kurz nach dem Gipfel auslöst, verschenkt kaum Flugzeit.")
            .arg(Qty(runs.eggAtBurnout.maxHeight, 2, kM), Qty(eggChute.maxHeight, 2, kM),
                 Qty(runs.eggAtBurnout.landingTime, 2, kS), Qty(eggChute.landingTime, 2, kS),
                 Qty(-runs.eggAtBurnout.impactVelocity, 2, kMs));

    // The window's captions of the group "Fallschirm", as the model names them.
    QStringList captions;
    // Each caption is quoted „…“. The string_view is converted with its explicit size because it
    // carries no terminating zero.
    for (const std::string_view caption : kParachuteCaptions) {
        captions << QStringLiteral("„%1“").arg(
            QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }
    // All captions but the last are joined by commas and the last follows "und": A, B, C → „A“,
    // „B“ und „C“.
    const QString fields = captions.mid(0, captions.size() - 1).join(QStringLiteral(", ")) +
                           QStringLiteral(" und ") + captions.back() +
                           QStringLiteral(" (im Gipfel oder nach einer Zeit)");

    // eggdrop is the free-fall height of the landing speed, v²/(2g) in cm: 9/19.62 m ≈ 46 cm.
    // chutefillcount counts the sweep's fills from index 0. chuteratio is how many times faster
    // the bare rocket's terminal velocity is than the canopy's descent.
    return {
        {"chutecm", Num(100 * kCanopyDiameter, 0)},
        {"chutecp", Num(kDefaultCanopyCw, 1)},
        {"chutem", Num(kCanopyDiameter, 2)},
        {"chutefields", fields},
        {"chutefillcount", Num(kSweepLastIndex + 1, 0)},
        {"chutemass", Qty(mass, 3, QStringLiteral("kg"))},
        {"chutekp", Num(kCanopy, 3)},
        {"chuteksum", Num(kTotal, 3)},
        {"chuterate", Num(chute.descentRate, 2)},
        {"chuteterminal", Num(terminal, 2)},
        {"chuteratio", Num(terminal / chute.descentRate, 1)},
        {"chutesettle", Num(settle, 2)},
        {"chutesettlepercent", Num(100 * kSettled, 0)},
        {"chuterows", FlightRows(bare, canopy)},
        {"chuteflight", flightText},
        {"eggspeed", Num(kEggLandingSpeed, 0)},
        {"eggdrop", Num(100 * kEggLandingSpeed * kEggLandingSpeed / (2 * kG), 0)},
        {"eggneeded", Num(needed, 3)},
        {"eggcanopy", Num(needed - k, 3)},
        {"eggdiameter", Num(runs.eggDiameter, 3)},
        {"eggdiametercm", Num(std::ceil(100 * runs.eggDiameter), 0)},
        {"contestbar", Num(kFlightTimeContest.overpressure / 1e5, 0)},
        {"contestvolume", Num(Litres(kFlightTimeContest.mostVolume), 1)},
        {"contestwater", Num(Litres(kFlightTimeContest.mostWater), 0)},
        {"contestrows", ContestRows(byHeight, byTime)},
        {"contesttext", contestText},
        {"earlyrows", EarlyRows(small, large)},
        {"earlytext", earlyText},
        {"eggmass", Num(1000 * kEggMass, 0)},
        {"solution71", solution71},
        {"solution72", solution72},
        {"solution73", solution73},
    };
}

} // namespace df::doc
