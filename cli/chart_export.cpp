// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chart_export.h"

#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>

#include "charts/flight_chart.h"
#include "charts/mapping.h"
#include "charts/optimum_chart.h"
#include "platform/errors.h"
#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"

namespace df {

namespace {

QImage BlankPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) {
        throw Error("Für ein Bild dieser Größe reicht der Speicher nicht.");
    }
    picture.fill(Qt::white);
    return picture;
}

void Save(const QImage& picture, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        throw Error("Die Datei »" + fileName.toStdString() + "« kann nicht geschrieben werden.");
    }
}

} // namespace

std::optional<QSize> ParseChartSize(const QString& text) {
    static const QRegularExpression pattern("^([0-9]{1,5})x([0-9]{1,5})$");
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > kMaxChartSide || height > kMaxChartSide) {
        return std::nullopt;
    }
    return QSize(width, height);
}

void ExportCharts(const ChartRequest& request, const TRocketParameters& params,
                  const TFlightResults& results) {
    LoadProgramFonts();
    QImage flight = BlankPicture(request.size);
    QImage optimum = BlankPicture(request.size);
    {
        QImageCanvas flightCanvas(flight);
        TChartMapping flightMapping;
        Point mousePos;
        DrawFlightChart(results, flightCanvas, flightMapping, mousePos);
        QImageCanvas optimumCanvas(optimum);
        TChartMapping optimumMapping;
        DrawOptimumChart(results, params.Volume, optimumCanvas, optimumMapping);
    }
    if (!request.flightChart.isEmpty()) {
        Save(flight, request.flightChart);
    }
    if (!request.optimumChart.isEmpty()) {
        Save(optimum, request.optimumChart);
    }
}

} // namespace df
