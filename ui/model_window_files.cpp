// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// What leaves the window "Modell und Messung": its charts as pictures and
// values, its report, and the set of kept rockets; and what comes into it as a
// set file. Every file is written whole or not at all (QSaveFile).
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

#include <algorithm>

#include "canvas/fonts.h"
#include "ui/application.h"
#include "ui/model_window.h"
#include "ui/report.h"

namespace df {

namespace {

// Each flight's height is sampled at this many time steps for the values file of the height chart.
constexpr int kCsvSteps = 200;            // time steps of the heights table
// 96 << 20 is 96 MiB; a set file above this size is refused before any of it is read.
constexpr qint64 kMaxSetBytes = 96 << 20; // six rockets need a few kB, a long trace some MB
const Size kReportChart{720, 420};        // px, the height chart on the report page
const Size kReportEnergy{720, 300};       // px, the energy chart on the report page

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void ModelWindow::CreateChartActions() {
    // Makes one action, puts it in the context menus of both charts, and runs the member function
    // `action` through Guarded when it is triggered.
    const auto add = [this](const char* name, const QString& text, const QKeySequence& shortcut,
                            void (ModelWindow::*action)()) {
        QAction* act = NewWindowAction(this, name, text, {shortcut});
        heights_->addAction(act);
        energy_->addAction(act);
        connect(act, &QAction::triggered, this,
                [this, action] { Guarded([this, action] { (this->*action)(); }); });
    };
    add("MwActCopyChart", QStringLiteral("Bild &kopieren"), QKeySequence::Copy,
        &ModelWindow::CopyChart);
    add("MwActSaveChartPicture", QStringLiteral("Bild &speichern unter …"), QKeySequence::Save,
        &ModelWindow::SaveChartPicture);
    add("MwActSaveChartValues", QStringLiteral("&Werte speichern unter …"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &ModelWindow::SaveChartValues);
    // Both chart menus get a separator between the chart's picture and value actions and the
    // report actions.
    AddMenuSeparator({heights_, energy_});
    add("MwActPrintReport", QStringLiteral("Bericht &drucken …"), QKeySequence::Print,
        &ModelWindow::PrintReport);
    add("MwActSaveReportPdf", QStringLiteral("Bericht als &PDF speichern …"), {},
        &ModelWindow::SaveReportPdf);
    // A shortcut acts on the height chart; a menu on the chart it was opened
    // on, while it is open (also when it closes unchosen).
    connect(heights_, &ChartView::MenuAsked, this, [this] { menuChart_ = Chart::Heights; });
    connect(energy_, &ChartView::MenuAsked, this, [this] { menuChart_ = Chart::Energy; });
    // Whichever menu closes, the choice returns to the heights, so a later shortcut acts on the
    // height chart again.
    for (const ChartView* view : {heights_, energy_}) {
        connect(view, &ChartView::MenuClosed, this, [this] { menuChart_ = Chart::Heights; });
    }
}

// The title is also the suggested file name of a chart's picture or values, and the title given to
// its file.
QString ModelWindow::ChartTitle(Chart chart) const {
    return chart == Chart::Heights ? QStringLiteral("Modell und Messung")
                                   : QStringLiteral("Energie beim Antrieb");
}

// The message is shown here, so a caller that gets null only has to return.
const ModelWindow::Shown* ModelWindow::ShownOrTell() const {
    if (!shown_) {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("Das Fenster zeigt noch keine Rechnung. Bitte erst mit "
                                   "„Berechnen“ eine Rechnung ausführen, die gelingt."));
        return nullptr;
    }
    return &*shown_;
}

void ModelWindow::CopyChart() {
    // The chart is fixed at the start of the action, from the menu open at that moment or else the
    // heights.
    const Chart chart = menuChart_;
    const ChartView* view = chart == Chart::Heights ? heights_ : energy_;
    QGuiApplication::clipboard()->setImage(
        DrawnPicture(view->ChartSize(), view->PixelRatio(), ChartDrawing(chart)));
}

void ModelWindow::SaveChartPicture() {
    const Chart chart = menuChart_;
    const ChartView* view = chart == Chart::Heights ? heights_ : energy_;
    QString suffix;
    // The filter chosen in the dialog sets `suffix`, and ChartFileBytes writes PNG, PDF or SVG to
    // match it.
    const QString path = AskFileName(
        dialogs, this, lastFolder_, QStringLiteral("Bild speichern unter"),
        ChartTitle(chart) + QStringLiteral(".png"), {kPngFilter, kPdfFilter, kSvgFilter}, &suffix);
    if (path.isEmpty()) {
        return;
    }
    WriteFile(path, ChartFileBytes(suffix, view->ChartSize(), view->PixelRatio(),
                                   ChartDrawing(chart), ChartTitle(chart)));
}

void ModelWindow::SaveChartValues() {
    const Chart chart = menuChart_;
    // Checked before the file dialog, so no dialog opens when there is nothing to save.
    const Shown* shown = ShownOrTell();
    if (shown == nullptr) {
        return;
    }
    std::string table;
    if (chart == Chart::Energy) {
        table = EnergyCsv(shown->flights);
    } else {
        // The shown rocket comes first, with an empty name, followed by the kept rockets in the
        // order of kept_.
        std::vector<NamedFlights> rockets{{"", &shown->flights}};
        for (const KeptRocket& kept : kept_) {
            rockets.push_back({kept.rocket.name.toStdString(), &kept.flights});
        }
        // The trace's samples follow the heights table in the same file.
        table = HeightsCsv(rockets, kCsvSteps) + TraceCsv();
    }
    QString suffix;
    const QString path =
        AskFileName(dialogs, this, lastFolder_, QStringLiteral("Werte speichern unter"),
                    ChartTitle(chart) + QStringLiteral(".csv"), {kCsvFilter}, &suffix);
    if (!path.isEmpty()) {
        WriteFile(path, QByteArray::fromStdString(table));
    }
}

void ModelWindow::PrintReport() {
    const Shown* shown = ShownOrTell();
    if (shown == nullptr) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Druckflieger – Modell und Messung"));
    if (!dialogs.SetUpPrinter(this, printer)) {
        return;
    }
    const PagePainter paint = ReportPainter();
    // When the print dialog chose output to a PDF file, the page is written as a PDF to that file
    // instead of being painted on the printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        WriteFile(printer.outputFileName(),
                  PdfPage(QStringLiteral("Druckflieger – Modell und Messung"), paint));
        return;
    }
    // PaintOnA4 returning false means nothing was printed, and the user is told.
    if (!PaintOnA4(printer, paint)) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
    }
}

void ModelWindow::SaveReportPdf() {
    if (ShownOrTell() == nullptr) {
        return;
    }
    QString suffix;
    const QString path =
        AskFileName(dialogs, this, lastFolder_, QStringLiteral("Bericht als PDF speichern"),
                    QStringLiteral("Modell und Messung.pdf"), {kPdfFilter}, &suffix);
    if (!path.isEmpty()) {
        WriteFile(path,
                  PdfPage(QStringLiteral("Druckflieger – Modell und Messung"), ReportPainter()));
    }
}

// Callers check ShownOrTell first, because shown_ is dereferenced here without a check.
PagePainter ModelWindow::ReportPainter() const {
    QStringList captions;
    QStringList values;
    // The two lists run in parallel, one caption per value: the six main fields first, then the
    // extra fields, all with the texts of the last successful computation.
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        captions << OneLine(kInputFieldTexts[i].caption);
        values << FromStd(shown_->texts.six[i]).trimmed();
    }
    for (std::size_t i = 0; i < kExtraFieldCount; ++i) {
        captions << FromUtf8(kExtraFieldTexts[i].caption);
        values << FromStd(shown_->texts.extra[i]).trimmed();
    }
    // The comparison table's rows, the trace's below the models' when there is one.
    QStringList rowCaptions;
    std::vector<std::array<QString, kComparisonColumns.size()>> rowCells;
    // The rows are taken from the table as the window shows it, the trace's rows included, so the
    // report matches the screen. Line breaks in the row headers become spaces so each caption fits
    // one line.
    for (int r = 0; r < table_->rowCount(); ++r) {
        rowCaptions << table_->verticalHeaderItem(r)->text().replace(QLatin1Char('\n'),
                                                                     QLatin1Char(' '));
        auto& cells = rowCells.emplace_back();
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const QTableWidgetItem* item = table_->item(r, int(c));
            // A cell without an item is printed empty.
            cells[c] = item == nullptr ? QString() : item->text();
        }
    }
    // The fits, then the criterion, the canopy and the contest's broken limits.
    QStringList notes{fits_->text(), traceFits_->text(), planResults_->text(),
                      contestLimits_->text()};
    // Empty labels are dropped, so a missing fit or plan result leaves no blank line in the notes.
    notes.removeAll(QString());
    const QString fits = notes.join(QLatin1Char('\n'));
    const DrawFunction heights = ChartDrawing(Chart::Heights);
    const DrawFunction energy = ChartDrawing(Chart::Energy);
    // The date is taken when the painter is made and printed at the top right as day, German month
    // name and year.
    const QDate date = QDate::currentDate();
    // Every list, text and drawing used inside is captured by value at this call. The page can
    // therefore be painted later, or more than once, with the same content.
    return [=](QPainter& painter, const QSizeF& page) {
        painter.save();
        painter.setPen(Qt::black);
        painter.setFont(ReportFont(kTitlePx, true));
        painter.drawText(QRectF(0, 0, page.width(), kTitlePx * 1.5),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Druckflieger – Modell und Messung"));
        painter.setFont(ReportFont(kTextPx, false));
        painter.drawText(QRectF(0, 0, page.width(), kTitlePx * 1.5),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QLocale(QLocale::German, QLocale::Germany)
                             .toString(date, QStringLiteral("d. MMMM yyyy")));
        // `top` is the running y position. Each block adds its own height plus a gap.
        double top = kTitlePx * 1.5 + kGapPx;
        // The inputs table takes the left half of the page, and PaintTable returns the height it
        // used.
        top += PaintTable(painter, 0, top, page.width() / 2, QStringLiteral("Eingaben"), captions,
                          values) +
               kGapPx;

        // The comparison table: a caption column and the five value columns.
        const double captionWidth = page.width() * 0.25;
        // The captions take a quarter of the width and the value columns share the rest equally.
        // For example, a 1000 px page gives 250 px of captions and, with five columns, 150 px per
        // column.
        const double cell = (page.width() - captionWidth) / double(kComparisonColumns.size());
        painter.setFont(ReportFont(kTextPx - 2, true));
        for (std::size_t c = 0; c < kComparisonColumns.size(); ++c) {
            // The column headers get two rows of height and may wrap.
            painter.drawText(QRectF(captionWidth + double(c) * cell, top, cell, 2 * kRowPx),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                             FromUtf8(kComparisonColumns[c]));
        }
        top += 2 * kRowPx;
        painter.setFont(ReportFont(kTextPx - 2, false));
        for (std::size_t r = 0; r < rowCells.size(); ++r) {
            painter.drawText(QRectF(0, top, captionWidth, kRowPx), Qt::AlignLeft | Qt::AlignVCenter,
                             rowCaptions[qsizetype(r)]);
            for (std::size_t c = 0; c < kComparisonColumns.size(); ++c) {
                painter.drawText(QRectF(captionWidth + double(c) * cell, top, cell, kRowPx),
                                 Qt::AlignRight | Qt::AlignVCenter, rowCells[r][c]);
            }
            top += kRowPx;
        }
        const int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // boundingRect measures the wrapped notes against the full page width.
        QRectF fitBox = painter.boundingRect(
            QRectF(0, top + kGapPx / 2.0, page.width(), page.height()), wrapped, fits);
        // At least three rows are kept for the notes, even when they are short or empty.
        fitBox.setHeight(std::max(fitBox.height(), 3.0 * kRowPx));
        painter.drawText(fitBox, wrapped, fits);
        top = fitBox.bottom() + kGapPx / 2.0;

        // Both charts below, as large as the rest of the page allows.
        const double scale =
            std::min({1.0, page.width() / kReportChart.cx,
                      (page.height() - top - kGapPx) / (kReportChart.cy + kReportEnergy.cy)});
        // Each chart is centred across the page, with the energy chart below the heights. Both use
        // the same scale, computed just above: never above 1, no wider than the page, and together
        // no taller than what is left. For example, 540 px of width and 540 px left for the 720 px
        // of both charts give 0.75.
        for (const auto& [size, draw] :
             {std::pair{kReportChart, heights}, {kReportEnergy, energy}}) {
            // Save and restore keep one chart's translate and scale from affecting the next.
            painter.save();
            painter.translate((page.width() - size.cx * scale) / 2, top);
            painter.scale(scale, scale);
            // The chart is drawn at its nominal size on a vector canvas under the scaled painter,
            // so it stays vector in print and PDF.
            VectorCanvas canvas(painter, size);
            draw(canvas);
            painter.restore();
            top += size.cy * scale + kGapPx / 2.0;
        }
        painter.restore();
    };
}

RocketSet ModelWindow::CurrentSet() const {
    // The set always holds a measurement, empty until the fields are copied in.
    RocketSet set{{}, MeasurementTexts{}};
    for (const KeptRocket& kept : kept_) {
        set.rockets.push_back(kept.rocket);
    }
    const RocketTexts texts = Texts();
    // The measurement is the extra fields from ExtraField::Times to the last, copied in order into
    // the set's measurement.
    std::copy(texts.extra.begin() + Index(ExtraField::Times), texts.extra.end(),
              set.measurement->begin());
    if (trace_) {
        set.trace = trace_->file;
    }
    return set;
}

void ModelWindow::SaveRocketSet() {
    const RocketSet set = CurrentSet();
    QString suffix;
    const QString path =
        AskFileName(dialogs, this, lastFolder_, QStringLiteral("Raketensatz speichern unter"),
                    QStringLiteral("Raketensatz.json"), {kJsonFilter}, &suffix);
    // savedSet_ changes only when the file was written, so a failed save still counts as unsaved
    // when closing.
    if (!path.isEmpty() && WriteFile(path, RocketSetJson(set))) {
        savedSet_ = set;
    }
}

void ModelWindow::LoadRocketSet() {
    const QString path = dialogs.OpenFileName(this, QStringLiteral("Raketensatz laden"),
                                              WritableFolder(lastFolder_), {kJsonFilter});
    if (path.isEmpty()) {
        return;
    }
    const auto refuse = [&](const QString& reason) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Der Raketensatz „%1“ wird nicht geladen. %2")
                        .arg(QDir::toNativeSeparators(path), reason));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Die Datei lässt sich nicht lesen."));
        return;
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxSetBytes) {
        refuse(QStringLiteral("Die Datei ist für einen Raketensatz zu groß."));
        return;
    }
    const std::variant<RocketSet, QString> read = ReadRocketSet(file.readAll());
    if (const auto* reason = std::get_if<QString>(&read)) {
        refuse(*reason);
        return;
    }
    const RocketSet& set = std::get<RocketSet>(read);
    // FlyRockets has already shown its own message for the first rocket that fails, so the load
    // stops with nothing changed.
    std::optional<std::vector<KeptRocket>> flown = FlyRockets(set.rockets);
    if (!flown) {
        return;
    }
    // The set's trace is read before any state changes, so an unreadable trace also leaves the
    // window as it was.
    std::optional<LoadedTrace> trace;
    if (set.trace) {
        std::variant<MeasuredTrace, TraceRefusal> traced = ReadTrace(set.trace->text);
        if (const auto* refusal = std::get_if<TraceRefusal>(&traced)) {
            refuse(QStringLiteral("Seine Messreihe „%1“ ist unlesbar: %2")
                       .arg(set.trace->name, FromStd(refusal->reason)));
            return;
        }
        trace = LoadedTrace{*set.trace, std::get<MeasuredTrace>(std::move(traced))};
    }
    // The window's state changes only from here on, after every part of the set has been read and
    // flown.
    lastFolder_ = QFileInfo(path).absolutePath();
    kept_ = std::move(*flown);
    savedSet_ = set;
    // A set of version 1 holds an empty measurement: one typed is not saved in it.
    if (!savedSet_.measurement) {
        // After a load, savedSet_ holds a measurement, just as every CurrentSet does.
        savedSet_.measurement.emplace();
    }
    // A set of version 1 leaves the typed measurement in its fields, and the trace.
    if (set.measurement) {
        // A set with a measurement replaces the window's trace, and a set without a trace clears
        // it. It also replaces the typed measurement and computes again with it.
        trace_ = std::move(trace);
        for (std::size_t i = 0; i < kMeasurementFieldCount; ++i) {
            extraEdits_[Index(ExtraField::Times) + i]->setText(FromStd((*set.measurement)[i]));
        }
        Compute();
    }
    // The kept list is refreshed in either case.
    ShowKept();
}

} // namespace df
