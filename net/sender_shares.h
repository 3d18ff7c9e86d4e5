#pragma once
// How many packets each sender has in a receive queue, so that one connection can hold
// only a bounded share of it and a flood from one socket cannot crowd out the others.
// Network threads add; the thread that takes packets removes. Safe between threads.

#include <cstdint>
#include <mutex>
#include <unordered_map>

class SenderShares {
public:
    // share: packets one sender may have queued at once; 0 = no limit.
    explicit SenderShares(int32_t share = 0) : share_(share) {}

    void SetShare(int32_t share) {
        std::lock_guard<std::mutex> lock(mutex_);
        share_ = share;
    }
    // How many more packets the sender may queue now (a large number without a limit).
    int32_t Room(int32_t sender) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (share_ <= 0) return INT32_MAX;
        const auto found = queued_.find(sender);
        const int32_t held = found == queued_.end() ? 0 : found->second;
        return held < share_ ? share_ - held : 0;
    }
    void Added(int32_t sender, int32_t count) {
        if (count <= 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (share_ > 0) queued_[sender] += count;
    }
    void Taken(int32_t sender) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queued_.find(sender);
        if (found == queued_.end()) return;
        if (--found->second <= 0) queued_.erase(found);
    }
    int32_t Held(int32_t sender) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queued_.find(sender);
        return found == queued_.end() ? 0 : found->second;
    }

private:
    mutable std::mutex mutex_;
    int32_t share_;
    std::unordered_map<int32_t, int32_t> queued_;
};
