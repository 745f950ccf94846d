// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "road/study.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <system_error>

#include "model/input_reasons.h"
#include "model/value_tables.h"
#include "road/messages.h"

namespace df {

namespace {

// While workers run, the calling thread wakes this often to pass finished rows and progress to the
// hooks, so a row finished just after a poll waits up to this long to be delivered.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr std::size_t kProgressWidth = 40; // characters of the bar
// Every CSV line ends with CR LF, the header and each row alike.
constexpr const char* kLineEnd = "\r\n";

// Builds the cartesian product of the variations' texts: starting from one empty combination, each
// variation replaces every combination by one copy per text with that text appended, so the last
// variation varies fastest. Example: texts {a, b} and {1, 2} give a1, a2, b1, b2. No variations
// give one empty combination; a variation without texts leaves none at all.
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

ResultCells CellsOf(const TFlightResults& r) {
    // Landing time (index 3) minus apex time (index 2), taken in long double so the fall time is
    // rounded to float only once.
    const long double fall = static_cast<long double>(r.PhaseEndTime[3]) - r.PhaseEndTime[2];
    // The cells follow the ResultCells order: fill, apex height, burnout velocity, total time,
    // ascent time, fall time, impact velocity.
    return {static_cast<float>(r.OptimalFill * 1000.0L), // m^3 -> l
            r.MaxHeight,
            r.BurnoutVelocity,
            r.PhaseEndTime[3],
            r.PhaseEndTime[2],
            static_cast<float>(fall),
            r.ImpactVelocity};
}

// The seven results of the chosen model; the fuller model's rounded to 32
// bits; with a canopy its apex, times and landing speed.
ResultCells CellsOf(const ModelFlights& flights, Model model) {
    ResultCells cells;
    // The canopy flight of the chosen model; when present it replaces every cell except the fill
    // (0) and the burnout velocity (2).
    const std::optional<ChuteFlight>& chute =
        model == Model::Basic ? flights.basicChute : flights.extendedChute;
    if (model == Model::Basic) {
        cells = CellsOf(flights.basic);
    } else {
        const ExtendedFlight& f = flights.extended.flight;
        constexpr double kLitres = 1000; // per m^3
        cells = {
            static_cast<float>(f.water * kLitres), static_cast<float>(f.maxHeight),
            static_cast<float>(f.burnoutVelocity), static_cast<float>(f.landingTime),
            static_cast<float>(f.apexTime),        static_cast<float>(f.landingTime - f.apexTime),
            static_cast<float>(f.impactVelocity)};
    }
    if (chute) {
        cells[1] = static_cast<float>(chute->maxHeight);
        cells[3] = static_cast<float>(chute->landingTime);
        cells[4] = static_cast<float>(chute->AscentTime());
        cells[5] = static_cast<float>(chute->FallTime());
        cells[6] = static_cast<float>(chute->impactVelocity);
    }
    return cells;
}

// A rocket that stays on the ground: its apex height and burnout velocity are
// its own (0); the fill and the times the window shows are the start-up's.
ResultCells GroundedCells(const TFlightResults& r) {
    // Value-initialised, so every cell but height and burnout velocity stays absent and is written
    // as an empty CSV cell.
    ResultCells cells{};
    cells[1] = r.MaxHeight;
    cells[2] = r.BurnoutVelocity;
    return cells;
}

// Writes the row's values into the varied fields of a copy of the texts and runs a Start on a copy
// of `started`, so concurrent workers never share window state. The status begins as Failed and
// becomes Ok only at the very end, so every early return leaves either a failure or Grounded.
void RunRow(const std::vector<Variation>& variations, InputTexts texts, const WindowState& started,
            ChartPainter* charts, StudyRow& row) {
    for (std::size_t k = 0; k < variations.size(); ++k) {
        texts[Index(variations[k].field)] = row.values[k];
    }
    WindowState window = started;
    // Without a chart painter the run draws into NoCharts, so no chart can make it fail.
    NoCharts none;
    const StartOutcome outcome = RunStart(texts, window, charts ? *charts : none);
    row.status = RunStatus::Failed;
    if (outcome.rejected) {
        row.error = RejectedFieldMessage(*outcome.rejected, texts[Index(*outcome.rejected)],
                                         outcome.tooLarge);
        return;
    }
    // No texts back: the error is a refused model field first, then a refused parachute, then the
    // Start's own error text, else empty.
    if (!outcome.texts) {
        row.error = outcome.refusedModelField
                        ? RefusedModelFieldMessage(*outcome.refusedModelField, started.choice)
                    : outcome.refusedParachute
                        ? RefusedParachuteMessage(*outcome.refusedParachute, started.choice)
                        : outcome.error.value_or("");
        return;
    }
    if (outcome.grounded) {
        // For the fuller model `{{{}, 0.0F, 0.0F}}` leaves the fill absent, sets height and
        // burnout velocity to 0 and leaves the other four absent, as GroundedCells does.
        row.status = RunStatus::Grounded;
        // The fuller model's flight of a grounded rocket is all 0.
        row.results =
            outcome.flights && started.choice.model == Model::Extended
                ? ResultCells{{{}, 0.0F, 0.0F}}
                : GroundedCells(outcome.flights ? outcome.flights->basic : window.results);
        return;
    }
    // A chart that fails leaves the texts standing, as in the window.
    const Model model = started.choice.model;
    // Results and fill come from the same source: the model flights when the Start returned them,
    // otherwise the window's results.
    row.results = outcome.flights ? CellsOf(*outcome.flights, model) : CellsOf(window.results);
    row.fill = !outcome.flights           ? window.results.OptimalFill
               : model == Model::Extended ? outcome.flights->extended.flight.water
                                          : outcome.flights->basic.OptimalFill;
    // An error after the flight keeps the row's results but leaves it Failed with that text.
    if (outcome.error) {
        row.error = *outcome.error;
        return;
    }
    row.status = RunStatus::Ok;
}

// Quotes a cell only when it holds a semicolon, a quote, CR or LF, doubling every quote inside:
// a"b;c becomes "a""b;c".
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

// Puts every varied field back to its default text, so only a fixed input can be refused. Checks
// refused model field, then refused parachute, then rejected field; an outcome with none of these
// returns nullopt even when the Start reported another error.
std::optional<std::string> RejectedFixedInput(const std::vector<Variation>& variations,
                                              const InputTexts& fixed, const WindowState& started) {
    InputTexts texts = fixed;
    for (const Variation& variation : variations) {
        texts[Index(variation.field)] = DefaultInputTexts()[Index(variation.field)];
    }
    WindowState window = started;
    NoCharts noCharts;
    const StartOutcome outcome = RunStart(texts, window, noCharts);
    if (outcome.refusedModelField) {
        return RefusedModelFieldMessage(*outcome.refusedModelField, window.choice);
    }
    if (outcome.refusedParachute) {
        return RefusedParachuteMessage(*outcome.refusedParachute, window.choice);
    }
    if (!outcome.rejected) {
        return std::nullopt;
    }
    return RejectedFieldMessage(*outcome.rejected, texts[Index(*outcome.rejected)],
                                outcome.tooLarge);
}

std::string StatusText(const StudyRow& row) {
    switch (row.status) {
    case RunStatus::Ok:
        return "ok";
    case RunStatus::Grounded:
        return "hebt nicht ab";
    // Failed leaves the switch and returns the row's error text.
    case RunStatus::Failed:
        break;
    }
    return row.error;
}

std::vector<StudyRow> RunStudy(const std::vector<Variation>& variations, const InputTexts& texts,
                               const WindowState& started, const StudyHooks& hooks) {
    std::vector<StudyRow> rows;
    // Every row begins as Ok with empty results; RunRow sets the real status.
    for (auto& values : Combinations(variations)) {
        rows.push_back({std::move(values), {}, {}, RunStatus::Ok, {}});
    }
    const std::size_t total = rows.size();
    // One flag per row: the worker stores it with release once the row is final, and the
    // delivering thread loads it with acquire before reading that row.
    const auto done = std::make_unique<std::atomic<bool>[]>(total);
    // Each post-increment claims one index, so no row runs twice; `count` only feeds progress.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> count{0};
    // Without a stop flag the study never stops early.
    const auto stopped = [&hooks] { return hooks.stop && hooks.stop->load(); };
    const auto runOne = [&](std::size_t i) {
        try {
            RunRow(variations, texts, started, hooks.charts, rows[i]);
        } catch (const std::bad_alloc&) {
            rows[i].status = RunStatus::Failed;
            rows[i].error = "Zu wenig Arbeitsspeicher";
        }
        done[i].store(true, std::memory_order_release);
        ++count;
    };
    // Rows [0, emitted) have gone to `finished`, in order; only the calling thread advances it.
    std::size_t emitted = 0;
    const auto deliver = [&] {
        // Delivery halts at the first row not yet done, so a finished later row waits for all
        // earlier ones.
        for (; emitted < total && done[emitted].load(std::memory_order_acquire); ++emitted) {
            if (hooks.finished) {
                hooks.finished(rows[emitted]);
            }
        }
        if (hooks.progress) {
            hooks.progress(count, total);
        }
    };

    const auto work = [&] {
        // Once stop is set, no worker claims a new row; a row already running finishes.
        for (std::size_t i = next++; i < total && !stopped(); i = next++) {
            runOne(i);
        }
    };
    // hardware_concurrency may report 0; the clamp makes that 1 and never starts more workers than
    // rows.
    const std::size_t cores =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, total);
    std::vector<JoiningThread> threads;
    try {
        while (threads.size() < cores) {
            // A failed thread start raises system_error, which ends this loop with the threads
            // started so far.
            threads.push_back(hooks.startThread ? hooks.startThread(work) : JoiningThread(work));
        }
    } catch (const std::system_error&) {
        // Fewer threads than cores: those running share the runs.
    }
    if (threads.empty()) {
        // No thread at all: the calling thread runs them, reporting between runs.
        for (std::size_t i = next++; i < total && !stopped(); i = next++) {
            runOne(i);
            deliver();
        }
    } else {
        // Polls until every row is delivered or stop is set.
        while (emitted < total && !stopped()) {
            deliver();
            std::this_thread::sleep_for(kPollInterval);
        }
        threads.clear();
    }
    // Passes on the rows finished after the last poll, and the final progress.
    deliver();
    // After a stop, rows behind the first undone one are dropped even if finished: rows 0, 1 and 3
    // done with 2 undone keep two rows.
    rows.resize(emitted);
    return rows;
}

std::string StudyCsvHeader(const std::vector<Variation>& variations) {
    // The UTF-8 byte order mark makes spreadsheet programs read the umlauts of the header as
    // UTF-8.
    std::string csv = "\xEF\xBB\xBF";
    for (const Variation& variation : variations) {
        csv += Cell(OneLineCaption(TextsOf(variation.field).caption)) + ';';
    }
    return csv +
           "opt. Füllung in l;Höhe-max in m;v-Brennschluss in m/s;Gesamtflugzeit in s;"
           "Steigzeit in s;Fallzeit in s;v-Aufschlag in m/s;Status" +
           kLineEnd;
}

std::string StudyCsvRow(const StudyRow& row) {
    std::string csv;
    for (const std::string& value : row.values) {
        csv += Cell(value) + ';';
    }
    // An absent result becomes an empty cell, keeping the columns aligned.
    for (const std::optional<float>& result : row.results) {
        csv += (result ? CsvNumber(*result) : "") + ';';
    }
    return csv + Cell(StatusText(row)) + kLineEnd;
}

std::string StudyCsv(const std::vector<Variation>& variations, const std::vector<StudyRow>& rows) {
    std::string csv = StudyCsvHeader(variations);
    for (const StudyRow& row : rows) {
        csv += StudyCsvRow(row);
    }
    return csv;
}

std::string ProgressBar(std::size_t done, std::size_t total) {
    // `done * 40 / total` characters are filled: 50 of 100 give 20 '#' and 20 spaces; an empty
    // study shows a full bar.
    const std::size_t filled = total == 0 ? kProgressWidth : done * kProgressWidth / total;
    return "\r[" + std::string(filled, '#') + std::string(kProgressWidth - filled, ' ') + "] " +
           std::to_string(done) + " / " + std::to_string(total);
}

} // namespace df
