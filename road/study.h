// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies: the full optimisation for every value of one varied
// input, or for every pair of values of two, spread over all cores.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/stop_token.h"
#include "road/options.h"
#include "road/road.h"

namespace df {

// The seven results of one run as numbers, in the order of the result fields:
// optimal fill (l), apex height (m), burnout velocity (m/s), total flight
// time, ascent time, fall time (s), impact velocity (m/s); a result that does
// not belong to the run's rocket is absent.
using ResultCells = std::array<std::optional<float>, kResultFieldCount>;

enum class RunStatus { Ok, Grounded, Failed };

struct StudyRow {
    std::vector<std::string> values; // the field texts of the varied inputs
    ResultCells results{};
    // m^3, the water flown as the model holds it (the basic model's 32 bits,
    // the fuller model's 64), where the results hold the fill.
    std::optional<double> fill;
    RunStatus status = RunStatus::Ok;
    std::string error; // the German error text of a failed run
};

// Called from the calling thread with the runs done so far and in all.
using Progress = std::function<void(std::size_t done, std::size_t total)>;
// Called from the calling thread with each row, in order, as soon as it and
// every row before it are done.
using RowSink = std::function<void(const StudyRow& row)>;
// Starts a worker; raises std::system_error as a thread does when the
// system has no thread to give.
using ThreadStarter = std::function<JoiningThread(std::function<void()> work)>;

struct StudyHooks {
    Progress progress;                       // now and then, may be empty
    RowSink finished;                        // may be empty
    const std::atomic<bool>* stop = nullptr; // once true, no further run starts
    ThreadStarter startThread;               // empty: a JoiningThread
    // Takes the charts of every run, from all workers at once: the tool
    // measures them, for the errors the window would show. None: the runs
    // skip their charts (the Python module); a chart that would fail then
    // fails no run.
    ChartPainter* charts = nullptr;
};

// Each run is a Start on a copy of `started` with `texts` and the varied
// values, its charts given to `hooks.charts`; rows in the order of the first
// variation, the second varying fastest. Workers run on as many threads as
// there are cores, fewer when the system gives fewer (the calling thread
// alone at the least), with the same rows. Returns the rows done in order:
// all of them, or those before the first left undone when `stop` was set.
std::vector<StudyRow> RunStudy(const std::vector<Variation>& variations, const InputTexts& texts,
                               const WindowState& started, const StudyHooks& hooks);

// A study stops before its first run at a fixed input the window would
// refuse: the message for it (the varied inputs at their defaults), if any.
std::optional<std::string> RejectedFixedInput(const std::vector<Variation>& variations,
                                              const InputTexts& texts, const WindowState& started);

// "ok", "hebt nicht ab" or the German error of a failed run.
std::string StatusText(const StudyRow& row);

// The study as CSV in the German spreadsheet form: the header, then per run
// the varied values, the seven results and its status ("ok", "hebt nicht
// ab" or the German error).
std::string StudyCsvHeader(const std::vector<Variation>& variations);
std::string StudyCsvRow(const StudyRow& row);
std::string StudyCsv(const std::vector<Variation>& variations, const std::vector<StudyRow>& rows);

// A progress bar for a terminal: "\r[#####     ]  50 / 100".
std::string ProgressBar(std::size_t done, std::size_t total);

} // namespace df
