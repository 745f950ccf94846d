// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies: the full optimisation for every value of one varied
// input, or for every pair of values of two, spread over all cores.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/road.h"

namespace df {

// The seven results of one run as numbers, in the order of the result fields:
// optimal fill (l), apex height (m), burnout velocity (m/s), total flight
// time, ascent time, fall time (s), impact velocity (m/s).
using ResultNumbers = std::array<float, kResultFieldCount>;

struct StudyRow {
    std::vector<std::string> values; // the field texts of the varied inputs
    ResultNumbers results{};         // valid only without an error
    std::string error;               // the run's German error text, empty on success
};

// Called from the study's own thread with the runs done so far and in all.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Each run is a Start (without charts) on a copy of `started` with `texts`
// and the varied values; rows in the order of the first variation, the second
// varying fastest. `progress` is called now and then while the runs go on.
std::vector<StudyRow> RunStudy(const std::vector<Variation>& variations, const InputTexts& texts,
                               const WindowState& started, const Progress& progress);

// The study as CSV in the German spreadsheet form: the varied values, the
// seven results and the error text of each run.
std::string StudyCsv(const std::vector<Variation>& variations, const std::vector<StudyRow>& rows);

// A progress bar for a terminal: "\r[#####     ]  50 / 100".
std::string ProgressBar(std::size_t done, std::size_t total);

} // namespace df
