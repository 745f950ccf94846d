// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless tool: one Start without a window, results on a stream.
#pragma once

#include <ostream>

#include <QStringList>

namespace df {

// Exit statuses of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;   // an error during the computation
inline constexpr int kExitRejected = 2; // a rejected input field or a bad command line

// Runs the tool on `arguments` (the first is the program name). Writes the
// results to `out` only when the whole computation succeeded, otherwise a
// German message to `err`. Returns the exit status.
int RunCli(const QStringList& arguments, std::ostream& out, std::ostream& err);

} // namespace df
