// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The study charts on the recording canvas: cells, gaps and the colour scale.
#include "charts/study_chart.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/recording_canvas.h"

namespace df {
namespace {

using test::CountPrefix;
using test::PointOf;
using test::RecordingCanvas;

constexpr float kGap = NAN; // a failed run

std::string Hex(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(color));
    return text;
}

TEST(StudyMap, ColoursEachCellByItsHeightAndLeavesFailedRunsEmpty) {
    RecordingCanvas canvas;
    const StudyAxis x{"Überdruck in bar", {2, 4}, {"2", "4"}};
    const StudyAxis y{"Widerstandsbeiwert cw", {0.5f, 1}, {"0,5", "1"}};
    DrawStudyMap(canvas, x, y, std::vector<float>{10, kGap, 20, 30});
    const auto& log = canvas.Log();
    // The background, three cells, the 64 bands of the scale.
    EXPECT_EQ(CountPrefix(log, "Gradient("), 1u + 3u + 64u);
    const auto filled = [&log](Color color) {
        const std::string fill = Hex(color) + "," + Hex(color) + ")";
        std::size_t n = 0;
        for (const std::string& entry : log) {
            n += entry.rfind("Gradient(", 0) == 0 && entry.ends_with(fill);
        }
        return n;
    };
    // Each cell and the band of the scale at its height.
    EXPECT_EQ(filled(MapColor(0)), 1u);    // 10 m, the lowest: a cell, no band at exactly 0
    EXPECT_EQ(filled(MapColor(0.5f)), 1u); // 20 m
    EXPECT_EQ(filled(MapColor(1)), 1u);    // 30 m, the highest
}

TEST(StudyMap, ScaleRunsFromDarkToBright) {
    EXPECT_EQ(MapColor(0), 0x540144u);    // RGB 68, 1, 84 as $BBGGRR
    EXPECT_EQ(MapColor(1), 0x25E7FDu);    // RGB 253, 231, 37
    EXPECT_EQ(MapColor(-1), MapColor(0)); // clamped
    EXPECT_EQ(MapColor(2), MapColor(1));
}

// A failed run breaks both curves: the point after it is moved to, not drawn to.
TEST(StudyChart, FailedRunLeavesAGap) {
    RecordingCanvas canvas;
    const StudyAxis x{"Überdruck in bar", {1, 2, 3}, {"1", "2", "3"}};
    DrawStudyChart(canvas, x, std::vector<float>{10, kGap, 30}, std::vector<float>{15, kGap, 25});
    const auto& log = canvas.Log();
    for (const char* pen : {"Pen=$800000", "Pen=$0000FF"}) { // navy heights, red velocities
        const std::size_t from = test::Find(log, pen);
        ASSERT_LT(from, log.size()) << pen;
        std::size_t to = from + 1;
        while (to < log.size() && log[to].rfind("Pen=", 0) != 0) {
            ++to;
        }
        // Two crosses of two lines each, and no line from the first point to the third.
        EXPECT_EQ(CountPrefix(log, "LineTo(", from, to), 4u) << pen;
    }
}

// A logged gradient fill: its rectangle and its (single) colour.
struct Fill {
    Rect rect;
    std::string color;
};

std::vector<Fill> Fills(const test::CallLog& log) {
    static const std::regex pattern(R"(Gradient\((-?\d+),(-?\d+),(-?\d+),(-?\d+),(\$\w+),\$\w+\))");
    std::vector<Fill> fills;
    for (const std::string& entry : log) {
        std::smatch m;
        if (std::regex_match(entry, m, pattern)) {
            fills.push_back(
                {{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])}, m[5].str()});
        }
    }
    return fills;
}

// A text the recording canvas wrote, with its top-left corner.
struct Text {
    Point at;
    std::string text;
    std::string color; // the font colour it was written in
};

std::vector<Text> Texts(const test::CallLog& log) {
    static const std::regex pattern(R"(TextOut\((-?\d+),(-?\d+),'(.*)'\))");
    std::vector<Text> texts;
    std::string color = "$000000";
    for (const std::string& entry : log) {
        std::smatch m;
        if (entry.rfind("Font=", 0) == 0) {
            color = entry.substr(5);
        } else if (std::regex_match(entry, m, pattern)) {
            texts.push_back({{std::stoi(m[1]), std::stoi(m[2])}, m[3].str(), color});
        }
    }
    return texts;
}

// Which cell holds which run, on a grid of 3 by 2 values: x runs to the
// right, y upwards, heights[i * 2 + j] in the cell of x value i and y value j.
TEST(StudyMap, EachRunInItsOwnCell) {
    RecordingCanvas canvas;
    const StudyAxis x{"Überdruck in bar", {2, 4, 6}, {"2", "4", "6"}};
    const StudyAxis y{"Widerstandsbeiwert cw", {0.5f, 1}, {"0,5", "1"}};
    const std::vector<float> heights{10, 20, 30, 40, 50, 60};
    DrawStudyMap(canvas, x, y, heights);
    const std::vector<Fill> fills = Fills(canvas.Log());
    ASSERT_GE(fills.size(), 7u);
    std::vector<Rect> cells;
    for (const float h : heights) {
        const std::string color = Hex(MapColor((h - 10) / 50));
        const auto at = std::find_if(fills.begin() + 1, fills.end() - 64,
                                     [&](const Fill& f) { return f.color == color; });
        ASSERT_NE(at, fills.end() - 64) << h;
        cells.push_back(at->rect);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            const Rect& cell = cells[i * 2 + j];
            if (i > 0) {
                EXPECT_EQ(cell.left, cells[(i - 1) * 2 + j].right) << "x value " << i;
                EXPECT_EQ(cell.top, cells[(i - 1) * 2 + j].top) << "x value " << i;
            }
            if (j > 0) {
                EXPECT_EQ(cell.bottom, cells[i * 2 + j - 1].top) << "y value " << j << " above";
                EXPECT_EQ(cell.left, cells[i * 2 + j - 1].left);
            }
        }
    }
}

// The axes of the map and its colour scale are labelled at 1, 2 or 5 times a
// power of ten, where those values lie: a cell's centre on the axes, the
// value's colour on the scale, which grows upwards.
TEST(StudyMap, LabelsAtRoundValuesWhereTheyLie) {
    RecordingCanvas canvas;
    const StudyAxis x{"Überdruck in bar", {1, 1.5f, 2, 2.5f, 3}, {"1", "1,5", "2", "2,5", "3"}};
    const StudyAxis y{"Widerstandsbeiwert cw",
                      {0.5f, 0.5625f, 0.625f, 0.6875f, 0.75f},
                      {"0,5", "0,5625", "0,625", "0,6875", "0,75"}};
    std::vector<float> heights;
    for (int k = 0; k < 25; ++k) {
        heights.push_back(13.3f + 1.7f * static_cast<float>(k));
    }
    DrawStudyMap(canvas, x, y, heights);
    const std::vector<Text> texts = Texts(canvas.Log());
    const auto number = [](const Text& t) {
        return std::stod(std::regex_replace(t.text, std::regex(","), "."));
    };
    // The labels of the x axis (below the plot), the y axis (left of it) and the scale.
    std::vector<Text> groups[3];
    for (const Text& t : texts) {
        if (t.text.empty() || t.text.find_first_not_of("0123456789,-") != std::string::npos) {
            continue; // a title
        }
        groups[t.at.y > 492 - 55 ? 0 : t.at.x < 70 ? 1 : 2].push_back(t);
    }
    for (const auto& group : groups) {
        ASSERT_GE(group.size(), 2u);
        const double step = std::fabs(number(group[1]) - number(group[0]));
        const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double factor = step / power;
        EXPECT_TRUE(std::fabs(factor - 1) < 1e-9 || std::fabs(factor - 2) < 1e-9 ||
                    std::fabs(factor - 5) < 1e-9)
            << group[0].text << " " << group[1].text;
        for (const Text& t : group) {
            const double multiple = number(t) / step;
            EXPECT_NEAR(multiple, std::round(multiple), 1e-9) << t.text;
        }
    }
    const std::vector<Text>& scale = groups[2];
    // The scale from 13,3 to 54,1 m: 20, 30, 40, 50 upwards, each at the band of its colour.
    ASSERT_GE(scale.size(), 2u);
    const std::vector<Fill> fills = Fills(canvas.Log());
    const std::vector<Fill> bands(fills.end() - 64, fills.end());
    for (std::size_t k = 1; k < scale.size(); ++k) {
        EXPECT_LT(scale[k].at.y, scale[k - 1].at.y)
            << scale[k].text << " above " << scale[k - 1].text;
        EXPECT_GT(std::stod(std::regex_replace(scale[k].text, std::regex(","), ".")),
                  std::stod(std::regex_replace(scale[k - 1].text, std::regex(","), ".")));
    }
    for (const Text& label : scale) {
        const float value = std::stof(std::regex_replace(label.text, std::regex(","), "."));
        const int middle = label.at.y + 13 / 2;
        const auto band = std::find_if(bands.begin(), bands.end(), [&](const Fill& f) {
            return f.rect.top <= middle && middle < f.rect.bottom;
        });
        ASSERT_NE(band, bands.end()) << label.text;
        const float t = (value - heights.front()) / (heights.back() - heights.front());
        const float bandT = (static_cast<float>(band - bands.begin()) + 0.5f) / 64;
        EXPECT_NEAR(bandT, t, 1.5 / 64) << label.text;
    }
    // Pressure 2 bar in the middle of the third column.
    const std::vector<Fill> cells(fills.begin() + 1, fills.end() - 64);
    const auto two =
        std::find_if(texts.begin(), texts.end(), [](const Text& t) { return t.text == "2"; });
    ASSERT_NE(two, texts.end());
    const int centre = (cells[10].rect.left + cells[10].rect.right) / 2;
    EXPECT_NEAR(two->at.x + 6 / 2, centre, 2);
}

// Every point of both curves lies within the plot, whichever curve is higher.
TEST(StudyChart, ValueRangeHoldsBothCurves) {
    const StudyAxis x{"Überdruck in bar", {1, 2, 3}, {"1", "2", "3"}};
    const std::vector<float> low{1, 2, 3};
    const std::vector<float> high{100, 150, 200};
    for (const bool velocitiesHigher : {false, true}) {
        RecordingCanvas canvas;
        DrawStudyChart(canvas, x, velocitiesHigher ? low : high, velocitiesHigher ? high : low);
        const auto& log = canvas.Log();
        for (const char* pen : {"Pen=$800000", "Pen=$0000FF"}) {
            const std::size_t from = test::Find(log, pen);
            ASSERT_LT(from, log.size());
            for (std::size_t k = from + 1; k < log.size() && log[k].rfind("Pen=", 0) != 0; ++k) {
                if (log[k].rfind("LineTo(", 0) == 0 || log[k].rfind("MoveTo(", 0) == 0) {
                    const Point p = PointOf(log[k]);
                    EXPECT_GE(p.y, 25 - 3) << pen << " " << log[k];
                    EXPECT_LE(p.y, 492 - 55 + 3) << pen << " " << log[k];
                }
            }
        }
    }
}

// The legend names each curve in the curve's own colour, and stands where no
// curve runs, also when a curve starts high on the left.
TEST(StudyChart, LegendMatchesTheCurvesAndCoversNone) {
    const StudyAxis x{
        "Leermasse in g", {50, 100, 150, 200, 250, 300}, {"50", "100", "150", "200", "250", "300"}};
    const std::vector<float> heights{30, 40, 42, 41, 39, 36};
    const std::vector<float> velocities{68, 67, 66, 50, 40, 35}; // through the top left
    RecordingCanvas canvas;
    DrawStudyChart(canvas, x, heights, velocities);
    const auto& log = canvas.Log();
    // The curve of the heights is the one whose first point is lower (larger y).
    std::vector<std::pair<std::string, Point>> firstPoints;
    for (std::size_t k = 0; k + 1 < log.size(); ++k) {
        if (log[k].rfind("Pen=", 0) == 0 && log[k + 1].rfind("MoveTo(", 0) == 0 &&
            log[k] != "Pen=$000000") {
            firstPoints.emplace_back(log[k].substr(4), PointOf(log[k + 1]));
        }
    }
    ASSERT_EQ(firstPoints.size(), 2u);
    const std::string heightColor = firstPoints[0].second.y > firstPoints[1].second.y
                                        ? firstPoints[0].first
                                        : firstPoints[1].first;
    const std::string speedColor =
        heightColor == firstPoints[0].first ? firstPoints[1].first : firstPoints[0].first;
    std::vector<Text> legend;
    for (const Text& t : Texts(log)) {
        if (t.text.find("Gipfelhöhe") != std::string::npos) {
            EXPECT_EQ(t.color, heightColor);
            legend.push_back(t);
        }
        if (t.text.find("v-Brennschluss") != std::string::npos) {
            EXPECT_EQ(t.color, speedColor);
            legend.push_back(t);
        }
    }
    ASSERT_EQ(legend.size(), 2u);
    // No line of a curve passes through the legend's texts (6 px a character, 13 px a line).
    for (const Text& t : legend) {
        const Rect box{t.at.x, t.at.y, t.at.x + 6 * 19, t.at.y + 13};
        Point pen{};
        for (const std::string& entry : log) {
            if (entry.rfind("MoveTo(", 0) == 0) {
                pen = PointOf(entry);
            } else if (entry.rfind("LineTo(", 0) == 0) {
                const Point to = PointOf(entry);
                for (int s = 0; s <= 100; ++s) {
                    const int px = pen.x + (to.x - pen.x) * s / 100;
                    const int py = pen.y + (to.y - pen.y) * s / 100;
                    EXPECT_FALSE(px >= box.left && px < box.right && py >= box.top &&
                                 py < box.bottom)
                        << t.text << " covers " << entry;
                }
                pen = to;
            }
        }
    }
}

} // namespace
} // namespace df
