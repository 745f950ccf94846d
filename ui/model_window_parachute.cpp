// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's flight plan: the group "Fallschirm" with the canopy, the
// sweep's criterion and the contest preset, and below the table what the
// shown flight says of them.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <cmath>

#include "canvas/fonts.h"
#include "model/input_reasons.h"
#include "model/sweep_goal.h"
#include "platform/numtext.h"
#include "ui/application.h"
#include "ui/model_window.h"
#include "ui/report.h"

namespace df {

namespace {

// The window's word for the canopy's opening at the apex; the core reads kApexOpening.
const QString kApexWord = QStringLiteral("Gipfel");
// Builds the "Fallschirm" group of flight-plan inputs, turns those inputs into PlanTexts and back,
// reads them into a FlightPlan with an optional landing speed, and writes the shown flight's plan
// results. CreatePlanInputs must run before the other methods, because they all use chuteEdits_,
// criterion_, contest_ and landingSpeed_, which it creates. Plan and SetPlan map the window's word
// for the opening to the core's apex opening and back, and they map the combo's item data to an
// optional Criterion. ReadPlanFields stops at the first refused field and shows that refusal;
// ShowPlanResults reads shown_ and fills contestLimits_ and planResults_.
const QString kLandingSpeedCaption = QStringLiteral("Landegeschwindigkeit in m/s");
// These are the object names of the three canopy edits, and chuteEdits_ is filled in this order.
// The order must therefore match the ParachuteField values that Index turns into positions in
// chuteEdits_ and kParachuteCaptions.
constexpr std::array<const char*, 3> kChuteNames = {"EdChuteDia", "EdChuteCw", "EdChuteOpens"};
// Indexed by Criterion.
constexpr std::array<const char*, 3> kCriterionNames = {"Brennschlussgeschwindigkeit", "Gipfelhöhe",
                                                        "Flugzeit"};
// The other combo items carry 0 to 2, which are Criterion values, so this value alone lets Plan
// tell the own-criterion entry apart from any Criterion.
constexpr int kOwnCriterion = -1; // the item data of "each model's own"

constexpr std::size_t Index(ParachuteField field) {
    return static_cast<std::size_t>(field);
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QString Fixed(double value, int decimals) {
    return FromStd(FormatFixed(value, 0, decimals));
}

// "Gipfel" in the field is the core's "apex", and back.
std::string CoreOpens(const QString& typed) {
    // Only the whole word matches, after trimming and ignoring case. So " gipfel " becomes
    // kApexOpening, while "Gipfel 2" or a number is passed on as typed, untrimmed, for the core to
    // judge.
    return typed.trimmed().compare(kApexWord, Qt::CaseInsensitive) == 0 ? std::string(kApexOpening)
                                                                        : typed.toStdString();
}

QString TypedOpens(const std::string& core) {
    // Any opening other than the core's apex word, such as a number of seconds, is shown as it
    // stands.
    return core == kApexOpening ? kApexWord : FromStd(core);
}

// One model's canopy: where it opened and how fast it sinks.
QString ChuteOf(const QString& canopy, const char* model, const std::optional<ChuteFlight>& chute) {
    const QString name =
        QStringLiteral("Fallschirm %1 cm, %2").arg(canopy, QString::fromUtf8(model));
    // Three cases get their own line: no flight at all, a canopy that never opened before
    // touchdown, and a normal opening. For the last, time, height and sink rate are printed with
    // two decimals.
    if (!chute) {
        return QStringLiteral("%1: kein Flug").arg(name);
    }
    if (!chute->opening) {
        return QStringLiteral("%1: öffnet erst nach der Landung").arg(name);
    }
    return QStringLiteral("%1: Öffnung nach %2 s in %3 m Höhe, Sinkgeschwindigkeit %4 m/s")
        .arg(name, Fixed(chute->opening->time, 2), Fixed(chute->opening->height, 2),
             Fixed(chute->descentRate, 2));
}

} // namespace

void ModelWindow::CreatePlanInputs(QVBoxLayout* layout) {
    auto* group = new QGroupBox(QStringLiteral("Fallschirm"));
    group->setObjectName(QStringLiteral("GrpParachute"));
    auto* form = new QFormLayout(group);
    const ParachuteTexts defaults;
    // The default opening goes through TypedOpens, so a default apex opening appears as the
    // window's word and not the core's.
    const std::array<std::string, 3> texts = {defaults.diameter, defaults.cw,
                                              TypedOpens(defaults.opens).toStdString()};
    for (std::size_t i = 0; i < kChuteNames.size(); ++i) {
        chuteEdits_[i] = AddEdit(form, kChuteNames[i], kParachuteCaptions[i], texts[i]);
    }
    chuteEdits_[Index(ParachuteField::Opens)]->setToolTip(
        QStringLiteral("„%1“: der Schirm öffnet im Gipfel; eine Zahl: so viele Sekunden nach "
                       "dem Start.")
            .arg(kApexWord));
    // The field starts empty, and an empty field means no canopy size is computed.
    landingSpeed_ = AddEdit(form, "EdLandingSpeed", kLandingSpeedCaption.toStdString(), {});
    landingSpeed_->setToolTip(QStringLiteral("Die Landegeschwindigkeit, für die das Programm "
                                             "den nötigen Schirmdurchmesser nennt; leer: keine."));

    criterion_ = new QComboBox;
    criterion_->setObjectName(QStringLiteral("CbCriterion"));
    // Item 0 stands for each model's own criterion. Items 1 to 3 carry their index in
    // kCriterionNames as data, and Plan casts that same number to Criterion.
    criterion_->addItem(QStringLiteral("eigenem Kriterium des Modells"), kOwnCriterion);
    criterion_->setItemData(0,
                            QStringLiteral("Grundmodell: Brennschlussgeschwindigkeit, erweitertes "
                                           "Modell: Gipfelhöhe"),
                            Qt::ToolTipRole);
    for (std::size_t i = 0; i < kCriterionNames.size(); ++i) {
        criterion_->addItem(QString::fromUtf8(kCriterionNames[i]), int(i));
    }
    // On a row of its own: its longest item is wider than the fields.
    auto* criterionLabel = new QLabel(QStringLiteral("Beste Füllung nach"));
    criterionLabel->setBuddy(criterion_);
    form->addRow(criterionLabel);
    form->addRow(criterion_);
    // Changing the criterion recomputes at once. SetPlan blocks this signal, so setting a whole
    // plan does not compute once per widget.
    connect(criterion_, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { Compute(); }); });

    contest_ = new QCheckBox(QStringLiteral("Wettbewerb Flugzeit (5 bar, ≤ 1,5 l Flasche, "
                                            "≤ 1 l Wasser)"));
    contest_->setObjectName(QStringLiteral("ChkContest"));
    contest_->setToolTip(QStringLiteral("Die beste Füllung wird unter höchstens 1 l Wasser "
                                        "gesucht; darunter steht jede Grenze, die die Eingaben "
                                        "verletzen."));
    form->addRow(contest_);
    connect(contest_, &QCheckBox::toggled, this, [this] { Guarded([this] { Compute(); }); });
    // This label is filled and shown only by ShowPlanResults, when the contest preset is on and
    // the inputs break limits; the red text sets those limits apart.
    contestLimits_ = new QLabel;
    contestLimits_->setObjectName(QStringLiteral("LblContest"));
    contestLimits_->setWordWrap(true);
    QPalette palette = contestLimits_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    contestLimits_->setPalette(palette);
    form->addRow(contestLimits_);
    layout->addWidget(group);
}

std::array<QLineEdit*, 4> ModelWindow::PlanEdits() const {
    // Returns the four editable texts in the order diameter, cw, opening, landing speed.
    return {chuteEdits_[0], chuteEdits_[1], chuteEdits_[2], landingSpeed_};
}

PlanTexts ModelWindow::Plan() const {
    PlanTexts plan;
    plan.parachute = {chuteEdits_[Index(ParachuteField::Diameter)]->text().toStdString(),
                      chuteEdits_[Index(ParachuteField::Cw)]->text().toStdString(),
                      CoreOpens(chuteEdits_[Index(ParachuteField::Opens)]->text())};
    // The value -1 leaves plan.criterion empty, so each model uses its own criterion; 0 to 2
    // become that Criterion.
    const int criterion = criterion_->currentData().toInt();
    if (criterion != kOwnCriterion) {
        plan.criterion = static_cast<Criterion>(criterion);
    }
    plan.contest = contest_->isChecked();
    return plan;
}

void ModelWindow::SetPlan(const PlanTexts& plan) {
    chuteEdits_[Index(ParachuteField::Diameter)]->setText(FromStd(plan.parachute.diameter));
    chuteEdits_[Index(ParachuteField::Cw)]->setText(FromStd(plan.parachute.cw));
    chuteEdits_[Index(ParachuteField::Opens)]->setText(TypedOpens(plan.parachute.opens));
    // The caller computes once, after all of them.
    const QSignalBlocker criterionQuiet(criterion_);
    const QSignalBlocker contestQuiet(contest_);
    criterion_->setCurrentIndex(
        criterion_->findData(plan.criterion ? int(*plan.criterion) : kOwnCriterion));
    contest_->setChecked(plan.contest);
}

void ModelWindow::ShowChuteRefusal(const QString& rocket, const ParachuteRefusal& refusal) {
    // The core names its own word for the apex.
    const QString reason = FromStd(refusal.reason)
                               .replace(QStringLiteral("»%1«").arg(QLatin1String(kApexOpening)),
                                        QStringLiteral("»%1«").arg(kApexWord));
    // The refused field selects both the caption for the message and the edit handed to
    // ShowRefusal.
    const std::size_t field = Index(refusal.field);
    ShowRefusal(rocket, FromUtf8(kParachuteCaptions[field]), reason.toStdString(),
                chuteEdits_[field]);
}

std::optional<std::pair<FlightPlan, std::optional<double>>> ModelWindow::ReadPlanFields() {
    // A parachute refusal ends reading at once, so the landing speed is only checked when the
    // canopy fields pass.
    const std::variant<FlightPlan, ParachuteRefusal> plan = ReadPlan(Plan());
    if (const auto* refusal = std::get_if<ParachuteRefusal>(&plan)) {
        ShowChuteRefusal({}, *refusal);
        return std::nullopt;
    }
    const std::string speedText = landingSpeed_->text().trimmed().toStdString();
    std::optional<double> speed; // m/s
    if (!speedText.empty()) {
        const std::optional<long double> number = ParseNumber(speedText);
        // NaN fails the > 0 test. A number too big for double, say 1e400 as long double, becomes
        // infinite on the cast and fails isfinite. Zero and negative values are refused too.
        if (!number || !(*number > 0) || !std::isfinite(static_cast<double>(*number))) {
            ShowRefusal({}, kLandingSpeedCaption, NumberReason(speedText), landingSpeed_);
            return std::nullopt;
        }
        speed = static_cast<double>(*number);
    }
    // The speed stays empty when the field is blank after trimming.
    return std::pair{std::get<FlightPlan>(plan), speed};
}

void ModelWindow::ShowPlanResults() {
    const ModelFlights& flights = shown_->flights;
    const FlightPlan& plan = flights.plan;
    const FpuFlagsKeeper keeper;

    QStringList broken;
    // Contest limits are checked only with the preset on; with it off, the label is emptied and
    // hidden.
    if (plan.contest) {
        for (const std::string& line : BrokenLimits(kFlightTimeContest, flights.inputs.overpressure,
                                                    flights.inputs.volume, flights.options.fill)) {
            broken << FromStd(line);
        }
    }
    contestLimits_->setText(broken.join(QLatin1Char('\n')));
    contestLimits_->setVisible(!broken.isEmpty());

    QStringList lines;
    // The water cap is scaled by 1e3 into the litres the text names, and it is appended to the
    // sweep line only under the contest preset.
    const QString water = plan.contest
                              ? QStringLiteral(", unter höchstens %1 l Wasser (Wettbewerb)")
                                    .arg(FromStd(FormatGeneral(kFlightTimeContest.mostWater * 1e3)))
                              : QString();
    // A fill given in the extended input field replaces the sweep, so its line takes precedence
    // over any criterion.
    if (flights.options.fill) {
        lines << QStringLiteral("Füllung: wie im Feld »%1« vorgegeben.")
                     .arg(FromUtf8(kExtraFieldTexts[Index(ExtraField::Fill)].caption));
    } else if (plan.criterion) {
        lines << QStringLiteral("Beste Füllung nach der %1 in beiden Modellen%2.")
                     .arg(QString::fromUtf8(kCriterionNames[std::size_t(*plan.criterion)]), water);
    } else {
        lines << QStringLiteral("Beste Füllung nach dem eigenen Kriterium jedes Modells: "
                                "Grundmodell Brennschlussgeschwindigkeit, erweitertes Modell "
                                "Gipfelhöhe%1.")
                     .arg(water);
    }
    // Canopy lines appear only when the plan holds a parachute. The diameter comes from the shown
    // texts as typed (trimmed), not from the parsed plan.
    if (plan.parachute.Present()) {
        const QString canopy = FromStd(shown_->plan.parachute.diameter).trimmed();
        lines << ChuteOf(canopy, "Grundmodell", flights.basicChute)
              << ChuteOf(canopy, "erweitertes Modell", flights.extendedChute);
    }
    if (shown_->landingSpeed) {
        // The basic model's empty rocket, as the tool sizes the canopy.
        const double diameter = RequiredDiameter(static_cast<double>(flights.params.EmptyMass),
                                                 static_cast<double>(flights.params.DragFactor),
                                                 plan.parachute.cw, *shown_->landingSpeed); // m
        const QString speed = FromStd(FormatGeneral(*shown_->landingSpeed));
        // A result of zero or less means the empty rocket already lands no faster than the given
        // speed. Otherwise metres become centimetres with one decimal, so 0.452 m prints as 45.2
        // cm.
        lines << (diameter > 0 ? QStringLiteral("Fallschirm für v-Aufschlag %1 m/s: %2 cm")
                                     .arg(speed, Fixed(diameter * 100, 1))
                               : QStringLiteral("Fallschirm für v-Aufschlag %1 m/s: keiner nötig, "
                                                "die Rakete fällt allein nicht schneller")
                                     .arg(speed));
    }
    planResults_->setText(lines.join(QLatin1Char('\n')));
}

} // namespace df
