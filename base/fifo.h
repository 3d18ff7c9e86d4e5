#pragma once
// A ring queue of fixed capacity with its own (re-entrant) lock. It is full when the write
// index is one slot behind the read index, so a queue of capacity c holds c - 1 entries.
// Any thread may push; one consumer thread pops. Every operation takes the lock, and
// WithLock lets a caller make a composite operation (check, then push) atomic.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

template <typename T>
class Fifo {
public:
    explicit Fifo(int32_t capacity)
        : slots_(new T[static_cast<size_t>(capacity < 2 ? 2 : capacity)]), capacity_(capacity < 2 ? 2 : capacity) {}
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    int32_t Capacity() const { return capacity_; }

    bool IsEmpty() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return read_ == write_;
    }
    bool IsFull() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return Advance(write_) == read_;
    }
    int32_t Count() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return write_ >= read_ ? write_ - read_ : write_ + capacity_ - read_;
    }

    // Returns false (and leaves entry with the caller) when the queue is full.
    bool Push(T&& entry) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (Advance(write_) == read_) return false;
        slots_[write_] = std::move(entry);
        write_ = Advance(write_);
        return true;
    }

    // Pushes entries[0 .. count) in order under one lock, as many as fit; returns how many
    // did (those left over stay with the caller).
    int32_t PushSome(T* entries, int32_t count) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        int32_t pushed = 0;
        for (; pushed < count && Advance(write_) != read_; ++pushed) {
            slots_[write_] = std::move(entries[pushed]);
            write_ = Advance(write_);
        }
        return pushed;
    }

    // Moves up to most front entries to the back of out under one lock; returns how many.
    template <typename Container>
    int32_t PopSome(Container& out, int32_t most) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        int32_t popped = 0;
        for (; popped < most && read_ != write_; ++popped) {
            out.push_back(std::move(slots_[read_]));
            slots_[read_] = T();
            read_ = Advance(read_);
        }
        return popped;
    }

    // Moves the front entry into entry; false when empty.
    bool Pop(T& entry) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (read_ == write_) return false;
        entry = std::move(slots_[read_]);
        slots_[read_] = T();
        read_ = Advance(read_);
        return true;
    }

    // Runs visit(front entry) under the lock; false when empty.
    template <typename F>
    bool VisitFront(F&& visit) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (read_ == write_) return false;
        visit(slots_[read_]);
        return true;
    }

    // Releases every entry.
    void Clear() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        while (read_ != write_) {
            slots_[read_] = T();
            read_ = Advance(read_);
        }
    }

    template <typename F>
    auto WithLock(F&& body) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return body(*this);
    }

private:
    int32_t Advance(int32_t index) const { return index + 1 == capacity_ ? 0 : index + 1; }

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<T[]> slots_;
    int32_t capacity_;
    int32_t read_ = 0;
    int32_t write_ = 0;
};
