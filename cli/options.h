// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line: what it asks for, checked before anything is computed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QSize>
#include <QString>
#include <QStringList>

#include "model/extra_fields.h"
#include "model/fields.h"
#include "model/parachute.h"
#include "model/sweep_goal.h"
#include "model/trace.h"
#include "road/options.h"

namespace df {

inline constexpr char kToolName[] = "druckflieger-cli";
// An output path that stands for the standard output.
inline constexpr char kStdoutPath[] = "-";

inline constexpr QSize kChartPageSize{492, 492}; // px, the chart pages of the window
inline constexpr int kMaxChartSide = 8192;       // px, keeps a picture within memory

enum class ChartFormat { Png, Pdf, Svg };

struct ChartFile {
    QString path; // kStdoutPath for the standard output
    ChartFormat format = ChartFormat::Png;
};

struct Request {
    std::array<std::string, kInputFieldCount> texts = DefaultInputTexts();
    bool help = false;
    bool version = false;
    bool json = false;
    Model model = Model::Basic;
    ExtraTexts modelTexts = DefaultExtraTexts(); // only the fields of kModelOptions are read
    bool chosenFill = false;                     // --fill given
    std::optional<ChartFile> flightChart;
    std::optional<ChartFile> optimumChart;
    std::optional<ChartFile> studyChart;
    QSize size = kChartPageSize;       // of the chart files
    QString studyCsv;                  // empty: none; the study's rows as they finish
    QString sweepCsv;                  // empty: none
    QString flightCsv;                 // empty: none
    std::vector<Variation> variations; // none, one or two
    std::optional<MeasuredTime> measuredFlightTime;
    std::string measuredTrace;          // empty: none; the file of a measured flight's heights
    TraceColumns traceColumns;          // empty names: guessed from the file
    ParachuteTexts parachute;           // --parachute-*: read on the road with the model fields
    std::optional<Criterion> criterion; // --optimise; empty: the model's own
    bool contest = false;               // --contest=flugzeit
    std::optional<double> landingSpeed; // m/s, > 0: --landing-speed
};

// Parses `arguments` (the first is the program name); UsageError with a German
// message for anything the tool cannot follow.
Request ParseArguments(const QStringList& arguments);

// Parses "WxH" (each side 1 to kMaxChartSide px); nothing for any other text.
std::optional<QSize> ParseChartSize(const QString& text);

} // namespace df
