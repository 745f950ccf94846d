// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// Independent pieces of work shared out over the processor's cores.
#pragma once

#include <functional>

namespace df {

// Calls work(n) once for each n in [0, count), on as many threads as there are
// cores (at most 16); with fewer when a thread cannot be started, down to the
// caller's own. Each thread takes the caller's floating-point environment
// (rounding, precision) and keeps its own flags. work must not throw.
void ForEachOnAllCores(int count, const std::function<void(int)>& work);

} // namespace df
