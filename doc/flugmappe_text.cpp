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
#include "doc/rocket_runs.h"
#include "model/fields.h"
#include "model/result_texts.h"
#include "platform/numtext.h"

namespace df::doc {

namespace {

constexpr double kG = 9.81;                // m/s^2, as the model uses it
constexpr double kKappa = 1.4;             // adiabatic exponent of air
constexpr double kCv = 720;                // J/(kg K), as the model uses it
constexpr double kGasConstant = 285;       // J/(kg K), specific, as the model uses it
constexpr double kLaunchTemperature = 293; // K
constexpr double kWaterDensity = 1000;     // kg/m^3
constexpr double kAmbientPressure = 1e5;   // Pa, for the stored energy only
constexpr int kSweepDivisor = 200;         // fill of step i: Volume * i / 200

using Values = std::map<QString, QString>;

// A number with `decimals` digits after the decimal comma and a real minus sign.
QString Num(double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, 0, decimals)).replace('-', QChar(0x2212));
}

// m^3 to litres.
double Litres(double cubicMetres) {
    return cubicMetres * 1000;
}

// The water fill of the sweep step at array index n, m^3.
double FillOfIndex(float volume, int n) {
    return static_cast<double>(volume) * (n + kSweepFirstStep) / kSweepDivisor;
}

// m, the apex height of the same burnout without air drag.
double VacuumHeight(const TFlightResults& r) {
    const double vb = r.BurnoutVelocity; // m/s
    return r.BurnoutHeight + vb * vb / (2 * kG);
}

// "1,5 l" and so on: the default input texts with their units.
QString InputCells(const RocketRun& run) {
    static const char* const kUnits[kInputFieldCount] = {"l", "g", "bar", "cm", "cm", ""};
    QString cells;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        QString text = QString::fromStdString(run.inputs[i]);
        if (kUnits[i][0] != '\0') {
            text += QStringLiteral(" ") + QString::fromUtf8(kUnits[i]);
        }
        cells += QStringLiteral("<td align=\"center\">%1</td>").arg(text);
    }
    return cells;
}

// The seven result fields as the window shows them: caption, meaning, text.
QString ResultRows(const RocketRun& run) {
    static const char* const kMeanings[kResultFieldCount] = {
        "optimale Wasserfüllung",   "Gipfelhöhe", "Brennschlussgeschwindigkeit",
        "Gesamtflugzeit",           "Steigzeit",  "Fallzeit",
        "Aufschlaggeschwindigkeit",
    };
    const auto texts = ResultTexts(run.results);
    QString rows = QStringLiteral(
        "<tr class=\"head\"><td><b>Feld im Programm</b></td><td><b>Bedeutung</b></td>"
        "<td align=\"right\"><b>Anzeige</b></td></tr>");
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        const QString caption =
            QString::fromUtf8(kResultCaptions[i].data(), qsizetype(kResultCaptions[i].size()))
                .remove(QStringLiteral("-\r\n"))
                .trimmed();
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>")
                    .arg(caption, QString::fromUtf8(kMeanings[i]),
                         QString::fromStdString(texts[i]).trimmed());
    }
    return rows;
}

QString PressureRows(const std::vector<RocketRun>& runs) {
    QString rows;
    for (const RocketRun& run : runs) {
        const TFlightResults& r = run.results;
        rows += QStringLiteral("<tr><td align=\"center\">%1 bar</td><td align=\"center\">%2 l</td>"
                               "<td align=\"center\">%3&nbsp;%</td><td align=\"center\">%4 m/s</td>"
                               "<td align=\"center\">%5 m</td><td align=\"center\">%6 s</td></tr>")
                    .arg(QString::fromStdString(run.inputs[Index(InputField::Pressure)]),
                         Num(Litres(r.OptimalFill), 2),
                         Num(100.0 * r.OptimalFill / run.params.Volume, 1),
                         Num(r.BurnoutVelocity, 1), Num(r.MaxHeight, 2), Num(r.PhaseEndTime[3], 2));
    }
    return rows;
}

QString NozzleRows(const std::vector<RocketRun>& runs) {
    QString rows;
    for (const RocketRun& run : runs) {
        const TFlightResults& r = run.results;
        rows += QStringLiteral("<tr><td align=\"center\">%1 cm</td><td align=\"center\">%2 l</td>"
                               "<td align=\"center\">%3 ms</td><td align=\"center\">%4 m/s</td>"
                               "<td align=\"center\">%5 m</td><td align=\"center\">%6 s</td>"
                               "<td></td></tr>")
                    .arg(QString::fromStdString(run.inputs[Index(InputField::NozzleDiameter)]),
                         Num(Litres(r.OptimalFill), 2), Num(r.BurnoutTime * 1000.0, 1),
                         Num(r.BurnoutVelocity, 1), Num(r.MaxHeight, 2), Num(r.PhaseEndTime[3], 2));
    }
    return rows;
}

// What the pressure study shows, said from its numbers (the runs ascend in
// pressure in steps of 0,5 bar, the default pressure last).
QString PressureTrend(const std::vector<RocketRun>& runs) {
    const TFlightResults& low = runs.front().results;
    const TFlightResults& high = runs.back().results;
    const QString lowBar = QString::fromStdString(runs.front().inputs[Index(InputField::Pressure)]);
    const QString highBar = QString::fromStdString(runs.back().inputs[Index(InputField::Pressure)]);
    bool fillRises = true;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        fillRises = fillRises && runs[i].results.OptimalFill >= runs[i - 1].results.OptimalFill;
    }
    QString text;
    if (fillRises) {
        text = QStringLiteral("Mit dem Überdruck wächst die optimale Füllung, von %1 l bei %2 bar "
                              "auf %3 l bei %4 bar: Mehr Druck kann mehr Wasser hinaustreiben. ")
                   .arg(Num(Litres(low.OptimalFill), 2), lowBar, Num(Litres(high.OptimalFill), 2),
                        highBar);
    } else {
        text = QStringLiteral("Die optimale Füllung ändert sich mit dem Überdruck nur wenig; sie "
                              "bleibt zwischen %1 l und %2 l. ")
                   .arg(Num(Litres(low.OptimalFill), 2), Num(Litres(high.OptimalFill), 2));
    }
    // The run at half the highest pressure: the runs step by 0,5 bar from the lowest one.
    const double lowPressure = runs.front().params.Overpressure;
    const double highPressure = runs.back().params.Overpressure;
    const auto half =
        static_cast<std::size_t>(std::lround((highPressure / 2 - lowPressure) / 0.5e5));
    if (half < runs.size()) {
        const TFlightResults& mid = runs[half].results;
        text += QStringLiteral("Die Gipfelhöhe steigt von %1 m auf %2 m; der doppelte Überdruck, "
                               "%3 statt %4 bar, bringt das %5-Fache der Höhe. ")
                    .arg(Num(low.MaxHeight, 2), Num(high.MaxHeight, 2), highBar,
                         QString::fromStdString(runs[half].inputs[Index(InputField::Pressure)]),
                         Num(high.MaxHeight / mid.MaxHeight, 1));
    }
    const std::size_t n = runs.size();
    const double firstGain = runs[1].results.MaxHeight - runs[0].results.MaxHeight;        // m
    const double lastGain = runs[n - 1].results.MaxHeight - runs[n - 2].results.MaxHeight; // m
    text += QStringLiteral("Jedes halbe bar mehr bringt anfangs %1 m, zuletzt %2 m Höhe")
                .arg(Num(firstGain, 2), Num(lastGain, 2));
    text += lastGain < firstGain
                ? QStringLiteral(": Der Luftwiderstand wächst mit dem Quadrat der Geschwindigkeit "
                                 "und frisst einen immer größeren Teil des Gewinns.")
                : QStringLiteral(".");
    return text;
}

// The worksheet question about the nozzle, asked the way the model answers it.
QString NozzleTask(const std::vector<RocketRun>& runs) {
    const TFlightResults& narrow = runs.front().results;
    const TFlightResults& wide = runs.back().results;
    if (narrow.BurnoutTime > wide.BurnoutTime && narrow.BurnoutVelocity < wide.BurnoutVelocity) {
        return QStringLiteral(
            "Erklärt mit den Gleichungen (5) bis (7), warum die enge Düse länger schiebt, aber "
            "eine kleinere Brennschlussgeschwindigkeit erreicht. Tipp: Während der langen "
            "Antriebsphase zehren Schwerkraft und Luftwiderstand an der Geschwindigkeit.");
    }
    return QStringLiteral("Erklärt die Unterschiede mit den Gleichungen (5) bis (7).");
}

// J, what the air of a fill gives up in expanding adiabatically to ambient pressure.
double StoredEnergy(const RocketRun& run) {
    const double airVolume = double(run.params.Volume) - run.results.OptimalFill; // m^3
    const double p1 = kAmbientPressure + run.params.Overpressure;                 // Pa, absolute
    return p1 * airVolume / (kKappa - 1) *
           (1 - std::pow(kAmbientPressure / p1, (kKappa - 1) / kKappa));
}

Values Fill(const QStringList& sectionPages) {
    const RocketRun standard = RunRocket(DefaultInputTexts());
    const TRocketParameters& p = standard.params;
    const TFlightResults& r = standard.results;
    const std::vector<RocketRun> pressures =
        Vary(InputField::Pressure,
             {"1,0", "1,5", "2,0", "2,5", "3,0", "3,5", "4,0", "4,5", "5,0", "5,5", "6,0"});
    const std::vector<RocketRun> nozzles = Vary(InputField::NozzleDiameter, {"1,0", "1,5", "2,2"});

    int peakIndex = 0;
    const float peakHeight = ArrayMax(r.ApexHeights, peakIndex);
    const double vacuum = VacuumHeight(r);
    const double water = r.OptimalFill; // m^3
    const double airMass =
        (p.Volume - water) * p.Overpressure / (kGasConstant * kLaunchTemperature); // kg
    const double rocketDiameter =                                                  // m
        double(TextToFloat(standard.inputs[Index(InputField::RocketDiameter)])) / 100;
    const double rocketArea = M_PI * (rocketDiameter / 2) * (rocketDiameter / 2); // m^2
    const double vb = r.BurnoutVelocity;                                          // m/s

    const QString tenToMinus3 = QStringLiteral("·10<sup>−3</sup>");
    Values values{
        {"version", QStringLiteral(DF_VERSION)},
        {"slices", QStringLiteral("1000")},
        {"fillcount", QStringLiteral("171")},
        {"energyfactor", Num(kCv * (kKappa - 1) / kGasConstant, 2)},
        {"pressure", QString::fromStdString(standard.inputs[Index(InputField::Pressure)])},
        {"bernoulli", Num(std::sqrt(2 * p.Overpressure / kWaterDensity), 1)},
        {"thrust", Num(2.0 * p.NozzleArea * p.Overpressure, 0)},
        {"inputs", InputCells(standard)},
        {"nozzlearea", Num(p.NozzleArea * 1e4, 2)},
        {"dragfactor", Num(p.DragFactor * 1e3, 3) + tenToMinus3},
        {"rocketarea", Num(rocketArea * 1e3, 3) + tenToMinus3},
        {"terminal", Num(r.TerminalVelocity, 2)},
        {"optfill", Num(Litres(water), 4)},
        {"optpercent", Num(100.0 * water / p.Volume, 1)},
        {"airmass", Num(airMass * 1000, 2)},
        {"airvolume", Num(Litres(p.Volume - water), 2)},
        {"takeoffmass", Num((p.EmptyMass + kWaterDensity * water) * 1000, 1)},
        {"burnoutms", Num(r.BurnoutTime * 1000.0, 1)},
        {"burnoutheight", Num(r.BurnoutHeight, 2)},
        {"results", ResultRows(standard)},
        {"vacuumheight", Num(vacuum, 2)},
        {"droploss", Num(100 * (1 - r.MaxHeight / vacuum), 0)},
        {"peakheight", Num(peakHeight, 2)},
        {"peakfill", Num(Litres(FillOfIndex(p.Volume, peakIndex)), 4)},
        {"maxheight", Num(r.MaxHeight, 2)},
        {"peakgap", Num((double(peakHeight) - r.MaxHeight) * 100, 1)},
        {"pressurestudy", PressureRows(pressures)},
        {"pressuretrend", PressureTrend(pressures)},
        {"nozzlestudy", NozzleRows(nozzles)},
        {"nozzletask", NozzleTask(nozzles)},
        {"storedenergy", Num(std::round(StoredEnergy(standard) / 10) * 10, 0)},
        {"airwork", Num(p.Overpressure * water, 0)},
        {"kinetic", Num(0.5 * p.EmptyMass * vb * vb, 0)},
    };
    for (int section = 1; section <= kSectionCount; ++section) {
        values[QStringLiteral("page%1").arg(section)] =
            sectionPages.isEmpty() ? QStringLiteral("0") : sectionPages.at(section - 1);
    }
    return values;
}

} // namespace

QString FlugmappeHtml(const QStringList& sectionPages) {
    QFile file(QStringLiteral(":/doc/flugmappe.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Vorlage der Flugmappe fehlt");
    }
    QString html = QString::fromUtf8(file.readAll());
    const Values values = Fill(sectionPages);
    static const QRegularExpression kPlaceholder(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QString filled;
    qsizetype last = 0;
    for (auto it = kPlaceholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.find(match.captured(1));
        if (value == values.end()) {
            throw std::runtime_error("Unbekannter Platzhalter: " + match.captured(1).toStdString());
        }
        filled += html.mid(last, match.capturedStart() - last) + value->second;
        last = match.capturedEnd();
    }
    return filled + html.mid(last);
}

} // namespace df::doc
