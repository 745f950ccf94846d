// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/all_cores.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <system_error>
#include <thread>
#include <vector>

namespace df {

void ForEachOnAllCores(int count, const std::function<void(int)>& work) {
    std::fenv_t environment;
    std::fegetenv(&environment);
    std::atomic<int> next{0};
    const auto share = [&] {
        std::fesetenv(&environment);
        for (int n = next++; n < count; n = next++) {
            work(n);
        }
    };
    // Beyond a few threads the start of each costs more than its share of the work.
    constexpr unsigned kMostThreads = 16;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMostThreads);
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < threads) {
            helpers.emplace_back(share);
        }
    } catch (const std::system_error&) {
        // Fewer threads than cores: those running share the work.
    }
    share();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

} // namespace df
