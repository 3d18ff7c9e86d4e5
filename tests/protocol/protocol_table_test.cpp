// Every name of the vocabulary has its struct, and every struct reads back what it wrote:
// the same bytes again, and a failure for every message cut short.

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "protocol/protocol.h"
#include "tests/protocol/protocol_samples.h"

namespace {
const char* NameOf(MessageId id) {
    const MessageName* entry = FindMessageName(id);
    return entry ? entry->name : "(unknown)";
}

std::vector<uint8_t> Bytes(const NetMessage& message) {
    return std::vector<uint8_t>(message.Data(), message.Data() + message.Length());
}

template <class M>
void CheckRoundTrip(const M& sample) {
    SCOPED_TRACE(NameOf(M::kId));
    const NetMessage written = Encode(sample);
    EXPECT_FALSE(written.Failed());
    EXPECT_EQ(written.Length(), 4 + sample.Size());
    EXPECT_EQ(written.Length(), written.Capacity());

    // As a handler gets it: the fields after the id, and nothing left over after reading.
    NetMessage fields(written.Length());
    fields.WriteBytes(written.Data() + 4, written.Length() - 4).Seek(0);
    M read;
    ASSERT_TRUE(Decode(fields, read));
    EXPECT_EQ(fields.Cursor(), fields.Length());
    EXPECT_EQ(Bytes(Encode(read)), Bytes(written));

    M whole;
    EXPECT_TRUE(DecodePayload(written.Data(), written.Length(), whole));
    EXPECT_EQ(Bytes(Encode(whole)), Bytes(written));
}

template <class M>
void CheckCutShortFails(const M& sample) {
    SCOPED_TRACE(NameOf(M::kId));
    const NetMessage written = Encode(sample);
    for (int32_t cut = 4; cut < written.Length(); ++cut) {
        M read;
        EXPECT_FALSE(DecodePayload(written.Data(), cut, read)) << "cut after " << cut << " bytes";
    }
}
}  // namespace

TEST(ProtocolTable, EveryNameOfTheVocabularyHasExactlyOneStruct) {
    const std::set<MessageId> ids(kProtocolMessageIds.begin(), kProtocolMessageIds.end());
    EXPECT_EQ(ids.size(), kProtocolMessageIds.size()) << "a struct is listed twice";
    EXPECT_EQ(kProtocolMessageIds.size(), kMessageNames.size());
    for (const MessageName& name : kMessageNames) EXPECT_EQ(ids.count(name.id), 1u) << name.name;
    for (MessageId id : kProtocolMessageIds) EXPECT_NE(FindMessageName(id), nullptr) << std::hex << id;
}

TEST(ProtocolTable, TheSamplesCoverEveryStruct) {
    std::set<MessageId> sampled;
    std::apply([&](const auto&... sample) { (sampled.insert(std::decay_t<decltype(sample)>::kId), ...); },
               ProtocolSamples());
    EXPECT_EQ(sampled, std::set<MessageId>(kProtocolMessageIds.begin(), kProtocolMessageIds.end()));
}

TEST(ProtocolRoundTrip, EveryMessageReadsBackTheBytesItWrote) {
    std::apply([](const auto&... sample) { (CheckRoundTrip(sample), ...); }, ProtocolSamples());
}

TEST(ProtocolRoundTrip, EveryMessageCutShortFailsToRead) {
    std::apply([](const auto&... sample) { (CheckCutShortFails(sample), ...); }, ProtocolSamples());
}

TEST(ProtocolRoundTrip, APayloadOfAnotherMessageIsNotRead) {
    const NetMessage money = Encode(MoneyMessage{.money = 5});
    TradeMoneyValMessage other;
    EXPECT_FALSE(DecodePayload(money.Data(), money.Length(), other));
    MoneyMessage same;
    EXPECT_FALSE(DecodePayload(money.Data(), 3, same));
}

TEST(ProtocolRoundTrip, ReadingStartsFromTheDefaults) {
    // A struct used again for the next message keeps nothing of the previous one.
    InventoryChangeMessage change{.replace = 1, .entries = {{3, SampleItem(1, 1, 0)}}};
    const NetMessage empty = Encode(InventoryChangeMessage{});
    ASSERT_TRUE(DecodePayload(empty.Data(), empty.Length(), change));
    EXPECT_EQ(change.replace, 0);
    EXPECT_TRUE(change.entries.empty());

    // An empty "namePass" reads as version 0, never as the current version.
    NamePassMessage login;
    NetMessage nothing(0);
    EXPECT_FALSE(Decode(nothing, login));
    EXPECT_EQ(login.version, 0.0f);
}
