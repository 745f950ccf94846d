// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>
#include <string>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/gui_environment.h"

#include "cli/chart_export.h"
#include "cli/cli.h"

namespace df {
namespace {

// Drawing text needs a QGuiApplication.
const auto* const kGui = WithGui();

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class ChartExport : public testing::Test {
protected:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(name); }
    ToolRun Tool(QStringList options) const {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunCli(QStringList{"druckflieger-cli"} + options, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(ChartExport, SavesBothChartsAtThePageSize) {
    const ToolRun run =
        Tool({"--flight-chart=" + Path("f.png"), "--optimum-chart=" + Path("o.png")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_NE(run.out.find("-22,01 m/s"), std::string::npos) << run.out;
    for (const char* name : {"f.png", "o.png"}) {
        const QImage picture(Path(name));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(492, 492)) << name;
        // The background runs from silver at the top to white at the bottom.
        EXPECT_EQ(picture.pixel(200, 0) & 0xFFFFFF, 0xC0C0C0u) << name;
        EXPECT_EQ(picture.pixel(200, 491) & 0xFFFFFF, 0xFFFFFFu) << name;
    }
    // The flight chart's time axis runs on the origin's row 316 from column 40.
    EXPECT_EQ(QImage(Path("f.png")).pixel(100, 316) & 0xFFFFFF, 0u);
}

TEST_F(ChartExport, SizeOptionSetsThePicture) {
    const ToolRun run = Tool({"--size=640x300", "--optimum-chart=" + Path("o.png")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(QImage(Path("o.png")).size(), QSize(640, 300));
    EXPECT_FALSE(QFile::exists(Path("f.png")));
}

TEST_F(ChartExport, RejectsABadSize) {
    for (const char* size : {"0x10", "10", "10x", "x10", "-5x5", "8193x10", "10X10", "1e3x5"}) {
        const ToolRun run = Tool({QString("--size=") + size, "--flight-chart=" + Path("f.png")});
        EXPECT_EQ(run.status, kExitRejected) << size;
        EXPECT_EQ(run.out, "") << size;
        EXPECT_NE(run.err.find("Ungültige Bildgröße"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(QFile::exists(Path("f.png")));
}

// A rocket that never lifts off on a first run has a flight time of 0: the flight
// chart divides by zero before it draws, and no picture may be left behind.
TEST_F(ChartExport, DrawingErrorLeavesNoPicture) {
    const ToolRun run = Tool({"--mass=5000", "--pressure=0,5", "--flight-chart=" + Path("f.png"),
                              "--optimum-chart=" + Path("o.png")});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Gleitkommadivision durch Null\n");
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(ChartExport, UnwritableFileIsAnError) {
    const QString target = Path("missing-folder/f.png");
    const ToolRun run = Tool({"--flight-chart=" + target});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Die Datei »" + target.toStdString() + "« kann nicht geschrieben werden.\n");
}

TEST(ChartSize, ParsesWidthByHeight) {
    EXPECT_EQ(ParseChartSize("492x492"), QSize(492, 492));
    EXPECT_EQ(ParseChartSize("1x8192"), QSize(1, 8192));
    EXPECT_EQ(ParseChartSize(" 492x492"), std::nullopt);
}

} // namespace
} // namespace df
