// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies: their rows on any number of threads, the charts of
// their runs, a refused fixed input, the progress bar.
#include "road/study.h"

#include <atomic>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "model/fields.h"
#include "road/road.h"

namespace df {
namespace {

// Threads the system will not give: the study runs on fewer, down to the
// calling thread alone, with the same rows.
TEST(Study, FewerThreadsGiveTheSameRows) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    const std::vector<Variation> variations = {{InputField::Pressure, {"1", "3", "5", "7"}},
                                               {InputField::Mass, {"100", "214", "3000"}}};
    const std::vector<StudyRow> all =
        RunStudy(variations, DefaultInputTexts(), started, StudyHooks{});
    ASSERT_EQ(all.size(), 12u);
    for (const int granted : {0, 1}) {
        int started_threads = 0;
        StudyHooks hooks;
        hooks.startThread = [&](std::function<void()> work) {
            if (started_threads++ >= granted) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return JoiningThread(std::move(work));
        };
        std::size_t delivered = 0;
        hooks.finished = [&](const StudyRow& row) {
            EXPECT_EQ(row.values, all[delivered].values) << "in order";
            ++delivered;
        };
        const std::vector<StudyRow> rows =
            RunStudy(variations, DefaultInputTexts(), started, hooks);
        ASSERT_EQ(rows.size(), all.size()) << granted;
        EXPECT_EQ(delivered, all.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(StudyCsvRow(rows[k]), StudyCsvRow(all[k]))
                << granted << " threads, row " << k;
        }
    }
}

// Each row is the single Start with its values; the charts of every run go
// to the hook's painter, from all threads.
TEST(Study, RowsAreTheSingleStartsAndHandOnTheirCharts) {
    NoCharts noCharts;
    const WindowState started = StartedWindow(noCharts);
    const std::vector<Variation> variations = {{InputField::Pressure, {"0,5", "4", "x"}}};
    InputTexts texts = DefaultInputTexts();
    texts[Index(InputField::Mass)] = "6000";
    class CountedCharts : public ChartPainter {
    public:
        void Paint(ChartKind, const DrawFunction&) override { ++painted; }
        std::atomic<int> painted{0};
    } counted;
    StudyHooks hooks;
    hooks.charts = &counted;
    const std::vector<StudyRow> rows = RunStudy(variations, texts, started, hooks);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(counted.painted.load(), 2) << "the one rocket that flies";
    EXPECT_EQ(StatusText(rows[0]), "hebt nicht ab");
    EXPECT_EQ(StatusText(rows[1]), "ok");
    EXPECT_EQ(StatusText(rows[2]),
              "Ungültige Eingabe im Feld »Überdruck in bar« (--pressure=x): Zahl erwartet");
    texts[Index(InputField::Pressure)] = "4";
    WindowState single = started;
    ASSERT_TRUE(RunStart(texts, single, noCharts).texts);
    EXPECT_EQ(rows[1].results[1], single.results.MaxHeight);
    EXPECT_EQ(rows[1].results[3], single.results.PhaseEndTime[3]);
    EXPECT_EQ(StudyCsv(variations, rows).substr(0, 3), "\xEF\xBB\xBF");
}

// The fixed inputs are read before the first run, the varied ones at their defaults.
TEST(Study, FixedInputIsCheckedFirst) {
    NoCharts noCharts;
    WindowState started = StartedWindow(noCharts);
    const std::vector<Variation> variations = {{InputField::Pressure, {"1", "2"}}};
    InputTexts texts = DefaultInputTexts();
    texts[Index(InputField::Pressure)] = "x"; // varied: not read
    EXPECT_FALSE(RejectedFixedInput(variations, texts, started));
    texts[Index(InputField::Mass)] = "0.214";
    EXPECT_EQ(RejectedFixedInput(variations, texts, started),
              "Ungültige Eingabe im Feld »Leermasse in g« (--mass=0.214): Dezimalkomma statt "
              "Punkt verwenden");
    started.choice.model = Model::Extended;
    started.choice.texts[Index(ExtraField::Discharge)] = "2";
    EXPECT_EQ(RejectedFixedInput(variations, DefaultInputTexts(), started),
              "Ungültige Eingabe im Feld »Ausflusszahl μ der Düse« (--discharge-coefficient=2): "
              "Wert darf höchstens 1 sein");
}

TEST(Study, ProgressBarFillsUp) {
    EXPECT_EQ(ProgressBar(0, 4), "\r[" + std::string(40, ' ') + "] 0 / 4");
    EXPECT_EQ(ProgressBar(1, 4), "\r[" + std::string(10, '#') + std::string(30, ' ') + "] 1 / 4");
    EXPECT_EQ(ProgressBar(4, 4), "\r[" + std::string(40, '#') + "] 4 / 4");
}

} // namespace
} // namespace df
