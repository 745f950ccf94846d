// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/study.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "cli/messages.h"
#include "model/value_tables.h"

namespace df {

namespace {

// The main thread polls the finished count this often while the workers run.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr std::size_t kProgressWidth = 40; // characters of the bar

// Builds the cartesian product by extending every prefix with each text of the next variation, so
// the last variation varies fastest. With two and three texts this gives six rows: a1b1, a1b2,
// a1b3, a2b1 and so on. It starts from one empty combination, so no variations give one empty row,
// and a variation without texts gives none.
std::vector<std::vector<std::string>> Combinations(const std::vector<Variation>& variations) {
    std::vector<std::vector<std::string>> combinations{{}};
    for (const Variation& variation : variations) {
        std::vector<std::vector<std::string>> longer;
        for (const auto& start : combinations) {
            for (const std::string& text : variation.texts) {
                longer.push_back(start);
                longer.back().push_back(text);
            }
        }
        combinations = std::move(longer);
    }
    return combinations;
}

ResultNumbers NumbersOf(const TFlightResults& r) {
    // The fall time is phase end 3 less phase end 2, taken in long double before the narrowing to
    // float. The fill is converted from m^3 to litres.
    const long double fall = static_cast<long double>(r.PhaseEndTime[3]) - r.PhaseEndTime[2];
    return {static_cast<float>(r.OptimalFill * 1000.0L), // m^3 -> l
            r.MaxHeight,
            r.BurnoutVelocity,
            r.PhaseEndTime[3],
            r.PhaseEndTime[2],
            static_cast<float>(fall),
            r.ImpactVelocity};
}

// Each row writes its varied values into its own copy of the texts and runs on its own copy of
// `started`. `rejected` is checked before `error`, so the message names the field together with
// the text it rejected.
void RunRow(const std::vector<Variation>& variations, InputTexts texts, const WindowState& started,
            StudyRow& row) {
    for (std::size_t k = 0; k < variations.size(); ++k) {
        texts[Index(variations[k].field)] = row.values[k];
    }
    WindowState window = started;
    NoCharts noCharts;
    const StartOutcome outcome = RunStart(texts, window, noCharts);
    if (outcome.rejected) {
        row.error = RejectedFieldMessage(*outcome.rejected, texts[Index(*outcome.rejected)]);
    } else if (outcome.error) {
        row.error = *outcome.error;
    } else {
        row.results = NumbersOf(window.results);
    }
}

// A cell is quoted only if it holds the separator, a quote or a line break, and inner quotes are
// doubled: a"b becomes "a""b".
std::string Cell(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + '"';
}

} // namespace

std::vector<StudyRow> RunStudy(const std::vector<Variation>& variations, const InputTexts& texts,
                               const WindowState& started, const Progress& progress) {
    // All rows exist before any thread starts, so each worker writes only the row whose index
    // `next++` handed it. `done` counts failed rows too.
    std::vector<StudyRow> rows;
    for (auto& values : Combinations(variations)) {
        rows.push_back({std::move(values), {}, {}});
    }
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < rows.size(); i = next++) {
            try {
                RunRow(variations, texts, started, rows[i]);
            } catch (const std::bad_alloc&) {
                rows[i].error = "Zu wenig Arbeitsspeicher";
            }
            ++done;
        }
    };
    // `hardware_concurrency` may report 0, so the clamp keeps at least one worker, and there are
    // never more workers than rows.
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, rows.size());
    std::vector<std::jthread> threads;
    for (std::size_t k = 0; k < workers; ++k) {
        threads.emplace_back(work);
    }
    while (done < rows.size()) {
        if (progress) {
            progress(done, rows.size());
        }
        std::this_thread::sleep_for(kProgressInterval);
    }
    // Clearing the jthreads joins them, so every row is written before the final progress call and
    // the return.
    threads.clear();
    if (progress) {
        progress(rows.size(), rows.size());
    }
    return rows;
}

std::string StudyCsv(const std::vector<Variation>& variations, const std::vector<StudyRow>& rows) {
    constexpr const char* kEnd = "\r\n";
    std::string csv = "\xEF\xBB\xBF";
    for (const Variation& variation : variations) {
        csv += Cell(OneLineCaption(TextsOf(variation.field).caption)) + ';';
    }
    csv += "opt. Füllung in l;Höhe-max in m;v-Brennschluss in m/s;Gesamtflugzeit in s;"
           "Steigzeit in s;Fallzeit in s;v-Aufschlag in m/s;Fehler";
    csv += kEnd;
    // A failed run leaves its seven result cells empty and a good one leaves the error cell empty.
    // Every row therefore has as many cells as the header.
    for (const StudyRow& row : rows) {
        for (const std::string& value : row.values) {
            csv += Cell(value) + ';';
        }
        for (const float result : row.results) {
            csv += (row.error.empty() ? CsvNumber(result) : "") + ';';
        }
        csv += Cell(row.error) + kEnd;
    }
    return csv;
}

std::string ProgressBar(std::size_t done, std::size_t total) {
    // `filled` is `done * 40 / total`: 50 of 100 gives 20 '#' and 20 spaces, and a total of 0
    // shows a full bar. The leading carriage return lets each bar overwrite the one before on the
    // same line.
    const std::size_t filled = total == 0 ? kProgressWidth : done * kProgressWidth / total;
    return "\r[" + std::string(filled, '#') + std::string(kProgressWidth - filled, ' ') + "] " +
           std::to_string(done) + " / " + std::to_string(total);
}

} // namespace df
