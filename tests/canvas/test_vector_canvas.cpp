// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include <QImage>
#include <QString>
#include <QSvgRenderer>
#include <cfenv>
#include <stdexcept>
#include <string>

#include "canvas/qimage_canvas.h"
#include "canvas/vector_canvas.h"
#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "tests/model/model_test_support.h"

namespace df {
namespace {

const auto* const kGui = WithGui();

constexpr Size kChart{492, 492};

// Texts measure alike on both canvases, so a chart lays out its labels in the
// same places whether it goes to the screen or into a file.
TEST(VectorCanvas, MeasuresAndAdvancesLikeTheRasterCanvas) {
    QImage image(kChart.cx, kChart.cy, QImage::Format_RGB32);
    QImageCanvas raster(image);
    QImage page(kChart.cx, kChart.cy, QImage::Format_ARGB32);
    QPainter painter(&page);
    VectorCanvas vector(painter, kChart);
    for (const char* text :
         {"", "0", "-20", "0,5", "Z E I T  [s]", "H Ö H E  [m]", "  —— V (W) ——  "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(vector.TextExtent(text), raster.TextExtent(text));
        raster.TextOut(17, 23, text);
        vector.TextOut(17, 23, text);
        EXPECT_EQ(vector.PenPos(), raster.PenPos());
    }
}

class VectorExport : public ::testing::Test {
protected:
    TRocketParameters params{};
    TFlightResults results{};
    void SetUp() override { test::ReadAndSimulate(test::kDefaultInputs, params, results); }
    DrawFunction Flight() {
        return [this](Canvas& canvas) {
            TChartMapping mapping{};
            Point mouse{};
            DrawFlightChart(results, canvas, mapping, mouse);
        };
    }
};

// The SVG is a drawing of the logical size whose texts stay texts, and it
// renders to the chart's look: the silver top and the white bottom of the
// background, the dark axes.
TEST_F(VectorExport, SvgHoldsTheChartAsVectors) {
    const QByteArray svg = RenderSvg(kChart, Flight(), QStringLiteral("Flugcharakteristik"));
    const QString text = QString::fromUtf8(svg);
    EXPECT_TRUE(text.contains(QStringLiteral("Z E I T  [s]"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0 0 492 492\"")));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage shown(kChart.cx, kChart.cy, QImage::Format_RGB32);
    shown.fill(Qt::green);
    QPainter painter(&shown);
    renderer.render(&painter);
    painter.end();
    EXPECT_EQ(qGray(shown.pixel(250, 1)), 0xC0) << std::hex << shown.pixel(250, 1);
    EXPECT_GE(qGray(shown.pixel(250, 490)), 0xFC) << std::hex << shown.pixel(250, 490);
}

TEST_F(VectorExport, PdfIsOnePageOfTheChartsSize) {
    const QByteArray pdf = RenderPdf(kChart, Flight(), QStringLiteral("Flugcharakteristik"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // 492 px at 96 dpi are 369 pt.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 369.000000 369.000000]"));
    EXPECT_EQ(pdf.count("/MediaBox"), 1);
}

// A drawing that fails gives no file, and Qt's own floating-point flags are
// neither taken for the drawing's nor left behind.
TEST_F(VectorExport, AFailedDrawingPropagatesItsErrorAndLeavesNoFlags) {
    for (const auto& render : {&RenderPdf, &RenderSvg}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_THROW(render(
                         kChart, [](Canvas&) { throw std::runtime_error("x"); }, QString()),
                     std::runtime_error);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
        EXPECT_NO_THROW(render(kChart, Flight(), QString()));
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
    }
}

} // namespace
} // namespace df
