// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A request to stop a long computation, asked by another thread. The library's
// std::stop_token where it has one; Emscripten's library has none, and there a
// small stand-in with the same two calls serves.
#pragma once

#include <version>

#if defined(__cpp_lib_jthread)
#include <stop_token>
#else
#include <atomic>
#include <memory>
#endif

namespace df {

#if defined(__cpp_lib_jthread)
using StopToken = std::stop_token;
using StopSource = std::stop_source;
#else
class StopToken {
public:
    StopToken() = default;
    bool stop_requested() const noexcept { return state_ && state_->load(); }
    bool stop_possible() const noexcept { return state_ != nullptr; }

private:
    friend class StopSource;
    explicit StopToken(std::shared_ptr<std::atomic<bool>> state) : state_(std::move(state)) {}
    std::shared_ptr<std::atomic<bool>> state_;
};

class StopSource {
public:
    bool request_stop() noexcept { return !state_->exchange(true); }
    bool stop_requested() const noexcept { return state_->load(); }
    StopToken get_token() const noexcept { return StopToken(state_); }

private:
    std::shared_ptr<std::atomic<bool>> state_ = std::make_shared<std::atomic<bool>>(false);
};
#endif

} // namespace df
