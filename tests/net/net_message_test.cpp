#include "net/net_message.h"

#include <gtest/gtest.h>

#include <string>

TEST(NetMessage, CapacityFourTakesOneIntAndRefusesTheNext) {
    NetMessage m(4);
    m.WriteInt(7);
    EXPECT_FALSE(m.Failed());
    m.WriteInt(8);
    EXPECT_TRUE(m.Failed());
    EXPECT_EQ(m.Length(), 4);
}

TEST(NetMessage, ResetBufferReadsAsEmpty) {
    NetMessage m(8);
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
    EXPECT_EQ(b, 44);
}

TEST(NetMessage, NegativeStringCountIsAFailedRead) {
    NetMessage m(8);
    m.WriteInt(-5).Seek(0);
    char text[10] = "junk";
    m.ReadString(text, 9);
    EXPECT_TRUE(m.Failed());
    EXPECT_STREQ(text, "");
}
