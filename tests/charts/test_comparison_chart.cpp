// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of the window "Modell und Messung" as a user reads them: flown
// rockets drawn on a recording canvas, their axes read back from the tick
// labels, each curve's colour, dots, apex and landing checked against the
// models' own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "charts/comparison_chart.h"
#include "charts/residual_chart.h"
#include "model/comparison.h"
#include "platform/shortest_text.h"
#include "tests/support/recording_canvas.h"

namespace df {
namespace {

using test::CallLog;
using test::PointOf;
using test::RecordingCanvas;

constexpr int kSteps = 400; // time steps of each curve, as in the window
constexpr Color kKeptColors[] = {0x0080FF, 0x800080};

ModelFlights Fly(const char* pressure) {
    RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
    texts.six[Index(InputField::Pressure)] = pressure;
    return std::get<ModelFlights>(FlyBothModels(texts));
}

std::string ColorText(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(color));
    return text;
}

// The text between the quotes of a "TextOut(x,y,'text')" entry.
std::string TextOf(const std::string& entry) {
    const std::size_t quote = entry.find('\'');
    return entry.substr(quote + 1, entry.size() - quote - 3);
}

// A tick label's value, whatever the C locale.
double NumberOf(std::string label) {
    std::replace(label.begin(), label.end(), ',', '.');
    double value = 0;
    ReadChars(label, value);
    return value;
}

struct Tick {
    Point at;
    std::string label;
};

// The two axes as drawn: ticks down from the time axis, ticks left of the
// value axis, each with its label; a value axis maps a value to a row by
// its first and last tick, as a reader does.
struct Axes {
    std::vector<Tick> time;
    std::vector<Tick> value;
    std::size_t end = 0;  // the log entry after the last tick: the time axis's title
    std::size_t body = 0; // the first entry after both titles

    static double Along(const std::vector<Tick>& ticks, double v, bool rows) {
        const Tick& a = ticks.front();
        const Tick& b = ticks.back();
        const double pa = rows ? a.at.y : a.at.x;
        const double pb = rows ? b.at.y : b.at.x;
        return pa + (v - NumberOf(a.label)) * (pb - pa) / (NumberOf(b.label) - NumberOf(a.label));
    }
    double Column(double t) const { return Along(time, t, false); }
    double Row(double v) const { return Along(value, v, true); }
};

Axes AxesIn(const CallLog& log) {
    Axes axes;
    std::size_t i = 0;
    for (int arrows = 0; i < log.size() && arrows < 2; ++i) {
        arrows += log[i].starts_with("Polygon(") ? 1 : 0;
    }
    while (i < log.size() && !log[i].starts_with("MoveTo(")) {
        ++i;
    }
    for (; i + 2 < log.size() && log[i].starts_with("MoveTo(") && log[i + 1].starts_with("LineTo(");
         i += 3) {
        const Point from = PointOf(log[i]);
        const Point to = PointOf(log[i + 1]);
        (to.y > from.y ? axes.time : axes.value).push_back({from, TextOf(log[i + 2])});
    }
    axes.end = i;
    axes.body = test::Find(log, "Orientation=0", i) + 1;
    return axes;
}

std::vector<std::string> Labels(const std::vector<Tick>& ticks) {
    std::vector<std::string> labels;
    for (const Tick& tick : ticks) {
        labels.push_back(tick.label);
    }
    return labels;
}

// One line drawn in one pen: its MoveTo and LineTo entries.
struct Stroke {
    std::string pen;
    std::vector<std::string> path;
};

// The strokes of log[from, to), split at each change of the pen colour.
std::vector<Stroke> StrokesIn(const CallLog& log, std::size_t from, std::size_t to) {
    std::vector<Stroke> strokes;
    for (std::size_t i = from; i < to; ++i) {
        if (log[i].starts_with("Pen=")) {
            strokes.push_back({log[i].substr(4), {}});
        } else if (!strokes.empty() &&
                   (log[i].starts_with("MoveTo(") || log[i].starts_with("LineTo("))) {
            strokes.back().path.push_back(log[i]);
        }
    }
    return strokes;
}

// How a path after its first point is drawn, one letter a step: 'L' drawn,
// 'M' left out; a step longer than one pixel is marked '!'.
std::string Pattern(const std::vector<std::string>& path) {
    std::string pattern;
    for (std::size_t k = 1; k < path.size(); ++k) {
        const Point a = PointOf(path[k - 1]);
        const Point b = PointOf(path[k]);
        const bool pixel = std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
        pattern += !pixel ? '!' : path[k].starts_with("LineTo") ? 'L' : 'M';
    }
    return pattern;
}

// Dots of four pixels with gaps of three, counted along the whole path.
std::string Dotted(std::size_t steps) {
    std::string pattern;
    for (std::size_t k = 0; k < steps; ++k) {
        pattern += k % 7 < 4 ? 'L' : 'M';
    }
    return pattern;
}

bool IsSolid(const std::vector<std::string>& path) {
    return std::all_of(path.begin() + 1, path.end(),
                       [](const std::string& e) { return e.starts_with("LineTo"); });
}

struct LegendEntry {
    std::string text;
    std::string pen;
    bool dotted;
    bool operator==(const LegendEntry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LegendEntry& e) {
    return os << "{" << e.text << ", " << e.pen << (e.dotted ? ", gepunktet}" : ", durchgezogen}");
}

// The legend from its frame on: each text with the line sample before it.
std::vector<LegendEntry> LegendIn(const CallLog& log, std::size_t frame) {
    std::vector<Stroke> samples = StrokesIn(log, frame, log.size());
    std::erase_if(samples, [](const Stroke& s) { return s.path.empty(); });
    std::vector<LegendEntry> entries;
    for (std::size_t i = frame; i < log.size(); ++i) {
        if (log[i].starts_with("TextOut(") && entries.size() < samples.size()) {
            const Stroke& s = samples[entries.size()];
            entries.push_back({TextOf(log[i]), s.pen, !IsSolid(s.path)});
        }
    }
    return entries;
}

std::size_t FrameOfLegend(const CallLog& log) {
    for (std::size_t i = log.size(); i-- > 0;) {
        if (log[i].starts_with("Rectangle(")) {
            return i;
        }
    }
    return log.size();
}

// The legend's frame lies in the top right corner of the image and holds
// each of its texts (6 px a character on the recording canvas).
void ExpectFramed(const CallLog& log, std::size_t frame, Size image) {
    ASSERT_LT(frame, log.size());
    int left = 0, top = 0, right = 0, bottom = 0;
    std::sscanf(log[frame].c_str(), "Rectangle(%d,%d,%d,%d", &left, &top, &right, &bottom);
    EXPECT_LE(right, image.cx) << log[frame];
    EXPECT_GT(right, image.cx - 40) << log[frame];
    EXPECT_LT(top, 40) << log[frame];
    for (std::size_t i = frame; i < log.size(); ++i) {
        if (log[i].starts_with("TextOut(")) {
            const Point at = PointOf(log[i]);
            const std::string text = TextOf(log[i]);
            const auto points = std::count_if(text.begin(), text.end(), [](char ch) {
                return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            });
            EXPECT_GT(at.x, left) << log[i] << " in " << log[frame];
            EXPECT_LT(at.x + 6 * points, right) << log[i] << " in " << log[frame];
            EXPECT_GT(at.y, top) << log[i] << " in " << log[frame];
            EXPECT_LT(at.y + 13, bottom) << log[i] << " in " << log[frame];
        }
    }
}

struct Kept {
    const char* name;
    const char* pressure; // bar
};

struct ChartCase {
    const char* what;
    const char* pressure; // bar, of the rocket shown
    MeasuredMarks marks;
    std::vector<Kept> kept;
    std::vector<std::string> timeLabels;
    std::vector<std::string> heightLabels;
    std::vector<LegendEntry> legend;
};

// A curve as the window hands it over, with the numbers it must show.
struct Expected {
    HeightCurve curve;
    double apex;    // m
    double landing; // s
};

void AddRocket(const ModelFlights& f, Color basic, Color extended, const std::string& basicLabel,
               const std::string& extendedLabel, std::vector<Expected>& out) {
    out.push_back({{BasicHeights(f.basic, kSteps), basic, true, basicLabel},
                   f.basic.MaxHeight,
                   f.basic.PhaseEndTime[3]});
    out.push_back({{ExtendedHeights(f.extended.flight, kSteps), extended, false, extendedLabel},
                   f.extended.flight.maxHeight,
                   f.extended.flight.landingTime});
}

const std::string kBlueText = "$FF0000";
const std::string kRedText = "$0000FF";
const std::string kGreenText = "$008000";

const ChartCase kChartCases[] = {
    {"Standardrakete",
     "6,0",
     {},
     {},
     {"0", "1", "2", "3", "4", "5"},
     {"0", "10", "20", "30", "40"},
     {{"Grundmodell", kBlueText, true}, {"Erweitertes Modell", kRedText, false}}},
    // 2,29 m at the most: half metres, fifths of a second.
    {"0,3 bar",
     "0,3",
     {},
     {},
     {"0", "0,2", "0,4", "0,6", "0,8", "1", "1,2", "1,4"},
     {"0", "0,5", "1", "1,5", "2"},
     {{"Grundmodell", kBlueText, true}, {"Erweitertes Modell", kRedText, false}}},
    // Neither model lifts off: unit axes, no curves.
    {"hebt nicht ab",
     "0,01",
     {},
     {},
     {"0", "0,2", "0,4", "0,6", "0,8", "1"},
     {"0", "0,2", "0,4", "0,6", "0,8", "1"},
     {{"Grundmodell", kBlueText, true}, {"Erweitertes Modell", kRedText, false}}},
    // The measurement lies beyond both models: the axes reach it, the time
    // axis exactly to its last tick (8 s in eight parts: steps of 1 s).
    {"Messung",
     "6,0",
     {8.0, 50.0},
     {},
     {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
     {"0", "10", "20", "30", "40", "50"},
     {{"gemessene Flugzeit", kGreenText, false},
      {"gemessene Gipfelhöhe", kGreenText, true},
      {"Grundmodell", kBlueText, true},
      {"Erweitertes Modell", kRedText, false}}},
    // The 8-bar rocket flies highest (53,76 m, 6,68 s); a kept rocket's basic
    // curve has no entry of its own.
    {"behaltene Raketen",
     "6,0",
     {},
     {{"Leicht", "0,3"}, {"Stark", "8"}},
     {"0", "1", "2", "3", "4", "5", "6"},
     {"0", "10", "20", "30", "40", "50"},
     {{"Leicht", "$0080FF", false},
      {"Stark", "$800080", false},
      {"Grundmodell", kBlueText, true},
      {"Erweitertes Modell", kRedText, false}}},
};

void PrintTo(const ChartCase& c, std::ostream* os) {
    *os << c.what;
}

class ComparisonChart : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ComparisonChart, AxesCurvesMarksAndLegendShowTheFlights) {
    const ChartCase& c = GetParam();
    std::vector<Expected> expected;
    for (std::size_t k = 0; k < c.kept.size(); ++k) {
        AddRocket(Fly(c.kept[k].pressure), kKeptColors[k], kKeptColors[k], "", c.kept[k].name,
                  expected);
    }
    AddRocket(Fly(c.pressure), kBlue, kRed, "Grundmodell", "Erweitertes Modell", expected);
    std::vector<HeightCurve> curves;
    for (const Expected& e : expected) {
        curves.push_back(e.curve);
    }
    RecordingCanvas canvas;
    DrawComparisonChart(curves, c.marks, canvas);
    const CallLog& log = canvas.Log();

    const Axes axes = AxesIn(log);
    EXPECT_EQ(Labels(axes.time), c.timeLabels);
    EXPECT_EQ(Labels(axes.value), c.heightLabels);
    ASSERT_GE(axes.time.size(), 2u);
    ASSERT_GE(axes.value.size(), 2u);
    EXPECT_EQ(log[axes.end].substr(log[axes.end].find('\'')), "'Zeit in s')");

    const std::size_t legend = FrameOfLegend(log);
    std::vector<Stroke> strokes = StrokesIn(log, axes.body, legend);
    std::erase_if(strokes, [](const Stroke& s) { return s.path.empty(); });
    if (c.marks.landingTime || c.marks.apexHeight) {
        ASSERT_FALSE(strokes.empty());
        ASSERT_EQ(strokes.front().pen, kGreenText);
        const std::vector<std::string> marks = strokes.front().path;
        strokes.erase(strokes.begin());
        std::size_t next = 0;
        if (c.marks.landingTime) {
            // A solid line over the whole height at the measured time.
            ASSERT_GE(marks.size(), 2u);
            const Point bottom = PointOf(marks[0]);
            const Point top = PointOf(marks[1]);
            EXPECT_NEAR(bottom.x, axes.Column(*c.marks.landingTime), 1.0) << marks[0];
            EXPECT_EQ(top.x, bottom.x) << marks[1];
            EXPECT_EQ(bottom.y, axes.value.front().at.y) << marks[0];
            EXPECT_LE(top.y, axes.value.back().at.y) << marks[1];
            EXPECT_TRUE(marks[1].starts_with("LineTo")) << marks[1];
            next = 2;
        }
        if (c.marks.apexHeight) {
            // A dotted line across the whole time at the measured height.
            const std::vector<std::string> line(marks.begin() + std::ptrdiff_t(next), marks.end());
            ASSERT_GE(line.size(), 2u);
            EXPECT_NEAR(PointOf(line.front()).y, axes.Row(*c.marks.apexHeight), 1.0);
            EXPECT_EQ(PointOf(line.front()).x, axes.time.front().at.x);
            EXPECT_GE(PointOf(line.back()).x, axes.time.back().at.x);
            EXPECT_EQ(Pattern(line), Dotted(line.size() - 1));
        }
    }

    // A rocket that does not lift off has no curve, only its legend entry.
    std::erase_if(expected, [](const Expected& e) { return e.curve.samples.empty(); });
    ASSERT_EQ(strokes.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const Expected& e = expected[k];
        const std::vector<std::string>& path = strokes[k].path;
        SCOPED_TRACE("Kurve " + std::to_string(k) + (e.curve.dotted ? " gepunktet" : ""));
        EXPECT_EQ(strokes[k].pen, ColorText(e.curve.color));
        ASSERT_GE(path.size(), 2u);
        if (e.curve.dotted) {
            EXPECT_EQ(Pattern(path), Dotted(path.size() - 1));
        } else {
            EXPECT_TRUE(IsSolid(path)) << Pattern(path);
        }
        // The top of the curve reads the apex on the height axis; it starts
        // at the origin and lands on the time axis at the landing time.
        std::int32_t top = PointOf(path.front()).y;
        for (const std::string& entry : path) {
            top = std::min(top, PointOf(entry).y);
        }
        EXPECT_NEAR(top, axes.Row(e.apex), 1.5) << "Gipfel " << e.apex << " m";
        EXPECT_EQ(PointOf(path.front()), axes.time.front().at);
        EXPECT_NEAR(PointOf(path.back()).x, axes.Column(e.landing), 1.5)
            << "Landung " << e.landing << " s";
        EXPECT_NEAR(PointOf(path.back()).y, axes.Row(0), 1.0);
    }

    const std::vector<LegendEntry> entries = LegendIn(log, legend);
    EXPECT_EQ(entries, c.legend);
    ExpectFramed(log, legend, canvas.ImageSize());
    EXPECT_EQ(canvas.PenColor(), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Rockets, ComparisonChart, ::testing::ValuesIn(kChartCases), [](const auto& test) {
        std::string name = test.param.what;
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// A measured trace alone: a solid line in its own colour, listed as
// "Messreihe", reaching its apex and last sample on the axes it widens.
TEST(ComparisonChartTrace, IsDrawnAndListed) {
    std::vector<HeightSample> trace;
    for (int i = 0; i <= 70; ++i) {
        const double t = 0.1 * i; // s
        trace.push_back({t, 60 - 60 * (t - 3.5) * (t - 3.5) / 12.25});
    }
    RecordingCanvas canvas;
    DrawComparisonChart({}, {std::nullopt, std::nullopt, trace}, canvas);
    const CallLog& log = canvas.Log();
    const Axes axes = AxesIn(log);
    EXPECT_EQ(Labels(axes.time).back(), "7");
    EXPECT_EQ(Labels(axes.value).back(), "60");
    const std::size_t legend = FrameOfLegend(log);
    std::vector<Stroke> strokes = StrokesIn(log, axes.body, legend);
    std::erase_if(strokes, [](const Stroke& s) { return s.path.empty(); });
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].pen, ColorText(kTraceColor));
    const std::vector<std::string>& path = strokes[0].path;
    ASSERT_EQ(path.size(), trace.size());
    EXPECT_TRUE(IsSolid(path)) << Pattern(path);
    for (std::size_t k = 0; k < trace.size(); k += 7) {
        EXPECT_NEAR(PointOf(path[k]).x, axes.Column(trace[k].time), 1.0) << path[k];
        EXPECT_NEAR(PointOf(path[k]).y, axes.Row(trace[k].height), 1.0) << path[k];
    }
    EXPECT_EQ(LegendIn(log, legend),
              (std::vector<LegendEntry>{{"Messreihe", ColorText(kTraceColor), false}}));
}

// The residuals: the time axis on the zero line, the value axis symmetric
// about it, each model's curve through its samples (above the line where the
// model flies higher), the basic model's dotted.
TEST(ResidualChart, CurvesAboutTheZeroLine) {
    const std::vector<HeightSample> basic = {{0, 0}, {1, 5}, {2, -5}, {3, 0}};
    const std::vector<HeightSample> extended = {{0, 0}, {1.5, -2}, {3, 1}};
    RecordingCanvas canvas;
    DrawResidualChart({{basic, kBlue, true}, {extended, kRed, false}}, canvas);
    const CallLog& log = canvas.Log();
    const Axes axes = AxesIn(log);
    EXPECT_EQ(Labels(axes.value), (std::vector<std::string>{"-4", "-2", "0", "2", "4"}));
    ASSERT_GE(axes.time.size(), 2u);
    EXPECT_EQ(Labels(axes.time).back(), "3");
    for (const Tick& tick : axes.time) {
        EXPECT_NEAR(tick.at.y, axes.Row(0), 0.5) << tick.label;
    }
    std::vector<Stroke> strokes = StrokesIn(log, axes.body, log.size());
    std::erase_if(strokes, [](const Stroke& s) { return s.path.empty(); });
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].pen, kBlueText);
    EXPECT_FALSE(IsSolid(strokes[0].path));
    EXPECT_EQ(strokes[1].pen, kRedText);
    const std::vector<std::string>& path = strokes[1].path;
    ASSERT_EQ(path.size(), extended.size());
    EXPECT_TRUE(IsSolid(path));
    for (std::size_t k = 0; k < extended.size(); ++k) {
        EXPECT_NEAR(PointOf(path[k]).x, axes.Column(extended[k].time), 1.0) << path[k];
        EXPECT_NEAR(PointOf(path[k]).y, axes.Row(extended[k].height), 1.0) << path[k];
    }
    // The basic model's +5 m lies above the zero line, its -5 m below, within the axis.
    std::int32_t top = axes.value.front().at.y;
    std::int32_t bottom = top;
    for (const std::string& entry : strokes[0].path) {
        top = std::min(top, PointOf(entry).y);
        bottom = std::max(bottom, PointOf(entry).y);
    }
    EXPECT_NEAR(top, axes.Row(5), 1.0);
    EXPECT_NEAR(bottom, axes.Row(-5), 1.0);
    EXPECT_EQ(canvas.PenColor(), kBlack);
}

// The energy of the thrust: each value above its bar in its model's colour,
// one decimal with a comma, "–" where the basic model gives none; each bar
// reaches its value on the energy axis.
TEST(EnergyChart, BarsShowEachModelsEnergy) {
    const ModelFlights flights = Fly("6,0");
    std::vector<EnergyGroup> groups;
    for (const EnergyRow& row : EnergyRows(flights)) {
        groups.push_back({std::string(row.name), {row.basic, row.extended}});
    }
    ASSERT_EQ(groups.size(), 6u);
    const std::vector<EnergySeries> series = {{"Grundmodell", kBlue}, {"Erweitertes Modell", kRed}};
    RecordingCanvas canvas;
    DrawEnergyChart(groups, series, canvas);
    const CallLog& log = canvas.Log();

    const Axes axes = AxesIn(log);
    EXPECT_TRUE(axes.time.empty());
    // 372,2 J of air work at the most.
    EXPECT_EQ(Labels(axes.value), (std::vector<std::string>{"0", "100", "200", "300", "400"}));
    ASSERT_GE(axes.value.size(), 2u);

    // The texts under and above the bars in their font colours, and the bars.
    const std::size_t frame = FrameOfLegend(log);
    std::vector<std::string> texts;
    std::vector<Point> textsAt;
    std::vector<std::string> bars;
    std::string font;
    for (std::size_t i = axes.body; i < frame; ++i) {
        if (log[i].starts_with("Font=")) {
            font = log[i].substr(5);
        } else if (log[i].starts_with("TextOut(")) {
            texts.push_back(TextOf(log[i]) + " in " + font);
            textsAt.push_back(PointOf(log[i]));
        } else if (log[i].starts_with("Gradient(")) {
            bars.push_back(log[i]);
        }
    }
    std::vector<std::string> expectedTexts;
    std::size_t bar = 0;
    for (const EnergyGroup& group : groups) {
        expectedTexts.push_back(group.name + " in $000000");
        int previousRight = std::numeric_limits<int>::min(); // px, of the group's last bar
        for (std::size_t s = 0; s < series.size(); ++s) {
            const std::optional<double> value = group.values[s];
            const std::string color = ColorText(series[s].color);
            if (!value) {
                expectedTexts.push_back("– in " + color);
                continue;
            }
            char number[32];
            std::snprintf(number, sizeof number, "%.1f", *value);
            std::string text = number;
            std::replace(text.begin(), text.end(), '.', ',');
            expectedTexts.push_back(text + " in " + color);
            // A value under half a pixel (no landing loss) draws no bar, only its label.
            if (axes.Row(*value) > axes.value.front().at.y - 0.5) {
                continue;
            }
            // Gradient(left,top,right,bottom,top colour,bottom colour): the top row is the value.
            ASSERT_LT(bar, bars.size()) << group.name;
            int left = 0, top = 0, right = 0, bottom = 0;
            std::sscanf(bars[bar].c_str(), "Gradient(%d,%d,%d,%d", &left, &top, &right, &bottom);
            EXPECT_TRUE(bars[bar].ends_with("," + color + "," + color + ")")) << bars[bar];
            EXPECT_NEAR(top, axes.Row(*value), 1.5) << bars[bar] << " " << *value << " J";
            EXPECT_EQ(bottom, axes.value.front().at.y) << bars[bar];
            // Side by side, each value centred above its own bar.
            EXPECT_LE(previousRight, left) << bars[bar];
            EXPECT_LT(left, right) << bars[bar];
            previousRight = right;
            const std::size_t label = expectedTexts.size() - 1;
            if (label < textsAt.size()) {
                const int middle = textsAt[label].x + 3 * static_cast<int>(text.size());
                EXPECT_GE(middle, left) << text << " über " << bars[bar];
                EXPECT_LE(middle, right) << text << " über " << bars[bar];
                EXPECT_LE(textsAt[label].y + 13, top) << text << " über " << bars[bar];
            }
            ++bar;
        }
    }
    EXPECT_EQ(bar, bars.size());
    EXPECT_EQ(texts, expectedTexts);
    const std::vector<LegendEntry> legend = LegendIn(log, frame);
    EXPECT_EQ(legend, (std::vector<LegendEntry>{{"Grundmodell", kBlueText, false},
                                                {"Erweitertes Modell", kRedText, false}}));
}

} // namespace
} // namespace df
