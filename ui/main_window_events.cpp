// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up sequence and event handlers.
#include <algorithm>
#include <string>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include "charts/crosshair.h"
#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "charts/primitives.h"
#include "model/comparison.h"
#include "model/flight_laws.h"
#include "model/input_reasons.h"
#include "model/parameters.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "model/simulation.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/step_tenth.h"
#include "ui/tag.h"

namespace df {

namespace {

// With this step the fade loop repaints about 66 times a second, without spinning the processor.
constexpr unsigned long kFadeStepMs = 15; // ms between two opacity steps of the fade-in

// Window systems whose windows can be translucent; elsewhere the fade-in is
// only its wait.
bool SupportsWindowOpacity() {
    // Only these three platform names count; any other platform shows the window at full opacity
    // at once.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows") ||
           platform == QLatin1String("cocoa");
}

// Holds back the user's input to the program while the window starts: a
// click or a key cuts the splash and the fade-in short, and nothing typed
// before the first Start has finished reaches a field.
class StartUpGate : public QObject {
public:
    // The filter is installed on the whole application, so it sees input for the splash and for
    // every window. It acts until FormCreate deletes the gate after the first Start.
    StartUpGate(QObject* parent, bool& skip) : QObject(parent), skip_(skip) {
        qApp->installEventFilter(this);
    }

protected:
    // Presses set the skip flag and are swallowed. Releases, double clicks, wheel, shortcut, input
    // method and context menu events are swallowed without setting it, so no widget gets a release
    // without its press. All other events pass on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            skip_ = true;
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Refers to TForm1::skipFade_; the gate is the window's child and is deleted in FormCreate, so
    // the flag outlives it.
    bool& skip_;
};

// A line of the tooltip of marked results: the caption and the text of one input.
QString InputLine(InputField field, const std::string& text) {
    return QString::fromStdString(OneLineCaption(TextsOf(field).caption) + ": " + text);
}

} // namespace

// The order matters here. The gate must exist before the fade processes events, the first Start
// runs while startingUp_ is true, so MarkResults does nothing, and the gate goes only after the
// last processEvents has dropped the held-back input.
void TForm1::FormCreate() {
    hide();
    startingUp_ = true;
    auto* gate = new StartUpGate(this, skipFade_);
    // The splash has no parent; splash_ is a QPointer, so it becomes null once the splash is
    // deleted.
    auto* splash = new TAboutBox(splashTime_);
    splash_ = splash;
    splash->MakeSplash();
    splash->Timer1->start();
    FadeIn(*splash);
    ZoomAsRemembered(); // now with the window's real frame
    // A skip during the fade also ends the splash now, instead of waiting for its timer.
    if (skipFade_) {
        splash->Timer1->stop();
        splash->close();
        splash->deleteLater();
    }
    // The push buttons; BtnClose is a button of a kind and comes by itself.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (qobject_cast<BitBtn*>(button) == nullptr) {
            button->show();
        }
    }
    BtnClose->show();
    // Start has the focus, as before the fields had tab stops.
    BtnStart->setFocus();
    // The Info button appears only when Info.pdf is a file in the current working directory.
    BtnInfo->setVisible(QFileInfo(QStringLiteral("Info.pdf")).isFile());
    // click() runs the Start action through the button's connection, so the window opens with a
    // computed flight.
    BtnStart->click();
    // What was typed meanwhile is dropped, not handed to the fields now; the
    // splash's timer still waits for the loop.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    delete gate;
    startingUp_ = false;
}

void TForm1::FadeIn(QWidget& splash) {
    // The platform check runs once, when the lambda is created.
    const auto setOpacity = [this, translucent = SupportsWindowOpacity()](double opacity) {
        if (translucent) {
            setWindowOpacity(opacity);
        }
    };
    // Where opacity is supported the window is shown invisible; elsewhere it appears at once and
    // only the wait remains.
    setOpacity(0.0);
    show();
    KeepOnScreen(); // now with the window manager's frame
    // windowHandle() exists only after show(). Moving the window to another screen redraws the
    // charts at that screen's ratio.
    connect(windowHandle(), &QWindow::screenChanged, this,
            [this] { Guarded([this] { MatchPixelRatio(); }); });
    MatchPixelRatio();
    // Without a window manager nothing keeps the stay-on-top splash above us.
    splash.raise();
    QElapsedTimer clock;
    clock.start();
    // The opacity is elapsed time over total time, so with a fadeTime_ of 1000 ms it is 0.25 at
    // 250 ms. A fadeTime_ of zero skips the loop, because elapsed is never below 0, so no division
    // by zero occurs.
    const auto total = static_cast<double>(fadeTime_.count());
    while (clock.elapsed() < fadeTime_.count() && !skipFade_) {
        setOpacity(static_cast<double>(clock.elapsed()) / total);
        // No timer ticks, so the splash stays up until the loop runs; the
        // input goes to the start-up gate, which only listens for a skip.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        QThread::msleep(kFadeStepMs);
    }
    // The fade ends fully opaque, whether it ran out or was skipped.
    setOpacity(1.0);
    KeepOnScreen(); // the window manager has framed the window meanwhile
}

// On a throw, a rocket that stays down gets the no-lift-off box instead of the error. Any other
// error brings back the last complete run, marks it as stale and shows the error with its
// explanation.
void TForm1::StartClicked() {
    try {
        BtnStartClick();
    } catch (const std::exception& error) {
        if (Grounded()) {
            ReportNoLiftOff();
            return;
        }
        BackToChartedRun();
        MarkResults(true);
        ReportError(error, Explain(error));
        return;
    }
    // If started_ is false without a throw, ReadParameters refused a field and Warn has already
    // shown why. The old results stay, marked.
    if (started_) {
        ClearMarks();
        HideReason();
        // This runs after HideReason, so the pressure warning is not cleared at once.
        WarnAboveSafePressure();
    } else {
        MarkResults(true);
    }
}

void TForm1::WarnAboveSafePressure() {
    constexpr float kSafeOverpressure = 6e5F; // Pa, the most the teaching document allows
    // Overpressure is in pascals: 7 bar (7e5) warns, while exactly 6 bar does not.
    if (RocketParameters.Overpressure > kSafeOverpressure) {
        // A warning, not a refusal: the flight is computed all the same, and
        // the line goes once the field is edited.
        ShowReason(
            InputField::Pressure,
            QStringLiteral("Achtung: mehr als 6 bar Überdruck. Die Flugmappe "
                           "(Abschnitt 7, „Sicherheit beim Starten“) erlaubt höchstens 6 bar."),
            false);
    }
}

bool TForm1::Grounded() const {
    // Without a completed read, RocketParameters may still hold an earlier Start's rocket, so
    // nothing is said about lift-off.
    if (!parametersRead_) {
        return false;
    }
    try {
        return !LiftsOff(RocketParameters);
    } catch (const Error&) {
        return false; // the test itself failed: say nothing of lift-off
    }
}

namespace {

// The rocket of the fields' default texts, as a Start reads them.
TRocketParameters DefaultRocket() {
    // A warner that does nothing, so the default texts are read without beeps or reason lines.
    struct Silent : FieldWarner {
        void Warn(InputField /*field*/) override {}
    } silent;
    TRocketParameters rocket;
    ReadParameters(DefaultInputTexts(), silent, rocket);
    return rocket;
}

} // namespace

QString TForm1::NoLiftOffAdvice() const {
    // As around the other Qt calls in this file, the keeper guards the floating-point flags.
    const FpuFlagsKeeper keeper;
    const TRocketParameters standard = DefaultRocket();
    const SixTexts defaults = DefaultInputTexts();
    // Each input that keeps the rocket down: with its default value, all else
    // equal, the rocket lifts off.
    const auto liftsOffWith = [this](float TRocketParameters::*member, float value) {
        TRocketParameters changed = RocketParameters;
        changed.*member = value;
        return LiftsOff(changed);
    };
    const auto text = [&defaults](InputField field) {
        return QString::fromStdString(defaults[Index(field)]);
    };
    QStringList causes;
    // An input is named only if it lies on the wrong side of its default and the default alone
    // would lift the rocket off. If only a change of several inputs helps, no single cause
    // qualifies, and the general advice below is given.
    if (RocketParameters.NozzleArea < standard.NozzleArea &&
        liftsOffWith(&TRocketParameters::NozzleArea, standard.NozzleArea)) {
        causes << QStringLiteral("Die Düse ist zu eng: Düsendurchmesser vergrößern (mit %1 cm "
                                 "hebt sie ab).")
                      .arg(text(InputField::NozzleDiameter));
    }
    if (RocketParameters.EmptyMass > standard.EmptyMass &&
        liftsOffWith(&TRocketParameters::EmptyMass, standard.EmptyMass)) {
        causes << QStringLiteral("Die Rakete ist zu schwer: Leermasse verringern (mit %1 g "
                                 "hebt sie ab).")
                      .arg(text(InputField::Mass));
    }
    if (RocketParameters.Overpressure < standard.Overpressure &&
        liftsOffWith(&TRocketParameters::Overpressure, standard.Overpressure)) {
        causes << QStringLiteral("Der Überdruck ist zu niedrig: Überdruck erhöhen (mit %1 bar "
                                 "hebt sie ab).")
                      .arg(text(InputField::Pressure));
    }
    if (causes.isEmpty()) {
        causes << QStringLiteral("Überdruck erhöhen, Leermasse verringern oder die Düse weiten.");
    }
    return QStringLiteral("Ihr Schub ist kleiner als ihr Gewicht. ") +
           causes.join(QLatin1Char(' '));
}

void TForm1::ReportNoLiftOff() {
    ShowNoFlight(QStringLiteral("Die Rakete hebt nicht ab"));
    // The results are tied to this Start's texts although nothing flew, so later marks name these
    // inputs.
    resultInputs_ = readInputs_;
    // No run stays charted, so a later failing Start falls back to blank charts.
    chartedRun_.reset();
    HideReason();
    ShowMessage(QMessageBox::Information, QStringLiteral("Die Rakete hebt nicht ab"),
                NoLiftOffAdvice());
}

void TForm1::ShowNoFlight(const QString& note) {
    const FpuFlagsKeeper keeper;
    // resultsComplete_ is set so that BackToChartedRun leaves the dashes in place.
    resultsComplete_ = true;
    resultsMarked_ = false;
    for (LabeledEdit* edit : resultEdits_) {
        edit->setPalette(resultPalette_);
        edit->setText(QStringLiteral("–"));
    }
    flightRun_.reset();
    optimumRun_.reset();
    MousePos = Point{-1, -1};
    // Zero never equals the computed ratio, which is at least zoom_/100. MatchPixelRatio therefore
    // always rescales, and with both records cleared it draws nothing.
    chartRatio_ = 0; // blank bitmaps at the window's scale
    MatchPixelRatio();
    for (ImageControl* image : {ImageF, ImageO}) {
        image->SetNote(note);
    }
    UpdateResultTips();
}

void TForm1::BackToChartedRun() {
    // Complete results are already those of the charts, so nothing needs restoring.
    if (resultsComplete_) {
        return; // the results still belong to the charts
    }
    if (!chartedRun_) {
        ShowNoFlight({});
        return;
    }
    // The run is copied, so the drawings below do not depend on chartedRun_ while they run.
    const RunRecord run = *chartedRun_;
    resultInputs_ = run.inputs;
    ShowResults(run.results);
    resultsComplete_ = true;
    // Each record is cleared before its drawing and set after it. A drawing that throws leaves
    // that chart's record empty, and FrontRun then refuses that chart.
    flightRun_.reset();
    ImageF->DrawWith([this, &run](Canvas& canvas) {
        DrawFlightChart(run.results, canvas, FlightMapping, MousePos);
    });
    flightRun_ = run;
    optimumRun_.reset();
    ImageO->DrawWith([this, &run](Canvas& canvas) {
        DrawOptimumChart(run.results, run.volume, canvas, OptimumMapping);
    });
    optimumRun_ = run;
}

bool TForm1::InputsDifferFromCharts() const {
    // Without a flight chart there is nothing to differ from.
    if (!flightRun_) {
        return false;
    }
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        // The texts are compared as they stand, so "1,0" and "1" count as different.
        if (inputEdits_[i]->text().toStdString() != flightRun_->inputs[i]) {
            return true;
        }
    }
    return false;
}

QString TForm1::Explain(const std::exception& error) const {
    // The error is classified by its dynamic type. The first two messages say that whatever was
    // not recomputed still belongs to the last successful run.
    if (dynamic_cast<const OverflowError*>(&error) != nullptr) {
        return QStringLiteral("Eine Zahl ist für die Rechnung zu groß geworden. Kleinere Werte "
                              "eingeben; Ergebnisse und Diagramme gehören noch zur letzten "
                              "gelungenen Rechnung.");
    }
    if (dynamic_cast<const ZeroDivideError*>(&error) != nullptr ||
        dynamic_cast<const InvalidOpError*>(&error) != nullptr) {
        return QStringLiteral("Mit diesen Werten ergibt die Rechnung keine Zahl, die sich zeigen "
                              "lässt. Andere Werte eingeben; was nicht neu berechnet wurde, "
                              "gehört noch zur letzten gelungenen Rechnung.");
    }
    if (dynamic_cast<const RangeError*>(&error) != nullptr ||
        dynamic_cast<const IntOverflowError*>(&error) != nullptr ||
        dynamic_cast<const TickLimitError*>(&error) != nullptr) {
        return QStringLiteral("Die Werte sind zu groß oder zu klein für die Diagramme. Die "
                              "Diagramme zeigen die letzte gültige Rechnung.");
    }
    // Any other error gets no explanation.
    return {};
}

void TForm1::BtnStartClick() {
    // Both flags are cleared first, so an early return or a throw leaves them false for
    // StartClicked and Grounded.
    started_ = false;
    parametersRead_ = false;
    std::array<std::string, kInputFieldCount> texts;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        texts[i] = inputEdits_[i]->text().toStdString();
    }
    // On a refused field, ReadParameters calls this window's Warn and returns false.
    if (!ReadParameters(texts, *this, RocketParameters)) {
        return;
    }
    parametersRead_ = true;
    readInputs_ = texts;
    Simulate(RocketParameters, FlightResults);
    // runs_ counts the Starts that reach this point, and its new value numbers the run; ReportRun
    // compares records against it.
    const RunRecord run{texts, RocketParameters.Volume, FlightResults, ++runs_};
    resultInputs_ = texts;
    // resultsComplete_ stays false until the end. A throw after ShowResults leaves results that
    // UpdateResultTips calls unfinished and that BackToChartedRun replaces.
    resultsComplete_ = false;
    ShowResults(FlightResults);
    flightRun_.reset();
    ImageF->DrawWith([this](Canvas& canvas) {
        DrawFlightChart(FlightResults, canvas, FlightMapping, MousePos);
    });
    flightRun_ = run;
    optimumRun_.reset();
    ImageO->DrawWith([this](Canvas& canvas) {
        DrawOptimumChart(FlightResults, RocketParameters.Volume, canvas, OptimumMapping);
    });
    optimumRun_ = run;
    // A run counts as charted only after both drawings have succeeded.
    chartedRun_ = run;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetF), true);
    started_ = true;
    resultsComplete_ = true;
}

void TForm1::MatchPixelRatio() {
    // Device ratios below 1 are treated as 1. For example, device 2 at zoom 125 gives 2.5; an
    // unchanged ratio returns without redrawing.
    const double device = std::max(devicePixelRatioF(), 1.0);
    const double ratio = device * zoom_ / 100.0;
    if (ratio == chartRatio_) {
        return;
    }
    chartRatio_ = ratio;
    ImageF->SetScale(zoom_, device);
    ImageO->SetScale(zoom_, device);
    if (flightRun_) {
        ImageF->DrawWith([this](Canvas& canvas) {
            DrawFlightChart(flightRun_->results, canvas, FlightMapping, MousePos);
        });
    }
    if (optimumRun_) {
        ImageO->DrawWith([this](Canvas& canvas) {
            DrawOptimumChart(optimumRun_->results, optimumRun_->volume, canvas, OptimumMapping);
        });
    }
}

void TForm1::ShowResults(const TFlightResults& results) {
    const std::array<std::string, kResultFieldCount> texts = ResultTexts(results);
    // Qt's text layout must not leave floating-point flags for the charts.
    const FpuFlagsKeeper keeper;
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        resultEdits_[i]->setText(QString::fromStdString(texts[i]));
        // A text wider than its field shows its start, the sign above all.
        resultEdits_[i]->setCursorPosition(0);
    }
    UpdateResultTips();
}

void TForm1::Warn(InputField field) {
    const FpuFlagsKeeper keeper;
    // A refused field beeps, takes the focus and shows its reason.
    QApplication::beep();
    LabeledEdit* edit = inputEdits_[Index(field)];
    edit->setFocus();
    ShowReason(field, QString::fromStdString(FieldReason(field, edit->text().toStdString())),
               false);
}

void TForm1::ShowReason(InputField field, const QString& reason, bool untilNextKey) {
    const FpuFlagsKeeper keeper;
    reasonField_ = field;
    reasonUntilNextKey_ = untilNextKey;
    LblReason->setText(reason);
    LblReason->show();
    LblReason->raise();
}

void TForm1::HideReason() {
    const FpuFlagsKeeper keeper;
    reasonField_.reset();
    reasonUntilNextKey_ = false;
    LblReason->hide();
    LblReason->clear();
}

void TForm1::RecheckReason(InputField field) {
    // Only the field whose reason is shown is rechecked; a reason meant to last until the next key
    // is left alone.
    if (reasonField_ != field || reasonUntilNextKey_) {
        return;
    }
    const FpuFlagsKeeper keeper;
    struct Recorder : FieldWarner {
        bool warned = false;
        void Warn(InputField /*field*/) override { warned = true; }
    } recorder;
    const std::string text = inputEdits_[Index(field)]->text().toStdString();
    try {
        // Reads just this one field, with a recorder instead of the window, so there is no beep
        // and no focus change.
        ReadField(text, field, recorder);
    } catch (const Error&) {
        recorder.warned = true; // beyond the 32-bit range
    }
    if (recorder.warned) {
        ShowReason(field, QString::fromStdString(FieldReason(field, text)), false);
    } else {
        HideReason();
    }
}

QString TForm1::RefusedMassKey() const {
    const QString caption =
        QString::fromStdString(OneLineCaption(TextsOf(InputField::Mass).caption));
    QString reason = QStringLiteral("nur Ziffern und ein Dezimalkomma eingeben");
    // The reason depends on the last key; any key not listed gets the general reason.
    if (lastMassKey_ == QLatin1String(".")) {
        reason = QStringLiteral("Dezimalkomma statt Punkt verwenden");
    } else if (lastMassKey_ == QLatin1String("-")) {
        reason = QStringLiteral("Wert muss größer als 0 sein");
    } else if (lastMassKey_ == QLatin1String(",")) {
        reason = QStringLiteral("nur ein Dezimalkomma eingeben");
    }
    return caption + QStringLiteral(": ") + reason;
}

void TForm1::MarkResults(bool charts) {
    if (startingUp_ || runs_ == 0) {
        return; // nothing shown yet that could belong to other inputs
    }
    const FpuFlagsKeeper keeper;
    // The palette and tips change only on the first mark; the chart notes below are updated on
    // every call.
    if (!resultsMarked_) {
        resultsMarked_ = true;
        QPalette grey = resultPalette_;
        grey.setColor(QPalette::Text, QColor(128, 128, 128));
        for (LabeledEdit* edit : resultEdits_) {
            edit->setPalette(grey);
        }
        UpdateResultTips();
    }
    const QString changed = QStringLiteral("Eingaben geändert: „Start“ rechnet neu");
    // With `charts`, both images say they show the last valid run. Without it, a note is replaced
    // only if it is empty or the "changed" note, so the stronger note stays until ClearMarks.
    for (ImageControl* image : {ImageF, ImageO}) {
        if (charts) {
            image->SetNote(QStringLiteral("Zeigt die letzte gültige Rechnung"));
        } else if (image->Note().isEmpty() || image->Note() == changed) {
            // A light mark while the fields differ from the charted run.
            image->SetNote(InputsDifferFromCharts() ? changed : QString());
        }
    }
}

void TForm1::ClearMarks() {
    const FpuFlagsKeeper keeper;
    resultsMarked_ = false;
    for (LabeledEdit* edit : resultEdits_) {
        edit->setPalette(resultPalette_);
    }
    for (ImageControl* image : {ImageF, ImageO}) {
        image->SetNote({});
    }
    UpdateResultTips();
}

void TForm1::UpdateResultTips() {
    const FpuFlagsKeeper keeper;
    QString inputs;
    // Marked results get a heading that depends on resultsComplete_, followed by one line per
    // input from resultInputs_.
    if (resultsMarked_) {
        inputs = resultsComplete_
                     ? QStringLiteral("Gehört zu anderen Eingaben als denen links:")
                     : QStringLiteral("Aus einer Rechnung, die nicht zu Ende kam, mit:");
        for (std::size_t i = 0; i < kInputFieldCount; ++i) {
            inputs += QLatin1Char('\n') + InputLine(static_cast<InputField>(i), resultInputs_[i]);
        }
    }
    for (LabeledEdit* edit : resultEdits_) {
        const QString text = edit->text();
        QStringList tip;
        // A text wider than the field minus a 4 px margin gets itself as a tooltip.
        if (edit->fontMetrics().horizontalAdvance(text) > edit->contentsRect().width() - 4) {
            tip << text.trimmed();
        }
        if (!inputs.isEmpty()) {
            tip << inputs;
        }
        // An empty list sets an empty tooltip, which removes any earlier one.
        edit->setToolTip(tip.join(QStringLiteral("\n\n")));
    }
}

void TForm1::UpDownClick(QObject* Sender, UpDown::Button Button) {
    // A stepper and its field share a tag; the first field with that tag is stepped. If no field
    // matches, nothing happens.
    const int tag = TagOf(Sender);
    for (LabeledEdit* edit : findChildren<LabeledEdit*>()) {
        if (TagOf(edit) == tag) {
            const std::string stepped =
                StepTenth(edit->text().toStdString(), Button == UpDown::btNext);
            edit->setText(QString::fromStdString(stepped));
            return;
        }
    }
}

void TForm1::ImageFMouseMove(QObject* Sender, Qt::KeyboardModifiers /*Shift*/, int X, int Y) {
    auto* image = qobject_cast<ImageControl*>(Sender);
    Assert(image != nullptr);
    // The far ends of the crosshair's frames lie beyond the bitmap, which is
    // always smaller than the window around it.
    const QSize outer = frameGeometry().size();
    image->DrawWith([&](Canvas& canvas) {
        MoveCrosshair(canvas, MousePos, Point{X, Y}, Size{outer.width(), outer.height()});
    });
}

void TForm1::ShowReadout(QPoint position) {
    // A ScaleX of zero would make the division below meaningless, so no readout is shown.
    if (!flightRun_ || FlightMapping.ScaleX == 0) {
        QToolTip::hideText();
        return;
    }
    // The time of the crosshair's column, which lies one pixel left of the mouse.
    const long double t =
        (static_cast<long double>(position.x() - 1) - FlightMapping.OffsetX) / FlightMapping.ScaleX;
    const TFlightResults& results = flightRun_->results;
    // Times outside the flight hide the tip; the negated test also hides a NaN.
    if (!(t >= 0 && t <= results.PhaseEndTime[3])) {
        QToolTip::hideText();
        return;
    }
    const FlightPoint point = FlightAt(results, static_cast<float>(t));
    const std::string text = "t = " + FormatFixed(point.time, 0, 2) +
                             " s   h = " + FormatFixed(point.height, 0, 2) +
                             " m   v = " + FormatFixed(point.velocity, 0, 2) + " m/s";
    const FpuFlagsKeeper keeper;
    // The position is in chart pixels at 100 %, so it is scaled by zoom_ and moved 16 px from the
    // cursor. At zoom 150, (100, 60) becomes (166, 106).
    const QPoint shown = position * zoom_ / 100 + QPoint(16, 16);
    QToolTip::showText(ImageF->mapToGlobal(shown), QString::fromStdString(text), ImageF);
}

void TForm1::BtnAboutClick() {
    // The box is created once and reused.
    if (!AboutBox) {
        AboutBox = std::make_unique<TAboutBox>();
    }
    // The current zoom is applied on every opening.
    AboutBox->SetZoom(zoom_);
    AboutBox->exec();
}

void TForm1::BtnInfoClick() {
    // The same relative path that FormCreate checked, resolved against the current directory.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("Info.pdf"));
    // Without a viewer, openUrl is not tried and the warning follows.
    if (dialogs.HasPdfViewer() && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return;
    }
    ShowMessage(QMessageBox::Warning,
                QStringLiteral("Die Flugmappe „%1“ konnte nicht geöffnet werden. Zum Lesen wird "
                               "ein PDF-Betrachter gebraucht; bitte einen installieren oder die "
                               "Datei mit einem anderen Programm öffnen.")
                    .arg(QDir::toNativeSeparators(path)));
}

} // namespace df
