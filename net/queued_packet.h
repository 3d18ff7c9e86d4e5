#pragma once
// The bytes of one received packet while it waits in the receive queue. Most of what
// clients send (positions, heartbeats, clicks) is small: such a packet is kept in the entry
// itself, so queueing it allocates nothing; a larger one is copied to the heap.

#include <cstdint>
#include <cstring>
#include <memory>

class QueuedPacket {
public:
    static constexpr int32_t kInlineBytes = 64;

    QueuedPacket() = default;
    QueuedPacket(const void* bytes, int32_t count) { Assign(bytes, count); }
    QueuedPacket(const QueuedPacket&) = delete;
    QueuedPacket& operator=(const QueuedPacket&) = delete;
    // A moved-from packet is empty.
    QueuedPacket(QueuedPacket&& other) noexcept { TakeFrom(other); }
    QueuedPacket& operator=(QueuedPacket&& other) noexcept {
        if (this != &other) TakeFrom(other);
        return *this;
    }

    // Holds a copy of count bytes (nothing for count <= 0).
    void Assign(const void* bytes, int32_t count) {
        if (count <= 0) {
            Clear();
            return;
        }
        if (count <= kInlineBytes) {
            heap_.reset();
            std::memcpy(inline_, bytes, static_cast<size_t>(count));
        } else {
            heap_.reset(new uint8_t[static_cast<size_t>(count)]);
            std::memcpy(heap_.get(), bytes, static_cast<size_t>(count));
        }
        length_ = count;
    }
    void Clear() {
        heap_.reset();
        length_ = 0;
    }

    // No packet is ever empty: an empty one is a slot without a packet.
    bool Empty() const { return length_ == 0; }
    explicit operator bool() const { return !Empty(); }
    int32_t Length() const { return length_; }
    const uint8_t* Data() const { return heap_ ? heap_.get() : inline_; }

private:
    void TakeFrom(QueuedPacket& other) {
        heap_ = std::move(other.heap_);
        if (!heap_ && other.length_ > 0) std::memcpy(inline_, other.inline_, static_cast<size_t>(other.length_));
        length_ = other.length_;
        other.length_ = 0;
    }

    std::unique_ptr<uint8_t[]> heap_;
    int32_t length_ = 0;
    uint8_t inline_[kInlineBytes];
};
