// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/report.h"

#include <algorithm>

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "canvas/fonts.h"
#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "model/result_texts.h"
#include "platform/checked.h"

namespace df {

namespace {

// Report coordinates are px at this density; PaintOnA4 scales the painter by the device's logical
// dpi divided by it, so at 192 dpi one report px is two device px.
constexpr double kPxPerInch = 96;
// The same margin on all four sides of the A4 page, in millimetres.
constexpr double kMarginMm = 15;

} // namespace

// A caption on one line: "Raketendurch-\r\nmesser in cm" -> "Raketendurchmesser in cm".
QString OneLine(std::string_view caption) {
    // The hyphenated break goes before plain breaks become spaces; in the other order "-\r\n"
    // would turn into "- " and the word would stay split.
    return FromUtf8(caption)
        .replace(QStringLiteral("-\r\n"), QString())
        .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .trimmed();
}

// Starts from the window's font so the report keeps its family; the size is in pixels, which are
// the report's 96-dpi px under PaintOnA4's scale.
QFont ReportFont(int pixels, bool bold) {
    QFont font = WindowFont();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A table of captions and values from `top` at `left`, `width` px wide; its height.
double PaintTable(QPainter& painter, double left, double top, double width, const QString& title,
                  const QStringList& captions, const QStringList& values) {
    // Row 0 holds the bold title, and row i+1 holds caption i on the left and value i on the right
    // of the same rectangle; `values` needs at least as many entries as `captions`.
    painter.setFont(ReportFont(kTextPx, true));
    painter.drawText(QRectF(left, top, width, kRowPx), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(ReportFont(kTextPx, false));
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QRectF row(left, top + double(i + 1) * kRowPx, width, kRowPx);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, values[i]);
    }
    // Counts the title row too: six captions give 7 × 19 = 133 px.
    return double(captions.size() + 1) * kRowPx;
}

QString ChartTitle(ChartKind kind) {
    return kind == ChartKind::Flight ? QStringLiteral("Flugcharakteristik")
                                     : QStringLiteral("Optimale Füllung");
}

DrawFunction ChartDrawing(ChartKind kind, const RunRecord& run) {
    // The lambda keeps `run` by reference, so the returned function must not be called once the
    // record is gone.
    return [kind, &run](Canvas& canvas) {
        ClearFpuFlags();
        // The mapping and mouse position are locals, filled by the chart code and dropped after
        // drawing.
        TChartMapping mapping;
        if (kind == ChartKind::Flight) {
            Point mousePos;
            DrawFlightChart(run.results, canvas, mapping, mousePos);
        } else {
            DrawOptimumChart(run.results, run.volume, canvas, mapping);
        }
    };
}

void PaintReport(QPainter& painter, const QSizeF& page, const RunRecord& run, const QDate& date) {
    // Saved here and restored at the end, so the caller's pen, font and transform come back
    // unchanged.
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(ReportFont(kTitlePx, true));
    // Title and date share one row 30 px high, with the title at the left and the date at the
    // right.
    painter.drawText(QRectF(0, 0, page.width(), kTitlePx * 1.5), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Druckflieger – Bericht"));
    painter.setFont(ReportFont(kTextPx, false));
    // Formatted in German whatever the system locale: day, full month name, year.
    painter.drawText(
        QRectF(0, 0, page.width(), kTitlePx * 1.5), Qt::AlignRight | Qt::AlignVCenter,
        QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("d. MMMM yyyy")));
    double top = kTitlePx * 1.5 + kGapPx;

    QStringList inputCaptions;
    QStringList inputValues;
    for (std::size_t i = 0; i < kInputFieldCount; ++i) {
        inputCaptions << OneLine(kInputFieldTexts[i].caption);
        inputValues << FromUtf8(run.inputs[i]).trimmed();
    }
    QStringList resultCaptions;
    QStringList resultValues;
    const auto texts = ResultTexts(run.results);
    for (std::size_t i = 0; i < kResultFieldCount; ++i) {
        resultCaptions << OneLine(kResultCaptions[i]);
        resultValues << FromUtf8(texts[i]).trimmed();
    }
    // Two equal columns with a double gap between them, so the right one ends at the page edge: at
    // 700 px wide each column is 334 px and the right one runs from 366 to 700.
    const double column = (page.width() - 2 * kGapPx) / 2;
    const double inputs =
        PaintTable(painter, 0, top, column, QStringLiteral("Eingaben"), inputCaptions, inputValues);
    const double results = PaintTable(painter, column + 2 * kGapPx, top, column,
                                      QStringLiteral("Ergebnisse"), resultCaptions, resultValues);
    top += std::max(inputs, results) + kGapPx;

    // The two charts one above the other, as large as the rest of the page allows.
    const double scale = std::min(
        {1.0, page.width() / kChartSide, (page.height() - top - kGapPx) / (2 * kChartSide)});
    // The scale never enlarges, fits the page width and lets both charts share the height left
    // below the tables: 1000 px high with top at 250 gives (1000 − 250 − 16) / 984 ≈ 0.746, a side
    // of about 367 px.
    const double side = kChartSide * scale;
    for (const ChartKind kind : {ChartKind::Flight, ChartKind::Optimum}) {
        painter.save();
        // Centred horizontally; translating before scaling lets the chart draw in its own 492 px
        // coordinates.
        painter.translate((page.width() - side) / 2, top);
        painter.scale(scale, scale);
        VectorCanvas canvas(painter, Size{kChartSide, kChartSide});
        ChartDrawing(kind, run)(canvas);
        painter.restore();
        top += side + kGapPx;
    }
    painter.restore();
}

bool PaintOnA4(QPagedPaintDevice& device, const PagePainter& paint) {
    // The layout is set before the painter begins, so the page painted on already has the A4 size
    // and margins.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // The painter starts at the margins, in device units.
    const double scale = device.logicalDpiX() / kPxPerInch;
    // The area inside the margins in device pixels; divided by the scale it is the page in report
    // px, so 180 mm of width is about 680 px.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    painter.scale(scale, scale);
    paint(painter, page.size() / scale);
    return painter.end();
}

bool PaintReportPage(QPagedPaintDevice& device, const RunRecord& run, const QDate& date) {
    return PaintOnA4(device, [&](QPainter& painter, const QSizeF& page) {
        PaintReport(painter, page, run, date);
    });
}

QByteArray PdfPage(const QString& title, const PagePainter& paint) {
    QByteArray bytes;
    {
        // The braces end the writer and the buffer, which write into `bytes`, before `bytes` is
        // returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Druckflieger"));
        PaintOnA4(writer, paint);
    }
    return bytes;
}

} // namespace df
