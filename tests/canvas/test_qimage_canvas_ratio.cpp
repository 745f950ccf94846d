// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The raster canvas on a high-dpi image: the charts keep their logical
// geometry, every logical pixel becoming a block of device pixels.
#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include <QImage>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "canvas/qimage_canvas.h"
#include "charts/comparison_chart.h"
#include "charts/crosshair.h"
#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "model/parameters.h"
#include "model/simulation.h"
#include "platform/checked.h"

namespace df {
namespace {

const auto* const kGui = WithGui();

constexpr int kSide = 492; // px, the charts' logical size

// A canvas that leaves out what is rendered anew at a finer resolution (text,
// slanted lines and the arrow heads): what is left are the axes, the ticks,
// the marker and the background, which must be the ratio-1 pixels doubled.
class StraightCanvas : public QImageCanvas {
public:
    using QImageCanvas::QImageCanvas;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        MoveTo(x + TextExtent(text).cx, y);
    }
    void TextRect(const Rect&, std::string_view) override {}
    void LineTo(std::int32_t x, std::int32_t y) override {
        if (PenPos().x == x || PenPos().y == y) {
            QImageCanvas::LineTo(x, y);
        } else {
            MoveTo(x, y);
        }
    }
    void Polygon(std::span<const Point>) override {}
    // Curves as at ratio 1, through LineTo above: their straight pieces stay.
    void CurveTo(Point pixel, PointF exact, bool draw) override {
        Canvas::CurveTo(pixel, exact, draw);
    }
};

QImage Picture(double ratio) {
    QImage image(int(kSide * ratio), int(kSide * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

struct DefaultRun {
    TRocketParameters params;
    TFlightResults results;
    DefaultRun() {
        class Silent : public FieldWarner {
            void Warn(InputField) override {}
        } warner;
        const auto texts = DefaultInputTexts();
        ClearFpuFlags();
        EXPECT_TRUE(ReadParameters(texts, warner, params));
        Simulate(params, results);
    }
};

using Chart = std::function<void(Canvas&, TChartMapping&)>;

struct ChartCase {
    const char* name;
    Chart draw;
};

void PrintTo(const ChartCase& chart, std::ostream* out) {
    *out << chart.name;
}

class RatioTwo : public ::testing::TestWithParam<ChartCase> {};

// Every device pixel of the ratio-2 drawing has the colour of its logical
// pixel at ratio 1 (the gradient's rows, computed per device row, within 2
// per channel), and the mapping is the same.
TEST_P(RatioTwo, KeepsTheLogicalGeometry) {
    QImage one = Picture(1);
    QImage two = Picture(2);
    TChartMapping mappingOne;
    TChartMapping mappingTwo;
    {
        StraightCanvas canvas(one);
        GetParam().draw(canvas, mappingOne);
    }
    {
        StraightCanvas canvas(two);
        EXPECT_EQ(canvas.ImageSize(), (Size{kSide, kSide}));
        GetParam().draw(canvas, mappingTwo);
    }
    EXPECT_EQ(mappingTwo.ScaleX, mappingOne.ScaleX);
    EXPECT_EQ(mappingTwo.OffsetY, mappingOne.OffsetY);
    int faults = 0;
    for (int y = 0; y < two.height() && faults < 5; ++y) {
        for (int x = 0; x < two.width() && faults < 5; ++x) {
            const QRgb want = one.pixel(x / 2, y / 2);
            const QRgb got = two.pixel(x, y);
            if (std::abs(qRed(want) - qRed(got)) > 2 || std::abs(qGreen(want) - qGreen(got)) > 2 ||
                std::abs(qBlue(want) - qBlue(got)) > 2) {
                ADD_FAILURE() << "device pixel (" << x << ", " << y << ") " << std::hex << got
                              << ", logical pixel " << std::dec << x / 2 << ", " << y / 2 << " "
                              << std::hex << want;
                ++faults;
            }
        }
    }
}

const DefaultRun& Run() {
    static const DefaultRun run;
    return run;
}

INSTANTIATE_TEST_SUITE_P(
    Charts, RatioTwo,
    ::testing::Values(ChartCase{"flight",
                                [](Canvas& canvas, TChartMapping& mapping) {
                                    Point mouse;
                                    DrawFlightChart(Run().results, canvas, mapping, mouse);
                                }},
                      ChartCase{"optimum",
                                [](Canvas& canvas, TChartMapping& mapping) {
                                    DrawOptimumChart(Run().results, Run().params.Volume, canvas,
                                                     mapping);
                                }}),
    [](const ::testing::TestParamInfo<ChartCase>& chart) { return std::string(chart.param.name); });

// A curve point: at ratio 1 exactly LineTo's pixels; at ratio 2 an
// antialiased line between the exact points, so that a shallow slope has
// shades of grey instead of a staircase of whole logical pixels.
TEST(Curve, IsLineToAtRatioOneAndSmoothAbove) {
    const auto draw = [](QImage& image, bool curve) {
        QImageCanvas canvas(image);
        if (curve) {
            canvas.CurveTo({10, 10}, {10.2, 10.4}, false);
            canvas.CurveTo({200, 60}, {200.4, 59.7}, true);
        } else {
            canvas.MoveTo(10, 10);
            canvas.LineTo(200, 60);
        }
    };
    QImage lineOne = Picture(1);
    QImage curveOne = Picture(1);
    draw(lineOne, false);
    draw(curveOne, true);
    EXPECT_TRUE(lineOne == curveOne);

    QImage curveTwo = Picture(2);
    draw(curveTwo, true);
    int grey = 0;
    int black = 0;
    for (int y = 0; y < curveTwo.height(); ++y) {
        for (int x = 0; x < curveTwo.width(); ++x) {
            const int level = qGray(curveTwo.pixel(x, y));
            grey += level > 0 && level < 255 ? 1 : 0;
            black += level == 0 ? 1 : 0;
        }
    }
    // The line's edges in each of its 380 device columns are shaded.
    EXPECT_GT(grey, 380) << black;
}

// The comparison chart's curves at ratio 2, as at a zoom of 200 % or in a
// copy: each, solid or dotted, antialiased between its exact points rather
// than a staircase of whole logical pixels.
TEST(ComparisonCurves, AreSmoothAtRatioTwo) {
    std::vector<HeightSample> arc; // a parabola, 3 s up and down to 40 m
    for (int i = 0; i <= 60; ++i) {
        const double t = 0.1 * i; // s
        arc.push_back({t, 40 - 40 * (t - 3) * (t - 3) / 9});
    }
    std::vector<HeightSample> lower = arc;
    for (HeightSample& sample : lower) {
        sample.height *= 0.7;
    }
    const std::vector<HeightCurve> curves = {{arc, kBlue, true, ""}, {lower, kRed, false, ""}};
    QImage image = Picture(2);
    {
        QImageCanvas canvas(image);
        DrawComparisonChart(curves, {}, canvas);
    }
    // Shades of a colour: its own channel full, the other two between 0 and the background's.
    int blueShades = 0;
    int redShades = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const auto shade = [](int own, int other1, int other2) {
                return own > other1 + 40 && other1 > 20 && std::abs(other1 - other2) < 8;
            };
            blueShades += shade(qBlue(p), qRed(p), qGreen(p)) ? 1 : 0;
            redShades += shade(qRed(p), qGreen(p), qBlue(p)) ? 1 : 0;
        }
    }
    // Each curve crosses some 800 device columns: most of its edges are shaded.
    EXPECT_GT(blueShades, 300);
    EXPECT_GT(redShades, 600);
}

// A diagonal line at ratio 1.5: the logical end pixels' blocks are painted,
// the end pixel's block is not, and the line is 2 device px thick.
TEST(FractionalRatio, LineCoversItsLogicalPixels) {
    QImage image(150, 150, QImage::Format_RGB32);
    image.setDevicePixelRatio(1.5);
    image.fill(Qt::white);
    QImageCanvas canvas(image);
    EXPECT_EQ(canvas.ImageSize(), (Size{100, 100}));
    canvas.MoveTo(10, 10);
    canvas.LineTo(30, 20);
    const auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
    EXPECT_TRUE(black(15, 15));  // logical (10, 10) covers device 15..16
    EXPECT_FALSE(black(45, 30)); // logical (30, 20): the end point stays
    int inColumn = 0;
    for (int y = 0; y < 150; ++y) {
        inColumn += black(30, y) ? 1 : 0; // device column 30: logical column 20
    }
    EXPECT_EQ(inColumn, 2);
}

// The crosshair inverts whole device blocks of its logical row and column, and
// drawing it again restores the image.
TEST(RatioTwoCrosshair, InvertsDeviceBlocksAndCancels) {
    QImage image = Picture(2);
    const QImage before = image.copy();
    QImageCanvas canvas(image);
    ToggleCrosshair(canvas, Point{100, 50}, Size{800, 600});
    int inverted = 0;
    int elsewhere = 0;
    int splitBlocks = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool changed = image.pixel(x, y) != before.pixel(x, y);
            const bool blockChanged = image.pixel(x & ~1, y & ~1) != before.pixel(x & ~1, y & ~1);
            splitBlocks += changed != blockChanged ? 1 : 0;
            if (changed) {
                ++inverted;
                elsewhere += y / 2 == 49 || x / 2 == 99 ? 0 : 1;
            }
        }
    }
    EXPECT_GT(inverted, kSide);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(splitBlocks, 0);
    ToggleCrosshair(canvas, Point{100, 50}, Size{800, 600});
    EXPECT_TRUE(image == before);
}

} // namespace
} // namespace df
