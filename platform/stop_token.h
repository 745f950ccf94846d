// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// A request to stop a long computation, asked by another thread, and a thread
// joined when it goes. The library's std::stop_token and std::jthread where
// it has them; Emscripten's library has neither, and there small stand-ins
// with the calls the program uses serve.
#pragma once

#include <version>

#if defined(__cpp_lib_jthread)
#include <stop_token>
#include <thread>
#else
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#endif

namespace df {

#if defined(__cpp_lib_jthread)
using StopToken = std::stop_token;
using StopSource = std::stop_source;
using JoiningThread = std::jthread;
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

class JoiningThread {
public:
    JoiningThread() = default;
    template <typename Work>
    explicit JoiningThread(Work&& work) : thread_(std::forward<Work>(work)) {}
    JoiningThread(JoiningThread&&) noexcept = default;
    JoiningThread& operator=(JoiningThread&& other) noexcept {
        Join();
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~JoiningThread() { Join(); }

private:
    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::thread thread_;
};
#endif

} // namespace df
