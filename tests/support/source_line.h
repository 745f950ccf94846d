// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The line of a source file on which a text first occurs, for checking the
// "(unit, Zeile N)" part of assertion messages against the real source.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace df::test {

// `file` is relative to the source tree that DF_SOURCE_DIR names; 0 if not found.
inline int SourceLineOf(const std::string& file, const std::string& text) {
    const char* root = std::getenv("DF_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find(text) != std::string::npos) {
            return number;
        }
    }
    return 0;
}

} // namespace df::test
