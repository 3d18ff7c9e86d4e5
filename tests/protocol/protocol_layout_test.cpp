// The layouts pinned to the bytes the server writes and reads, and the receivers' text bounds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/design_messages.h"
#include "net/packet.h"
#include "protocol/protocol.h"
#include "server/gazette_messages.h"
#include "tests/protocol/protocol_samples.h"

namespace {
// The whole message as bytes, id included, so it can be compared with a Payload.
std::vector<uint8_t> Bytes(const NetMessage& message) {
    return std::vector<uint8_t>(message.Data(), message.Data() + message.Length());
}

// The id's four bytes followed by the fields given as hex pairs.
std::vector<uint8_t> Payload(MessageId id, const std::string& hex) {
    // The id is written low byte first, the same order in which the expected ints below are laid
    // out.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                  static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
    // Each field byte is two hex digits and a space, so the string is read in steps of three; an
    // empty string leaves just the id.
    for (size_t at = 0; at + 1 < hex.size(); at += 3) {
        unsigned value = 0;
        std::sscanf(hex.c_str() + at, "%2x", &value);
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

// The bytes of a message after its id, as a handler's buffer.
NetMessage FieldsOf(const NetMessage& whole) {
    // Copies everything after the four-byte id and rewinds to the start, giving the same buffer a
    // handler's Decode sees; the message must be at least four bytes long.
    NetMessage fields(whole.Length());
    fields.WriteBytes(whole.Data() + 4, whole.Length() - 4).Seek(0);
    return fields;
}

// A payload written field by field, for messages no sender would make.
NetMessage Raw(MessageId id, const std::vector<int32_t>& ints, const std::string& text = {}, bool withText = false) {
    // Room for the id, the ints, a text length and the text, whether or not the text is written.
    NetMessage message(4 + 4 * static_cast<int32_t>(ints.size()) + 4 + static_cast<int32_t>(text.size()));
    message.WriteInt(static_cast<int32_t>(id));
    for (int32_t value : ints) message.WriteInt(value);
    if (withText) message.WriteString(text);
    return message;
}
}  // namespace

// Each case pairs an Encode result with the exact bytes expected after the id; the farm-bound move
// carries only its direction, and tradeStop is the id alone.
TEST(ProtocolLayout, SmallMessagesHaveTheBytesTheServerReadsAndWrites) {
    struct Case {
        const char* what;
        NetMessage written;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"namePass", Encode(NamePassMessage{.name = "Al", .password = "pw"}),
         Payload(kMsgNamePass, "7b 14 ae 3e 02 00 00 00 41 6c 02 00 00 00 70 77")},
        {"farmWorldMove to the world", Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 3}),
         Payload(kMsgFarmWorldMove, "01 00 00 00 03 00 00 00")},
        {"farmWorldMove to the farm", Encode(FarmWorldMoveMessage{.direction = 0, .petSlot = 3}),
         Payload(kMsgFarmWorldMove, "00 00 00 00")},
        {"worldPos", Encode(WorldPosMessage{.x = 1800.0f, .y = 1650.0f}),
         Payload(kMsgWorldPos, "00 00 e1 44 00 40 ce 44")},
        {"playerState", Encode(PlayerStateMessage{.connectionId = 0, .x = 1800.0f, .y = 1650.0f}),
         Payload(kMsgPlayerState, "00 00 00 00 00 00 e1 44 00 40 ce 44")},
        {"inventoryChange of one slot",
         Encode(InventoryChangeMessage{.replace = 0, .entries = {{5, SampleItem(2, 3, 0)}}}),
         Payload(kMsgInventoryChange, "00 00 00 00 05 00 00 00 02 03 00 00 00 00 00 00 00 ff ff ff ff")},
        {"cchat", Encode(CchatMessage{.channel = 6, .text = "hi"}),
         Payload(kMsgCchat, "06 00 00 00 02 00 00 00 68 69")},
        {"tradeStart", Encode(TradeStartMessage{.partnerName = "Bo"}), Payload(kMsgTradeStart, "02 00 00 00 42 6f")},
        {"tradeState", Encode(TradeStateMessage{.whose = 1, .agreed = 1}),
         Payload(kMsgTradeState, "01 00 00 00 01 00 00 00")},
        {"tradeStop", Encode(TradeStopMessage{}), Payload(kMsgTradeStop, "")},
        {"miniGameStop", Encode(MiniGameStopMessage{.result = 4, .x = 1800.0f, .y = 1650.0f}),
         Payload(kMsgMiniGameStop, "04 00 00 00 00 00 e1 44 00 40 ce 44")},
        {"startPlaying", Encode(StartPlayingMessage{.userId = 1, .connectionId = 2, .level = 10}),
         Payload(kMsgStartPlaying, "01 00 00 00 02 00 00 00 0a 00 00 00")},
        {"plainTextGreeting", Encode(PlainTextGreetingMessage{}),
         Payload(kMsgPlainTextGreeting,
                 "1d 00 00 00 59 6f 75 20 68 61 76 65 20 63 6f 6e 6e 65 63 74 65 64 20 74 6f 20 57 65 6e 6c 6f 77 2e")},
    };
    for (const Case& c : cases) EXPECT_EQ(Bytes(c.written), c.expected) << c.what;
}

// The struct encoders must produce the same bytes as the server's own Make functions, and
// ReadGazetteChange must read back what GazetteChangeMessage writes.
TEST(ProtocolLayout, GazetteMessagesAreTheServersOwn) {
    const GazetteArticle article{4, "12/15/26", "Editor", "Fair today"};
    EXPECT_EQ(Bytes(Encode(GazettePageMessage{.all = 1,
                                              .position = 2,
                                              .number = 4,
                                              .date = article.date,
                                              .author = article.author,
                                              .body = article.body})),
              Bytes(MakeGazettePage(1, 2, article)));
    EXPECT_EQ(Bytes(Encode(GazetteChangeMessage{.position = -1, .number = 2, .body = "Fair"})),
              Bytes(MakeGazetteChange(-1, 2, "Fair")));
    EXPECT_EQ(Bytes(Encode(RequestGazetteMessage{.all = 0})), Bytes(MakeRequestGazette(0)));

    // And the server reads what the struct writes.
    NetMessage fields = FieldsOf(Encode(GazetteChangeMessage{.position = 3, .number = 7, .body = "Rewritten"}));
    GazetteChange change;
    ASSERT_TRUE(ReadGazetteChange(fields, change));
    EXPECT_EQ(change.position, 3);
    EXPECT_EQ(change.number, 7);
    EXPECT_EQ(change.body, "Rewritten");
}

// Each Of helper or struct must encode the same bytes as the record writers produce after the id
// is written by hand; the design chunk is checked at chunks 0 and 9.
TEST(ProtocolLayout, DesignAndPetMessagesUseTheRecordsLayouts) {
    const PetDesign design = SampleDesign(2);
    const FarmPet pet = SamplePet(3);

    NetMessage header(64);
    header.WriteInt(static_cast<int32_t>(kMsgGetStartTemplate));
    WriteDesignHeader(header, 5, design);
    EXPECT_EQ(Bytes(Encode(GetStartTemplateMessage::Of(5, design))), Bytes(header));

    for (int32_t chunk : {0, 9}) {
        NetMessage part(300);
        part.WriteInt(static_cast<int32_t>(kMsgGetMoreTemplate));
        WriteDesignChunk(part, design, 6, chunk);
        EXPECT_EQ(Bytes(Encode(GetMoreTemplateMessage::Of(design, 6, chunk))), Bytes(part)) << chunk;
    }

    NetMessage farmPet(2200);
    farmPet.WriteInt(static_cast<int32_t>(kMsgGetFarmPet));
    WriteFarmPetMessage(farmPet, 4, pet);
    EXPECT_EQ(Bytes(Encode(GetFarmPetMessage{.slot = 4, .pet = pet})), Bytes(farmPet));

    // "getLibPetDef": position, the design with the price in its last field, flag, book id.
    const NetMessage page =
        Encode(GetLibPetDefMessage{.position = 24, .design = design, .objectionFlag = 1, .bookId = 30});
    // Four bytes of id, four of position, 2060 of design and two trailing ints.
    ASSERT_EQ(page.Length(), 4 + 4 + 2060 + 8);
    EXPECT_EQ(ReadLittleInt(page.Data() + 4), 24);
    // Offset 8 + 2056 is the last four bytes of the 2060-byte design.
    EXPECT_EQ(ReadLittleInt(page.Data() + 8 + 2056), 13);
    EXPECT_EQ(ReadLittleInt(page.Data() + 8 + 2060), 1);
    EXPECT_EQ(ReadLittleInt(page.Data() + 8 + 2064), 30);
}

// Fields after the id: connection id at 0, the 2060-byte design at 4, four colour ints from 2064,
// the level at 2080, six floats from 2084, then the name's length at 2108 and its characters at
// 2112.
TEST(ProtocolLayout, PlayerArrivesPutsTheLevelBetweenTheColourAndTheQualities) {
    const FarmPet pet = SamplePet(1);
    const NetMessage arrives = Encode(PlayerArrivesMessage{.connectionId = 9, .pet = pet, .level = 1, .name = "Bob"});
    const uint8_t* fields = arrives.Data() + 4;
    ASSERT_EQ(arrives.Length(), 4 + 4 + 2060 + 16 + 4 + 24 + 4 + 3);
    EXPECT_EQ(ReadLittleInt(fields), 9);
    EXPECT_EQ(std::memcmp(fields + 4, &pet.design_, sizeof pet.design_), 0);
    const int32_t colour[4] = {pet.red_, pet.green_, pet.blue_, pet.pattern_};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadLittleInt(fields + 2064 + 4 * i), colour[i]);
    EXPECT_EQ(ReadLittleInt(fields + 2080), 1);
    const float values[6] = {pet.quality1_, pet.quality2_, pet.quality3_, pet.fourthValue_, pet.age_, pet.lifespan_};
    // Each float is read as its int bits and converted back, so the comparison is of the exact
    // stored value.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(NetMessage::BitsToFloat(ReadLittleInt(fields + 2084 + 4 * i)), values[i]);
    EXPECT_EQ(ReadLittleInt(fields + 2108), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fields + 2112), 3), "Bob");
}

TEST(ProtocolLayout, TextsAreCutToTheReceiversBoundsAndTheFieldsBehindStillRead) {
    struct Case {
        const char* what;
        int32_t length;
        int32_t kept;
    };
    // The branch below is picked by comparing kept with the bound constants, so each case reaches
    // the message meant for it only while those bounds differ from each other and from 200.
    for (const Case c : {Case{"chat line", 250, kChatLineBound}, Case{"chat line within", 200, 200},
                         Case{"login name", 10005, kNamePassFieldBound}, Case{"text", 12000, kTextBound},
                         Case{"partner name", 100, kTradePartnerNameBound}}) {
        SCOPED_TRACE(c.what);
        const std::string text(static_cast<size_t>(c.length), 'x');
        const std::string expected(static_cast<size_t>(c.kept), 'x');
        if (c.kept == kTextBound) {
            NetMessage fields =
                FieldsOf(Encode(GazettePageMessage{.number = 5, .date = text, .author = "A", .body = text}));
            GazettePageMessage page;
            // Both texts are cut to kTextBound, and the author between them still reads correctly.
            ASSERT_TRUE(Decode(fields, page));
            EXPECT_EQ(page.date, expected);
            EXPECT_EQ(page.author, "A");
            EXPECT_EQ(page.body, expected);
        } else if (c.kept == kNamePassFieldBound) {
            NetMessage fields = FieldsOf(Encode(NamePassMessage{.name = text, .password = "pw"}));
            NamePassMessage login;
            // The password behind the cut name still reads correctly.
            ASSERT_TRUE(Decode(fields, login));
            EXPECT_EQ(login.name, expected);
            EXPECT_EQ(login.password, "pw");
        } else if (c.kept == kTradePartnerNameBound) {
            NetMessage fields = FieldsOf(Encode(TradeStartMessage{.partnerName = text}));
            TradeStartMessage start;
            ASSERT_TRUE(Decode(fields, start));
            EXPECT_EQ(start.partnerName, expected);
            // A cursor at the end shows the decoder stepped over the cut part of the text, so any
            // fields behind it stay aligned.
            EXPECT_EQ(fields.Cursor(), fields.Length());
        } else {
            NetMessage fields = FieldsOf(Encode(SchatMessage{.line = text}));
            SchatMessage chat;
            ASSERT_TRUE(Decode(fields, chat));
            EXPECT_EQ(chat.line, expected);
            EXPECT_EQ(fields.Cursor(), fields.Length());
        }
    }

    // A high-score name is cut to 27 and the score behind it still reads.
    HighScoreTableMessage table = SampleHighScores();
    // A 40-character name is longer than kHighScoreNameBound, so decoding must cut it and still
    // read the score after it and the last entry's score.
    table.entries[0].name = std::string(40, 'n');
    NetMessage fields = FieldsOf(Encode(table));
    HighScoreTableMessage read;
    ASSERT_TRUE(Decode(fields, read));
    EXPECT_EQ(read.entries[0].name, std::string(kHighScoreNameBound, 'n'));
    EXPECT_EQ(read.entries[0].score, 1000);
    EXPECT_EQ(read.entries[44].score, 956);
}

TEST(ProtocolLayout, TextsReadAsTheTerminatedFormAndNegativeCountsFail) {
    // A zero byte ends the text as it does for a receiver reading into a character buffer.
    NetMessage fields = FieldsOf(Encode(CchatMessage{.channel = 0, .text = std::string("ab\0cd", 5)}));
    CchatMessage chat;
    ASSERT_TRUE(Decode(fields, chat));
    EXPECT_EQ(chat.text, "ab");
    // All five counted bytes are consumed even though only two are kept.
    EXPECT_EQ(fields.Cursor(), fields.Length());

    // A count of -5 fails the decode and leaves the line empty instead of reading the bytes that
    // follow.
    NetMessage negative = FieldsOf(Raw(kMsgSchat, {-5, 0x41414141}));
    SchatMessage line;
    EXPECT_FALSE(Decode(negative, line));
    EXPECT_EQ(line.line, "");

    // A count beyond the message fails and takes nothing.
    NetMessage cut = FieldsOf(Raw(kMsgTradeStart, {50, 0x41414141}));
    TradeStartMessage start;
    EXPECT_FALSE(Decode(cut, start));
    EXPECT_EQ(start.partnerName, "");
}

// A list of kMaxEntries entries decodes (35, as the size check shows), and one more entry makes
// Decode fail.
TEST(ProtocolLayout, InventoryListsEndAtMinusOneAndAtTheirMaximum) {
    InventoryChangeMessage full{.replace = 1, .entries = {}};
    for (int32_t slot = 0; slot < InventoryChangeMessage::kMaxEntries; ++slot) {
        full.entries.push_back({slot, SampleItem(slot % 7, slot % 8, slot)});
    }
    NetMessage fields = FieldsOf(Encode(full));
    InventoryChangeMessage read;
    ASSERT_TRUE(Decode(fields, read));
    EXPECT_EQ(read.entries.size(), 35u);
    EXPECT_EQ(read.entries[34].item.extra_, 34);

    full.entries.push_back({35, SampleItem(1, 1, 1)});
    NetMessage tooLong = FieldsOf(Encode(full));
    EXPECT_FALSE(Decode(tooLong, read));

    // Entries for slots no store has are read and kept for the receiver to ignore.
    NetMessage odd = FieldsOf(Encode(InventoryChangeMessage{.entries = {{-7, SampleItem(1, 2, 3)}, {99, {}}}}));
    ASSERT_TRUE(Decode(odd, read));
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].slot, -7);
    EXPECT_EQ(read.entries[0].item.grade_, 2);
    EXPECT_EQ(read.entries[1].slot, 99);

    // No end mark: the message failed.
    NetMessage open = FieldsOf(Raw(kMsgInventoryChange, {0}));
    EXPECT_FALSE(Decode(open, read));
}

// Direction 0 decodes with nothing after it, while direction 1 needs the pet slot that follows, so
// a lone 1 fails.
TEST(ProtocolLayout, AMoveToTheFarmCarriesNoPetSlot) {
    NetMessage home = FieldsOf(Raw(kMsgFarmWorldMove, {0}));
    FarmWorldMoveMessage move;
    ASSERT_TRUE(Decode(home, move));
    EXPECT_FALSE(move.ToWorld());

    NetMessage noSlot = FieldsOf(Raw(kMsgFarmWorldMove, {1}));
    EXPECT_FALSE(Decode(noSlot, move));
}
