// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The document's text: the template from the resources with every number
// filled in from the model runs.
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "charts/optimum_chart.h"
#include "doc/flugmappe.h"
#include "doc/flugmappe_chute.h"
#include "doc/flugmappe_physics.h"
#include "doc/print_chart.h"
#include "doc/rocket_runs.h"
#include "model/fields.h"
#include "model/result_texts.h"
#include "platform/numtext.h"

namespace df::doc {

namespace {

// Model values repeated from the physics code. They feed the printed energy factor and the drag
// and vacuum heights, so they must hold the same numbers the model computes with, or the
// document's hand calculations stop matching its results.
constexpr double kG = 9.81;                  // m/s^2, as the model uses it
constexpr double kKappa = 1.4;               // adiabatic exponent of air
constexpr double kCv = 720;                  // J/(kg K), as the model uses it
constexpr double kModelGasConstant = 285;    // J/(kg K), specific, as the model uses it
constexpr double kWaterDensity = 1000;       // kg/m^3
// Together with kSweepFirstStep this turns a sweep array index into a fill; see FillOfIndex.
constexpr int kSweepDivisor = 200;           // fill of step i: Volume * i / 200
// This is used in two ways. Doubled, it is the smallest flight-time difference a stopwatch
// resolves (0.4 s). Multiplied by the slope of fall height over fall time, it gives the height
// uncertainty of a timed fall.
constexpr double kReactionTime = 0.2;        // s, of a stopwatch started and stopped by hand
// This is the horizontal distance b of a sighting station. With the eye height it turns a sighted
// angle into an apex height, h = eye height + b·tan α.
constexpr double kSightingDistance = 30;     // m, station to launcher
constexpr double kEyeHeight = 1.6;           // m
// The reading error of the angle, turned into radians in SightSpreadAt. kDistanceUncertainty is
// the error of b in the same sum.
constexpr double kAngleUncertainty = 2;      // degrees
constexpr double kDistanceUncertainty = 0.5; // m
// In SightTwo this moves the apex kDrift metres away from station A and towards station B. A's
// horizontal distance becomes b + kDrift and B's becomes b − kDrift.
constexpr double kDrift = 5;                 // m, of the apex towards station B
// About 4.17 ms per picture, so a burn of 120 ms shows as 120 / 4.17 ≈ 29 pictures.
constexpr double kVideoFrame = 1000.0 / 240; // ms, one picture of a slow-motion video
// Number of blank, numbered rows that the measuring protocol offers.
constexpr int kProtocolRows = 6;

// U+202F, the narrow no-break space. The template's "&#8239;" entities are the same character and
// are replaced by it at the end of FlugmappeHtml, so both spellings end up identical in the
// output.
const QString kNb = QString(QChar(0x202F)); // between a number and its unit

using Values = std::map<QString, QString>;

// m^3 to litres.
double Litres(double cubicMetres) {
    return cubicMetres * 1000;
}

// All trigonometry here goes through this, because the sighting angles are kept and printed in
// whole degrees.
double Radians(double degrees) {
    return degrees * M_PI / 180;
}

// A change in per cent with its sign: "+3,2 %", "−12,0 %".
QString Percent(double ratio) {
    // Only a positive ratio gets a "+". Zero and negative ratios go to Qty without an added sign.
    // The ratio is scaled by 100 and shown with one decimal.
    const QString sign = ratio > 0 ? QStringLiteral("+") : QString();
    return sign + Qty(100 * ratio, 1, QStringLiteral("%"));
}

// The value rounded as the document shows it, so that a solution computes
// with what the reader sees.
double Shown(double value, int decimals) {
    // The value is formatted with the given number of decimals and parsed back. For example,
    // 12.3456 with 2 decimals becomes "12,35" and then 12.35. Later steps that redo a calculation
    // from displayed numbers call this so that their results match the printed inputs.
    return static_cast<double>(TextToFloat(FormatFixed(value, 0, decimals)));
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns the run's raw input text for that field, looked up through Index. The document therefore
// quotes each entry exactly as it was given, not as a reformatted number.
QString Field(const RocketRun& run, InputField field) {
    return Text(run.inputs[Index(field)]);
}

// The fill of the sweep step at array index n, m^3.
double FillOfIndex(float volume, int n) {
    // Array index n stands for sweep step n + kSweepFirstStep, so step i holds Volume·i/200. For a
    // 1.5 l bottle, step 100 is 0.75 l. The float volume is widened to double before the product.
    return static_cast<double>(volume) * (n + kSweepFirstStep) / kSweepDivisor;
}

// m, the apex height of the same burnout without air drag.
double VacuumHeight(double burnoutHeight, double burnoutVelocity) {
    // Burnout height plus the coasting rise v²/(2g). With 2 m and 30 m/s this gives 2 + 900/19.62
    // ≈ 47.87 m. It is the value that DragHeight approaches as the terminal velocity grows.
    return burnoutHeight + burnoutVelocity * burnoutVelocity / (2 * kG);
}

// m, the apex height with drag from burnout height, velocity and terminal velocity.
double DragHeight(double burnoutHeight, double burnoutVelocity, double terminal) {
    const double ratio = burnoutVelocity / terminal;
    // The coasting rise with quadratic drag is vT²/(2g)·ln(1 + (vB/vT)²). log1p keeps precision
    // for small ratios, where the result tends to vB²/(2g). With 2 m, vB = 30 m/s and vT = 20 m/s
    // this gives 2 + 20.39·ln 3.25 ≈ 26.03 m, against 47.87 m without drag.
    return burnoutHeight + terminal * terminal / (2 * kG) * std::log1p(ratio * ratio);
}

// "1,5 l" and so on: the default input texts with their units.
QString InputCells(const RocketRun& run) {
    // One unit per input field, in field order. The last entry is empty, so that field's text is
    // printed without a unit and without a separator.
    static const char* const kUnits[kInputFieldCount] = {"l", "g", "bar", "cm", "cm", ""};
    QString cells;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        QString text = QString::fromStdString(run.inputs[i]);
        // An empty unit string leaves the cell as the bare input text.
        if (kUnits[i][0] != '\0') {
            text += kNb + QString::fromUtf8(kUnits[i]);
        }
        cells += QStringLiteral("<td align=\"center\">%1</td>").arg(text);
    }
    return cells;
}

// The seven result fields as the window shows them: caption, meaning, text;
// the minus sign printed as such.
QString ResultRows(const RocketRun& run) {
    // Entry i must describe the same result field as kResultCaptions[i] and the i-th text from
    // ResultTexts; the loop pairs them by index.
    static const char* const kMeanings[kResultFieldCount] = {
        "optimale Wasserfüllung <i>V</i><sub>W</sub>",
        "Gipfelhöhe <i>h</i><sub>max</sub>",
        "Brennschlussgeschwindigkeit <i>v</i><sub>B</sub>",
        "Gesamtflugzeit <i>t</i><sub>ges</sub>",
        "Steigzeit <i>t</i><sub>G</sub>",
        "Fallzeit <i>t</i><sub>F</sub>",
        "Aufschlaggeschwindigkeit <i>v</i><sub>A</sub>",
    };
    const auto texts = ResultTexts(run.results);
    QString rows =
        QStringLiteral("<tr class=\"head\"><td><b>Feld im Programm</b></td><td><b>Größe</b></td>"
                       "<td align=\"right\"><b>Anzeige</b></td></tr>");
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        // A window caption may carry a hyphen followed by CR LF where it is broken. Removing that
        // sequence and trimming joins the caption into one line.
        const QString caption =
            QString::fromUtf8(kResultCaptions[i].data(), qsizetype(kResultCaptions[i].size()))
                .remove(QStringLiteral("-\r\n"))
                .trimmed();
        // The window's text "-22,01 m/s": the sign as a minus, the unit joined.
        const QString shown =
            Text(texts[i]).trimmed().replace('-', QChar(0x2212)).replace(' ', kNb);
        // Three columns: the window's caption, the HTML meaning from kMeanings, and the window's
        // text right-aligned.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>")
                    .arg(caption, QString::fromUtf8(kMeanings[i]), shown);
    }
    return rows;
}

QString Metres(double value) {
    // Two decimals with the unit m, the precision the document uses for apex heights.
    return Qty(value, 2, QStringLiteral("m"));
}

QString Cell(const QString& text) {
    // A centred table cell around already formatted text. The argument is inserted as it stands,
    // so it may contain HTML.
    return QStringLiteral("<td align=\"center\">%1</td>").arg(text);
}

// One row per pressure run: the entered pressure, the best fill in litres and as a per cent of the
// bottle, burnout speed, apex, rise time PhaseEndTime[2], fall time as the difference to
// PhaseEndTime[3], total time, and the fuller model's apex. extended is read at the same index as
// runs, so it must be at least as long.
QString PressureRows(const std::vector<RocketRun>& runs,
                     const std::vector<ExtendedResults>& extended) {
    QString rows;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RocketRun& run = runs[i];
        const TFlightResults& r = run.results;
        rows += QStringLiteral("<tr>") + Cell(Field(run, InputField::Pressure)) +
                Cell(Num(Litres(r.OptimalFill), 2)) +
                Cell(Qty(100.0 * r.OptimalFill / run.params.Volume, 1, QStringLiteral("%"))) +
                Cell(Num(r.BurnoutVelocity, 1)) + Cell(Num(r.MaxHeight, 2)) +
                Cell(Num(r.PhaseEndTime[2], 2)) +
                Cell(Num(double(r.PhaseEndTime[3]) - r.PhaseEndTime[2], 2)) +
                Cell(Num(r.PhaseEndTime[3], 2)) + Cell(Num(extended[i].flight.maxHeight, 2)) +
                QStringLiteral("</tr>");
    }
    return rows;
}

// The basic model's apex against the fuller model's at the lowest and the
// highest pressure of the study: far too high at a low pressure.
QString LowPressureWarning(const std::vector<RocketRun>& runs,
                           const std::vector<ExtendedResults>& extended) {
    const QString m = QStringLiteral("m");
    const auto bar = [](const RocketRun& run) {
        return Field(run, InputField::Pressure) + kNb + QStringLiteral("bar");
    };
    // front holds the lowest pressure and back the highest, the same order PressureTrend relies
    // on. Both vectors must be non-empty.
    const double lowBasic = runs.front().results.MaxHeight;     // m
    const double lowFuller = extended.front().flight.maxHeight; // m
    const double highBasic = runs.back().results.MaxHeight;     // m
    const double highFuller = extended.back().flight.maxHeight; // m
    // Each signed gap is basic / fuller − 1. A basic apex of 20 m against 12 m reads "+66,7 %".
    return QStringLiteral(
               "<b>Bei kleinem Überdruck sind die Gipfelhöhen des Grundmodells viel zu hoch.</b> "
               "Bei %1 rechnet es %2, das erweiterte Modell nur %3: %4. Bei %5 sind es %6 gegen "
               "%7 (%8). Der Grund ist die Hauptvereinfachung aus Abschnitt 2: Das Grundmodell "
               "treibt das Wasser bis zuletzt mit dem vollen Überdruck hinaus, während nach dem "
               "richtigen Gasgesetz der Umgebungsdruck abzieht, und das wiegt umso schwerer, je "
               "kleiner der Überdruck ist. Wer bei kleinem Druck misst, vergleicht mit dem "
               "erweiterten Modell.")
        .arg(bar(runs.front()), Metres(lowBasic), Metres(lowFuller),
             Percent(lowBasic / lowFuller - 1), bar(runs.back()), Metres(highBasic),
             Metres(highFuller), Percent(highBasic / highFuller - 1));
}

// One row per nozzle run. The burnout time is printed in milliseconds with one decimal, next to
// the fill, speed, apex and total flight time.
QString NozzleRows(const std::vector<RocketRun>& runs) {
    QString rows;
    for (const RocketRun& run : runs) {
        const TFlightResults& r = run.results;
        rows += QStringLiteral("<tr>") + Cell(Field(run, InputField::NozzleDiameter)) +
                Cell(Num(Litres(r.OptimalFill), 2)) + Cell(Num(r.BurnoutTime * 1000.0, 1)) +
                Cell(Num(r.BurnoutVelocity, 1)) + Cell(Num(r.MaxHeight, 2)) +
                Cell(Num(r.PhaseEndTime[3], 2)) + QStringLiteral("</tr>");
    }
    return rows;
}

// What the pressure study shows, said from its numbers (the runs ascend in
// pressure in steps of 0,5 bar, the default pressure last).
QString PressureTrend(const std::vector<RocketRun>& runs) {
    const TFlightResults& low = runs.front().results;
    const TFlightResults& high = runs.back().results;
    const QString lowBar = Field(runs.front(), InputField::Pressure) + kNb + QStringLiteral("bar");
    const QString highBar = Field(runs.back(), InputField::Pressure) + kNb + QStringLiteral("bar");
    // fillRises stays true only if each run's best fill is at least the previous one's; equal
    // fills count as rising. A single dip switches the text to the "changes little" wording.
    bool fillRises = true;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        fillRises = fillRises && runs[i].results.OptimalFill >= runs[i - 1].results.OptimalFill;
    }
    const QString l = QStringLiteral("l");
    const QString m = QStringLiteral("m");
    QString text;
    if (fillRises) {
        text = QStringLiteral("Mit dem Überdruck wächst die optimale Füllung, von %1 bei %2 "
                              "auf %3 bei %4: Mehr Druck kann mehr Wasser hinaustreiben. ")
                   .arg(Qty(Litres(low.OptimalFill), 2, l), lowBar,
                        Qty(Litres(high.OptimalFill), 2, l), highBar);
    } else {
        text = QStringLiteral("Die optimale Füllung ändert sich mit dem Überdruck nur wenig; sie "
                              "bleibt zwischen %1 und %2. ")
                   .arg(Qty(Litres(low.OptimalFill), 2, l), Qty(Litres(high.OptimalFill), 2, l));
    }
    // The run at half the highest pressure: the runs step by 0,5 bar from the lowest one.
    const double lowPressure = runs.front().params.Overpressure;
    const double highPressure = runs.back().params.Overpressure;
    // This finds the index of the half-pressure run. With 1 bar lowest and 5 bar highest, (2.5·10⁵
    // − 1·10⁵)/0.5·10⁵ = 3, which selects runs[3] at 2.5 bar.
    const auto half =
        static_cast<std::size_t>(std::lround((highPressure / 2 - lowPressure) / 0.5e5));
    // If half the highest pressure lies below the lowest, lround gives a negative value. That
    // value wraps to a huge number on conversion to size_t and fails this test, so the doubling
    // sentence is left out; an index past the end is skipped the same way.
    if (half < runs.size()) {
        const TFlightResults& mid = runs[half].results;
        text += QStringLiteral("Die Gipfelhöhe steigt von %1 auf %2; der doppelte Überdruck, "
                               "%3 statt %4, bringt das %5-Fache der Höhe. ")
                    .arg(Qty(low.MaxHeight, 2, m), Qty(high.MaxHeight, 2, m), highBar,
                         Field(runs[half], InputField::Pressure) + kNb + QStringLiteral("bar"),
                         Num(high.MaxHeight / mid.MaxHeight, 1));
    }
    // Reading runs[1] and runs[n − 2] needs at least two runs. Comparing the gain of the first
    // half-bar step with the last one shows whether returns shrink, and only a smaller last gain
    // adds the drag sentence.
    const std::size_t n = runs.size();
    const double firstGain = runs[1].results.MaxHeight - runs[0].results.MaxHeight;        // m
    const double lastGain = runs[n - 1].results.MaxHeight - runs[n - 2].results.MaxHeight; // m
    text += QStringLiteral("Jedes halbe bar mehr bringt anfangs %1, zuletzt %2 Höhe")
                .arg(Qty(firstGain, 2, m), Qty(lastGain, 2, m));
    text += lastGain < firstGain
                ? QStringLiteral(": Der Luftwiderstand wächst mit dem Quadrat der Geschwindigkeit "
                                 "und frisst einen immer größeren Teil des Gewinns.")
                : QStringLiteral(".");
    return text;
}

// The energy booked slice by slice, as table rows.
QString BudgetRows(const ThrustBook& book) {
    const QString j = QStringLiteral("J");
    // Whatever the booked terms leave over is shown as the residue of the finite slices. For
    // example, 100 J released with 98.7 J booked leaves 1.3 J. The total row repeats released, so
    // the rows add up to it by construction.
    const double rest = book.released - book.rocketKinetic - book.rocketPotential -
                        book.waterKinetic - book.waterPotential - book.dragWork;
    // Builds one row: the UTF-8 HTML description, then the energy in joules with one decimal.
    const auto row = [&](const char* what, double energy) {
        return QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
            .arg(QString::fromUtf8(what), Qty(energy, 1, j));
    };
    return row("Bewegungsenergie der leeren Rakete, ½·<i>m</i><sub>0</sub>·<i>v</i><sub>B</sub>²",
               book.rocketKinetic) +
           row("Lageenergie der leeren Rakete, <i>m</i><sub>0</sub>·<i>g</i>·<i>h</i><sub>B</sub>",
               book.rocketPotential) +
           row("Bewegungsenergie des Wassers, Σ ½·Δ<i>m</i>·(<i>u</i><sub><i>j</i></sub> − "
               "<i>v</i>)²",
               book.waterKinetic) +
           row("Lageenergie des Wassers in der Höhe, in der es austritt", book.waterPotential) +
           row("Arbeit gegen den Luftwiderstand", book.dragWork) +
           row("Rest aus den endlichen Zeitschritten", rest) +
           QStringLiteral("<tr><td><b>Summe: innere Energie, die die Luft abgibt</b></td>"
                          "<td align=\"right\"><b>%1</b></td></tr>")
               .arg(Qty(book.released, 1, j));
}

// Degrees, whole, under which one station sees an apex of `apex` m.
double SightAngle(double apex) {
    // The angle is rounded to whole degrees, as a reader would take it from a protractor, and the
    // sight line starts at eye height. Example: for a 40 m apex, (40 − 1.6)/30 = 1.28, and atan
    // gives 52°.
    return std::round(std::atan((apex - kEyeHeight) / kSightingDistance) * 180 / M_PI);
}

// m, the uncertainty of the height that one station sights under `angle` degrees.
double SightSpreadAt(double angle) {
    // This is linear error propagation of h = eye + b·tan α. The first term is b/cos²α times the
    // angle error in radians; the second is tan α times the distance error. At 52° that is
    // 30·0.0349/0.379 ≈ 2.76 m plus 1.28·0.5 ≈ 0.64 m, about 3.4 m.
    return kSightingDistance * Radians(kAngleUncertainty) / std::pow(std::cos(Radians(angle)), 2) +
           std::tan(Radians(angle)) * kDistanceUncertainty;
}

// Gives the spread at the rounded angle that an apex of this height is read at, the same angle
// SightOne works with.
double SightSpread(double apex) {
    return SightSpreadAt(SightAngle(apex));
}

// One station sights the standard rocket's apex; two stations sight it drifted.
QString SightOne(double apex) {
    const double b = kSightingDistance;
    const double angle = SightAngle(apex);                           // degrees
    // The height is recomputed from the rounded angle, so it differs slightly from apex; the text
    // works with what a reader could measure, e.g. 1.6 + 30·tan 52° ≈ 40.0 m.
    const double height = kEyeHeight + b * std::tan(Radians(angle)); // m
    const double spread = SightSpreadAt(angle);                      // m
    const QString m = QStringLiteral("m");
    // Markers %2, %3 and %4 each occur twice in the template, and QString::arg fills every
    // occurrence with the same value.
    return QStringLiteral(
               "Die Standardrakete (Gipfelhöhe im Grundmodell %1) erscheint aus <i>b</i> = %2 "
               "unter <i>α</i> = %3°. Mit <i>h</i><sub>Auge</sub> = %4 ist <i>h</i><sub>max</sub> "
               "= "
               "%4 + %2·tan %3° = %5. Auf %6° genau abgelesen und mit Δ<i>b</i> = %7 wird "
               "Δ<i>h</i><sub>max</sub> ≈ %8: <i>h</i><sub>max</sub> = (%9 ± %10)&#8239;m, eine "
               "Unsicherheit von %11.")
        .arg(Qty(apex, 2, m), Qty(b, 0, m), Num(angle, 0), Qty(kEyeHeight, 1, m), Qty(height, 1, m),
             Num(kAngleUncertainty, 0), Qty(kDistanceUncertainty, 1, m), Qty(spread, 1, m),
             Num(height, 0), Num(spread, 0), Qty(100 * spread / height, 0, QStringLiteral("%")));
}

// Two stations stand at b on either side of the launcher. After the drift, A sees the apex from b
// + kDrift and B from b − kDrift.
QString SightTwo(double apex) {
    const double b = kSightingDistance;
    const double rise = apex - kEyeHeight; // m above the eyes
    // Both angles are rounded to whole degrees, as in SightAngle.
    const double angleA = std::round(std::atan(rise / (b + kDrift)) * 180 / M_PI); // degrees
    const double angleB = std::round(std::atan(rise / (b - kDrift)) * 180 / M_PI);
    // Station A alone assumes the apex is still at distance b. Since the apex drifted away from A,
    // this height comes out too low.
    const double one = kEyeHeight + b * std::tan(Radians(angleA)); // m, station A alone
    // cot αA = (b + d)/rise and cot αB = (b − d)/rise add up to 2b/rise whatever the drift d, so
    // rise = 2b/(cot αA + cot αB). For a 40 m apex, αA = 48° and αB = 57° give 1.6 + 60/1.550 ≈
    // 40.3 m, against 34.9 m from A alone.
    const double two =
        kEyeHeight + 2 * b / (1 / std::tan(Radians(angleA)) + 1 / std::tan(Radians(angleB))); // m
    const QString m = QStringLiteral("m");
    return QStringLiteral(
               "Der Wind treibt dieselbe Rakete %1 zur Station B hin; beide stehen %2 von der "
               "Rampe. A misst <i>α</i><sub>A</sub> = %3°, B misst <i>α</i><sub>B</sub> = %4°. "
               "A allein ergäbe %5 (%6), beide zusammen %7 + %8/(1/tan %3° + 1/tan %4°) = %9.")
        .arg(Qty(kDrift, 0, m), Qty(b, 0, m), Num(angleA, 0), Num(angleB, 0), Qty(one, 1, m),
             Percent(one / apex - 1), Qty(kEyeHeight, 1, m), Qty(2 * b, 0, m), Qty(two, 1, m));
}

QString FallTimeExample(const RocketRun& run) {
    const TFlightResults& r = run.results;
    // Fall time and terminal velocity are first rounded to two decimals, as the window shows them,
    // so the reader can redo the calculation.
    const double fall = Shown(double(r.PhaseEndTime[3]) - r.PhaseEndTime[2], 2); // s, as shown
    const double terminal = Shown(r.TerminalVelocity, 2);                        // m/s
    // Example: a 3 s fall with vT = 20 m/s gives 20²/9.81·ln cosh(1.47) ≈ 33.8 m.
    const double height = HeightFromFallTime(fall, terminal);                    // m
    // Free-fall height g·t²/2. For 3 s this is 44.1 m, so Percent reports about +30,5 % against
    // the drag height.
    const double free = kG * fall * fall / 2;                                    // m
    // HeightPerFallTime is the derivative of the fall height with respect to the fall time, which
    // equals the fall speed at that moment. Times the reaction time it gives the height error,
    // about 18 m/s · 0.2 s ≈ 4 m in the example.
    const double spread = HeightPerFallTime(fall, terminal) * kReactionTime;     // m
    const QString m = QStringLiteral("m");
    return QStringLiteral(
               "Die Standardrakete fällt %1 lang, ihre Grenzgeschwindigkeit ist "
               "<i>v</i><sub>T</sub> "
               "= %2. Mit Luftwiderstand ergibt sich <i>h</i><sub>max</sub> = %3 (das Programm "
               "zeigt %4), als freier Fall %5, also %6 zu viel. Ist die Fallzeit auf %7 genau "
               "gestoppt, ist die Höhe auf etwa %8 genau.")
        .arg(Qty(fall, 2, QStringLiteral("s")), Qty(terminal, 2, QStringLiteral("m/s")),
             Qty(height, 1, m), Qty(r.MaxHeight, 2, m), Qty(free, 1, m), Percent(free / height - 1),
             Qty(kReactionTime, 1, QStringLiteral("s")), Qty(spread, 0, m));
}

// Each row holds its number plus seven empty cells for the class to fill in by hand, numbered from
// 1.
QString ProtocolRows() {
    QString rows;
    for (int i = 1; i <= kProtocolRows; ++i) {
        rows += QStringLiteral("<tr><td>%1</td><td></td><td></td><td></td><td></td><td></td>"
                               "<td></td><td></td></tr>")
                    .arg(i);
    }
    return rows;
}

// The numbers of one flight that a class can measure, from either model.
struct Measurable {
    double flightTime; // s
    double riseTime;   // s, launch to apex
    double fallTime;   // s
    double maxHeight;  // m
    double burnMs;     // ms, until the water jet ends, as a camera sees the burnout
};

// For the basic model, total time is PhaseEndTime[3], rise time is PhaseEndTime[2], and fall time
// is their difference. The double cast makes that subtraction happen in double.
Measurable Of(const TFlightResults& r) {
    return {r.PhaseEndTime[3], r.PhaseEndTime[2], double(r.PhaseEndTime[3]) - r.PhaseEndTime[2],
            r.MaxHeight, 1000.0 * r.BurnoutTime};
}

// The extended flight's burn end is taken as the end of the water, not of the air pulse, matching
// what a camera shows. waterEndTime is in seconds and becomes milliseconds.
Measurable Of(const ExtendedFlight& f) {
    return {f.landingTime, f.apexTime, f.landingTime - f.apexTime, f.maxHeight,
            1000 * f.waterEndTime};
}

QString ComparisonRows(const Measurable& basic, const Measurable& extended) {
    struct Row {
        const char* name;
        double basic;
        double extended;
        int decimals;
    };
    // decimals is set per row: two for the times, one for the height, none for milliseconds.
    const Row rows[] = {
        {"Gesamtflugzeit <i>t</i><sub>ges</sub> in s", basic.flightTime, extended.flightTime, 2},
        {"Steigzeit <i>t</i><sub>G</sub> in s", basic.riseTime, extended.riseTime, 2},
        {"Fallzeit <i>t</i><sub>F</sub> in s", basic.fallTime, extended.fallTime, 2},
        {"Gipfelhöhe <i>h</i><sub>max</sub> in m", basic.maxHeight, extended.maxHeight, 1},
        {"Ende Wasserstrahl in ms (Video)", basic.burnMs, extended.burnMs, 0},
    };
    QString text;
    for (const Row& row : rows) {
        // After the two model values, each row leaves an empty cell for the measurement and two
        // cells marked % for the class's deviations.
        text += QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(row.name)) +
                Cell(Num(row.basic, row.decimals)) + Cell(Num(row.extended, row.decimals)) +
                QStringLiteral("<td></td><td align=\"center\">%</td><td align=\"center\">%</td>"
                               "</tr>");
    }
    return text;
}

// The extended model's best fill and apex as text.
QString FillText(double water, double volume) {
    // Prints the fill in litres with three decimals and its share of the bottle with one decimal.
    // Both arguments are in m³.
    return QStringLiteral("%1 (%2 der Flasche)")
        .arg(Qty(Litres(water), 3, QStringLiteral("l")),
             Qty(100 * water / volume, 1, QStringLiteral("%")));
}

struct Effect {
    const char* name;
    double water;      // m^3, best fill
    double maxHeight;  // m
    double flightTime; // s
};

QString EffectRows(const std::vector<Effect>& effects, double volume) {
    QString rows;
    // The first effect's apex is the base for every percentage, so the vector must not be empty.
    const double base = effects.front().maxHeight;
    for (const Effect& e : effects) {
        // The first row shows a dash instead of a change. It is recognised by address, so only the
        // front element gets it, even if another effect has equal values.
        rows +=
            QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(e.name)) +
            Cell(Num(Litres(e.water), 3)) +
            Cell(Qty(100 * e.water / volume, 1, QStringLiteral("%"))) + Cell(Num(e.maxHeight, 2)) +
            Cell(Num(e.flightTime, 2)) +
            Cell(&e == &effects.front() ? QStringLiteral("—") : Percent(e.maxHeight / base - 1)) +
            QStringLiteral("</tr>");
    }
    return rows;
}

// "a, b und c".
QString Listed(const QStringList& items) {
    // With fewer than two items, an empty list gives an empty string and a single item is returned
    // as it stands.
    if (items.size() < 2) {
        return items.join(QString());
    }
    // All items but the last are joined by commas, then the last is added with "und".
    // {"a","b","c"} gives "a, b und c"; {"a","b"} gives "a und b".
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") +
           items.back();
}

// "zu hoch" or "zu niedrig": what the simplification does to the model's apex,
// given the apex with the simplification and without it.
QString Direction(double with, double without) {
    // Equal heights give "zu niedrig", because only a strictly greater apex counts as too high.
    return with > without ? QStringLiteral("zu hoch") : QStringLiteral("zu niedrig");
}

QString PushRow(const char* simplification, const QString& direction, const QString& amount) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
        .arg(QString::fromUtf8(simplification), direction, amount);
}

// A change of height with its sign: "+4,28 m".
// The number of a line of the tool's trace report ("-9,27 m") as the
// document writes a quantity.
QString ToolQty(const TraceExample& example, const std::string& line, const QString& unit) {
    // at() throws std::out_of_range if the report lacks the line. The number is the text before
    // the first space, so "-9,27 m" gives −9.27; with no space, substr takes the whole text. The
    // value is printed again with two decimals and the given unit.
    const std::string& text = example.tool.at(line);
    return Qty(static_cast<double>(TextToFloat(text.substr(0, text.find(' ')))), 2, unit);
}

// The worked example of a recorded flight: the tool's answer for the file
// that the build wrote, and what the residuals show.
QString TraceExampleText(const TraceExample& example) {
    const QString m = QStringLiteral("m");
    const QString s = QStringLiteral("s");
    // The fitted cw is quoted verbatim, exactly as the tool printed it.
    const QString fitted = QString::fromStdString(example.tool.at("cw aus Messreihe"));
    // The text is filled in two arg calls. The first fills %1 to %9; the second fills the lowest
    // markers still left, %10 to %16, in order. Markers used more than once, such as %2, %8 and
    // %12, get the same value at each place.
    return QStringLiteral(
               "Die Datei <span class=\"code\">%1</span> liegt neben dieser Mappe. Das Programm "
               "hat sie beim Bauen der Mappe aus einem Flug des Grundmodells geschrieben, so wie "
               "ein selbst gebauter Höhenmesser schreibt: %2 Messungen je Sekunde, Zeit und Höhe "
               "über dem Meer (die Wiese liegt auf %3) durch Semikolon getrennt, mit Dezimalkomma "
               "und einem Rauschen von %4; gestartet wurde %5 nach dem Einschalten. Geflogen ist "
               "die Standardrakete mit %6 Wasser, aber mit <i>c</i><sub>w</sub> = %7 statt %8: "
               "eine schlanke Rakete mit Spitze. Das Werkzeug findet den Start und antwortet: "
               "Gipfelhöhe der Messreihe %9 nach %10, Flugzeit %11. Das Grundmodell mit "
               "<i>c</i><sub>w</sub> = %8 weicht im quadratischen Mittel um %12 ab, im Betrag "
               "gemittelt um %13, am meisten um %14: Es fliegt überall zu niedrig, und die "
               "Abweichung wächst bis in den Fall hinein (Bild 6, durchgezogen), es rechnet mit "
               "zu viel Luftwiderstand. Das Werkzeug passt an: „cw aus Messreihe %15“. Mit diesem "
               "<i>c</i><sub>w</sub> bleibt im quadratischen Mittel eine Abweichung von %16 statt "
               "%12, ohne die wachsende Form (Bild 6, gestrichelt). Was bleibt, liegt vor allem an "
               "den ersten Messpunkten: Der Start fällt zwischen zwei Messpunkte, und %2 Messungen "
               "je Sekunde legen ihn nur auf einige Hundertstelsekunden fest.")
        .arg(QString::fromLatin1(kTraceFileName), Num(1 / kTraceStep, 0), Qty(kTraceAltitude, 1, m),
             Qty(kTraceNoise, 1, m), Qty(kTraceLaunch, 2, s),
             Qty(Litres(kChosenFill), 2, QStringLiteral("l")), Num(kTraceCw, 2),
             Text(example.given.inputs[Index(InputField::Cw)]),
             ToolQty(example, "Messreihe: Gipfelhöhe", m))
        .arg(ToolQty(example, "Messreihe: Gipfelzeit", s),
             ToolQty(example, "Messreihe: Flugzeit", s), ToolQty(example, "Abweichung (RMSE)", m),
             ToolQty(example, "Mittlere absolute Abweichung", m),
             ToolQty(example, "Größte Abweichung", m), fitted, Qty(example.fittedRmse, 2, m));
}

QString MetresChange(double value) {
    // Only a positive change gets a plus sign; zero is printed unsigned.
    return (value > 0 ? QStringLiteral("+") : QString()) + Metres(value);
}

// Builds the map from placeholder names to HTML. The standard run's optimal fill drives
// CompareGasLaws and BookThrust, while AirAlone uses the whole bottle. The texts combine these
// with the studies held in runs. Throws if the fuller model with a contracted jet flies higher
// than without it.
Values Fill(const DocumentRuns& runs, const QStringList& sectionPages) {
    const RocketRun& standard = runs.standard;
    const TRocketParameters& p = standard.params;
    const TFlightResults& r = standard.results;
    const double volume = p.Volume;     // m^3
    const double water = r.OptimalFill; // m^3
    const GasLaws gas = CompareGasLaws(p, water);
    // Of the book, only its energy terms and impulse are used in this file. The burnout values
    // printed in the document come from r.
    const ThrustBook book = BookThrust(p, water);
    // Ignores the fill: the whole bottle is treated as air at the same overpressure.
    const AirOnly air = AirAlone(p);
    const QString l = QStringLiteral("l");
    const QString m = QStringLiteral("m");
    const QString s = QStringLiteral("s");
    const QString ms = QStringLiteral("m/s");
    const QString joule = QStringLiteral("J");

    int peakIndex = 0;
    // Gets the sweep's highest apex. peakIndex is read below as a sweep index by FillOfIndex to
    // print the fill, and peakgap prints in centimetres how far this apex lies above r.MaxHeight.
    const float peakHeight = ArrayMax(r.ApexHeights, peakIndex);
    const double vacuum = VacuumHeight(r.BurnoutHeight, r.BurnoutVelocity);
    // The diameter is entered in centimetres; dividing by 100 gives metres.
    const double rocketDiameter = // m
        double(TextToFloat(standard.inputs[Index(InputField::RocketDiameter)])) / 100;
    // A 10 cm diameter gives π·0.05² ≈ 7.85·10⁻³ m², printed through "rocketarea" as a multiple of
    // 10⁻³.
    const double rocketArea = M_PI * (rocketDiameter / 2) * (rocketDiameter / 2); // m^2
    const QString tenToMinus3 = QStringLiteral("·10<sup>−3</sup>");

    // The fuller model and its effects, one at a time.
    const ExtendedFlight& ext = runs.extended.flight;
    // The order matters: EffectRows measures every row against the first one, the basic model.
    const std::vector<Effect> effects = {
        {"Grundmodell", water, r.MaxHeight, r.PhaseEndTime[3]},
        {"absoluter Druck, ohne Luftstoß", runs.withoutPulse.water, runs.withoutPulse.maxHeight,
         runs.withoutPulse.flightTime},
        {"erweitert: absoluter Druck und Luftstoß", ext.water, ext.maxHeight, ext.landingTime},
        {"erweitert, Strahl eingeschnürt, <i>μ</i> = 0,9", runs.nozzleLosses.flight.water,
         runs.nozzleLosses.flight.maxHeight, runs.nozzleLosses.flight.landingTime},
        {"erweitert, Startrohr 20&#8239;cm, 2,0&#8239;cm dick", runs.launchTube.flight.water,
         runs.launchTube.flight.maxHeight, runs.launchTube.flight.landingTime},
        {"erweitert, Startrohr und <i>μ</i> = 0,9", runs.allEffects.flight.water,
         runs.allEffects.flight.maxHeight, runs.allEffects.flight.landingTime},
    };
    // The height the air pulse adds, taken as the fuller model against the same absolute-pressure
    // model without the pulse.
    const double pulseGain = ext.maxHeight - runs.withoutPulse.maxHeight;          // m
    // The apex change caused by the contracted jet. It must come out negative to pass the check
    // below.
    const double contraction = runs.nozzleLosses.flight.maxHeight - ext.maxHeight; // m
    // The contraction costs no energy, only time under gravity: a fuller model
    // that flies higher with it has a fault, which the text must not teach.
    if (contraction >= 0) {
        throw std::runtime_error("Das erweiterte Modell steigt mit eingeschnürtem Strahl höher");
    }
    // %1 is relative to the basic model's apex. The other changes are signed metres from
    // MetresChange.
    const QString effectsText =
        QStringLiteral(
            "Der absolute Druck allein ändert die Gipfelhöhe um %1 und verschiebt die beste "
            "Füllung von %2 auf %3. Der Luftstoß bringt dann %4 Höhe dazu. Das erweiterte Modell "
            "mit ungehindertem Strahl und ohne Startrohr kommt so auf %5 statt %6: Die beiden "
            "größten Vereinfachungen des Grundmodells heben sich zum Teil auf. Ein auf "
            "<i>μ</i> = 0,9 eingeschnürter Strahl ändert die Gipfelhöhe um %7: Er trägt jedes "
            "Kilogramm Wasser und Luft mit derselben Geschwindigkeit hinaus, aber langsamer, und "
            "so lange die Antriebsphase dauert, zehrt die Schwerkraft an der Geschwindigkeit. "
            "Reibung in einer echten Düse kostet außerdem Energie und senkt die Gipfelhöhe "
            "weiter. Ein Startrohr von 20&#8239;cm ändert sie um %8.")
            .arg(Percent(runs.withoutPulse.maxHeight / r.MaxHeight - 1), FillText(water, volume),
                 FillText(runs.withoutPulse.water, volume), MetresChange(pulseGain),
                 Metres(ext.maxHeight), Metres(r.MaxHeight), MetresChange(contraction),
                 MetresChange(runs.launchTube.flight.maxHeight - ext.maxHeight));

    // Above this fill the air's pressure reaches the ambient one before the
    // water has left: V_L0 (p0 / pa)^(1/kappa) = V.
    const double stuckFill =
        volume * (1 - std::pow(kAmbientPressure / (p.Overpressure + kAmbientPressure),
                               1 / kKappa)); // m^3
    // Repeats the gas comparison at the fuller model's best fill, to show how much overpressure is
    // left at burnout there.
    const GasLaws gasAtThird = CompareGasLaws(p, ext.water);
    const QString bar = QStringLiteral("bar");
    // %5 is the fuller model's best fill in litres, and %7 is the same fill with its share of the
    // bottle.
    const QString whyThird =
        QStringLiteral(
            "Im Grundmodell fällt der treibende Überdruck nur wie (<i>V</i><sub>L0</sub>/"
            "<i>V</i><sub>L</sub>)<sup><i>κ</i></sup> und erreicht den Umgebungsdruck nie. Jede "
            "Füllung wird ganz und kräftig ausgestoßen, und mehr Wasser heißt mehr Kraftstoß; zu "
            "viel Wasser lässt der Luft zu wenig Platz. Das Optimum liegt bei %1, nahe der Hälfte. "
            "Mit dem absoluten Druck zieht der Umgebungsdruck vom treibenden Druck ab: Bei dieser "
            "Füllung bleiben beim Brennschluss nur %2 statt %3 Überdruck; die letzten Scheiben "
            "strömen langsam aus, bringen wenig Kraftstoß und machen die Rakete doch schwer. Ab "
            "%4 reicht die Luft nicht einmal mehr, um das Wasser ganz hinauszudrücken. Mit weniger "
            "Wasser dagegen bleibt beim Brennschluss mehr Druckluft für den Luftstoß: Bei %5 "
            "sind es noch %6. Beides schiebt die beste Füllung des erweiterten Modells zu "
            "kleineren Werten: %7, etwa ein Drittel.")
            .arg(FillText(water, volume), Qty(gas.burnoutPressureRight / 1e5, 2, bar),
                 Qty(gas.burnoutPressureModel / 1e5, 2, bar), FillText(stuckFill, volume),
                 Qty(Litres(ext.water), 3, l), Qty(gasAtThird.burnoutPressureRight / 1e5, 2, bar),
                 FillText(ext.water, volume));

    // Take-off mass is the empty rocket plus the water at optimal fill. The air's mass is left out
    // here and shown as a share of this mass in the pushes table.
    const double takeoff = p.EmptyMass + kWaterDensity * water; // kg
    // Each row compares the model with a simplification to one without it: Direction(with,
    // without) and the signed difference with − without. For the jet contraction, −contraction
    // equals ext − nozzleLosses. Rows with fixed wordings give no computed amount.
    const QString pushes =
        PushRow("Überdruck statt absolutem Druck",
                Direction(r.MaxHeight, runs.withoutPulse.maxHeight),
                MetresChange(r.MaxHeight - runs.withoutPulse.maxHeight)) +
        PushRow("kein Luftstoß", Direction(runs.withoutPulse.maxHeight, ext.maxHeight),
                MetresChange(runs.withoutPulse.maxHeight - ext.maxHeight)) +
        PushRow("kein Startrohr", Direction(ext.maxHeight, runs.launchTube.flight.maxHeight),
                MetresChange(ext.maxHeight - runs.launchTube.flight.maxHeight)) +
        PushRow("Strahl nicht eingeschnürt (<i>μ</i> = 1 statt 0,9)",
                Direction(ext.maxHeight, runs.nozzleLosses.flight.maxHeight),
                MetresChange(-contraction)) +
        PushRow("keine Reibung in der Düse", QStringLiteral("zu hoch"),
                QStringLiteral("nicht gerechnet")) +
        PushRow("Luftdichte von 0&#8239;°C statt 20&#8239;°C",
                Direction(r.MaxHeight, runs.warmAir.results.MaxHeight),
                MetresChange(r.MaxHeight - runs.warmAir.results.MaxHeight)) +
        PushRow("Luft nicht zur Raketenmasse gezählt", QStringLiteral("zu hoch"),
                QStringLiteral("%1 Luft, %2 der Startmasse")
                    .arg(Qty(1000 * gas.airMassAbsolute, 1, QStringLiteral("g")),
                         Qty(100 * gas.airMassAbsolute / takeoff, 1, QStringLiteral("%")))) +
        PushRow("<i>R</i><sub>s</sub> = 285 statt 287&#8239;J/(kg·K)", QStringLiteral("zu hoch"),
                QStringLiteral("%1 mehr Luft")
                    .arg(Qty(100 * (287.0 / 285 - 1), 1, QStringLiteral("%")))) +
        PushRow("Wasser ohne Trägheit", QStringLiteral("zu hoch"),
                QStringLiteral("nicht gerechnet")) +
        PushRow("trockene Luft: kein Wasserdampf, der im Luftstoß kondensiert",
                QStringLiteral("etwas zu niedrig"),
                QStringLiteral("nicht gerechnet: die Kondensationswärme hält den Druck höher")) +
        PushRow("starre Flasche", QStringLiteral("zu niedrig"),
                QStringLiteral("gedehnt hält sie mehr Luft")) +
        PushRow("senkrecht, ohne Wind, <i>c</i><sub>w</sub> stets gleich",
                QStringLiteral("meist zu hoch"), QStringLiteral("Schräglage, Taumeln kosten Höhe"));

    // Task 1: the chosen fill in both models.
    const Measurable chosenBasic = Of(runs.chosen.results);
    const Measurable chosenExtended = Of(runs.chosenExtended.flight);
    const double example = kExampleFlightTime; // s, a measured flight time
    // Deviations are prediction / measured − 1. With 5.0 s predicted and 4.5 s measured, this
    // reads "+11,1 %".
    const QString solution12 =
        QStringLiteral(
            "Für die Standardrakete mit %1 Wasser sagt das Grundmodell %2 voraus, das erweiterte "
            "Modell %3. Misst die Klasse zum Beispiel %4, weicht das Grundmodell um %5 ab, das "
            "erweiterte Modell um %6. Kürzere Zeiten als vorhergesagt erklären sich durch einen "
            "schrägen oder taumelnden Flug, Wind oder ein Leck, beim Grundmodell auch durch seinen "
            "zu großen Antriebsdruck (Abschnitt 6); längere durch ein Startrohr, das diese "
            "Vorhersagen nicht enthalten, oder beim Grundmodell durch den Luftstoß.")
            .arg(Qty(Litres(kChosenFill), 2, l), Qty(chosenBasic.flightTime, 2, s),
                 Qty(chosenExtended.flightTime, 2, s), Qty(example, 2, s),
                 Percent(chosenBasic.flightTime / example - 1),
                 Percent(chosenExtended.flightTime / example - 1));

    // Task 1.3: rise and fall at the lowest and the highest pressure.
    const TFlightResults& low = runs.pressures.front().results;
    // low and high follow the run order, front being the lowest pressure.
    const TFlightResults& high = runs.pressures.back().results;
    // Rise time is the apex time PhaseEndTime[2]. The fall time is its difference to the landing
    // time PhaseEndTime[3], computed in double.
    const auto riseOf = [](const TFlightResults& f) { return double(f.PhaseEndTime[2]); };
    const auto fallOf = [](const TFlightResults& f) {
        return double(f.PhaseEndTime[3]) - f.PhaseEndTime[2];
    };
    // %9 is the burn duration in ms at the lowest pressure. %10 is the burnout height, the height
    // the rocket climbs during the burn.
    const QString solution13 =
        QStringLiteral(
            "Bei %1 steigt die Rakete %2 und fällt %3. Beim Steigen bremsen Schwerkraft und "
            "Luftwiderstand gemeinsam, beim Fallen wirkt der Luftwiderstand gegen die Schwerkraft: "
            "Die Rakete kommt schneller oben an und fällt langsamer. Bei %4 (<i>v</i><sub>B</sub> "
            "= %5, weit unter <i>v</i><sub>T</sub> = %6) macht der Luftwiderstand wenig aus: Die "
            "Rakete steigt %7 und fällt %8. Ohne Luftwiderstand dauerte der Aufstieg sogar länger "
            "als der Fall, denn in der Antriebsphase (%9) ist die Rakete langsamer als "
            "<i>v</i><sub>B</sub> und braucht für die ersten %10 länger als im freien Fall. Die "
            "Regel „der Fall dauert länger“ gilt also nur, wenn der Luftwiderstand zählt.")
            .arg(Field(runs.pressures.back(), InputField::Pressure) + kNb + bar,
                 Qty(riseOf(high), 2, s), Qty(fallOf(high), 2, s),
                 Field(runs.pressures.front(), InputField::Pressure) + kNb + bar,
                 Qty(low.BurnoutVelocity, 1, ms), Qty(low.TerminalVelocity, 2, ms),
                 Qty(riseOf(low), 2, s), Qty(fallOf(low), 2, s),
                 Qty(1000.0 * low.BurnoutTime, 0, QStringLiteral("ms")),
                 Qty(low.BurnoutHeight, 2, m));

    // Task 2: the fill table and which of its differences a stopwatch resolves.
    QString fillRows;
    // Both bests start at the first row. Because the comparison is strictly greater, the earliest
    // of equal flight times is kept.
    std::size_t bestBasic = 0;
    std::size_t bestExtended = 0;
    // tableBasic and tableExtended are read at the indices of tableFills, so they must be at least
    // as long.
    for (std::size_t i = 0; i < runs.tableFills.size(); ++i) {
        const TFlightResults& b = runs.tableBasic[i].results;
        const ExtendedFlight& e = runs.tableExtended[i].flight;
        fillRows += QStringLiteral("<tr>") + Cell(Num(Litres(runs.tableFills[i]), 1)) +
                    Cell(Num(b.PhaseEndTime[3], 2)) + Cell(Num(e.landingTime, 2)) +
                    Cell(Num(b.MaxHeight, 1)) + Cell(Num(e.maxHeight, 1)) + QStringLiteral("</tr>");
        if (b.PhaseEndTime[3] > runs.tableBasic[bestBasic].results.PhaseEndTime[3]) {
            bestBasic = i;
        }
        if (e.landingTime > runs.tableExtended[bestExtended].flight.landingTime) {
            bestExtended = i;
        }
    }
    // Two stopwatch reaction times, 0.4 s. A smaller difference is not counted as resolvable.
    const double resolvable = 2 * kReactionTime; // s, two uncertainties apart
    QStringList close;
    // Collects fills whose basic flight time lies within 0.4 s of the best basic one, the best
    // itself excluded. A non-empty list means the optimum is flat.
    for (std::size_t i = 0; i < runs.tableFills.size(); ++i) {
        const double gap = runs.tableBasic[i].results.PhaseEndTime[3] -
                           runs.tableBasic[bestBasic].results.PhaseEndTime[3];
        if (i != bestBasic && std::abs(gap) < resolvable) {
            close << Qty(Litres(runs.tableFills[i]), 1, l);
        }
    }
    QStringList apart;
    // Collects fills where the two models' flight times differ by at least 0.4 s, so that a
    // measurement could tell the models apart.
    for (std::size_t i = 0; i < runs.tableFills.size(); ++i) {
        const double gap =
            runs.tableBasic[i].results.PhaseEndTime[3] - runs.tableExtended[i].flight.landingTime;
        if (std::abs(gap) >= resolvable) {
            apart << Qty(Litres(runs.tableFills[i]), 1, l);
        }
    }
    // An empty list gets a fixed wording in place of the listed fills.
    const QString solution2 =
        QStringLiteral(
            "Im Grundmodell fliegt von den Füllungen der Tabelle %1 am längsten, im erweiterten "
            "Modell %2. Eine Stoppuhr löst Unterschiede erst ab etwa %3 sicher auf (zweimal "
            "%4). %5 Die beiden Modelle unterscheiden sich messbar bei %6: Dort entscheidet die "
            "Messung, welches Modell besser passt.")
            .arg(Qty(Litres(runs.tableFills[bestBasic]), 1, l),
                 Qty(Litres(runs.tableFills[bestExtended]), 1, l), Qty(resolvable, 1, s),
                 Qty(kReactionTime, 1, s),
                 close.isEmpty()
                     ? QStringLiteral("Alle Füllungen des Grundmodells unterscheiden sich messbar "
                                      "von der besten.")
                     : QStringLiteral("Von der besten Füllung des Grundmodells unterscheiden "
                                      "sich %1 nicht messbar: Das Optimum ist flach.")
                           .arg(Listed(close)),
                 apart.isEmpty() ? QStringLiteral("keiner der Füllungen") : Listed(apart));

    // Task 3: burn duration against flight time.
    const TFlightResults& narrow = runs.nozzles.front().results;
    const TFlightResults& wide = runs.nozzles.back().results;
    const double burnGap = 1000.0 * (narrow.BurnoutTime - wide.BurnoutTime); // ms
    // This difference is taken only between the narrowest and the widest nozzle runs, the front
    // and back of the study.
    const double flightGap = std::abs(double(narrow.PhaseEndTime[3]) - wide.PhaseEndTime[3]);
    // Picture counts are the burn time in ms divided by 4.17 ms and rounded, so 120 ms gives 29
    // pictures. burnGap is narrow minus wide, in ms.
    const QString solution31 =
        QStringLiteral(
            "Die Gesamtflugzeiten unterscheiden sich um höchstens %1, weniger als die "
            "Unsicherheit einer Stoppuhr (%2): Mit der Stoppuhr ist kein Unterschied messbar. Die "
            "Brenndauer dagegen wächst von %3 auf %4; im Zeitlupenvideo sind das %5 gegen %6 "
            "Bilder zu je %7. Das ist deutlich messbar (Unterschied %8).")
            .arg(Qty(flightGap, 2, s), Qty(kReactionTime, 1, s),
                 Qty(1000.0 * wide.BurnoutTime, 0, QStringLiteral("ms")),
                 Qty(1000.0 * narrow.BurnoutTime, 0, QStringLiteral("ms")),
                 Num(1000.0 * wide.BurnoutTime / kVideoFrame, 0),
                 Num(1000.0 * narrow.BurnoutTime / kVideoFrame, 0),
                 Qty(kVideoFrame, 1, QStringLiteral("ms")), Qty(burnGap, 0, QStringLiteral("ms")));

    // Task 4.2 from the values as displayed.
    const double vbShown = Shown(r.BurnoutVelocity, 1);  // m/s
    // Task 4.2 recomputes from the values as the window prints them: vB to one decimal, hB and vT
    // to two. DragHeight and VacuumHeight then give what a reader gets by hand, and the gap to
    // r.MaxHeight comes from that rounding.
    const double hbShown = Shown(r.BurnoutHeight, 2);    // m
    const double vtShown = Shown(r.TerminalVelocity, 2); // m/s
    const QString solution42 =
        QStringLiteral(
            "Mit Luftwiderstand: <i>h</i><sub>max</sub> = %1 + (%2)²/(2·9,81&#8239;m/s²)·ln(1 + "
            "(%3/%2)²) = %4. Ohne Luftwiderstand: <i>h</i><sub>max</sub> = %1 + (%3)²/(2·9,81"
            "&#8239;m/s²) = %5. Das Programm zeigt %6; der kleine Unterschied kommt vom Runden "
            "von <i>v</i><sub>B</sub> auf eine Nachkommastelle.")
            .arg(Metres(hbShown), Qty(vtShown, 2, ms), Qty(vbShown, 1, ms),
                 Metres(DragHeight(hbShown, vbShown, vtShown)),
                 Metres(VacuumHeight(hbShown, vbShown)), Metres(r.MaxHeight));
    // Sets the rocket's kinetic energy against the total released energy, the water's kinetic
    // energy, and the sum of both potential energies plus drag work, all from the same book as the
    // budget table.
    const QString solution43 =
        QStringLiteral(
            "Die leere Rakete hat beim Brennschluss ½·<i>m</i><sub>0</sub>·<i>v</i><sub>B</sub>² "
            "= ½·0,214&#8239;kg·(%1)² = %2, gut die Hälfte der %3. Das ausgestoßene Wasser trägt "
            "%4 davon, Lageenergie und Luftwiderstand zusammen %5 (Tabelle in 4.1).")
            .arg(Qty(vbShown, 1, ms), Qty(0.5 * 0.214 * vbShown * vbShown, 0, joule),
                 Qty(book.released, 0, joule), Qty(book.waterKinetic, 0, joule),
                 Qty(book.rocketPotential + book.waterPotential + book.dragWork, 0, joule));
    // Litres(...)/1000 turns the launch air back into m³ for display with seven decimals. %7 is
    // the air's share of the bottle, which the text raises to the power 1.4 for the burnout
    // pressure.
    const QString solution44 =
        QStringLiteral(
            "<i>V</i><sub>L0</sub> = %1. Mit dem Überdruck: <i>m</i><sub>L</sub> = %1·%2/(285"
            "&#8239;J/(kg·K)·293&#8239;K) = %3. Mit dem absoluten Druck: <i>m</i><sub>L</sub> = "
            "%1·%4/(287&#8239;J/(kg·K)·293&#8239;K) = %5. Beim Brennschluss ist die Luft auf "
            "%6 gedehnt; der absolute Druck ist dann %4·(%7)<sup>1,4</sup> = %8, der Überdruck "
            "also %9. Das Modell treibt die letzte Scheibe noch mit %10.")
            .arg(Qty(Litres(volume - water) / 1000, 7, QStringLiteral("m³")),
                 Qty(p.Overpressure, 0, QStringLiteral("Pa")),
                 Qty(1000 * gas.airMassModel, 2, QStringLiteral("g")),
                 Qty(p.Overpressure + kAmbientPressure, 0, QStringLiteral("Pa")),
                 Qty(1000 * gas.airMassAbsolute, 2, QStringLiteral("g")), Qty(Litres(volume), 1, l),
                 Num((volume - water) / volume, 3),
                 Qty((gas.burnoutPressureRight + kAmbientPressure) / 1e5, 2, bar),
                 Qty(gas.burnoutPressureRight / 1e5, 2, bar),
                 Qty(gas.burnoutPressureModel / 1e5, 2, bar));

    // The angle spread is evaluated at the chosen fill's basic apex. The fall-time spread uses
    // that flight's fall time with the standard run's terminal velocity, times the reaction time.
    const QString solution5 =
        QStringLiteral(
            "Für die Standardrakete mit %1 Wasser erwartet das Grundmodell %2, das erweiterte "
            "Modell %3. Eine Winkelstation in %4 Abstand misst auf etwa ±%5 genau, die Fallzeit "
            "auf etwa ±%6 (8.2, 8.3); zwei Stationen heben den Fehler durch Abdrift auf. Liegen "
            "beide Messungen innerhalb dieser Unsicherheiten beieinander, stimmen sie überein. "
            "Liefert die Fallzeit deutlich mehr als die Winkel, fiel die Rakete wohl taumelnd, "
            "mit größerem <i>c</i><sub>w</sub> als im Modell.")
            .arg(Qty(Litres(kChosenFill), 2, l), Metres(chosenBasic.maxHeight),
                 Metres(chosenExtended.maxHeight), Qty(kSightingDistance, 0, m),
                 Qty(SightSpread(chosenBasic.maxHeight), 0, m),
                 Qty(HeightPerFallTime(chosenBasic.fallTime, r.TerminalVelocity) * kReactionTime, 0,
                     m));

    // Task 6: the tool's stopwatch fit of the chosen fill for an example
    // time, and the flight times at the ends of the range it searches.
    const QString cw = QString::fromStdString(runs.toolCw);
    const QString cwExtended = QString::fromStdString(runs.toolCwExtended);
    // The search range's ends come from the cwRange runs: their entered cw and their total flight
    // times.
    const QString cwFit =
        QStringLiteral(
            "Die Modelle sagen für diesen Flug %1 (Grundmodell) und %2 (erweitertes Modell) "
            "voraus. Das Werkzeug antwortet mit „Widerstandsbeiwert cw %3“ im Grundmodell und "
            "„Widerstandsbeiwert cw %4“ im erweiterten Modell, dazu mit dem Bereich der "
            "<i>c</i><sub>w</sub>, die innerhalb von ±0,1&#8239;s passen. Zwischen "
            "<i>c</i><sub>w</sub> = %5 und %6 sucht es; damit kann das Grundmodell für diese "
            "Füllung jede Flugzeit zwischen %7 und %8 erklären. Liegt die gemessene Zeit "
            "außerhalb, sagt es das. Dieselben Werte zeigt das Fenster „Modell und Messung“.")
            .arg(Qty(chosenBasic.flightTime, 2, s), Qty(chosenExtended.flightTime, 2, s), cw,
                 cwExtended, Field(runs.cwRange.front(), InputField::Cw),
                 Field(runs.cwRange.back(), InputField::Cw),
                 Qty(runs.cwRange.back().results.PhaseEndTime[3], 2, s),
                 Qty(runs.cwRange.front().results.PhaseEndTime[3], 2, s));
    // Quotes the same tool answers as cwFit, so both texts give identical cw values.
    const QString solution6 =
        QStringLiteral(
            "Für die gemessenen %1 der Standardrakete mit %2 Wasser liefert das Werkzeug "
            "<i>c</i><sub>w</sub> = %3 im Grundmodell und %4 im erweiterten Modell statt 0,7. "
            "Für eine schlanke Rakete mit Spitze ist das zu groß: Der angepasste Wert nimmt alle "
            "Unterschiede zwischen Modell und Flug auf, einen schrägen oder taumelnden Flug, "
            "Wind, ein Leck, die Reaktionszeit und die Vereinfachungen des Modells (Abschnitt "
            "6); darum unterscheiden sich auch die Werte der beiden Modelle. Wer die Füllung "
            "nicht angibt, passt den <i>c</i><sub>w</sub> an die beste Füllung an, einen Flug, "
            "der nicht stattfand. Ein angepasster <i>c</i><sub>w</sub> beschreibt diese Rakete "
            "an diesem Tag in diesem Modell, keine Eigenschaft ihrer Form.")
            .arg(Qty(kExampleFlightTime, 2, s), Qty(Litres(kChosenFill), 2, l), cw, cwExtended);

    // What a slow-motion video of the chosen fill shows.
    const ExtendedFlight& chosenFlight = runs.chosenExtended.flight;
    const QString msUnit = QStringLiteral("ms");
    // If the extended flight records no end of the air pulse, value_or falls back to the water's
    // end time.
    const QString burnVideo =
        QStringLiteral(
            "Die Zeile „Ende Wasserstrahl“ ist das, was ein Zeitlupenvideo als "
            "Brennschluss zeigt: Im erweiterten Modell reißt der Wasserstrahl nach %1 ab (%2 "
            "Bilder zu je %3). Danach strömt noch Luft aus; der Luftstoß endet erst nach %4, "
            "ist im Video nur als kurzer Nebel zu sehen.")
            .arg(Qty(chosenExtended.burnMs, 0, msUnit), Num(chosenExtended.burnMs / kVideoFrame, 0),
                 Qty(kVideoFrame, 1, msUnit),
                 Qty(1000 * chosenFlight.airPulseEndTime.value_or(chosenFlight.waterEndTime), 0,
                     msUnit));

    // Entering a rocket on a launch tube: the model's air at launch is the
    // bottle volume less the water; the tube takes none of it.
    const double tubeWall = M_PI / 4 * (kTubeDiameter * kTubeDiameter - kTubeBore * kTubeBore) *
                            kTubeLength; // m^3, of the wall inside the bottle
    const QString cm = QStringLiteral("cm");
    // tubeWall is the annulus π/4·(D² − d²) times the length, in m³, and ×10⁶ prints it in
    // millilitres. For example, a tube of 2.0 cm outside, 1.6 cm inside and 20 cm long gives
    // π/4·1.44·20 ≈ 22.6 ml.
    const QString tubeInputs =
        QStringLiteral(
            "Das erweiterte Modell nimmt an: Beim Start steckt das Rohr mit seiner ganzen Länge "
            "<i>L</i> in der Flasche und dichtet die Düse ab, so dass kein Wasser ausströmt, "
            "solange die Rakete auf dem Rohr gleitet. Die Luft drückt auf den Querschnitt des "
            "Rohres (sein <b>Außendurchmesser</b> ist einzugeben, höchstens so groß wie die "
            "Düse), und gleitet die Rakete um <i>h</i> hinauf, gewinnt ihre Luft das Volumen "
            "π·(<i>d</i><sub>R</sub>/2)²·<i>h</i>. Beim Start rechnet es mit der Luft <i>V</i> − "
            "<i>V</i><sub>W</sub>. Darum: Als <b>Volumen</b> gebt ihr den Raum ein, den Luft "
            "und Wasser beim Start wirklich haben, das Flaschenvolumen abzüglich der Wand des "
            "Rohres in der Flasche; die Luft im Innern des Rohres gehört zur Luft. Für ein Rohr "
            "von %1 Länge, %2 außen und %3 innen sind das %4 weniger. Als <b>Füllung</b> gebt ihr "
            "das eingefüllte Wasser ein; es steht um das Rohr herum und darf sein oberes Ende "
            "nicht erreichen. Die Länge <i>L</i> ist der Weg, den die Rakete auf dem Rohr "
            "gleitet.")
            .arg(Qty(kTubeLength * 100, 0, cm), Qty(kTubeDiameter * 100, 1, cm),
                 Qty(kTubeBore * 100, 1, cm), Qty(tubeWall * 1e6, 0, QStringLiteral("ml")));

    // Every placeholder in the template needs a key here, or FlugmappeHtml throws; keys the
    // template does not use do no harm. "slices" restates the physics code's 1000 slices per fill.
    // energyfactor is cv(κ − 1)/R = 720·0.4/285 ≈ 1.01. bernoulli is the jet speed √(2p/ρ), 24.5
    // m/s at 3 bar. Several energies are rounded to tens before formatting.
    Values values{
        {"version", QStringLiteral(DF_VERSION)},
        {"slices", QStringLiteral("1000")},
        {"fillcount", QStringLiteral("171")},
        {"energyfactor", Num(kCv * (kKappa - 1) / kModelGasConstant, 2)},
        {"pressure", Field(standard, InputField::Pressure)},
        {"volume", Num(Litres(volume), 1)},
        {"bernoulli", Num(std::sqrt(2 * p.Overpressure / kWaterDensity), 1)},
        {"thrust", Num(2.0 * p.NozzleArea * p.Overpressure, 0)},
        {"airthrust", Num(std::round(air.startThrust / 10) * 10, 0)},
        {"airout", Num(1000 * air.airMass, 1)},
        {"airimpulse", Num(air.impulse, 1)},
        {"waterimpulse", Num(book.impulse, 1)},
        {"rocketmomentum", Num(double(p.EmptyMass) * r.BurnoutVelocity, 1)},
        {"inputs", InputCells(standard)},
        {"nozzlearea", Num(p.NozzleArea * 1e4, 2)},
        {"dragfactor", Num(p.DragFactor * 1e3, 3) + tenToMinus3},
        {"rocketarea", Num(rocketArea * 1e3, 3) + tenToMinus3},
        {"terminal", Num(r.TerminalVelocity, 2)},
        {"optfill", Num(Litres(water), 4)},
        {"optpercent", Num(100.0 * water / volume, 1)},
        {"airmass", Num(gas.airMassModel * 1000, 2)},
        {"airmassabs", Num(gas.airMassAbsolute * 1000, 2)},
        {"pmodelend", Num(gas.burnoutPressureModel / 1e5, 2)},
        {"prightend", Num(gas.burnoutPressureRight / 1e5, 2)},
        {"airdensity20", Num(WarmAirDensity(), 2)},
        {"airvolume", Num(Litres(volume - water), 2)},
        {"expandedvolume", Num(Litres(gas.expandedVolume), 2)},
        {"takeoffmass", Num(takeoff * 1000, 1)},
        {"burnoutms", Num(r.BurnoutTime * 1000.0, 1)},
        {"burnoutheight", Num(r.BurnoutHeight, 2)},
        {"vbshown", Num(vbShown, 1)},
        {"results", ResultRows(standard)},
        {"vacuumheight", Num(vacuum, 2)},
        {"droploss", Num(100 * (1 - r.MaxHeight / vacuum), 0)},
        {"peakheight", Num(peakHeight, 2)},
        {"peakfill", Num(Litres(FillOfIndex(p.Volume, peakIndex)), 4)},
        {"maxheight", Num(r.MaxHeight, 2)},
        {"peakgap", Num((double(peakHeight) - r.MaxHeight) * 100, 1)},
        {"released", Num(book.released, 0)},
        {"budget", BudgetRows(book)},
        {"storedenergy", Num(std::round(gas.storedEnergy / 10) * 10, 0)},
        {"burstwork", Num(std::round((gas.storedEnergy - gas.ambientWorkToExpanded) / 10) * 10, 0)},
        {"airworkright", Num(gas.airWorkRight, 0)},
        {"ambientwork", Num(gas.ambientWork, 0)},
        {"netright", Num(gas.airWorkRight - gas.ambientWork, 0)},
        {"leftinair", Num(gas.storedEnergy - gas.airWorkRight, 0)},
        {"impactspeed", Num(-r.ImpactVelocity, 0)},
        {"impactkmh", Num(-r.ImpactVelocity * 3.6, 0)},
        {"pressurestudy", PressureRows(runs.pressures, runs.pressuresExtended)},
        {"lowpressure", LowPressureWarning(runs.pressures, runs.pressuresExtended)},
        {"pressuretrend", PressureTrend(runs.pressures)},
        {"effects", EffectRows(effects, volume)},
        {"effectstext", effectsText},
        {"whythird", whyThird},
        {"pushes", pushes},
        {"sightone", SightOne(r.MaxHeight)},
        {"sighttwo", SightTwo(r.MaxHeight)},
        {"falltime", FallTimeExample(standard)},
        {"protocolrows", ProtocolRows()},
        {"chosenfill", Num(Litres(kChosenFill), 2)},
        {"chosenfillarg", Num(Litres(kChosenFill), 1)},
        {"comparison", ComparisonRows(chosenBasic, chosenExtended)},
        {"cwfit", cwFit},
        {"burnvideo", burnVideo},
        {"tubeinputs", tubeInputs},
        {"examplemeasured", Qty(kExampleFlightTime, 2, s)},
        {"tracefile", QString::fromLatin1(kTraceFileName)},
        {"traceexample", TraceExampleText(runs.trace)},
        {"exampletime", Num(kExampleFlightTime, 0)},
        {"stopwatch", Num(kReactionTime, 1)},
        {"fillheads",
         QStringLiteral("<td><b><i>t</i><sub>ges</sub> in s, Grundmodell</b></td>"
                        "<td><b><i>t</i><sub>ges</sub> in s, erweitertes Modell</b></td>"
                        "<td><b><i>h</i><sub>max</sub> in m, Grundmodell</b></td>"
                        "<td><b><i>h</i><sub>max</sub> in m, erweitertes Modell</b></td>")},
        {"fillrows", fillRows},
        {"nozzlestudy", NozzleRows(runs.nozzles)},
        {"solution12", solution12},
        {"solution13", solution13},
        {"solution2", solution2},
        {"solution31", solution31},
        {"solution42", solution42},
        {"solution43", solution43},
        {"solution44", solution44},
        {"solution5", solution5},
        {"solution6", solution6},
    };
    // The chapter "Fallschirm und Flugzeit".
    values.merge(ChuteValues(runs.chute));

    // Sets page1 to pageN for the table of contents. With no page list, all print "0"; otherwise
    // sectionPages must hold at least kSectionCount entries, read at section − 1.
    for (int section = 1; section <= kSectionCount; ++section) {
        values[QStringLiteral("page%1").arg(section)] =
            sectionPages.isEmpty() ? QStringLiteral("0") : sectionPages.at(section - 1);
    }
    // A ChuteValues key that already existed here was not taken over, because std::map::merge
    // leaves duplicates in the source map.
    return values;
}

} // namespace

// Reads the HTML template from the Qt resource, fills every {{name}} from Fill, and throws if the
// template is missing or names an unknown placeholder.
QString FlugmappeHtml(const DocumentRuns& runs, const QStringList& sectionPages) {
    QFile file(QStringLiteral(":/doc/flugmappe.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Vorlage der Flugmappe fehlt");
    }
    QString html = QString::fromUtf8(file.readAll());
    const Values values = Fill(runs, sectionPages);
    // Matches {{name}}, where name consists of letters, digits or underscores. The expression is
    // static, so it is compiled only once.
    static const QRegularExpression kPlaceholder(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    // The output is assembled from the text between matches plus the values, rather than replaced
    // in place. A value that contains braces is therefore never scanned again as a placeholder.
    QString filled;
    qsizetype last = 0;
    for (auto it = kPlaceholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.find(match.captured(1));
        if (value == values.end()) {
            // The error names the unknown placeholder, so a template edit that adds a key missing
            // from Fill fails loudly.
            throw std::runtime_error("Unbekannter Platzhalter: " + match.captured(1).toStdString());
        }
        // Appends the template text from the end of the previous match to the start of this one,
        // then the value.
        filled += html.mid(last, match.capturedStart() - last) + value->second;
        last = match.capturedEnd();
    }
    // Adds the tail after the last match. With no placeholders at all, this is the whole template.
    filled += html.mid(last);
    // After filling, every "&#8239;" in the template and in the values becomes the kNb character,
    // so the result holds the character itself rather than the entity.
    return filled.replace(QStringLiteral("&#8239;"), kNb);
}

} // namespace df::doc
