// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the tool in-process and keeps what it said.
#pragma once

#include <sstream>
#include <string>

#include <QStringList>

#include "cli/cli.h"

namespace df {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun RunTool(const QStringList& options) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(QStringList{"druckflieger-cli"} + options, out, err);
    return {status, out.str(), err.str()};
}

inline constexpr char kPrefix[] = "druckflieger-cli: ";

// The seven lines of the default inputs.
inline constexpr char kDefaultReport[] = "opt. Füllung\t 0,74 l\n"
                                         "Höhe-max\t  40,72 m\n"
                                         "v-Brennschluss\t 37,2 m/s\n"
                                         "Gesamtflugzeit\t    5,82 s\n"
                                         "Steigzeit\t    2,67 s\n"
                                         "Fallzeit\t    3,15 s\n"
                                         "v-Aufschlag\t-22,01 m/s\n";

} // namespace df
