// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A measured trace in the window "Modell und Messung": loaded by its button,
// its action or a drop, drawn over the models' curves, held against each
// model in the table and the residual chart, and cw fitted to it beside the
// window.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

#include "charts/comparison_chart.h"
#include "charts/residual_chart.h"
#include "model/value_tables.h"
#include "platform/numtext.h"
#include "ui/application.h"
#include "ui/model_window.h"

namespace df {

namespace {

// A trace of 100 000 rows takes a few MB; a file far larger is no trace.
constexpr qint64 kMaxTraceBytes = 64 << 20;
// Loads a measured height trace from a file picked in a dialog or dropped on the window, keeps it
// in trace_, and compares it with the shown models. Loading and removing a trace both run
// CompareWithTrace, then ShowComparison when a flight is shown, then DrawCharts. CompareWithTrace
// fills traceComparison_ at once with the deviations at the rocket's own cw and starts a
// background search for the fitted cw. That result reaches the window thread later through a
// queued call, and traceFitRun_ discards results from searches a newer comparison has replaced.
// The table rows, residual chart, sample list and CSV text all read trace_ and traceComparison_.
constexpr int kResidualsHeight = 130; // px at 100 %, the residual chart at the least

// The rows the trace adds below the table: the trace's own in the column
// "Messung", then each model's deviations in its column.
enum TraceRow { kApex, kApexTime, kFlightTime, kRmse, kMae, kLargest, kTraceRows };
// Indexed by TraceRow. These rows are placed after the kComparisonRows rows of the model
// comparison.
constexpr std::array<const char*, kTraceRows> kTraceCaptions = {
    "Messreihe: Gipfelhöhe in m",        "Messreihe: Gipfelzeit in s",
    "Messreihe: Flugzeit in s",          "Abweichung von der Messreihe (RMSE) in m",
    "Mittlere absolute Abweichung in m", "Größte Abweichung in m"};
// The first three TraceRow values fill only this column; the deviation rows fill columns 0 and 1,
// the basic and the extended model.
constexpr int kMeasuredColumn = 2; // "Messung"

QString Fixed(double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, 0, decimals));
}

} // namespace

void ModelWindow::CreateTraceControls(QFormLayout* form) {
    auto* row = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Messreihe &laden …"));
    load->setObjectName(QStringLiteral("BtnTrace"));
    load->setToolTip(QStringLiteral("Eine gemessene Flugkurve (Höhenmesser, Barometer des "
                                    "Telefons, Videoanalyse) als Tabelle laden; eine Datei lässt "
                                    "sich auch auf das Fenster ziehen."));
    removeTrace_ = new QPushButton(QStringLiteral("Messreihe entfernen"));
    removeTrace_->setObjectName(QStringLiteral("BtnRemoveTrace"));
    // CompareWithTrace enables this button only while a trace is loaded.
    removeTrace_->setEnabled(false);
    row->addWidget(load);
    row->addWidget(removeTrace_);
    form->addRow(row);
    connect(load, &QPushButton::clicked, this, [this] { Guarded([this] { LoadTrace(); }); });
    connect(removeTrace_, &QPushButton::clicked, this,
            [this] { Guarded([this] { RemoveTrace(); }); });
    // Drops are vetted in dragEnterEvent and dropEvent.
    setAcceptDrops(true);
}

void ModelWindow::CreateTraceResults(QWidget* splitter, QVBoxLayout* layout) {
    residuals_ = new ChartView(splitter, QStringLiteral("ChartResiduals"));
    // Also first in the menus of the height and residual charts.
    QAction* act = NewWindowAction(this, "ActTrace", QStringLiteral("Messreihe &laden …"), {});
    // One action serves both charts' context menus, so a single trigger connection covers both.
    for (ChartView* view : {heights_, residuals_}) {
        view->addAction(act);
    }
    AddMenuSeparator({heights_, residuals_});
    connect(act, &QAction::triggered, this, [this] { Guarded([this] { LoadTrace(); }); });
    residuals_->setMinimumHeight(kResidualsHeight);
    // The residual chart and the fit label stay hidden until CompareWithTrace finds a trace
    // loaded.
    residuals_->hide();
    traceFits_ = new QLabel;
    traceFits_->setObjectName(QStringLiteral("LblTraceFit"));
    traceFits_->setWordWrap(true);
    traceFits_->hide();
    layout->addWidget(traceFits_);
}

void ModelWindow::LoadTrace() {
    const QString path = dialogs.OpenFileName(this, QStringLiteral("Messreihe laden"), lastFolder_,
                                              {QStringLiteral("Messreihen (*.csv *.txt *.tsv "
                                                              "*.dat)"),
                                               QStringLiteral("Alle Dateien (*)")});
    // An empty path loads nothing and leaves the current trace in place.
    if (!path.isEmpty()) {
        LoadTraceFile(path);
    }
}

void ModelWindow::LoadTraceFile(const QString& path) {
    // Every refusal names the file with native separators and ends loading without touching
    // trace_.
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Die Messreihe „%1“ wird nicht geladen. %2")
                        .arg(QDir::toNativeSeparators(path), reason));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Die Datei lässt sich nicht lesen."));
        return;
    }
    // The size is checked before reading, so a file over 64 MiB is never read whole.
    if (file.size() > kMaxTraceBytes) {
        refuse(QStringLiteral("Die Datei ist für eine Messreihe zu groß."));
        return;
    }
    const QByteArray bytes = file.readAll();
    // Kept in UTF-8, as the set file holds it; a file that is not is taken
    // as Latin-1, as older Windows programs write it.
    const QByteArray utf8 =
        QString::fromUtf8(bytes).toUtf8() == bytes ? bytes : QString::fromLatin1(bytes).toUtf8();
    // The folder is remembered only when the trace is taken, so a refused file does not move the
    // dialog's start folder.
    if (TakeTrace({QFileInfo(path).fileName(), utf8.toStdString()}, path)) {
        lastFolder_ = QFileInfo(path).absolutePath();
    }
}

bool ModelWindow::TakeTrace(const TraceText& file, const QString& path) {
    // Only the file text is parsed; the name travels with it for the fit label and the CSV header.
    std::variant<MeasuredTrace, TraceRefusal> read = ReadTrace(file.text);
    if (const auto* refusal = std::get_if<TraceRefusal>(&read)) {
        ShowMessage(
            QMessageBox::Warning,
            QStringLiteral("Die Messreihe „%1“ wird nicht geladen. %2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(refusal->reason)));
        return false;
    }
    // A new trace replaces any old one, and the comparison is rebuilt before the table and charts
    // are redrawn.
    trace_ = LoadedTrace{file, std::get<MeasuredTrace>(std::move(read))};
    CompareWithTrace();
    if (shown_) {
        ShowComparison();
    }
    DrawCharts();
    return true;
}

void ModelWindow::RemoveTrace() {
    trace_.reset();
    CompareWithTrace();
    if (shown_) {
        ShowComparison();
    }
    DrawCharts();
}

void ModelWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Exactly one local file is accepted; several URLs or a non-local one leave the drag
    // unaccepted.
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void ModelWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Loading starts only after the drop is accepted; a file that cannot be read or parsed then
    // shows the message from LoadTraceFile or TakeTrace.
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        const QString path = urls.front().toLocalFile();
        Guarded([this, path] { LoadTraceFile(path); });
    }
}

void ModelWindow::CompareWithTrace() {
    // Assigning an empty jthread requests a stop on any running search and joins it, so at most
    // one search runs at a time.
    traceSearch_ = {};
    // Each call bumps the run number, and a queued result carrying a different run is dropped.
    const int run = ++traceFitRun_;
    traceComparison_.reset();
    removeTrace_->setEnabled(trace_.has_value());
    residuals_->setVisible(trace_.has_value());
    traceFits_->setVisible(trace_.has_value());
    // Without a trace or a shown flight the comparison stays empty, while the button, chart and
    // label still follow trace_ alone.
    if (!trace_ || !shown_) {
        return;
    }
    // A search stopped before it starts gives the deviations at the
    // rocket's own cw alone, at once.
    std::stop_source stopped;
    stopped.request_stop();
    traceComparison_ = TraceComparison{
        ShapeOf(trace_->trace),
        FitBasicToTrace(shown_->texts, shown_->flights, trace_->trace, stopped.get_token()),
        FitExtendedToTrace(shown_->flights, trace_->trace, stopped.get_token()), false};
    // The thread works on copies of the texts, flights and trace, so later changes to shown_ or
    // trace_ do not reach it.
    traceSearch_ = std::jthread([this, run, texts = shown_->texts, flights = shown_->flights,
                                 trace = trace_->trace](std::stop_token stop) {
        std::optional<long double> basic;
        std::optional<long double> extended;
        try {
            basic = FitBasicToTrace(texts, flights, trace, stop).cw;
            extended = FitExtendedToTrace(flights, trace, stop).cw;
        } catch (const std::exception&) {
            basic = extended = std::nullopt;
        }
        // A stop means this search was replaced or the window is being torn down, so no result is
        // posted.
        if (stop.stop_requested()) {
            return;
        }
        // The window outlives this thread: its destructor joins it.
        QMetaObject::invokeMethod(
            this,
            [this, run, basic, extended] {
                // This check drops results from an older run and results that arrive after the
                // comparison was cleared. Only cw and fitted change; the deviations stay as
                // computed at once.
                if (run == traceFitRun_ && traceComparison_) {
                    traceComparison_->basic.cw = basic;
                    traceComparison_->extended.cw = extended;
                    traceComparison_->fitted = true;
                    ShowTraceComparison();
                }
            },
            Qt::QueuedConnection);
    });
}

void ModelWindow::ShowTraceComparison() {
    // Without a comparison the row count shrinks back to the model rows, which removes the trace
    // rows.
    const int rows = int(kComparisonRows) + (traceComparison_ ? int(kTraceRows) : 0);
    table_->setRowCount(rows);
    if (!traceComparison_) {
        traceFits_->clear();
        return;
    }
    const TraceComparison& c = *traceComparison_;
    const auto set = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(int(kComparisonRows) + row, column, item);
    };
    // Every trace cell is first set blank, so no text from an earlier trace survives.
    for (int row = 0; row < kTraceRows; ++row) {
        table_->setVerticalHeaderItem(int(kComparisonRows) + row,
                                      new QTableWidgetItem(QString::fromUtf8(kTraceCaptions[row])));
        for (int column = 0; column < int(kComparisonColumns.size()); ++column) {
            set(row, column, QString());
        }
    }
    set(kApex, kMeasuredColumn, Fixed(c.shape.apex, 2));
    set(kApexTime, kMeasuredColumn, Fixed(c.shape.apexTime, 2));
    set(kFlightTime, kMeasuredColumn, Fixed(c.shape.flightTime, 2));
    const std::array<const TraceFit*, 2> models = {&c.basic, &c.extended};
    for (int column = 0; column < 2; ++column) {
        const std::optional<TraceDeviation>& deviation = models[std::size_t(column)]->deviation;
        // A model without deviations shows a dash in each of its three deviation rows.
        const auto cell = [&](double TraceDeviation::*member) {
            return deviation ? Fixed((*deviation).*member, 2) : QStringLiteral("–");
        };
        set(kRmse, column, cell(&TraceDeviation::rmse));
        set(kMae, column, cell(&TraceDeviation::mae));
        set(kLargest, column, cell(&TraceDeviation::largest));
    }
    const QString fitted = QStringLiteral("cw aus Messreihe „%1“ (kleinste Quadrate der Höhen)")
                               .arg(trace_->file.name);
    // Until the background search reports, the label says the cw is being searched.
    if (!c.fitted) {
        traceFits_->setText(fitted + QStringLiteral(": wird gesucht …"));
        return;
    }
    const auto text = [](const char* model, const std::optional<long double>& cw) {
        return QStringLiteral("%1: %2").arg(QString::fromUtf8(model),
                                            cw ? Fixed(double(*cw), 4)
                                               : QStringLiteral("nicht zu ermitteln"));
    };
    traceFits_->setText(fitted + QStringLiteral(" – %1; %2.")
                                     .arg(text("Grundmodell", c.basic.cw),
                                          text("erweitertes Modell", c.extended.cw)));
}

std::vector<HeightSample> ModelWindow::TraceSamples() const {
    std::vector<HeightSample> samples;
    if (trace_) {
        for (const TracePoint& point : trace_->trace.points) {
            // Points before launch, which have negative time, are left out of the drawn samples.
            if (point.time >= 0) {
                samples.push_back({point.time, point.height});
            }
        }
    }
    return samples;
}

DrawFunction ModelWindow::ResidualDrawing() const {
    std::vector<ResidualCurve> curves;
    if (trace_ && shown_ && traceComparison_) {
        // Over the span of the deviations: from launch to the end of the shorter
        // flight, each model's height as its deviations take it (with a canopy).
        const auto add = [&](const std::optional<HeightLaw>& law, Color color, bool dotted) {
            if (!law) {
                return;
            }
            // Each model's curve ends at the earlier of the measured flight time and that model's
            // landing, so 12.3 s and 11.8 s end it at 11.8 s.
            const double end = std::min(traceComparison_->shape.flightTime, law->landing);
            ResidualCurve curve{{}, color, dotted};
            for (const TracePoint& point : trace_->trace.points) {
                if (point.time >= 0 && point.time <= end) {
                    // The residual is model minus measurement, so a positive value means the model
                    // is higher at that time.
                    curve.samples.push_back({point.time, law->height(point.time) - point.height});
                }
            }
            curves.push_back(std::move(curve));
        };
        // The basic model's curve is dotted and the extended one solid; a model without a height
        // law adds no curve.
        add(BasicCurve(shown_->flights), kBasicModelColor, true);
        add(ExtendedCurve(shown_->flights), kExtendedModelColor, false);
    }
    // The lambda holds its own copy of the curves, so it draws the state of this call even if the
    // trace changes later.
    return [curves](Canvas& canvas) {
        ClearFpuFlags();
        DrawResidualChart(curves, canvas);
    };
}

std::string ModelWindow::TraceCsv() const {
    if (!trace_) {
        return {};
    }
    std::string out;
    // Without a trace the text is empty. With one, an empty row comes first, then a header naming
    // the file, then every point, including those before launch.
    AppendCsvRow(out, {});
    AppendCsvRow(out,
                 {"Messreihe " + trace_->file.name.toStdString() + ": Zeit in s", "Höhe in m"});
    for (const TracePoint& point : trace_->trace.points) {
        AppendCsvRow(out, {CsvNumber(point.time), CsvNumber(point.height)});
    }
    return out;
}

} // namespace df
