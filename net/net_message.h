#pragma once
// A fixed-capacity byte buffer with one cursor, used to build a message field by
// field and read it back. Little-endian, no alignment. An operation that would pass
// the end is skipped and marks the buffer failed; later operations still run.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class NetMessage {
public:
    explicit NetMessage(int32_t capacity);
    // A message holding a copy of count bytes, written and full (no zeroing first: a received
    // packet is copied once).
    NetMessage(const void* bytes, int32_t count);
    NetMessage(const NetMessage&) = delete;
    NetMessage& operator=(const NetMessage&) = delete;
    // A moved-from buffer is empty with capacity 0.
    NetMessage(NetMessage&& other) noexcept;
    NetMessage& operator=(NetMessage&& other) noexcept;

    NetMessage& WriteInt(int32_t value);
    NetMessage& WriteByte(int value);
    NetMessage& WriteBytes(const void* bytes, int32_t count);
    NetMessage& WriteString(std::string_view text);
    // A null text writes an empty string.
    NetMessage& WriteString(const char* text);

    NetMessage& ReadInt(int32_t& value);
    NetMessage& ReadByte(uint8_t& value);
    NetMessage& ReadBytes(void* destination, int32_t count);
    // Reads a string field into destination[0 .. bound] (bound + 1 bytes) and always
    // terminates it; the cursor ends after the whole field whatever the bound.
    NetMessage& ReadString(char* destination, int32_t bound);
    // The same field into a string: at most bound bytes are kept (up to a zero byte, as the
    // terminated form reads), the rest is skipped.
    NetMessage& ReadString(std::string& text, int32_t bound);

    NetMessage& Seek(int32_t offset);
    void Reset();

    uint8_t* Data() { return bytes_.get(); }
    const uint8_t* Data() const { return bytes_.get(); }
    int32_t Length() const { return length_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Cursor() const { return cursor_; }
    bool Failed() const { return failed_; }

    // Real numbers travel as their IEEE-754 single-precision bit pattern.
    static int32_t FloatBits(float value) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static float BitsToFloat(int32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    // Moves the cursor over the unkept rest of a string field.
    void SkipStringRest(int32_t rest);

    std::unique_ptr<uint8_t[]> bytes_;
    int32_t capacity_;
    int32_t cursor_ = 0;
    int32_t length_ = 0;
    bool failed_ = false;
};
