/*
 * Implements a fixed-capacity byte buffer with one cursor shared by writing and reading, where
 * length_ is the furthest point any write has reached. Integers are stored as four little-endian
 * bytes. Strings are a four-byte count followed by that many bytes, with no terminator. A write
 * past capacity, a read past length or a seek out of range sets the failed flag and leaves the
 * cursor where it was; the flag stays set until Reset.
 */
#include "net/net_message.h"

#include <cstring>

#include <algorithm>
#include <utility>

// The buffer is zero-filled. A negative capacity becomes 0, so every later write fails.
NetMessage::NetMessage(int32_t capacity)
    : bytes_(new uint8_t[static_cast<size_t>(std::max<int32_t>(capacity, 0))]()),
      capacity_(std::max<int32_t>(capacity, 0)) {}

// Holds a copy of received bytes with both cursor and length at count, so reading needs a Seek(0)
// first.
NetMessage::NetMessage(const void* bytes, int32_t count)
    : bytes_(new uint8_t[static_cast<size_t>(std::max<int32_t>(count, 0))]),
      capacity_(std::max<int32_t>(count, 0)),
      cursor_(capacity_),
      length_(capacity_) {
    if (capacity_ > 0) std::memcpy(bytes_.get(), bytes, static_cast<size_t>(capacity_));
}

NetMessage::NetMessage(NetMessage&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      capacity_(std::exchange(other.capacity_, 0)),
      cursor_(std::exchange(other.cursor_, 0)),
      length_(std::exchange(other.length_, 0)),
      failed_(std::exchange(other.failed_, false)) {}

NetMessage& NetMessage::operator=(NetMessage&& other) noexcept {
    if (this != &other) {
        bytes_ = std::move(other.bytes_);
        capacity_ = std::exchange(other.capacity_, 0);
        cursor_ = std::exchange(other.cursor_, 0);
        length_ = std::exchange(other.length_, 0);
        failed_ = std::exchange(other.failed_, false);
    }
    return *this;
}

NetMessage& NetMessage::WriteBytes(const void* bytes, int32_t count) {
    if (count < 0 || static_cast<int64_t>(cursor_) + count > capacity_) {
        failed_ = true;
        return *this;
    }
    if (count > 0) std::memcpy(bytes_.get() + cursor_, bytes, static_cast<size_t>(count));
    cursor_ += count;
    // Writing after a seek back into earlier data overwrites it without shrinking length.
    length_ = std::max(length_, cursor_);
    return *this;
}

NetMessage& NetMessage::WriteInt(int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    const uint8_t le[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                           static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    return WriteBytes(le, 4);
}

NetMessage& NetMessage::WriteByte(int value) {
    const uint8_t b = static_cast<uint8_t>(value & 0xFF);
    return WriteBytes(&b, 1);
}

NetMessage& NetMessage::WriteString(std::string_view text) {
    // If the text does not fit, the count may still have been written, leaving the cursor just
    // after it.
    WriteInt(static_cast<int32_t>(text.size()));
    return WriteBytes(text.data(), static_cast<int32_t>(text.size()));
}

NetMessage& NetMessage::WriteString(const char* text) { return WriteString(std::string_view(text ? text : "")); }

NetMessage& NetMessage::ReadBytes(void* destination, int32_t count) {
    if (count < 0 || static_cast<int64_t>(cursor_) + count > length_) {
        failed_ = true;
        return *this;
    }
    if (count > 0) std::memcpy(destination, bytes_.get() + cursor_, static_cast<size_t>(count));
    cursor_ += count;
    return *this;
}

NetMessage& NetMessage::ReadInt(int32_t& value) {
    uint8_t le[4];
    const int32_t before = cursor_;
    ReadBytes(le, 4);
    // A failed read leaves the cursor unmoved, and that is how value is kept untouched in that
    // case.
    if (cursor_ != before) {
        value = static_cast<int32_t>(static_cast<uint32_t>(le[0]) | static_cast<uint32_t>(le[1]) << 8 |
                                     static_cast<uint32_t>(le[2]) << 16 | static_cast<uint32_t>(le[3]) << 24);
    }
    return *this;
}

NetMessage& NetMessage::ReadByte(uint8_t& value) { return ReadBytes(&value, 1); }

NetMessage& NetMessage::ReadString(char* destination, int32_t bound) {
    if (bound < 0) bound = 0;
    int32_t count = 0;
    ReadInt(count);
    if (count < 0) {
        // No sender writes a negative count: treat it as a failed read.
        failed_ = true;
        destination[0] = '\0';
        return *this;
    }
    // destination needs bound + 1 bytes. For example, count 30 with bound 20 keeps 20 bytes,
    // terminates at destination[20], and skips the other 10.
    const int32_t kept = std::min(count, bound);
    const int32_t before = cursor_;
    ReadBytes(destination, kept);
    // cursor_ - before is the kept count when the read succeeds and 0 when it fails, so the
    // terminator always lands right after what was copied.
    destination[cursor_ - before] = '\0';
    SkipStringRest(count - kept);
    return *this;
}

NetMessage& NetMessage::ReadString(std::string& text, int32_t bound) {
    text.clear();
    if (bound < 0) bound = 0;
    int32_t count = 0;
    ReadInt(count);
    if (count < 0) {
        failed_ = true;
        return *this;
    }
    const int32_t kept = std::min(count, bound);
    if (kept > 0 && static_cast<int64_t>(cursor_) + kept <= length_) {
        const char* start = reinterpret_cast<const char*>(bytes_.get() + cursor_);
        // strnlen cuts the text at an embedded zero byte, but every kept byte is still consumed.
        text.assign(start, strnlen(start, static_cast<size_t>(kept)));
        cursor_ += kept;
    } else if (kept > 0) {
        failed_ = true;
    }
    SkipStringRest(count - kept);
    return *this;
}

void NetMessage::SkipStringRest(int32_t rest) {
    // Skip the rest of the field in pieces of 100 bytes and a last piece of at most 100.
    // Once a whole piece does not fit, no later whole piece can (the cursor stays put), so
    // only the last piece is tried: a huge count from the network costs no time.
    char scratch[100];
    while (rest > 0) {
        const int32_t piece = std::min<int32_t>(rest, sizeof scratch);
        const int32_t at = cursor_;
        ReadBytes(scratch, piece);
        rest -= piece;
        if (cursor_ == at && rest > 0) {
            // For example, rest 350 with 50 bytes left: the first piece of 100 fails and rest
            // becomes 250, then the last piece, 250 % 100 = 50, is read. The cursor ends at the
            // buffer's end with failed already set.
            const int32_t last = rest % static_cast<int32_t>(sizeof scratch);
            ReadBytes(scratch, last == 0 ? static_cast<int32_t>(sizeof scratch) : last);
            break;
        }
    }
}

NetMessage& NetMessage::Seek(int32_t offset) {
    // The cursor may be placed beyond length, up to capacity. A later read there fails; a write
    // there extends length.
    if (offset < 0 || offset > capacity_) {
        failed_ = true;
        return *this;
    }
    cursor_ = offset;
    return *this;
}

// Keeps the buffer and its capacity for reuse. The old bytes remain but cannot be read until they
// are written again, since reads stop at length.
void NetMessage::Reset() {
    cursor_ = 0;
    length_ = 0;
    failed_ = false;
}
