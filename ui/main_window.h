// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the input panel with its steppers, the two chart pages,
// the results panel, the start-up sequence and the window's event handlers.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "canvas/canvas.h"
#include "charts/mapping.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "ui/about_box.h"
#include "ui/application.h"
#include "ui/bit_btn.h"
#include "ui/chart_files.h"
#include "ui/image_control.h"
#include "ui/labeled_edit.h"
#include "ui/model_window.h"
#include "ui/report.h"
#include "ui/up_down.h"
#include "ui/zoom.h"

namespace df {

class TForm1 : public QWidget, private FieldWarner {
    Q_OBJECT
public:
    // `splashTime`: the splash timer's interval; `fadeTime`: the duration of
    // the fade-in. The program always passes kStartUpTime; only tests shorten them.
    explicit TForm1(std::chrono::milliseconds splashTime = kStartUpTime,
                    std::chrono::milliseconds fadeTime = kStartUpTime);
    ~TForm1() override;

    // The event handlers. Qt reaches them only through Guarded; called
    // directly, they let their errors pass.
    void BtnStartClick();
    void BtnAboutClick();
    void BtnInfoClick();
    void UpDownClick(QObject* Sender, UpDown::Button Button);
    void ImageFMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);

    // The chart and report actions of the chart pages' context menu; each
    // works on the chart of the page in front.
    void CopyChart();
    void SaveChartPicture();
    void SaveChartValues();
    void PrintReport();
    void SaveReportPdf();

    // The zoom of the whole window in percent, one of kZoomSteps.
    int Zoom() const { return zoom_; }
    // Lays the window out at `percent` and remembers it for the next start.
    void SetZoom(int percent);
    // One step up or down, as far as the window fits on its screen; back to 100 %.
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    // Full screen with the window's content centred at the largest step that
    // fits, and back to the window at its own zoom.
    void ToggleFullScreen();

    Dialogs dialogs;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The menu key opens the chart menu (or a field's own), a right click the view menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreatePanel1();
    void CreatePanel2();
    void CreatePageControl();
    void CreateReasonLine();
    void AddInput(InputField field);
    void AddStepper(InputField field);
    QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                           const QRect& geometry);

    void AddChartActions();
    void AddChartAction(const char* name, const QString& text, const QKeySequence& shortcut);
    // The run behind the chart in front (a copy: dialogs may run the event
    // loop); a German message and nothing when that chart's last drawing failed.
    std::optional<RunRecord> FrontRun();
    ChartKind FrontChart() const;
    // The run behind both charts and the results, or a German message and nothing.
    std::optional<RunRecord> ReportRun();
    // Asks for a file name; empty when cancelled. The suffix of the chosen filter
    // is added to a name without one of `filters`.
    QString AskFileName(const QString& caption, const QString& proposal, const QStringList& filters,
                        QString* chosenSuffix);
    // Redraws the charts at the screen's device pixel ratio when it changed.
    void MatchPixelRatio();
    void KeepOnScreen();
    // The tooltip that reads out time, height and velocity at the crosshair.
    void ShowReadout(QPoint position);

    void AddViewActions();
    // The remembered zoom, as far as the window fits on its screen.
    void ZoomAsRemembered();
    // The window's area on its screen, frame included.
    QSize AvailableForWindow() const;
    // Applies zoom_ at `offset` (full screen); the charts are drawn afresh.
    void LayOut(QPoint offset);
    // Opens the context menu of the chart in front, or the focused field's own.
    void OpenContextMenu();

    void FormCreate();
    // Shows the window, fading it in over fadeTime_ with the splash kept
    // above it; a click or a key cuts both short.
    void FadeIn(QWidget& splash);
    // The Start action as the button runs it: marks and an explained error box.
    void StartClicked();
    // Why an error of the Start action came, for this rocket; empty if nothing helps.
    QString Explain(const std::exception& error) const;
    // The result texts of `results`.
    void ShowResults(const TFlightResults& results);
    // After a Start that failed on a chart: the results and both charts of
    // the last run drawn completely, or of no flight when there is none.
    void BackToChartedRun();
    // Dashes for the results and blank charts with `note`: nothing has flown.
    void ShowNoFlight(const QString& note);
    // Whether a field's text differs from the inputs of the charted run.
    bool InputsDifferFromCharts() const;
    void Warn(InputField field) override;
    // The reason line over the charts: why `field`'s text is refused, shown
    // until that field reads again (or, for a refused key, until the next key).
    void ShowReason(InputField field, const QString& reason, bool untilNextKey);
    void HideReason();
    // The reason line warns of an overpressure above the safe 6 bar.
    void WarnAboveSafePressure();
    // After an edit of `field`: the reason line follows its text.
    void RecheckReason(InputField field);
    // Why the last key typed into the mass field was refused.
    QString RefusedMassKey() const;
    // The box of a Start whose rocket stays on the ground: the results show
    // "–" and the advice names what keeps it there.
    void ReportNoLiftOff();
    // Whether the rocket of the last Start that read all six fields stays on the ground.
    bool Grounded() const;
    // What keeps that rocket on the ground, and which change lets it fly.
    QString NoLiftOffAdvice() const;
    // Results that belong to other inputs than those in the fields: grey text
    // and tooltips naming their inputs; with `charts` also the charts' band.
    void MarkResults(bool charts);
    void ClearMarks();
    // Each result field's tooltip: its whole text when it does not fit, and
    // the inputs it belongs to while marked.
    void UpdateResultTips();

    std::chrono::milliseconds splashTime_;
    std::chrono::milliseconds fadeTime_;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetF = nullptr;
    QWidget* TabSheetO = nullptr;
    ImageControl* ImageF = nullptr;
    ImageControl* ImageO = nullptr;
    std::array<LabeledEdit*, kInputFieldCount> inputEdits_{};
    std::array<LabeledEdit*, kResultFieldCount> resultEdits_{};
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnInfo = nullptr;
    QPushButton* BtnAbout = nullptr;
    BitBtn* BtnClose = nullptr;
    QLabel* LblReason = nullptr;
    QMenu* viewMenu_ = nullptr;             // "Ansicht", the context menu outside the charts
    std::optional<InputField> reasonField_; // whose reason LblReason shows
    bool reasonUntilNextKey_ = false;
    QString lastMassKey_; // the text of the last key pressed in EdMass

    // The charts' mappings, kept from one drawing to the next.
    TChartMapping FlightMapping;
    TChartMapping OptimumMapping;
    // Pixel of ImageF at which the crosshair was last drawn; (-1, -1) after a
    // drawing of the flight chart.
    Point MousePos;
    // What each chart was last drawn from completely; empty after a drawing that failed.
    std::optional<RunRecord> flightRun_;
    std::optional<RunRecord> optimumRun_;
    // The last run drawn on both charts; empty after a rocket that stays down.
    std::optional<RunRecord> chartedRun_;
    unsigned runs_ = 0;           // Start actions that reached the simulation
    bool started_ = false;        // the last Start action ran to its end
    bool parametersRead_ = false; // the last Start action read all six fields
    // The input texts of the Start action that wrote the result texts; empty before it.
    std::array<std::string, kInputFieldCount> resultInputs_{};
    bool resultsComplete_ = false; // that Start action ran to its end
    bool resultsMarked_ = false;
    QPalette resultPalette_;
    double chartRatio_ = 1;
    std::unique_ptr<ZoomLayout> zoomLayout_;
    int zoom_ = kZoomSteps.front();
    int windowZoom_ = kZoomSteps.front();    // the zoom outside full screen
    int fullScreenZoom_ = kZoomSteps.back(); // asked for in full screen, as far as it fits
    // Input to the window is held back until the first Start has finished.
    bool startingUp_ = false;
    bool skipFade_ = false;
    // The splash frees itself at its timer's first tick; a window closed
    // before that tick frees it here.
    QPointer<TAboutBox> splash_;
    QString lastFolder_; // where the last file was saved
    // Created on the first click on About, then shown again on every click.
    std::unique_ptr<TAboutBox> AboutBox;
    // The texts of the last Start that read all six, for the window "Modell und Messung".
    SixTexts readInputs_ = DefaultInputTexts();
    QPointer<ModelWindow> modelWindow_;
};

} // namespace df
