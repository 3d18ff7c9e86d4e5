/*
 * Checks the bounds handling of NetMessage, a fixed-capacity byte buffer with a write length, a
 * read cursor and a failure flag. A write or read that does not fit sets the flag without moving
 * the length or cursor and without touching the destination. Strings travel as a 4-byte
 * little-endian count followed by their bytes, and reads cut them to a caller's bound.
 */
#include "net/net_message.h"

#include <gtest/gtest.h>

#include <string>

TEST(NetMessage, CapacityFourTakesOneIntAndRefusesTheNext) {
    NetMessage m(4);
    m.WriteInt(7);
    EXPECT_FALSE(m.Failed());
    m.WriteInt(8);
    EXPECT_TRUE(m.Failed());
    // The refused int leaves the length at 4.
    EXPECT_EQ(m.Length(), 4);
}

TEST(NetMessage, ResetBufferReadsAsEmpty) {
    NetMessage m(8);
    // Reset empties the buffer, so the read that follows finds nothing.
    m.WriteInt(1).Reset();
    int32_t v = 42;
    m.ReadInt(v);
    EXPECT_TRUE(m.Failed());
    EXPECT_EQ(v, 42);
}

TEST(NetMessage, LongStringIsCutToBoundAndFollowingFieldsStillRead) {
    NetMessage m(300);
    m.WriteString(std::string(250, 'x')).WriteInt(1234);
    m.Seek(0);
    char text[101];
    int32_t after = 0;
    // text holds 100 characters plus the terminator. The other 150 bytes of the field are skipped,
    // and the cut does not count as a failure.
    m.ReadString(text, 100).ReadInt(after);
    EXPECT_EQ(std::string(text), std::string(100, 'x'));
    EXPECT_EQ(after, 1234);
    EXPECT_FALSE(m.Failed());
}

TEST(NetMessage, EmptyStringConsumesFourBytes) {
    NetMessage m(8);
    m.WriteString("").Seek(0);
    char text[10] = "junk";
    m.ReadString(text, 9);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(m.Cursor(), 4);
}

TEST(NetMessage, FloatPatternTravelsThroughInts) {
    NetMessage m(4);
    m.WriteInt(NetMessage::FloatBits(1.5f));
    // Ints are stored little-endian; the bit pattern of 1.5f is 0x3FC00000.
    const uint8_t expected[4] = {0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(0, std::memcmp(m.Data(), expected, 4));
    m.Seek(0);
    int32_t bits = 0;
    m.ReadInt(bits);
    EXPECT_EQ(NetMessage::BitsToFloat(bits), 1.5f);
}

TEST(NetMessage, WriteByteKeepsLowEightBits) {
    NetMessage m(1);
    m.WriteByte(300).Seek(0);
    uint8_t b = 0;
    m.ReadByte(b);
    // 300 is 0x12C, and only its low byte 0x2C, which is 44, is kept.
    EXPECT_EQ(b, 44);
}

TEST(NetMessage, NegativeStringCountIsAFailedRead) {
    NetMessage m(8);
    m.WriteInt(-5).Seek(0);
    char text[10] = "junk";
    m.ReadString(text, 9);
    EXPECT_TRUE(m.Failed());
    // The destination is still set to an empty string.
    EXPECT_STREQ(text, "");
}

TEST(NetMessage, ReadPastLengthLeavesDestinationAndCursor) {
    NetMessage m(16);
    m.WriteByte(1).WriteByte(2).Seek(0);
    int32_t v = 99;
    // Only 2 of the 4 bytes exist, so the int read fails without moving the cursor or changing v.
    m.ReadInt(v);
    EXPECT_TRUE(m.Failed());
    EXPECT_EQ(v, 99);
    EXPECT_EQ(m.Cursor(), 0);
    uint8_t b = 0;
    m.ReadByte(b);  // a smaller read that fits still lands
    EXPECT_EQ(b, 1);
    EXPECT_EQ(m.Cursor(), 1);
}

TEST(NetMessage, FailedWriteDoesNotMoveCursorAndSmallerWriteStillLands) {
    NetMessage m(6);
    m.WriteInt(1).WriteInt(2).WriteByte(7);
    EXPECT_TRUE(m.Failed());
    // The second int would need bytes 4 to 7 of a 6-byte buffer and is refused. The byte still
    // fits at index 4, giving a length of 5.
    EXPECT_EQ(m.Length(), 5);
    EXPECT_EQ(m.Data()[4], 7);
}

TEST(NetMessage, StringCountBeyondTheDataIsCheapAndFails) {
    // A damaged or hostile count must not make the reader loop for long or read past the end.
    NetMessage m(64);
    m.WriteInt(0x7FFFFFFF).WriteBytes("abcdefghij", 10).Seek(0);
    char text[5];
    m.ReadString(text, 4);
    // The first 4 bytes land in text, then the read fails because the count is far beyond the 10
    // bytes that follow it.
    EXPECT_STREQ(text, "abcd");
    EXPECT_TRUE(m.Failed());
    EXPECT_LE(m.Cursor(), m.Length());
}

TEST(NetMessage, StringSkipLandsOnTheLastPartialPiece) {
    // 250-byte field, bound 0: pieces of 100, 100 and 50 are skipped.
    NetMessage m(300);
    m.WriteString(std::string(250, 'y')).WriteInt(-3).Seek(0);
    char text[1];
    int32_t after = 0;
    m.ReadString(text, 0).ReadInt(after);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(after, -3);
    EXPECT_FALSE(m.Failed());
}

TEST(NetMessage, NullTextWritesAnEmptyString) {
    NetMessage m(8);
    m.WriteString(static_cast<const char*>(nullptr));
    // A null pointer is written as a count of 0 and nothing else.
    EXPECT_EQ(m.Length(), 4);
    EXPECT_EQ(m.Data()[0], 0);
}
