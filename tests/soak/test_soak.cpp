// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: a fixed-seed stream of input tuples, realistic and absurd, through
// the whole headless Start road with both charts. Every run must end in
// results or in one of the program's German errors, within the watchdog's
// limit; the statistics and the slowest run are printed, never judged.
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "model/fields.h"
#include "platform/numtext.h"
#include "tests/support/gui_environment.h"
#include "tests/support/headless_road.h"

namespace df::test {
namespace {

const auto* const kGui = WithGui();

constexpr std::uint64_t kSeed = 20261217;
constexpr int kTuples = 100'000;
// Every this many tuples the charts are drawn at the window's size, the
// others on small canvases: the drawing of a full chart costs about as much
// as the simulation, and the small ones reach the same code with tighter axes.
constexpr int kFullSizeEvery = 50;
constexpr QSize kFullSize{492, 492};      // px, the window's chart pages
constexpr std::chrono::seconds kHang{10}; // a run longer than this hangs

using Texts = std::array<std::string, kInputFieldCount>;

// Makes the tuples. A few are realistic throughout: numbers near the
// defaults in the writings a user types. In the others each field is
// realistic or, as often, absurd. A full simulation costs a thousand times a
// rejected field, so these shares set the soak's time: about 2 % of the tuples
// run the full simulation and the charts.
class TupleMaker {
public:
    explicit TupleMaker(std::uint64_t seed) : random_(seed) {}

    Texts Next() {
        const bool realistic = Chance(kRealisticTuples);
        Texts texts;
        for (std::size_t i = 0; i < kInputFieldCount; ++i) {
            const std::string_view defaultText = kInputFieldTexts[i].defaultText;
            texts[i] = realistic || Chance(kRealisticFields) ? Realistic(defaultText)
                                                             : Absurd(defaultText);
        }
        return texts;
    }

    QSize ChartSize(int index) {
        if (index % kFullSizeEvery == 0) {
            return kFullSize;
        }
        return {Pick(0, 64), Pick(0, 64)};
    }

private:
    std::mt19937_64 random_;

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    static constexpr double kRealisticTuples = 0.005;
    static constexpr double kRealisticFields = 0.4;

    std::string Absurd(std::string_view defaultText) {
        switch (Pick(0, 9)) {
        case 0:
            return Magnitude(-30, 30);
        case 1:
            return Magnitude(-5000, 5000); // beyond the float and the extended range
        case 2:
            return "-" + Realistic(defaultText);
        case 3:
            return std::array<const char*, 6>{"", " ", "0", "-0", "0,0", "+0"}[Pick(0, 5)];
        case 4:
            return Malformed(defaultText);
        case 5:
            return VeryLong();
        case 6:
            return RandomBytes(Pick(1, 12));
        case 7:
            return Blanks() + Realistic(defaultText) + Blanks();
        case 8:
            return std::string(defaultText) + RandomBytes(1);
        default:
            return Extreme();
        }
    }

    // The default scaled by a factor of 1/10 to 10, in one of the writings
    // the field takes.
    std::string Realistic(std::string_view defaultText) {
        const long double value = *ParseNumber(defaultText) * std::pow(10.0L, Uniform(-1.0, 1.0));
        switch (Pick(0, 3)) {
        case 0:
            return FormatFixed(value, 0, Pick(0, 3));
        case 1:
            return FormatGeneral(value);
        case 2:
            return FormatFixed(value * 10, 0, 2) + "E-1";
        default:
            return FormatFixed(value, 0, 1);
        }
    }

    std::string Magnitude(int lowExponent, int highExponent) {
        std::string mantissa = FormatFixed(Uniform(1.0, 10.0), 0, Pick(0, 6));
        return (Chance(0.2) ? "-" : "") + mantissa + (Chance(0.5) ? "E" : "e") +
               std::to_string(Pick(lowExponent, highExponent));
    }

    std::string Malformed(std::string_view defaultText) {
        std::string text(defaultText);
        switch (Pick(0, 9)) {
        case 0:
            return "1.5";
        case 1:
            return "1,5,0";
        case 2:
            return "1.000,5";
        case 3:
            return "1,5e";
        case 4:
            return "e5";
        case 5:
            return "+-1";
        case 6:
            return "1,5 l";
        case 7:
            return "0x1A";
        case 8:
            return "nan";
        default:
            text.insert(static_cast<std::size_t>(Pick(0, static_cast<int>(text.size()))), 1,
                        "xX.,Ee+- \t"[Pick(0, 9)]);
            return text;
        }
    }

    std::string VeryLong() {
        const auto length = static_cast<std::size_t>(Pick(300, 20'000));
        switch (Pick(0, 3)) {
        case 0:
            return std::string(length, '9');
        case 1:
            return "0," + std::string(length, '0') + "1";
        case 2:
            return "1" + std::string(length, '0') + ",5E-" + std::to_string(length);
        default:
            return std::string(length, ' ') + "1,5";
        }
    }

    std::string RandomBytes(int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            bytes += static_cast<char>(Pick(0, 255));
        }
        return bytes;
    }

    std::string Blanks() { return std::string(static_cast<std::size_t>(Pick(0, 3)), ' '); }

    std::string Extreme() {
        return std::array<const char*, 10>{
            "1E-45",  "1E-46",   "3,4E38",   "3,5E38", "1E4932",
            "1E4933", "1E-4951", "1,18E-38", "1E38",   "1E-38"}[Pick(0, 9)];
    }
};

// Aborts the whole test binary when one run takes longer than kHang, after
// printing the tuple: a hang must not wait for ctest's timeout.
class Watchdog {
public:
    Watchdog() : thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Begin(int index, const Texts& texts) {
        const std::lock_guard lock(mutex_);
        index_ = index;
        texts_ = texts;
        started_ = std::chrono::steady_clock::now();
        running_ = true;
    }
    void End() {
        const std::lock_guard lock(mutex_);
        running_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool running_ = false;
    int index_ = 0;
    Texts texts_;
    std::chrono::steady_clock::time_point started_;
    std::thread thread_;

    void Watch() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_; })) {
            if (running_ && std::chrono::steady_clock::now() - started_ > kHang) {
                std::fprintf(stderr, "HANG: tuple %d ran longer than %lld s: %s\n", index_,
                             static_cast<long long>(kHang.count()), Describe(texts_).c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }
};

TEST(Soak, EveryTupleEndsInResultsOrAGermanError) {
    TupleMaker maker(kSeed);
    Watchdog watchdog;
    int succeeded = 0;
    std::map<std::string, int> rejected; // by field caption
    std::map<std::string, int> errors;   // by German message
    std::chrono::steady_clock::duration slowest{};
    std::string slowestTuple;
    int faults = 0;

    for (int index = 0; index < kTuples; ++index) {
        const Texts texts = maker.Next();
        const QSize size = maker.ChartSize(index);
        watchdog.Begin(index, texts);
        const auto start = std::chrono::steady_clock::now();
        const RoadOutcome outcome = RunHeadlessRoad(texts, size);
        const auto took = std::chrono::steady_clock::now() - start;
        watchdog.End();

        if (took > slowest) {
            slowest = took;
            slowestTuple = Describe(texts) + " on " + std::to_string(size.width()) + "x" +
                           std::to_string(size.height());
        }
        if (const std::string fault = RoadFault(outcome); !fault.empty()) {
            ADD_FAILURE() << "tuple " << index << " " << Describe(texts) << ": " << fault;
            if (++faults >= 20) {
                FAIL() << "stopping after 20 faults";
            }
        }
        if (outcome.rejected) {
            ++rejected[std::string(TextsOf(*outcome.rejected).caption)];
        } else if (!outcome.error.empty()) {
            ++errors[outcome.error];
        } else {
            ++succeeded;
        }
    }

    std::printf("soak: %d tuples, seed %llu\n", kTuples, static_cast<unsigned long long>(kSeed));
    std::printf("  results: %d\n", succeeded);
    for (const auto& [caption, count] : rejected) {
        std::string oneLine = caption;
        for (auto at = oneLine.find("\r\n"); at != std::string::npos; at = oneLine.find("\r\n")) {
            oneLine.erase(at, 2);
        }
        std::printf("  rejected field \"%s\": %d\n", oneLine.c_str(), count);
    }
    for (const auto& [message, count] : errors) {
        std::printf("  error \"%s\": %d\n", message.c_str(), count);
    }
    std::printf("  slowest run: %.1f ms, %s\n",
                std::chrono::duration<double, std::milli>(slowest).count(), slowestTuple.c_str());
}

} // namespace
} // namespace df::test
