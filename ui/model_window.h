// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Modell und Messung": one rocket flown by the basic and the
// fuller model side by side with a measured flight, the stopwatch fit of cw,
// the energy of the thrust, and up to six kept rockets to compare.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>

#include "model/comparison.h"
#include "model/trace_fit.h"
#include "ui/chart_files.h"
#include "ui/chart_view.h"
#include "ui/flight_plan_texts.h"
#include "ui/report.h"
#include "ui/rocket_set.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QVBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace df {

class ModelWindow : public QWidget {
    Q_OBJECT
public:
    // The six texts of the main window's last Start that read them all.
    using MainInputs = std::function<SixTexts()>;

    // A top-level window above `owner`, which owns it; starts from `mainInputs`.
    ModelWindow(QWidget* owner, MainInputs mainInputs);

    // The actions; Qt reaches them only through Guarded.
    // Takes the six texts of the main window and computes.
    void TakeMainInputs();
    // Reads every field and flies both models; a refused field is named below
    // the inputs, focused, and nothing else changes.
    void Compute();
    void KeepRocket();
    void RemoveRocket();
    void SaveRocketSet();
    void LoadRocketSet();
    void CopyChart();
    void SaveChartPicture();
    void SaveChartValues();
    void PrintReport();
    void SaveReportPdf();
    // "Messreihe laden …": asks for a trace file and loads it.
    void LoadTrace();
    // Reads the trace file `path` once into memory; a file that does not read
    // is refused with its reason, and nothing changes.
    void LoadTraceFile(const QString& path);
    void RemoveTrace();
    // The window's zoom: fonts, fields and charts grow as one, as in the main window.
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void ToggleFullScreen();
    // Steps up to `percent` % as far as the window fits on its screen.
    void ZoomTo(int percent);
    int Zoom() const { return zoom_; }
    // True when nothing would be lost; else asks whether to save the kept
    // rockets and the measurement first, and says whether the program may close.
    bool MayClose();

    Dialogs dialogs;

protected:
    // Asks MayClose when the owner, the program's main window, is closed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A file dropped on the window is loaded as a measured trace.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // One rocket with its flights, kept to be compared.
    struct KeptRocket {
        NamedRocket rocket;
        ModelFlights flights;
    };
    // A model's cw for the mean measured time, and the cw that fit the times
    // a stopwatch's uncertainty later and earlier (the least and greatest cw).
    struct FittedCw {
        CwSearch fit;
        std::optional<long double> least;
        std::optional<long double> greatest;
    };
    // What the window shows, from its last successful computation.
    struct Shown {
        RocketTexts texts;
        ModelFlights flights;
        MeasuredFlight measured;
        ComparisonTable table;
        std::optional<FittedCw> basicFit;
        std::optional<FittedCw> extendedFit;
        PlanTexts plan{};
        std::optional<double> landingSpeed{}; // m/s, > 0: the canopy's size is asked for
    };
    enum class Chart { Heights, Energy };
    // A measured trace, its file's text and name kept for the set file.
    struct LoadedTrace {
        TraceText file;
        MeasuredTrace trace;
    };
    // Each model against the shown trace: its deviations at the rocket's own
    // cw, and the cw fitted to the trace once the search beside the window is done.
    struct TraceComparison {
        TraceShape shape;
        TraceFit basic;
        TraceFit extended;
        bool fitted = false;
    };

    void CreateInputs(QWidget* column);
    void CreateResults(QWidget* column);
    void CreateChartActions();
    void CreateViewActions();
    // Applies `percent` % unless the window would then not fit on its screen.
    bool SetZoom(int percent);
    // The scroll area as wide as the inputs' column and its scroll bar.
    void FitInputsScroll();
    QLineEdit* AddEdit(QFormLayout* form, const char* name, std::string_view caption,
                       const std::string& text);
    RocketTexts Texts() const;
    void SetTexts(const RocketTexts& texts);
    void ShowRefusal(const QString& rocket, const RocketRefusal& refusal);
    // The refusal of `caption`'s text: in a message box for the named rocket
    // of a set, else below the inputs, with `edit` focused.
    void ShowRefusal(const QString& rocket, const QString& caption, const std::string& reason,
                     QLineEdit* edit);
    void ShowChuteRefusal(const QString& rocket, const ParachuteRefusal& refusal);
    // model_window_parachute.cpp: the group "Fallschirm", the criterion and
    // the contest, their texts and what the shown flight says of them.
    void CreatePlanInputs(QVBoxLayout* layout);
    PlanTexts Plan() const;
    void SetPlan(const PlanTexts& plan);
    // The plan and the landing speed of the fields, or nothing after showing
    // the refusal of one of them.
    std::optional<std::pair<FlightPlan, std::optional<double>>> ReadPlanFields();
    // The canopy, the criterion and the contest's limits of the shown flight.
    void ShowPlanResults();
    // The fields of the plan that are typed into, for the zoom.
    std::array<QLineEdit*, 4> PlanEdits() const;
    void ShowMeasuredValues();
    void ShowComparison();
    void DrawCharts();
    // Starts the cw fits of the shown comparison, when it has a measured time.
    void StartFits();
    // The trace's buttons, below the measurement in `form`; drops accepted.
    void CreateTraceControls(QFormLayout* form);
    // The residual chart in `splitter` and the fitted cw in `layout`.
    void CreateTraceResults(QWidget* splitter, QVBoxLayout* layout);
    // Holds the shown flights against the trace and starts the cw fits to it.
    void CompareWithTrace();
    // The trace's rows of the table, its fits, the residual chart.
    void ShowTraceComparison();
    // The trace as read, from its launch on, for the height chart.
    std::vector<HeightSample> TraceSamples() const;
    DrawFunction ResidualDrawing() const;
    // The trace's samples after the height chart's table, when there is a trace.
    std::string TraceCsv() const;
    // Brings `file` in as the window's trace; false, with the reason shown, if it does not read.
    bool TakeTrace(const TraceText& file, const QString& path);
    QString FitText(const char* model, const std::optional<FittedCw>& fit) const;
    void ShowKept();
    // Brings kept rocket `row` into the fields, the measurement left, and computes.
    void LoadKept(int row);
    // The kept rockets and the typed measurement, as a set file holds them.
    RocketSet CurrentSet() const;
    // The flights of each named rocket, or a German message for the first that fails.
    std::optional<std::vector<KeptRocket>> FlyRockets(const std::vector<NamedRocket>& rockets);
    DrawFunction ChartDrawing(Chart chart) const;
    QString ChartTitle(Chart chart) const;
    // Paints the report of the shown comparison: inputs, table, fits, both charts.
    PagePainter ReportPainter() const;
    // The shown comparison, or a German message and nothing.
    const Shown* ShownOrTell() const;

    MainInputs mainInputs_;
    std::array<QLineEdit*, kInputFieldCount> sixEdits_{};
    std::array<QLineEdit*, kExtraFieldCount> extraEdits_{};
    QLabel* message_ = nullptr;
    QLabel* meanTime_ = nullptr;
    QLabel* sightedHeight_ = nullptr;
    QLabel* fits_ = nullptr;
    QLabel* traceFits_ = nullptr; // cw fitted to the trace
    ChartView* residuals_ = nullptr;
    QPushButton* removeTrace_ = nullptr;
    QTableWidget* table_ = nullptr;
    ChartView* heights_ = nullptr;
    ChartView* energy_ = nullptr;
    QTableWidget* keptList_ = nullptr; // name, apex and flight time of each kept rocket
    QWidget* inputsColumn_ = nullptr;
    QScrollArea* inputsScroll_ = nullptr; // holds the inputs' column
    QPushButton* compute_ = nullptr;
    int zoom_ = 100; // %
    QLineEdit* keptName_ = nullptr;
    std::array<QLineEdit*, 3> chuteEdits_{}; // indexed by ParachuteField
    QComboBox* criterion_ = nullptr;
    QCheckBox* contest_ = nullptr;
    QLabel* contestLimits_ = nullptr; // the limits the inputs break
    QLineEdit* landingSpeed_ = nullptr;
    QLabel* planResults_ = nullptr; // below the table: criterion, canopy, canopy size

    std::optional<Shown> shown_;
    std::vector<KeptRocket> kept_;
    Chart menuChart_ = Chart::Heights; // the chart whose menu is open, else the heights
    QString lastFolder_;
    RocketSet savedSet_; // as last saved or loaded: what closing would not lose
    // The stopwatch fits take a sweep per try: they run beside the window. A
    // newer computation stops the older search; only the newest is shown.
    int fitRun_ = 0;
    std::optional<LoadedTrace> trace_;
    std::optional<TraceComparison> traceComparison_; // of the shown flights with trace_
    int traceFitRun_ = 0;
    std::jthread traceSearch_; // the least-squares fits to the trace, stopped as fitSearch_
    std::jthread fitSearch_;   // last: stopped and joined before the rest goes
};

// Shows the one window "Modell und Messung" of `owner`: created in `window` at
// the first call, at `zoom` % (the owner's) as far as it fits; raised and
// activated at every call.
void ShowModelWindow(QWidget* owner, QPointer<ModelWindow>& window,
                     ModelWindow::MainInputs mainInputs, int zoom);

} // namespace df
