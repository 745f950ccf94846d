// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cfenv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "canvas/fonts.h"
#include "canvas/qimage_canvas.h"
#include "charts/crosshair.h"
#include "charts/flight_chart.h"
#include "charts/optimum_chart.h"
#include "charts/primitives.h"
#include "model/fields.h"
#include "model/parameters.h"
#include "model/simulation.h"
#include "platform/checked.h"

namespace df {
namespace {

// Drawing text needs a QGuiApplication.
const auto* const kGui = WithGui();

using PixelSet = std::set<std::pair<int, int>>;
constexpr QRgb kGround = 0xFF123456; // a background no operation paints

// A 40 x 30 image of kGround and its canvas.
class ImageCanvas : public ::testing::Test {
protected:
    // RGB32 pixels are opaque, so pixel() always reports 0xFF in the alpha byte, matching
    // kGround's.
    QImage image{40, 30, QImage::Format_RGB32};
    std::unique_ptr<QImageCanvas> canvas;

    // A fresh ground and a new canvas per test, so pen, brush and font start at their defaults.
    void SetUp() override {
        image.fill(kGround);
        canvas = std::make_unique<QImageCanvas>(image);
    }
    // The pixels that differ from `before`.
    PixelSet Changed(const QImage& before) const {
        PixelSet changed;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != before.pixel(x, y)) {
                    changed.insert({x, y});
                }
            }
        }
        return changed;
    }
    // Compares with a fresh ground image, so a pixel counts as painted only when an operation
    // wrote a colour other than kGround.
    PixelSet Painted() const {
        QImage ground(image.size(), image.format());
        ground.fill(kGround);
        return Changed(ground);
    }
    // A pattern in which neighbouring pixels differ.
    void FillPattern() {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Red changes from column to column and green from row to row, so inverting any
                // single pixel shows up in Changed.
                image.setPixel(x, y, qRgb(7 * x % 256, 11 * y % 256, (x * y) % 256));
            }
        }
    }
};

// Lists the pixels as (x,y) in set order, for failure messages.
std::string Describe(const PixelSet& pixels) {
    std::string s;
    for (const auto& [x, y] : pixels) {
        s += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    return s;
}

TEST_F(ImageCanvas, AFreshCanvasHasABlackPenAndFontAndASolidBrush) {
    EXPECT_EQ(canvas->PenColor(), kBlack);
    EXPECT_EQ(canvas->FontColor(), kBlack);
    EXPECT_EQ(canvas->Brush(), BrushStyle::Solid);
    EXPECT_EQ(canvas->FontOrientation(), 0);
    EXPECT_EQ(canvas->PenPos(), (Point{0, 0}));
    EXPECT_EQ(canvas->ImageSize(), (Size{40, 30}));
}

// Each case starts from a fresh ground with a red pen. From (0,0) to (4,2) the exact y at x 1 and
// 3 is 0,5 and 1,5, and the pixel taken is the lower one on screen, y 1 and 2; a line from a point
// to itself paints nothing.
TEST_F(ImageCanvas, LineToPaintsEveryPixelButTheEndPoint) {
    struct Case {
        Point from;
        Point to;
        PixelSet pixels;
    };
    const std::vector<Case> cases = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {{5, 1}, {5, 4}, {{5, 1}, {5, 2}, {5, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, // halves round downwards on screen
        {{7, 7}, {7, 7}, {}},
    };
    for (const Case& c : cases) {
        image.fill(kGround);
        canvas->SetPenColor(kRed);
        canvas->MoveTo(c.from.x, c.from.y);
        canvas->LineTo(c.to.x, c.to.y);
        EXPECT_EQ(Painted(), c.pixels) << Describe(Painted());
        // The pen ends on the end point even though that pixel is not painted.
        EXPECT_EQ(canvas->PenPos(), c.to);
        for (const auto& [x, y] : Painted()) {
            EXPECT_EQ(image.pixel(x, y), qRgb(255, 0, 0));
        }
    }
}

// The endpoints lie near the int limits, so the canvas must clip before stepping along the line.
// The horizontal case paints all 40 columns of row 5, the vertical all 30 rows of column 7, the
// diagonal through the origin 30 pixels with x == y, and the last line never enters the image.
TEST_F(ImageCanvas, LinesFarOutsideAreClippedWithoutWalkingThem) {
    struct Case {
        Point from;
        Point to;
        std::size_t pixels;
        bool (*on)(int x, int y);
    };
    const std::vector<Case> cases = {
        {{-2000000000, 5}, {2000000000, 5}, 40, [](int, int y) { return y == 5; }},
        {{7, INT_MIN}, {7, INT_MAX}, 30, [](int x, int) { return x == 7; }},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 30, [](int x, int y) { return x == y; }},
        {{-100, -100}, {-50, 2000000000}, 0, [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        image.fill(kGround);
        canvas->MoveTo(c.from.x, c.from.y);
        canvas->LineTo(c.to.x, c.to.y);
        const PixelSet painted = Painted();
        EXPECT_EQ(painted.size(), c.pixels) << Describe(painted);
        for (const auto& [x, y] : painted) {
            EXPECT_TRUE(c.on(x, y)) << x << "," << y;
        }
    }
}

// Expects the border pixels of each rectangle that lie on the image and have even x + y, each with
// its RGB inverted. The list holds a one-pixel-wide frame (left and right-1 coincide), a
// zero-width and an inverted rectangle that paint nothing, and frames whose edges fall off the
// image. The second call must restore the pattern exactly.
TEST_F(ImageCanvas, DrawFocusRectInvertsADottedFrameAndRestoresItOnTheSecondCall) {
    const std::vector<Rect> rects = {
        {5, 5, 15, 12},   {0, 0, 40, 30},    {-1, -1, 41, 31},  {3, 3, 4, 10},  {3, 3, 3, 10},
        {10, 10, 20, 11}, {-1, -1, 800, 17}, {-1, -1, 25, 600}, {15, 12, 5, 5}, {39, 29, 40, 30},
    };
    FillPattern();
    const QImage original = image.copy();
    for (const Rect& r : rects) {
        canvas->DrawFocusRect(r);
        PixelSet expected;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, 30); ++y) {
            for (int x = std::max(r.left, 0); x < std::min(r.right, 40); ++x) {
                const bool border =
                    x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
                if (border && (x + y) % 2 == 0) {
                    expected.insert({x, y});
                }
            }
        }
        EXPECT_EQ(Changed(original), expected) << r.left << "," << r.top << "," << r.right << ","
                                               << r.bottom << ": " << Describe(Changed(original));
        for (const auto& [x, y] : Changed(original)) {
            // XOR with 0xFFFFFF inverts the three colour channels and keeps alpha.
            EXPECT_EQ(image.pixel(x, y), original.pixel(x, y) ^ 0xFFFFFFu);
        }
        canvas->DrawFocusRect(r);
        EXPECT_TRUE(Changed(original).empty()) << Describe(Changed(original));
    }
}

TEST_F(ImageCanvas, GradientRowsRunFromTheTopColourToTheBottomColour) {
    canvas->GradientFillVertical({0, 0, 40, 30}, kSilver, kWhite);
    EXPECT_EQ(image.pixel(0, 0), 0xFFC0C0C0);
    EXPECT_EQ(image.pixel(39, 29), 0xFFFFFFFF);
    // Each row is one grey, every column equal, never darker than the row above.
    for (int y = 0; y < 30; ++y) {
        for (int x = 1; x < 40; ++x) {
            ASSERT_EQ(image.pixel(x, y), image.pixel(0, y)) << x << "," << y;
        }
        const QRgb c = image.pixel(0, y);
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << std::hex << c;
        if (y > 0) {
            EXPECT_GE(qRed(c), qRed(image.pixel(0, y - 1))) << y;
        }
    }
    // Row 15 of 29 steps: 0x3F * 15 / 29 is about 32,6, and adding 14 before the division rounds
    // it to 33, so the expected red is 0xC0 + 33.
    EXPECT_EQ(qRed(image.pixel(0, 15)), 0xC0 + (0x3F * 15 + 14) / 29);
}

// The outline lies inside [left, right) x [top, bottom) in the pen colour, and the solid brush
// fills the inside white. With a clear brush only the outline stays: 8 pixels on each of the top
// and bottom rows plus 4 on each side between them, 24 in all.
TEST_F(ImageCanvas, RectangleOutlinesInsideItsEdgesAndFillsWhenSolid) {
    canvas->SetPenColor(kRed);
    canvas->Rectangle({2, 2, 10, 8});
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 2 && y < 8;
            const bool edge = inside && (x == 2 || x == 9 || y == 2 || y == 7);
            const QRgb expected = edge ? qRgb(255, 0, 0) : inside ? qRgb(255, 255, 255) : kGround;
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
    }
    image.fill(kGround);
    canvas->SetBrush(BrushStyle::Clear);
    canvas->Rectangle({2, 2, 10, 8});
    EXPECT_EQ(Painted().size(), 2u * 8 + 2u * 4);
}

// Polygon fills white, outlines in the black pen, closes the figure (the closing edge paints
// (10,10)) and leaves the pen at (1,1). (16,12) lies beyond the edge from (20,5) to (10,15), where
// x + y = 25, so it keeps the ground.
TEST_F(ImageCanvas, PolygonFillsWhiteOutlinesClosedAndKeepsThePen) {
    canvas->MoveTo(1, 1);
    const std::vector<Point> triangle = {{10, 5}, {20, 5}, {10, 15}};
    canvas->Polygon(triangle);
    EXPECT_EQ(canvas->PenPos(), (Point{1, 1}));
    EXPECT_EQ(image.pixel(12, 7), qRgb(255, 255, 255));
    for (const Point p : {Point{10, 5}, Point{19, 5}, Point{20, 5}, Point{10, 15}, Point{10, 10}}) {
        EXPECT_EQ(image.pixel(p.x, p.y), qRgb(0, 0, 0)) << p.x << "," << p.y;
    }
    EXPECT_EQ(image.pixel(16, 12), kGround);
    // A triangle of int32 extremes that covers the image: filled, quickly.
    const std::vector<Point> huge = {
        {-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    canvas->Polygon(huge);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(39, 29), qRgb(255, 255, 255));
}

// The tip at x = 40 lies one column past the image; the column just inside it and both base
// corners must still be drawn.
TEST_F(ImageCanvas, AnArrowHeadWithItsTipOnTheWidthLosesOnlyTheTipColumn) {
    canvas->SetBrush(BrushStyle::Clear);
    const std::vector<Point> head = {{40, 10}, {25, 7}, {25, 13}};
    canvas->Polygon(head);
    const PixelSet painted = Painted();
    EXPECT_TRUE(painted.contains({39, 10})) << Describe(painted);
    EXPECT_TRUE(painted.contains({25, 7}));
    EXPECT_TRUE(painted.contains({25, 12}));
}

// The bounding box of the painted pixels: left, top, right, bottom (exclusive).
Rect BoundsOf(const PixelSet& pixels) {
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& [x, y] : pixels) {
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
             std::max(r.bottom, y + 1)};
    }
    return r;
}

TEST_F(ImageCanvas, TextOutWritesFromTheTopLeftCornerAndMovesThePenByItsWidth) {
    QImage wide(200, 120, QImage::Format_RGB32);
    wide.fill(kGround);
    // The canvas is built on `image`, so it is rebuilt after the image is replaced by the larger
    // one.
    image = wide;
    canvas = std::make_unique<QImageCanvas>(image);
    const Size extent = canvas->TextExtent("ZEIT 40");
    ASSERT_GT(extent.cx, 0);
    ASSERT_GT(extent.cy, 8);
    canvas->SetBrush(BrushStyle::Clear);
    canvas->TextOut(20, 30, "ZEIT 40");
    EXPECT_EQ(canvas->PenPos(), (Point{20 + extent.cx, 30}));
    Rect ink = BoundsOf(Painted());
    EXPECT_TRUE(ink.left >= 20 && ink.right <= 20 + extent.cx && ink.top >= 30 &&
                ink.bottom <= 30 + extent.cy)
        << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;

    image.fill(kGround);
    // 900 turns the text so it reads upwards from (20, 100): the ink lies right of x = 20 within
    // the line height and above y = 100 within the text width, while the pen still moves
    // horizontally by the width.
    canvas->SetFontOrientation(900);
    canvas->TextOut(20, 100, "ZEIT 40");
    EXPECT_EQ(canvas->PenPos(), (Point{20 + extent.cx, 100}));
    ink = BoundsOf(Painted());
    EXPECT_TRUE(ink.left >= 20 && ink.right <= 20 + extent.cy && ink.top >= 100 - extent.cx &&
                ink.bottom <= 100)
        << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left); // reads upwards

    image.fill(kGround);
    canvas->SetFontOrientation(0);
    canvas->SetBrush(BrushStyle::Solid);
    canvas->TextOut(20, 30, "ZEIT 40");
    for (const auto& [x, y] : Painted()) {
        ASSERT_TRUE(x >= 20 && x < 20 + extent.cx && y >= 30 && y < 30 + extent.cy)
            << x << "," << y;
    }
    // A solid brush paints the whole cell, cx times cy pixels, background included.
    EXPECT_EQ(Painted().size(), std::size_t(extent.cx) * std::size_t(extent.cy)); // an opaque cell
}

// Empty text measures 0 x 0, paints nothing and leaves the pen at the given point, even at extreme
// coordinates. "W" has a width, so moving the pen past INT_MAX - 2 overflows and must raise
// IntOverflowError.
TEST_F(ImageCanvas, TheEmptyTextMeasuresNothingAndLeavesThePen) {
    EXPECT_EQ(canvas->TextExtent(""), (Size{0, 0}));
    canvas->TextOut(5, 6, "");
    EXPECT_EQ(canvas->PenPos(), (Point{5, 6}));
    EXPECT_TRUE(Painted().empty());
    canvas->TextOut(INT_MAX - 2, INT_MIN, "");
    EXPECT_THROW(canvas->TextOut(INT_MAX - 2, 0, "W"), IntOverflowError);
}

// The rectangle is 10 x 6 px. Its background is white, not kGround, so all 60 pixels count as
// painted; TextRect leaves the pen where it was.
TEST_F(ImageCanvas, TextRectIsClippedToItsRectangleOnAWhiteBackground) {
    canvas->TextRect({2, 3, 12, 9}, "WWWWWWWW");
    for (const auto& [x, y] : Painted()) {
        ASSERT_TRUE(x >= 2 && x < 12 && y >= 3 && y < 9) << x << "," << y;
    }
    EXPECT_EQ(Painted().size(), 60u); // every pixel of the rectangle: white or ink
    EXPECT_EQ(canvas->PenPos(), (Point{0, 0}));
}

// Whether `pixel` lies on the way from `ground` to `ink`, as anti-aliased ink
// does: every channel the same fraction of the way, give or take rounding.
bool IsBlend(QRgb pixel, QRgb ground, QRgb ink) {
    // For each channel: the pixel's value, the ground's and the ink's.
    const int channels[3][3] = {{qRed(pixel), qRed(ground), qRed(ink)},
                                {qGreen(pixel), qGreen(ground), qGreen(ink)},
                                {qBlue(pixel), qBlue(ground), qBlue(ink)}};
    int widest = 0;
    // Measures along the channel where ground and ink differ most, so rounding errors weigh least
    // in the share.
    for (int c = 1; c < 3; ++c) {
        if (std::abs(channels[c][2] - channels[c][1]) >
            std::abs(channels[widest][2] - channels[widest][1])) {
            widest = c;
        }
    }
    const double share = double(channels[widest][0] - channels[widest][1]) /
                         double(channels[widest][2] - channels[widest][1]);
    // A share a little outside [0, 1] is allowed for rounding.
    if (share < -0.01 || share > 1.01) {
        return false;
    }
    for (const auto& [p, g, i] : channels) {
        // Each channel must lie within 2.5 of the point the same share of the way from ground to
        // ink.
        if (std::abs(p - (g + share * (i - g))) > 2.5) {
            return false;
        }
    }
    return true;
}

std::string Hex(QRgb rgb) {
    char text[8];
    // Six hex digits of RGB with alpha masked off; eight chars hold them and the terminator.
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return text;
}

// Each case clears the ground, sets a clear brush and a font colour, and draws "H 10" with TextOut
// or into a rectangle of exactly its extent with TextRect.
TEST_F(ImageCanvas, UnderAClearBrushTextKeepsTheBackgroundAndInksInTheFontColour) {
    struct Case {
        Color font;
        QRgb ink;
        bool rect; // TextRect instead of TextOut
    };
    const std::vector<Case> cases = {
        {kRed, qRgb(255, 0, 0), false}, {kNavy, qRgb(0, 0, 128), false},
        {kBlack, qRgb(0, 0, 0), false}, {kRed, qRgb(255, 0, 0), true},
        {kNavy, qRgb(0, 0, 128), true},
    };
    for (const Case& c : cases) {
        image.fill(kGround);
        canvas->SetBrush(BrushStyle::Clear);
        canvas->SetFontColor(c.font);
        const Size cell = canvas->TextExtent("H 10");
        if (c.rect) {
            canvas->TextRect({2, 3, 2 + cell.cx, 3 + cell.cy}, "H 10");
        } else {
            canvas->TextOut(2, 3, "H 10");
        }
        const PixelSet ink = Painted();
        // Glyphs cover a third of their cell at most; the rest keeps the ground.
        EXPECT_GT(ink.size(), 10u) << Hex(c.ink);
        EXPECT_LT(ink.size(), std::size_t(cell.cx * cell.cy) / 3) << Hex(c.ink);
        const auto distance = [&c](QRgb p) {
            return std::abs(qRed(p) - qRed(c.ink)) + std::abs(qGreen(p) - qGreen(c.ink)) +
                   std::abs(qBlue(p) - qBlue(c.ink));
        };
        // Starts at the ground and keeps the painted pixel nearest the ink by summed channel
        // differences.
        QRgb darkest = kGround;
        for (const auto& [x, y] : ink) {
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(x >= 2 && x < 2 + cell.cx && y >= 3 && y < 3 + cell.cy) << x << "," << y;
            EXPECT_TRUE(IsBlend(p, kGround, c.ink))
                << Hex(p) << " at " << x << "," << y << " is no blend of the ground and "
                << Hex(c.ink);
            darkest = distance(p) < distance(darkest) ? p : darkest;
        }
        // Fully covered pixels show the font colour itself.
        EXPECT_LE(distance(darkest), 6) << Hex(darkest) << " instead of " << Hex(c.ink);
    }
}

// Runs once with no flag pending and once with divide-by-zero pending. After measuring, rotated
// text, TextRect, gradient and polygon, the raised flags must equal exactly the pending ones, so
// drawing neither raises nor clears any.
TEST_F(ImageCanvas, DrawingKeepsTheFloatingPointStatusFlags) {
    for (const int pending : {0, FE_DIVBYZERO}) {
        ClearFpuFlags();
        std::feraiseexcept(pending);
        canvas->TextExtent("Z E I T  [s]");
        canvas->SetFontOrientation(900);
        canvas->TextOut(3, 25, "H Ö H E");
        canvas->SetFontOrientation(0);
        canvas->TextRect({0, 0, 30, 10}, "—— H (W) ——");
        canvas->GradientFillVertical({0, 0, 40, 30}, kSilver, kWhite);
        const std::vector<Point> head = {{40, 10}, {25, 7}, {25, 13}};
        canvas->Polygon(head);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), pending);
    }
    // Leaves no flag raised for the tests after this one.
    ClearFpuFlags();
}

TEST(Fonts, TheWindowFontIsTahomaAt11PxWhereFontsWineIsInstalled) {
    const QFont font = WindowFont();
    EXPECT_EQ(font.pixelSize(), 11);
    // Family names are checked only where the font files exist; otherwise only the 11 px size is
    // checked.
    if (std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        EXPECT_EQ(QFontInfo(font).family().toStdString(), "Tahoma");
    }
    if (std::filesystem::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
        EXPECT_EQ(QFontInfo(AboutFont()).family().toStdString(), "MS Sans Serif");
    }
}

// Windows measures a line of Tahoma 8 pt as 11 px above and 2 px below the
// baseline; Qt's typographic metrics say 9 and would cut off the dots of "Ü".
TEST_F(ImageCanvas, TahomaLinesAreMeasuredLikeWindowsAndKeepTheUmlautDots) {
    if (!std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    EXPECT_EQ(canvas->TextExtent("Ü").cy, 13);
    canvas->TextOut(2, 0, "Ü");
    bool dotsPainted = false;
    // The dots of "Ü" lie in the top three rows of the glyph's columns; a line cut to 9 px above
    // the baseline would leave those rows blank.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x) {
            dotsPainted = dotsPainted || image.pixel(x, y) != kGround;
        }
    }
    EXPECT_TRUE(dotsPainted) << Describe(Painted());
}

// The window font is Tahoma 8 pt, regular: 11 px, 13 px a line. A bold or
// differently sized font would shift every title, label and the legend.
TEST_F(ImageCanvas, TahomaTextHasTheWidthsOfTheRegularWeight) {
    if (!std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    const QFontInfo font(WindowFont());
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
    struct Case {
        const char* text;
        int width; // px
    };
    const std::vector<Case> cases = {
        {"10", 12},
        {"-20", 16},
        {"0,5", 15},
        {"Z E I T  [s]", 53},
        {"  —— H (W) ——  ", 90},
        {"H Ö H E  [m]    —    G E S C H W I N D I G K E I T  [m/s]", 279},
    };
    // Every line is 13 px high whatever the text; only the widths differ.
    for (const Case& c : cases) {
        EXPECT_EQ(canvas->TextExtent(c.text), (Size{c.width, 13}))
            << c.text << ": " << canvas->TextExtent(c.text).cx << " px";
    }
}

// "10" is measured twice, so the second answer may come from the cache; the 22 px font with the
// same text must get its own width, not the cached one. Empty text measures 0 x 0.
TEST(Fonts, TextWidthsAreRememberedPerFont) {
    QFont regular = WindowFont();
    QFont wide = regular;
    wide.setPixelSize(22);
    const LineMetrics line = WindowsLineMetrics(regular);
    TextWidths widths;
    for (const QString text : {"10", "-20", "0,5", "10"}) {
        EXPECT_EQ(widths.Measure(regular, line, text), MeasureText(regular, line, text));
        EXPECT_EQ(widths.Measure(wide, line, text).cx, MeasureText(wide, line, text).cx);
    }
    EXPECT_EQ(widths.Measure(regular, line, ""), (Size{0, 0}));
}

// The crosshair on a real image: the row above and the column left of the
// mouse, dotted; their crossing pixel is inverted twice and shows unchanged.
class Crosshair : public ImageCanvas {
protected:
    static constexpr Size kWindow{800, 600}; // px, the main window's outer size
    // Starts at (-1, -1); the first move then draws only the new crosshair and erases nothing.
    Point mouse{-1, -1};

    // Dots with even x + y on the row p.y - 1 and the column p.x - 1. A pixel on both is removed
    // again, because it is inverted twice; p.x or p.y of 0 puts that line off the image, so it has
    // no dots.
    PixelSet CrosshairAt(Point p) const {
        PixelSet pixels;
        for (int x = 0; x < 40; ++x) {
            if ((x + p.y - 1) % 2 == 0 && p.y >= 1) {
                pixels.insert({x, p.y - 1});
            }
        }
        for (int y = 0; y < 30; ++y) {
            if ((p.x - 1 + y) % 2 == 0 && p.x >= 1 && !pixels.erase({p.x - 1, y})) {
                pixels.insert({p.x - 1, y});
            }
        }
        return pixels;
    }
};

// A second move to the same point leaves the picture unchanged; a move to (7, 4) erases the old
// crosshair and shows only the new one.
TEST_F(Crosshair, TheFirstMoveDrawsExactlyOneCrosshair) {
    FillPattern();
    const QImage chart = image.copy();
    MoveCrosshair(*canvas, mouse, {30, 20}, kWindow);
    EXPECT_EQ(Changed(chart), CrosshairAt({30, 20})) << Describe(Changed(chart));
    const QImage once = image.copy();
    MoveCrosshair(*canvas, mouse, {30, 20}, kWindow);
    EXPECT_EQ(image, once);
    MoveCrosshair(*canvas, mouse, {7, 4}, kWindow);
    EXPECT_EQ(Changed(chart), CrosshairAt({7, 4})) << Describe(Changed(chart));
}

// At (0, 0) both lines would lie off the image, so nothing shows, and the next move erases
// nothing.
TEST_F(Crosshair, AMoveToTheCornerShowsNothing) {
    FillPattern();
    const QImage chart = image.copy();
    MoveCrosshair(*canvas, mouse, {0, 0}, kWindow);
    EXPECT_EQ(image, chart);
    MoveCrosshair(*canvas, mouse, {12, 9}, kWindow);
    EXPECT_EQ(Changed(chart), CrosshairAt({12, 9}));
}

} // namespace
} // namespace df

namespace df {
namespace {

class NoWarner : public FieldWarner {
public:
    // Ignores field warnings, so ReadParameters runs without a window.
    void Warn(InputField) override {}
};

// What a chart leaves on its canvas for the next Start and the crosshair.
struct CanvasState {
    QImage image;
    Point pen;
    Color penColor;
    Color fontColor;
    BrushStyle brush;
    int orientation;
};

// Both charts of Starts on the window's two 492 x 492 images, whose canvases
// live from Start to Start.
class StartRoad : public ::testing::Test {
protected:
    static constexpr Size kWindow{800, 600}; // px, the main window's outer size
    QImage flightImage{492, 492, QImage::Format_RGB32};
    QImage optimumImage{492, 492, QImage::Format_RGB32};
    std::unique_ptr<QImageCanvas> flight;
    std::unique_ptr<QImageCanvas> optimum;
    TChartMapping flightMapping;
    TChartMapping optimumMapping;
    Point mouse;
    TRocketParameters params;
    TFlightResults results;

    // Both images start white, and their canvases then live across every Start of a test, as the
    // window's do.
    void SetUp() override {
        flightImage.fill(Qt::white);
        optimumImage.fill(Qt::white);
        flight = std::make_unique<QImageCanvas>(flightImage);
        optimum = std::make_unique<QImageCanvas>(optimumImage);
    }
    // Reads the texts, simulates and draws both charts, as a click on Start.
    void Start(const std::array<std::string, kInputFieldCount>& texts) {
        NoWarner warner;
        // An ASSERT here ends only this helper, so the test that calls it goes on.
        ASSERT_TRUE(ReadParameters(texts, warner, params));
        Simulate(params, results);
        DrawFlightChart(results, *flight, flightMapping, mouse);
        DrawOptimumChart(results, params.Volume, *optimum, optimumMapping);
    }
    static CanvasState StateOf(const QImage& image, const Canvas& canvas) {
        return {image.copy(),       canvas.PenPos(), canvas.PenColor(),
                canvas.FontColor(), canvas.Brush(),  canvas.FontOrientation()};
    }
    static void ExpectUnchanged(const CanvasState& before, const CanvasState& after) {
        EXPECT_TRUE(after.image == before.image) << "the picture changed";
        EXPECT_EQ(after.pen, before.pen);
        EXPECT_EQ(after.penColor, before.penColor);
        EXPECT_EQ(after.fontColor, before.fontColor);
        EXPECT_EQ(after.brush, before.brush);
        EXPECT_EQ(after.orientation, before.orientation);
    }
};

// 10 000 l, 1 g, 1 bar, 0,011 cm, 1 cm, cw 0,01: a flight of 3 h 16 min,
// 59 000 time ticks of 0.2 s.
const std::array<std::string, kInputFieldCount> kEndlessFlight = {"10000", "1", "1",
                                                                  "0,011", "1", "0,01"};

TEST_F(StartRoad, ARefusedFlightChartLeavesItsCanvasAndTheCrosshairAsTheyWere) {
    Start(DefaultInputTexts());
    MoveCrosshair(*flight, mouse, {200, 150}, kWindow);
    const CanvasState before = StateOf(flightImage, *flight);
    const TChartMapping mapping = flightMapping;
    // kEndlessFlight needs more time ticks than the flight chart accepts, so the Start throws
    // TickLimitError. The canvas's picture, pen, colours, brush and orientation, the mapping's
    // scale and the mouse position must all stay as they were.
    EXPECT_THROW(Start(kEndlessFlight), TickLimitError);
    ExpectUnchanged(before, StateOf(flightImage, *flight));
    EXPECT_EQ(flightMapping.ScaleX, mapping.ScaleX);
    EXPECT_EQ(mouse, (Point{200, 150}));
    // The crosshair still moves, erasing where it stood: back at its old
    // place it shows the very same picture.
    MoveCrosshair(*flight, mouse, {300, 100}, kWindow);
    // Moving away changes the picture, and moving back gives exactly the old one, so the crosshair
    // was erased where it stood before the refused Start.
    EXPECT_FALSE(flightImage == before.image);
    MoveCrosshair(*flight, mouse, {200, 150}, kWindow);
    EXPECT_TRUE(flightImage == before.image);
}

TEST_F(StartRoad, ARefusedOptimumChartLeavesItsCanvasAsItWas) {
    Start(DefaultInputTexts());
    const CanvasState before = StateOf(optimumImage, *optimum);
    // 2000 l: 20 000 fill ticks.
    EXPECT_THROW(DrawOptimumChart(results, 2, *optimum, optimumMapping), TickLimitError);
    ExpectUnchanged(before, StateOf(optimumImage, *optimum));
}

} // namespace
} // namespace df
