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
#include "model/flight_laws.h"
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

constexpr unsigned long kFadeStepMs = 15; // ms between two opacity steps of the fade-in

// Window systems whose windows can be translucent; elsewhere the fade-in is
// only its wait.
bool SupportsWindowOpacity() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows") ||
           platform == QLatin1String("cocoa");
}

} // namespace

void TForm1::FormCreate() {
    hide();
    // Nothing refers to the splash; it frees itself at its timer's first tick.
    auto* splash = new TAboutBox(splashTime_);
    splash->MakeSplash();
    splash->Timer1->start();
    FadeIn(*splash);
    // The push buttons; BtnClose is a button of a kind and comes by itself.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (qobject_cast<BitBtn*>(button) == nullptr) {
            button->show();
        }
    }
    BtnClose->show();
    BtnInfo->setVisible(QFileInfo(QStringLiteral("Info.pdf")).isFile());
    BtnStart->click();
}

void TForm1::FadeIn(QWidget& splash) {
    const auto setOpacity = [this, translucent = SupportsWindowOpacity()](double opacity) {
        if (translucent) {
            setWindowOpacity(opacity);
        }
    };
    setOpacity(0.0);
    show();
    KeepOnScreen(); // now with the window manager's frame
    connect(windowHandle(), &QWindow::screenChanged, this,
            [this] { Guarded([this] { MatchPixelRatio(); }); });
    MatchPixelRatio();
    // Without a window manager nothing keeps the stay-on-top splash above us.
    splash.raise();
    QElapsedTimer clock;
    clock.start();
    const auto total = static_cast<double>(fadeTime_.count());
    while (clock.elapsed() < fadeTime_.count()) {
        setOpacity(static_cast<double>(clock.elapsed()) / total);
        // Paint and expose only: the window takes no input during the fade, and
        // no timer ticks, so the splash stays up until the loop runs.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::X11ExcludeTimers);
        QThread::msleep(kFadeStepMs);
    }
    setOpacity(1.0);
}

void TForm1::BtnStartClick() {
    std::array<std::string, kInputFieldCount> texts;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        texts[i] = inputEdits_[i]->text().toStdString();
    }
    if (!ReadParameters(texts, *this, RocketParameters)) {
        return;
    }
    readInputs_ = texts;
    Simulate(RocketParameters, FlightResults);
    const RunRecord run{texts, RocketParameters.Volume, FlightResults, ++runs_};
    ShowResults();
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
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetF), true);
}

void TForm1::MatchPixelRatio() {
    const double ratio = std::max(devicePixelRatioF(), 1.0);
    if (ratio == chartRatio_) {
        return;
    }
    chartRatio_ = ratio;
    ImageF->SetPixelRatio(ratio);
    ImageO->SetPixelRatio(ratio);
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

void TForm1::ShowResults() {
    const std::array<std::string, kResultFieldCount> texts = ResultTexts(FlightResults);
    // Qt's text layout must not leave floating-point flags for the charts.
    const FpuFlagsKeeper keeper;
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        resultEdits_[i]->setText(QString::fromStdString(texts[i]));
        // A text wider than its field shows its start, the sign above all.
        resultEdits_[i]->setCursorPosition(0);
    }
}

void TForm1::Warn(InputField field) {
    const FpuFlagsKeeper keeper;
    QApplication::beep();
    inputEdits_[Index(field)]->setFocus();
}

void TForm1::UpDownClick(QObject* Sender, UpDown::Button Button) {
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
    if (!flightRun_ || FlightMapping.ScaleX == 0) {
        QToolTip::hideText();
        return;
    }
    // The time of the crosshair's column, which lies one pixel left of the mouse.
    const long double t =
        (static_cast<long double>(position.x() - 1) - FlightMapping.OffsetX) / FlightMapping.ScaleX;
    const TFlightResults& results = flightRun_->results;
    if (!(t >= 0 && t <= results.PhaseEndTime[3])) {
        QToolTip::hideText();
        return;
    }
    const FlightPoint point = FlightAt(results, static_cast<float>(t));
    const std::string text = "t = " + FormatFixed(point.time, 0, 2) +
                             " s   h = " + FormatFixed(point.height, 0, 2) +
                             " m   v = " + FormatFixed(point.velocity, 0, 2) + " m/s";
    const FpuFlagsKeeper keeper;
    QToolTip::showText(ImageF->mapToGlobal(position + QPoint(16, 16)), QString::fromStdString(text),
                       ImageF);
}

void TForm1::BtnAboutClick() {
    if (!AboutBox) {
        AboutBox = std::make_unique<TAboutBox>();
    }
    AboutBox->exec();
}

void TForm1::BtnInfoClick() {
    // A failure is silent: no viewer, or the file has gone since start-up.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Info.pdf"))));
}

} // namespace df
