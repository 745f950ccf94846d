// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Measured traces: the dialects of video analysis, phone, altimeter and
// Arduino written from a known flight, their units and launch, the fit of cw
// and the refusals of broken files.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "model/comparison.h"
#include "model/trace.h"
#include "model/trace_fit.h"

namespace df {
namespace {

MeasuredTrace Read(const std::string& text, const TraceColumns& columns = {}) {
    auto read = ReadTrace(text, columns);
    if (const auto* refusal = std::get_if<TraceRefusal>(&read)) {
        ADD_FAILURE() << "refused: " << refusal->reason << "\n" << text.substr(0, 300);
        return {};
    }
    return std::get<MeasuredTrace>(read);
}

std::string Refusal(const std::string& text, const TraceColumns& columns = {}) {
    auto read = ReadTrace(text, columns);
    if (const auto* refusal = std::get_if<TraceRefusal>(&read)) {
        return refusal->reason;
    }
    return "accepted";
}

// --- units and launch on small tables ---------------------------------------

struct UnitCase {
    const char* name;
    std::string text;
    double apex; // m
};

TEST(TraceUnits, HeaderUnitsGiveMetres) {
    const double p = 44330.77 * (1 - std::pow(990.0 / 1000.0, 0.190295)); // m at 990 of 1000 hPa
    const std::vector<UnitCase> cases = {
        {"(s) (m)", "Zeit (s),Höhe (m)\n0,0\n1,0\n2,10\n3,5\n4,0\n", 10},
        {"[s] [m]", "t [s];h [m]\n0;0\n1;0\n2;10\n3;5\n4;0\n", 10},
        {"in s", "Zeit in s;Höhe in m\n0;0\n1;0\n2;10,5\n3;5\n4;0\n", 10.5},
        {"ms", "Zeit in ms;Höhe in m\n0;0\n1000;0\n2000;10\n3000;5\n4000;0\n", 10},
        {"Height(f)", "Time, Height(f)\n0, 0\n1, 0\n2, 10\n3, 5\n4, 0\n", 3.048},
        {"ft", "\"Time (s)\",\"Altitude (ft)\"\n0,0\n1,0\n2,100\n3,5\n4,0\n", 30.48},
        {"hPa", "\"Time (s)\",\"Pressure (hPa)\"\n0,1000\n1,1000\n2,990\n3,995\n4,1000\n", p},
        {"Pa", "Time\tPress(Pa)\n0\t100000\n1\t100000\n2\t99000\n3\t99500\n4\t100000\n", p},
    };
    for (const UnitCase& c : cases) {
        const MeasuredTrace trace = Read(c.text);
        ASSERT_EQ(trace.points.size(), 5u) << c.name;
        EXPECT_NEAR(ShapeOf(trace).apex, c.apex, 1e-9) << c.name;
    }
}

TEST(TraceUnits, BarometricFormulaMatchesTheStandardAtmosphere) {
    // 900 hPa stand 988,7 m above 1013,25 hPa in the standard atmosphere.
    EXPECT_NEAR(PressureHeight(90000, 101325), 988.7, 0.5);
    EXPECT_EQ(PressureHeight(95000, 95000), 0);
}

TEST(TraceLaunch, TracedBackBetweenSamplesAboveAnOffset) {
    // Ground at 312 m until 1,03 s, then a straight rise of 30 m/s sampled
    // every 0,1 s: the launch lies between the samples at 1,0 and 1,1 s.
    std::ostringstream text;
    text << "Zeit in s;Höhe in m\n";
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.1 * i;
        const double h = 312 + (t > 1.03 ? 30 * (t - 1.03) : 0);
        text << std::to_string(t) << ";" << std::to_string(h) << "\n";
    }
    std::string data = text.str();
    for (char& c : data) {
        c = c == '.' ? ',' : c;
    }
    const MeasuredTrace trace = Read(data);
    ASSERT_FALSE(trace.points.empty());
    EXPECT_NEAR(trace.points.front().time, -1.03, 1e-6);
    EXPECT_NEAR(trace.points.front().height, 0, 1e-6);
    EXPECT_NEAR(trace.points.back().height, 30 * 0.97, 1e-5);
}

TEST(TraceColumnsChoice, ByNameOrNumberAndRefusedWhenAbsent) {
    const std::string text = "Track A\nt\tx\ty\n0\t5\t0\n0,1\t9\t0\n0,2\t1\t4\n0,3\t2\t2\n";
    EXPECT_EQ(Read(text).heightColumn, 2u);             // y is the height
    EXPECT_EQ(Read(text, {"t", "x"}).heightColumn, 1u); // by name
    EXPECT_EQ(Read(text, {"1", "2"}).heightColumn, 1u); // by number from 1
    EXPECT_EQ(Refusal(text, {"t", "z"}), "Die Messreihe hat keine Spalte „z“.");
    EXPECT_EQ(Refusal(text, {"t", "4"}), "Die Messreihe hat keine Spalte 4; sie hat 3 Spalten.");
    EXPECT_EQ(Refusal(text, {"t", "t"}), "Zeit und Höhe können nicht aus derselben Spalte kommen.");
}

// --- broken files -----------------------------------------------------------

TEST(TraceRefusals, NameTheReasonAndTheLine) {
    std::string wide = "t;h\n0;0\n1;0\n";
    for (int i = 0; i < 1000000; ++i) {
        wide += "1;";
    }
    wide += "1\n";
    std::string binary = "t,h\n0,0\n1,";
    binary += std::string("\x00\x01\xff", 3);
    struct Case {
        std::string text;
        std::string reason;
        TraceColumns columns = {};
    };
    const std::vector<Case> cases = {
        {"", "Die Datei ist leer."},
        {"\n  \n", "Die Datei ist leer."},
        {"Höhe\n1\n2\n3\n",
         "Die Datei hat keine Zeile mit mindestens zwei Zahlen (Zeit und Höhe)."},
        {"t;h\n0;0\n0,1;0\n0,2;zehn\n0,3;1\n0,4;0\n", "Zeile 4: „zehn“ ist keine Zahl."},
        {"Flug 3\n\nt;h\n0;0\n0,2;0\n0,1;5\n0,3;1\n",
         "Zeile 6: die Zeit steigt nicht an (0,1 nach einem späteren Wert)."},
        {"t;h\n0;0\n0,1;0,1\n0,2;0\n0,3;0,1\n",
         "Die Messreihe zeigt keinen Start: die Höhe steigt nirgends deutlich über den Anfang."},
        {"t;h\n0;9\n0,1;5\n0,2;0\n",
         "Die Messreihe zeigt keinen Start: die Höhe steigt nirgends deutlich über den Anfang."},
        {"t;h\n0;0\n1;NaN\n2;5\n", "Die Messreihe hat weniger als drei vollständige Messpunkte."},
        {"t;h;x\n0;0;1\n1;1;1\n2;5\n3;1;1\n", "Zeile 4: 2 Spalten, gebraucht werden 3.", {"", "3"}},
        {wide, "Zeile 4: mehr als 1000 Spalten."},
        {binary, "Zeile 3: Die Datei ist keine Textdatei (sie enthält Nullbytes)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal(c.text, c.columns), c.reason) << c.text.substr(0, 60);
    }
}

TEST(TraceRefusals, AFileIsOnlyRead) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("df_trace_" + std::to_string(::getpid()) + ".csv");
    const std::string contents = "t;h\n0;0\n0,1;zehn\n";
    std::ofstream(path, std::ios::binary) << contents;
    const auto before = std::filesystem::last_write_time(path);
    const auto read = ReadTraceFile(path.string());
    ASSERT_TRUE(std::holds_alternative<TraceRefusal>(read));
    EXPECT_EQ(std::get<TraceRefusal>(read).reason, "Zeile 3: „zehn“ ist keine Zahl.");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), contents);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    std::filesystem::remove(path);
    const auto missing = ReadTraceFile(path.string());
    ASSERT_TRUE(std::holds_alternative<TraceRefusal>(missing));
    EXPECT_EQ(std::get<TraceRefusal>(missing).reason,
              "Die Datei „" + path.string() + "“ lässt sich nicht öffnen.");
}

// --- the dialects, written from a known flight -------------------------------

constexpr double kTrueCw = 0.45;
constexpr double kLaunch = 1.2345;   // s, file time of the launch, between samples
constexpr double kSeaLevel = 101325; // Pa

RocketTexts TextsWithCw(const char* cw) {
    RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
    texts.six[static_cast<std::size_t>(InputField::Cw)] = cw;
    return texts;
}

struct Sample {
    double time;   // s in the file's clock
    double height; // m above the launch, noise included
};

// The flight of `model` sampled every `step` s from 0 to 1 s past landing,
// launched at kLaunch, with normal noise of `noise` m.
std::vector<Sample> Flown(const HeightAt& model, double landing, double step, double noise,
                          unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> spread(0, noise);
    std::vector<Sample> samples;
    for (double t = 0; t < kLaunch + landing + 1; t += step) {
        samples.push_back({t, model(t - kLaunch) + spread(random)});
    }
    return samples;
}

std::string Comma(std::string text) {
    for (char& c : text) {
        c = c == '.' ? ',' : c;
    }
    return text;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Tracker: the track's name, then t, x, y by tabs, decimal comma.
std::string Tracker(const std::vector<Sample>& samples) {
    std::string text = "Rakete A\nt\tx\ty\n";
    for (const Sample& s : samples) {
        text +=
            Comma(Fixed(s.time, 4) + "\t" + Fixed(0.01 * s.time, 3) + "\t" + Fixed(s.height, 4)) +
            "\n";
    }
    return text;
}

// phyphox: quoted header, pressure in hPa, exponent numbers, a NaN cell.
std::string Phyphox(const std::vector<Sample>& samples) {
    std::string text = "\"Time (s)\",\"Pressure (hPa)\"\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double pressure =
            kSeaLevel * std::pow(1 - samples[i].height / 44330.77, 1 / 0.190295);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.9E", pressure / 100);
        text += Fixed(samples[i].time, 6) + "," + (i == 7 ? std::string("NaN") : buffer) + "\n";
    }
    return text;
}

// MicroPeak: space-padded, comma and point, heights in m and feet, at 300 m.
std::string MicroPeak(const std::vector<Sample>& samples) {
    std::string text = "Time, Press(Pa), Height(m), Height(f), Speed(m/s)\n";
    for (const Sample& s : samples) {
        const double h = 300 + s.height;
        const double pressure = kSeaLevel * std::pow(1 - h / 44330.77, 1 / 0.190295);
        text += "  " + Fixed(s.time, 3) + ",   " + Fixed(pressure, 1) + ",  " + Fixed(h, 2) +
                ",  " + Fixed(h / 0.3048, 3) + ",  0.0\n";
    }
    return text;
}

// Arduino: German header, semicolons, decimal comma, a height above sea level.
std::string Arduino(const std::vector<Sample>& samples) {
    std::string text = "Zeit in s;Höhe in m;Temperatur in °C\n";
    for (const Sample& s : samples) {
        text += Comma(Fixed(s.time, 3) + ";" + Fixed(312.4 + s.height, 3) + ";21.5") + "\n";
    }
    return text;
}

struct DialectCase {
    const char* name;
    std::function<std::string(const std::vector<Sample>&)> write;
    TraceColumns columns;
    double step;  // s between samples
    double noise; // m
    bool extended;
};

TEST(TraceDialects, FitTheCwTheyWereFlownWith) {
    const RocketTexts given = TextsWithCw("0,3");
    const auto flownGiven = FlyBothModels(given);
    const auto flownTrue = FlyBothModels(TextsWithCw("0,45"));
    ASSERT_TRUE(std::holds_alternative<ModelFlights>(flownGiven));
    ASSERT_TRUE(std::holds_alternative<ModelFlights>(flownTrue));
    const ModelFlights& rocket = std::get<ModelFlights>(flownGiven);
    const ModelFlights& truth = std::get<ModelFlights>(flownTrue);
    const std::vector<DialectCase> cases = {
        {"Tracker", Tracker, {}, 1.0 / 30, 0.05, true},
        {"phyphox", Phyphox, {}, 0.05, 0.08, true},
        {"MicroPeak Fuß", MicroPeak, {"Time", "4"}, 0.05, 0.1, false},
        {"Arduino", Arduino, {}, 0.05, 0.1, false},
    };
    unsigned seed = 1;
    for (const DialectCase& c : cases) {
        const HeightAt model =
            c.extended ? ExtendedHeightAt(truth.extended.flight) : BasicHeightAt(truth.basic);
        const double landing =
            c.extended ? truth.extended.flight.landingTime : truth.basic.PhaseEndTime[3];
        double apex = 0; // m, of the model
        for (double t = 0; t < landing; t += 1e-3) {
            apex = std::max(apex, model(t));
        }
        const MeasuredTrace trace =
            Read(c.write(Flown(model, landing, c.step, c.noise, seed++)), c.columns);
        ASSERT_FALSE(trace.points.empty()) << c.name;
        const TraceShape shape = ShapeOf(trace);
        EXPECT_NEAR(shape.apex, apex, 4 * c.noise) << c.name;
        EXPECT_NEAR(shape.flightTime, landing, 2 * c.step) << c.name;
        const TraceFit fit =
            c.extended ? FitExtendedToTrace(rocket, trace) : FitBasicToTrace(given, rocket, trace);
        ASSERT_TRUE(fit.cw.has_value()) << c.name;
        // Within 1 % is asked; half of it shows a launch window that misses
        // the launch (0,8 to 1 % off).
        EXPECT_NEAR(static_cast<double>(*fit.cw), kTrueCw, 0.005 * kTrueCw) << c.name;
        // The rocket as given (cw 0,3) flies higher than the trace.
        ASSERT_TRUE(fit.deviation.has_value()) << c.name;
        EXPECT_GT(fit.deviation->largest, 0) << c.name;
        EXPECT_GE(fit.deviation->rmse, fit.deviation->mae) << c.name;
        EXPECT_GE(std::abs(fit.deviation->largest), fit.deviation->rmse) << c.name;
    }
}

// Plain rows of time and height with enough decimals for any rate.
std::string Rows(const std::vector<Sample>& samples) {
    std::string text = "t;h\n";
    for (const Sample& s : samples) {
        text += Comma(Fixed(s.time, 7) + ";" + Fixed(s.height, 4)) + "\n";
    }
    return text;
}

TEST(TraceLaunch, NoisyTracesFitTheCwAtEveryRate) {
    // At high rates the rise takes many samples to leave 0,1 m of noise: a
    // launch window of a sample or two there sat 35 ms late at 1 kHz.
    const auto flown = FlyBothModels(TextsWithCw("0,45"));
    ASSERT_TRUE(std::holds_alternative<ModelFlights>(flown));
    const ModelFlights& truth = std::get<ModelFlights>(flown);
    const HeightAt model = ExtendedHeightAt(truth.extended.flight);
    const double landing = truth.extended.flight.landingTime; // s
    const double rows = 100000;
    struct Case {
        const char* name;
        double step; // s
    };
    const std::vector<Case> cases = {{"20 Hz", 0.05},
                                     {"100 Hz", 0.01},
                                     {"1 kHz", 0.001},
                                     {"100 000 Zeilen", (kLaunch + landing + 1) / rows}};
    unsigned seed = 11;
    for (const Case& c : cases) {
        const MeasuredTrace trace = Read(Rows(Flown(model, landing, c.step, 0.1, seed++)));
        ASSERT_FALSE(trace.points.empty()) << c.name;
        const TraceFit fit = FitExtendedToTrace(truth, trace);
        ASSERT_TRUE(fit.cw.has_value()) << c.name;
        EXPECT_NEAR(static_cast<double>(*fit.cw), kTrueCw, 0.005 * kTrueCw) << c.name;
    }
}

TEST(TraceLaunch, AGapBeforeTheRiseKeepsTheLaunch) {
    // Two readings on the ground half a second apart, then 64 Hz from just
    // before the launch: the launch window stays near the rise.
    const auto flown = FlyBothModels(TextsWithCw("0,45"));
    ASSERT_TRUE(std::holds_alternative<ModelFlights>(flown));
    const ModelFlights& truth = std::get<ModelFlights>(flown);
    const HeightAt model = ExtendedHeightAt(truth.extended.flight);
    std::vector<Sample> samples = {{kLaunch - 0.6, 0}, {kLaunch - 0.1, 0}};
    for (double t = kLaunch - 0.01; t < kLaunch + truth.extended.flight.landingTime + 1;
         t += 1.0 / 64) {
        samples.push_back({t, model(t - kLaunch)});
    }
    const MeasuredTrace trace = Read(Rows(samples));
    ASSERT_FALSE(trace.points.empty());
    EXPECT_GT(trace.launchFrom, -0.1) << "launch window from " << trace.launchFrom << " s";
    const TraceFit fit = FitExtendedToTrace(truth, trace);
    ASSERT_TRUE(fit.cw.has_value());
    EXPECT_NEAR(static_cast<double>(*fit.cw), kTrueCw, 0.005 * kTrueCw);
}

TEST(TraceDeviations, OfAKnownOffsetOverTheCommonSpan) {
    // The model above the trace by 1, 1, 3 and 1 m from launch; the sample
    // before launch and the one after the model's landing are not compared.
    MeasuredTrace trace;
    trace.points = {{-0.5, 0}, {0.5, 10}, {1.0, 12}, {1.5, 10}, {2.0, 3}, {2.6, -0.5}};
    const std::vector<double> above = {0, 1, 1, 3, 1}; // m, model minus trace at 0,5 … 2,0 s
    const HeightAt model = [&](double t) {
        for (std::size_t i = 1; i < trace.points.size(); ++i) {
            if (std::abs(trace.points[i].time - t) < 1e-12) {
                return trace.points[i].height + above[i];
            }
        }
        return 0.0;
    };
    const auto deviation = DeviationFromTrace(trace, model, 2.2);
    ASSERT_TRUE(deviation.has_value());
    EXPECT_EQ(deviation->points, 4u);
    EXPECT_DOUBLE_EQ(deviation->mae, 1.5);
    EXPECT_DOUBLE_EQ(deviation->rmse, std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(deviation->largest, 3);
}

} // namespace
} // namespace df
