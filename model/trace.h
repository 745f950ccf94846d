// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A measured flight as a curve: reading the table of an altimeter, a phone's
// barometer or a video analysis, its units, and the launch at t = 0.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace df {

struct TracePoint {
    double time = 0;   // s since launch (negative before it)
    double height = 0; // m above the ground level at launch, positive upwards
};

// The columns the user names: a header name without its unit, or a number
// counted from 1; empty lets the reader guess.
struct TraceColumns {
    std::string time;
    std::string height;
};

struct MeasuredTrace {
    std::vector<TracePoint> points; // in the file's order, rows with a missing cell left out
    std::size_t timeColumn = 0;     // counted from 0
    std::size_t heightColumn = 0;   // counted from 0
    bool fromPressure = false;      // the height was worked out from air pressure
    double noise = 0;               // m, the spread of the heights on the ground before launch
    // The launch lies within this window, which ends at the first sample
    // above the ground's noise: its bounds in s, launchFrom <= 0 <= launchTo.
    double launchFrom = 0;
    double launchTo = 0;
};

// A trace that cannot be read: the German reason, naming the line (counted
// from 1, header lines included) where there is one.
struct TraceRefusal {
    std::string reason;
};

// Reads a trace from the text of a table. The separator (tab, semicolon,
// comma or blanks) and the decimal mark are guessed from the numbers; lines
// above the header are ignored; cells reading NaN or empty are missing.
std::variant<MeasuredTrace, TraceRefusal> ReadTrace(std::string_view text,
                                                    const TraceColumns& columns = {});

// A trace from samples already read (time in s, height in m above any level,
// in their order): samples with a NaN left out, the launch placed as
// ReadTrace places it. A refusal names the sample (counted from 1).
std::variant<MeasuredTrace, TraceRefusal> TraceOfSamples(const std::vector<TracePoint>& samples);

// ReadTrace on a file's contents; the file is only read.
std::variant<MeasuredTrace, TraceRefusal> ReadTraceFile(const std::string& path,
                                                        const TraceColumns& columns = {});

// The height (m) of air pressure `pressure` above the level where the pressure
// is `groundPressure` (both in Pa), by the international barometric formula.
double PressureHeight(double pressure, double groundPressure);

} // namespace df
