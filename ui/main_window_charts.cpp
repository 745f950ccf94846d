// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The chart pages' context menu: the chart as a picture, its values as a
// table, the report on paper or as PDF. Every file goes through QSaveFile, so
// that a failed or cancelled write leaves no half file and an old one untouched.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "model/value_tables.h"
#include "ui/application.h"
#include "ui/chart_files.h"
#include "ui/main_window.h"

namespace df {

namespace {

// Builds the report for `run` as PDF bytes in memory, dated today. PrintReport (when printing into
// a file) and SaveReportPdf both hand these bytes to WriteFile, so the report reaches the disk
// whole.
QByteArray ReportPdf(const RunRecord& run) {
    return PdfPage(QStringLiteral("Druckflieger – Bericht"),
                   [&](QPainter& painter, const QSizeF& page) {
                       PaintReport(painter, page, run, QDate::currentDate());
                   });
}

// The program can tell that no PDF viewer is there only where the desktop
// answers "xdg-mime query default": an empty answer means none.
bool DesktopHasPdfViewer() {
    // Without xdg-mime the question cannot be asked, so the answer is yes and BtnInfoClick goes on
    // to try opening the file.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        return true;
    }
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    // A query that takes longer than three seconds, or ends abnormally, is answered the same way:
    // a viewer is presumed rather than wrongly denied.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit) {
        return true;
    }
    // The output is trimmed, so an answer that is only a line break counts as empty.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

// Creates the menu's actions in menu order (copy, save picture, save values, print, PDF, model
// window, with two separators), then connects them by object name. The names given to
// AddChartAction and to the connections must therefore match.
void TForm1::AddChartActions() {
    AddChartAction("ActCopyChart", QStringLiteral("Bild &kopieren"), QKeySequence::Copy);
    AddChartAction("ActSaveChartPicture", QStringLiteral("Bild &speichern unter …"),
                   QKeySequence::Save);
    AddChartAction("ActSaveChartValues", QStringLiteral("&Werte speichern unter …"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Each separator is added to both images, like the actions.
    const auto addSeparator = [this] { AddMenuSeparator({ImageF, ImageO}); };
    addSeparator();
    AddChartAction("ActPrintReport", QStringLiteral("Bericht &drucken …"), QKeySequence::Print);
    AddChartAction("ActSaveReportPdf", QStringLiteral("Bericht als &PDF speichern …"), {});
    addSeparator();
    AddChartAction("ActModelWindow", QStringLiteral("&Modell und Messung …"),
                   QKeySequence(Qt::CTRL | Qt::Key_M));
    // Every action runs its handler through Guarded, which is how Qt's signals reach these
    // handlers.
    const auto connectTo = [this](const char* name, void (TForm1::*action)()) {
        connect(findChild<QAction*>(QString::fromUtf8(name)), &QAction::triggered, this,
                [this, action] { Guarded([this, action] { (this->*action)(); }); });
    };
    connectTo("ActCopyChart", &TForm1::CopyChart);
    connectTo("ActSaveChartPicture", &TForm1::SaveChartPicture);
    connectTo("ActSaveChartValues", &TForm1::SaveChartValues);
    connectTo("ActPrintReport", &TForm1::PrintReport);
    connectTo("ActSaveReportPdf", &TForm1::SaveReportPdf);
    // The model window is given a callback rather than the texts, so it reads readInputs_ at the
    // moment it asks.
    connect(findChild<QAction*>(QStringLiteral("ActModelWindow")), &QAction::triggered, this,
            [this] {
                Guarded([this] {
                    ShowModelWindow(
                        this, modelWindow_, [this] { return readInputs_; }, zoom_);
                });
            });

    // The PDF viewer check replaces the one SystemDialogs supplies, so BtnInfoClick asks the
    // desktop through dialogs.HasPdfViewer.
    dialogs = SystemDialogs();
    dialogs.HasPdfViewer = DesktopHasPdfViewer;
    // File dialogs start in the user's documents folder while lastFolder_ holds this value.
    lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// One action on both chart pages; its shortcut works anywhere in the window
// (a field with the focus keeps its own Copy).
void TForm1::AddChartAction(const char* name, const QString& text, const QKeySequence& shortcut) {
    // One QAction object is added to both images, so a single shortcut and a single triggered
    // signal serve both pages.
    QAction* action = NewWindowAction(this, name, text, {shortcut});
    ImageF->addAction(action);
    ImageO->addAction(action);
}

ChartKind TForm1::FrontChart() const {
    // Any page other than TabSheetF counts as the optimum chart.
    return PageControl1->currentWidget() == TabSheetF ? ChartKind::Flight : ChartKind::Optimum;
}

std::optional<RunRecord> TForm1::FrontRun() {
    // A reference, so the copy is only made on return; a missing record shows the message and
    // yields nothing.
    const std::optional<RunRecord>& run =
        FrontChart() == ChartKind::Flight ? flightRun_ : optimumRun_;
    if (!run) {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("Dieses Diagramm zeigt keine gültige Rechnung. Bitte erst mit "
                                   "„Start“ eine Rechnung ausführen, die gelingt."));
        return std::nullopt;
    }
    return run;
}

std::optional<RunRecord> TForm1::ReportRun() {
    // Both charts must come from the latest Start: each record's number must equal runs_. For
    // example, if the Start that made runs_ 5 failed on a chart, BackToChartedRun puts run 4 on
    // both charts. The report is then refused, although each chart alone can still be copied.
    if (!flightRun_ || !optimumRun_ || flightRun_->number != runs_ ||
        optimumRun_->number != runs_) {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("Der Bericht braucht eine vollständige Rechnung. Bitte erst mit "
                                   "„Start“ eine Rechnung ausführen, die gelingt."));
        return std::nullopt;
    }
    // Here both records hold the same run, so either would do.
    return flightRun_;
}

QString TForm1::AskFileName(const QString& caption, const QString& proposal,
                            const QStringList& filters, QString* chosenSuffix) {
    // Forwards to the shared helper with the window's dialogs and lastFolder_.
    return df::AskFileName(dialogs, this, lastFolder_, caption, proposal, filters, chosenSuffix);
}

void TForm1::CopyChart() {
    const std::optional<RunRecord> run = FrontRun();
    if (!run) {
        return;
    }
    // The clipboard picture is drawn afresh, kChartSide square at the current chartRatio_, rather
    // than taken from the bitmap on screen.
    QGuiApplication::clipboard()->setImage(
        DrawnPicture({kChartSide, kChartSide}, chartRatio_, ChartDrawing(FrontChart(), *run)));
}

void TForm1::SaveChartPicture() {
    const std::optional<RunRecord> run = FrontRun();
    if (!run) {
        return;
    }
    const ChartKind kind = FrontChart();
    QString suffix;
    // The dialog reports the chosen suffix, and that suffix selects PNG, PDF or SVG bytes in
    // ChartFileBytes.
    const QString path = AskFileName(QStringLiteral("Bild speichern unter"),
                                     ChartTitle(kind) + QStringLiteral(".png"),
                                     {kPngFilter, kPdfFilter, kSvgFilter}, &suffix);
    if (path.isEmpty()) {
        return;
    }
    WriteFile(path, ChartFileBytes(suffix, {kChartSide, kChartSide}, chartRatio_,
                                   ChartDrawing(kind, *run), ChartTitle(kind)));
}

void TForm1::SaveChartValues() {
    const std::optional<RunRecord> run = FrontRun();
    if (!run) {
        return;
    }
    const ChartKind kind = FrontChart();
    // The table first: a flight without lift-off has none, and then no file is asked for.
    const std::string table = kind == ChartKind::Flight ? FlightCsv(run->results, kChartSide)
                                                        : SweepCsv(run->results, run->volume);
    QString suffix;
    const QString path =
        AskFileName(QStringLiteral("Werte speichern unter"),
                    ChartTitle(kind) + QStringLiteral(".csv"), {kCsvFilter}, &suffix);
    // An empty path means the dialog was cancelled; the table already built is then dropped.
    if (!path.isEmpty()) {
        WriteFile(path, QByteArray::fromStdString(table));
    }
}

void TForm1::PrintReport() {
    const std::optional<RunRecord> run = ReportRun();
    if (!run) {
        return;
    }
    // A cancelled printer dialog ends the action quietly.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Druckflieger-Bericht"));
    if (!dialogs.SetUpPrinter(this, printer)) {
        return;
    }
    // Printing into a file: written whole or not at all, as every file.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // The PDF is built in memory and written through WriteFile instead of being painted into
        // the printer's file.
        WriteFile(printer.outputFileName(), ReportPdf(*run));
        return;
    }
    // Only a false result from painting the page is reported here; a cancelled printer dialog has
    // already returned.
    if (!PaintReportPage(printer, *run, QDate::currentDate())) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
    }
}

void TForm1::SaveReportPdf() {
    const std::optional<RunRecord> run = ReportRun();
    if (!run) {
        return;
    }
    QString suffix;
    const QString path =
        AskFileName(QStringLiteral("Bericht als PDF speichern"),
                    QStringLiteral("Druckflieger-Bericht.pdf"), {kPdfFilter}, &suffix);
    if (path.isEmpty()) {
        return;
    }
    WriteFile(path, ReportPdf(*run));
}

} // namespace df
