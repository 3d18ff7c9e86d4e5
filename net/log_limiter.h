#pragma once
// Keeps a log line that a peer can provoke at will from flooding the log: at most a number
// of lines a second are written, and the first line of a later second says how many were
// left out. Safe to share between threads.

#include <chrono>
#include <cstdint>
#include <mutex>

class LogLimiter {
public:
    explicit LogLimiter(int32_t linesPerSecond = 5) : linesPerSecond_(linesPerSecond) {}

    // Whether to write the line now. When it answers true, skipped is the number of lines
    // left out since the last one written (0 when none).
    bool Allow(int64_t& skipped) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        if (now - windowStart_ >= std::chrono::seconds(1)) {
            windowStart_ = now;
            written_ = 0;
        }
        if (written_ >= linesPerSecond_) {
            ++skipped_;
            return false;
        }
        ++written_;
        skipped = skipped_;
        skipped_ = 0;
        return true;
    }

private:
    const int32_t linesPerSecond_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point windowStart_{};
    int32_t written_ = 0;
    int64_t skipped_ = 0;
};
