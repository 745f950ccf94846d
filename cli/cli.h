// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless tool: the window's Start road without a window, results on a
// stream, charts, tables and parameter studies into files.
#pragma once

#include <ostream>

#include <QStringList>

namespace df {

// Exit statuses of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;   // an error during the computation or while writing
inline constexpr int kExitRejected = 2; // a rejected input field or a bad command line

// Runs the tool on `arguments` (the first is the program name): results to
// `out`, German messages to `err`, each starting with "druckflieger-cli: ".
// `progressBar`: a study draws its progress on `err` (a terminal). Returns the
// exit status. Needs a QGuiApplication for the charts.
int RunCli(const QStringList& arguments, std::ostream& out, std::ostream& err,
           bool progressBar = false);

} // namespace df
