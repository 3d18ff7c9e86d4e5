/*
 * Checks the pet design record in each of its forms: clearing, the text block with its
 * version-dependent layouts, the bounds rule that keeps parts on the canvas, the raw network
 * message, and the upload as a header message plus fixed-size chunks. Part, HeaderOnlyDesign and
 * FullDesign build records whose float values print exactly. That lets a WriteText then ReadText
 * round trip be checked with SameBytes, which compares every byte. The reading tests also check
 * what a failed or cut-short read leaves behind: a terminated name and no stray parts past the
 * counted ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/design_messages.h"
#include "model/design_text.h"
#include "model/pet_design.h"
#include "tests/model/text_file.h"

namespace {
// Sets every field explicitly. Type, texture and flags are cast to int8_t and the position to
// int16_t, and the defaults give an unrotated, full-shade, unflagged part.
PetDesignPart Part(int type, int texture, int x, int y, float scale, float rotation = 0.0f, float shade = 1.0f,
                   int flags = 0) {
    PetDesignPart part;
    part.type_ = static_cast<int8_t>(type);
    part.texture_ = static_cast<int8_t>(texture);
    part.flags_ = static_cast<int8_t>(flags);
    part.x_ = static_cast<int16_t>(x);
    part.y_ = static_cast<int16_t>(y);
    part.scale_ = scale;
    part.rotation_ = rotation;
    part.shade_ = shade;
    return part;
}

PetDesign HeaderOnlyDesign() {
    PetDesign design;
    // ClearDesign runs first, so every part is empty and only the header fields set below differ
    // from a cleared record.
    ClearDesign(design);
    design.owner_ = 5;
    design.slotMarker_ = 3;
    design.valueA_ = 1.5f;
    design.valueB_ = 2.0f;
    design.valueC_ = 0.5f;
    design.offsetValue_ = -20;
    SetDesignName(design, "Alice");
    return design;
}

// A full design whose values all print exactly with six decimals. Types 2-13 only:
// hair has no textures, so a hair part cannot come back unchanged.
PetDesign FullDesign() {
    PetDesign design = HeaderOnlyDesign();
    for (int i = 0; i < kDesignPartCount; ++i) {
        // Types cycle through 2..13, and texture i % PartTextureCount(type) stays inside each
        // type's range, so reading does not limit it. Positions run from x -200, y 150 at i = 0 to
        // x 196, y -147 at i = 99. Scale, rotation and shade are multiples of 0.125 or 0.25, exact
        // both in binary and in six decimals. Flags alternate between 0 and 1.
        const int type = 2 + i % 12;
        design.parts_[i] = Part(type, i % PartTextureCount(type), i * 4 - 200, 150 - i * 3, 0.25f * (1 + i % 4),
                                0.125f * (i % 8), 0.25f * (i % 5), i % 2);
    }
    return design;
}

std::string WriteText(const PetDesign& design) {
    TextFile file;
    EXPECT_TRUE(WriteDesignText(file.get(), design));
    return file.Contents();
}

// The defaults read the current layout and expect the owner line first;
// WithoutOwnerLineTheOwnerIsKept passes false instead.
bool ReadText(const std::string& text, PetDesign& design, float version = kFileVersion, bool owner = true) {
    TextFile file(text);
    return ReadDesignText(file.get(), design, version, owner);
}

// Compares the whole record, including any padding, so a round trip must reproduce every byte and
// not only the named fields.
bool SameBytes(const PetDesign& a, const PetDesign& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

TEST(PetDesign, ClearedDesignIsEmptyNamedAndUnsaved) {
    PetDesign design = FullDesign();
    design.price_ = 12;
    ClearDesign(design);
    EXPECT_EQ(CountDesignParts(design), 0);
    EXPECT_STREQ(design.name_, "EMPTY");
    EXPECT_EQ(design.owner_, 0);
    EXPECT_EQ(design.slotMarker_, -1);
    EXPECT_EQ(design.price_, 0);
    EXPECT_EQ(design.valueA_, 0.0f);
}

TEST(PetDesign, DesignWithoutPartsWritesThreeHeaderLinesAndReadsBackIdentical) {
    const PetDesign design = HeaderOnlyDesign();
    const std::string text = WriteText(design);
    // The owner line; a header line with the slot marker, three floats at six decimals and the
    // offset; the name line; then 0, which closes an empty part list.
    EXPECT_EQ(text, "5\n3 1.500000 2.000000 0.500000 -20\nAlice\n0\n");
    // Reading into a full design must wipe its hundred parts, or the byte compare fails.
    PetDesign read = FullDesign();
    ASSERT_TRUE(ReadText(text, read));
    EXPECT_TRUE(SameBytes(read, design));
}

TEST(PetDesign, HundredPartsWithMirrorFlagsRoundTripByteForByte) {
    const PetDesign design = FullDesign();
    const std::string text = WriteText(design);
    // Parts 0 and 1 of FullDesign: type, texture, x, y, scale, rotation, shade and flag, one part
    // per line.
    EXPECT_NE(text.find("\n2 0 -200 150 0.250000 0.000000 0.000000 0\n"), std::string::npos);
    EXPECT_NE(text.find("\n3 1 -196 147 0.500000 0.125000 0.250000 1\n"), std::string::npos);
    PetDesign read;
    ASSERT_TRUE(ReadText(text, read));
    EXPECT_TRUE(SameBytes(read, design));
    EXPECT_EQ(read.parts_[1].flags_, 1);
}

TEST(PetDesign, EmptyPartsAreSkippedAndTheRestCloseUp) {
    PetDesign design = HeaderOnlyDesign();
    design.parts_[4] = Part(10, 7, 1, 2, 0.5f);
    design.parts_[60] = Part(7, 2, 3, 4, 1.0f);
    PetDesign read;
    // The parts at 4 and 60 come back at 0 and 1, because empty parts are not written and the
    // reader fills from index 0.
    ASSERT_TRUE(ReadText(WriteText(design), read));
    EXPECT_EQ(read.parts_[0].type_, 10);
    EXPECT_EQ(read.parts_[1].type_, 7);
    EXPECT_EQ(CountDesignParts(read), 2);
}

TEST(PetDesign, BlockIsFollowedByTheCallersNextLine) {
    TextFile file(WriteText(FullDesign()) + "77\n");
    PetDesign read;
    ASSERT_TRUE(ReadDesignText(file.get(), read, kFileVersion));
    // The reader stops right after the line that closes the part list, leaving the next line for
    // the caller.
    EXPECT_EQ(file.Rest(), "77\n");
}

TEST(PetDesign, OlderVersionsReadTheirOwnLayouts) {
    PetDesign d;
    auto load = [&d](const char* name, float version) {
        // Reads a stored sample file of the given version. A missing file fails the check and
        // returns false, so the ASSERT_TRUE stops the test.
        FILE* file = std::fopen(SourcePath(std::string("tests/model/data/") + name).c_str(), "rb");
        EXPECT_NE(file, nullptr) << name;
        if (!file) return false;
        const bool ok = ReadDesignText(file, d, version);
        std::fclose(file);
        return ok;
    };

    // 0.17: six header numbers (the fifth dropped), parts with texture, x, y and scale only;
    // rotation 0, shade 1, and a body's texture set to 0.
    ASSERT_TRUE(load("design_v017.txt", 0.17f));
    EXPECT_EQ(d.owner_, 12);
    EXPECT_EQ(d.slotMarker_, 2);
    EXPECT_EQ(d.valueA_, 1.0f);
    EXPECT_EQ(d.valueB_, 2.0f);
    EXPECT_EQ(d.valueC_, 3.0f);
    EXPECT_EQ(d.offsetValue_, -40);
    EXPECT_STREQ(d.name_, "Old Timer");
    EXPECT_EQ(d.parts_[0].type_, kPartBody);
    EXPECT_EQ(d.parts_[0].texture_, 0);
    EXPECT_EQ(d.parts_[0].x_, 10);
    EXPECT_EQ(d.parts_[0].y_, -20);
    EXPECT_EQ(d.parts_[0].scale_, 1.25f);
    EXPECT_EQ(d.parts_[0].rotation_, 0.0f);
    EXPECT_EQ(d.parts_[0].shade_, 1.0f);
    EXPECT_EQ(d.parts_[1].type_, kPartEye);
    EXPECT_EQ(d.parts_[1].texture_, 3);
    EXPECT_EQ(CountDesignParts(d), 2);

    // 0.18: rotation and shade, still the six-number header, no flag; a body keeps its texture.
    ASSERT_TRUE(load("design_v018.txt", 0.18f));
    EXPECT_EQ(d.offsetValue_, 100);
    EXPECT_EQ(d.parts_[0].texture_, 5);
    EXPECT_EQ(d.parts_[0].rotation_, 0.5f);
    EXPECT_EQ(d.parts_[0].shade_, 0.75f);
    EXPECT_EQ(d.parts_[0].flags_, 0);

    // 0.2: five-number header; an ear's texture 99 is limited to 9.
    ASSERT_TRUE(load("design_v020.txt", 0.2f));
    EXPECT_EQ(d.slotMarker_, 3);
    EXPECT_EQ(d.offsetValue_, -7);
    EXPECT_STREQ(d.name_, "Twenty");
    EXPECT_EQ(d.parts_[0].type_, kPartEar);
    EXPECT_EQ(d.parts_[0].texture_, 9);

    // 0.33 with Windows line ends: the mirror flag is read.
    ASSERT_TRUE(load("design_v033_crlf.txt", 0.33f));
    EXPECT_EQ(d.owner_, 15);
    EXPECT_STREQ(d.name_, "Mirror");
    EXPECT_EQ(d.parts_[0].x_, -50);
    EXPECT_EQ(d.parts_[0].flags_, 1);
}

TEST(PetDesign, TexturesAreLimitedToTheirTypesRange) {
    struct Case {
        int type;
        int texture;
        int expected;
    };
    // Textures are held to 0..count-1 for their type. For an ear 99 becomes 9, -3 becomes 0, and
    // for misc 12 becomes 11, while in-range values (13 for a body, 59 for an eye) stay.
    const Case cases[] = {{kPartEar, 99, 9}, {kPartEye, -3, 0}, {kPartBody, 13, 13}, {kPartEye, 59, 59},
                          {kPartMisc, 12, 11}};
    for (const Case& c : cases) {
        PetDesign design = HeaderOnlyDesign();
        design.parts_[0] = Part(c.type, c.texture, 0, 0, 1.0f);
        PetDesign read;
        ASSERT_TRUE(ReadText(WriteText(design), read));
        EXPECT_EQ(read.parts_[0].texture_, c.expected) << "type " << c.type << " texture " << c.texture;
    }
}

TEST(PetDesign, BoundsRuleKeepsSizedPartsOnTheCanvas) {
    struct Case {
        int type;
        float scale;
        int x, y;
        int expectedX, expectedY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // From these cases, h is the type's half-size times scale (eye, mouth and foot 20, body 64). x
    // is held within ±(240 − h) and y within ±(210 − h), so a scale-2 body at (200, -150) becomes
    // (240 − 128, −(210 − 128)) = (112, -82).
    const Case cases[] = {
        {kPartEye, 1.0f, 235, 0, 220, 0},        // h = 20: x within [-220, 220]
        {kPartHorn, 1.0f, 235, 300, 235, 300},   // horns are left alone
        {kPartBody, 2.0f, 200, -150, 112, -82},  // h = 128
        {kPartBody, 2.0f, -200, 150, -112, 82},
        {kPartMouth, 0.5f, -240, -205, -230, -200},
        {kPartFoot, 1.1f, 230, 0, 218, 0},       // single precision: 240 - 22.0000004 is 218.0f
        {kPartEye, nan, 1000, -1000, 240, -210}, // a scale that is no number counts as 0
        {kPartBody, inf, 5, 5, -32768, -32768},  // bounds cross: the upper one wins
    };
    for (const Case& c : cases) {
        PetDesign design;
        design.parts_[7] = Part(c.type, 0, c.x, c.y, c.scale);
        ApplyBoundsRule(design);
        EXPECT_EQ(design.parts_[7].x_, c.expectedX) << "type " << c.type << " scale " << c.scale;
        EXPECT_EQ(design.parts_[7].y_, c.expectedY) << "type " << c.type << " scale " << c.scale;
    }
}

TEST(PetDesign, EveryCutShortBlockReportsFailureAndStaysDefined) {
    const std::string text = WriteText(FullDesign());
    // Every prefix up to three characters short of the whole text lacks the closing 0 line, and
    // each must fail.
    for (size_t length = 0; length + 2 < text.size(); ++length) {
        // Each prefix is read into a full design, so a failed read that cleared nothing would
        // leave old parts or an unterminated name for the checks below.
        PetDesign read = FullDesign();
        EXPECT_FALSE(ReadText(text.substr(0, length), read)) << length;
        EXPECT_LT(std::strlen(read.name_), static_cast<size_t>(kDesignNameSize)) << length;
        const int parts = CountDesignParts(read);
        for (int i = parts; i < kDesignPartCount; ++i) ASSERT_EQ(read.parts_[i].type_, 0) << length;
    }
    PetDesign read;
    EXPECT_TRUE(ReadText(text.substr(0, text.size() - 1), read));  // final line end missing
}

TEST(PetDesign, GarbageLinesFailWithTheUnreadFieldsCleared) {
    PetDesign read = FullDesign();
    EXPECT_FALSE(ReadText("7\nnot a header\nName\n0\n", read));
    EXPECT_EQ(read.owner_, 7);
    EXPECT_EQ(read.slotMarker_, -1);
    EXPECT_STREQ(read.name_, "EMPTY");
    EXPECT_EQ(CountDesignParts(read), 0);

    read = FullDesign();
    // The first part line is kept before "ten 1 2" fails, so a read that fails midway keeps the
    // name and every part read so far.
    EXPECT_FALSE(ReadText("7\n1 1 1 1 1\nName\n10 1 2 3 1.0 0 1 0\nten 1 2\n0\n", read));
    EXPECT_STREQ(read.name_, "Name");
    EXPECT_EQ(CountDesignParts(read), 1);

    read = FullDesign();
    EXPECT_FALSE(ReadText("7\n1 1 1 1 1\nName\n10 1 2\n0\n", read));  // part line too short
    EXPECT_EQ(CountDesignParts(read), 0);
}

TEST(PetDesign, WithoutOwnerLineTheOwnerIsKept) {
    PetDesign read;
    read.owner_ = 99;
    // Without the owner line the block starts at the header. owner_ keeps its 99, and the slot
    // marker 0 comes from the header.
    ASSERT_TRUE(ReadText("0 1 1 1 1\nNoOwner\n0\n", read, kFileVersion, false));
    EXPECT_EQ(read.owner_, 99);
    EXPECT_EQ(read.slotMarker_, 0);
    EXPECT_STREQ(read.name_, "NoOwner");
}

TEST(PetDesign, NamesAreCutToThirtyCharactersAndMayBeEmpty) {
    PetDesign read;
    // A 45-character name is cut to 30, and the line after it is still read as the single part.
    ASSERT_TRUE(ReadText("1\n0 0 0 0 0\n" + std::string(45, 'n') + "\n5 1 0 0 1.0 0 1 0\n0\n", read));
    EXPECT_EQ(std::string(read.name_), std::string(30, 'n'));
    EXPECT_EQ(CountDesignParts(read), 1);

    // An empty name line is a valid empty name, not the end of the block; the next line is read as
    // the ear part.
    ASSERT_TRUE(ReadText("1\n0 0 0 0 0\n\n5 1 0 0 1.0 0 1 0\n0\n", read));
    EXPECT_STREQ(read.name_, "");
    EXPECT_EQ(read.parts_[0].type_, kPartEar);
}

// A name holding carriage returns or other control characters must read back as written:
// the reader strips carriage returns from a line's end, so a name cut just before them changed
// on every save and load.
TEST(PetDesign, ControlCharactersInNamesBecomeSpacesSoSavesReadBackTheSame) {
    struct Case {
        std::string nameLine;
        std::string expected;
    };
    // Carriage returns and a tab inside the name become spaces. Forty carriage returns after "x"
    // leave 29 spaces once the name is cut to 30.
    const Case cases[] = {
        {"ab \r\r\rcd", "ab    cd"},
        {"x" + std::string(40, '\r') + "y", "x" + std::string(29, ' ')},
        {"tab\there", "tab here"},
    };
    for (const Case& c : cases) {
        PetDesign read;
        ASSERT_TRUE(ReadText("1\n0 0 0 0 0\n" + c.nameLine + "\n0\n", read)) << c.expected;
        EXPECT_EQ(std::string(read.name_), c.expected);
        PetDesign again;
        ASSERT_TRUE(ReadText(WriteText(read), again));
        EXPECT_EQ(std::string(again.name_), c.expected);
    }
    PetDesign fromNetwork = HeaderOnlyDesign();
    // A name set directly, with a line feed and a trailing carriage return, is still written so
    // that it reads back with both as spaces.
    SetDesignName(fromNetwork, "two\nlines\r");
    PetDesign read;
    ASSERT_TRUE(ReadText(WriteText(fromNetwork), read));
    EXPECT_STREQ(read.name_, "two lines ");
}

TEST(PetDesign, PartsOfUnknownTypeAndPastTheHundredthAreDropped) {
    // Types 14 and -3 are dropped before the 105 eye parts. Only the first 100 are kept, yet the
    // reader still consumes the remaining lines up to 0, leaving "42\n".
    std::string text = "1\n0 0 0 0 0\nMany\n14 1 0 0 1.0 0 1 0\n-3 1 0 0 1.0 0 1 0\n";
    for (int i = 0; i < 105; ++i) text += "10 " + std::to_string(i % 60) + " 0 0 1.0 0 1 0\n";
    text += "0\n42\n";
    TextFile file(text);
    PetDesign read;
    ASSERT_TRUE(ReadDesignText(file.get(), read, kFileVersion));
    EXPECT_EQ(CountDesignParts(read), 100);
    EXPECT_EQ(read.parts_[0].type_, kPartEye);
    EXPECT_EQ(read.parts_[99].texture_, 99 % 60);
    EXPECT_EQ(file.Rest(), "42\n");
}

TEST(PetDesignMessages, RawFormIsTheRecordsBytes) {
    PetDesign design = FullDesign();
    design.price_ = 17;
    NetMessage message(4096);
    WriteDesignRaw(message, design);
    // 2060 bytes, the record as it lies in memory; the price is the last four bytes, at offset
    // 2056.
    ASSERT_EQ(message.Length(), 2060);
    EXPECT_EQ(std::memcmp(message.Data(), &design, 2060), 0);
    int32_t price;
    std::memcpy(&price, message.Data() + 2056, 4);
    EXPECT_EQ(price, 17);

    message.Seek(0);
    PetDesign read;
    ASSERT_TRUE(ReadDesignRaw(message, read));
    EXPECT_TRUE(SameBytes(read, design));
}

TEST(PetDesignMessages, RawReadTerminatesTheNameAndRefusesShortMessages) {
    PetDesign design = HeaderOnlyDesign();
    std::memset(design.name_, 'z', sizeof design.name_);
    NetMessage message(4096);
    WriteDesignRaw(message, design);
    message.Seek(0);
    PetDesign read;
    ASSERT_TRUE(ReadDesignRaw(message, read));
    // The name field was written full of 'z' with no terminator. The reader terminates it, leaving
    // a 31-character string.
    EXPECT_EQ(std::string(read.name_), std::string(31, 'z'));

    NetMessage shortMessage(100);
    shortMessage.WriteInt(1);
    shortMessage.Seek(0);
    PetDesign untouched = HeaderOnlyDesign();
    EXPECT_FALSE(ReadDesignRaw(shortMessage, untouched));
    EXPECT_TRUE(SameBytes(untouched, HeaderOnlyDesign()));
}

TEST(PetDesignMessages, UploadInPiecesRebuildsTheDesign) {
    const PetDesign source = FullDesign();

    NetMessage header(64);
    WriteDesignHeader(header, 6, source);
    // The header message is 20 bytes and carries the slot and header values; the owner and name
    // are passed to ApplyDesignHeader separately.
    ASSERT_EQ(header.Length(), 20);
    header.Seek(0);
    DesignHeaderFields fields;
    ASSERT_TRUE(ReadDesignHeader(header, fields));
    EXPECT_EQ(fields.slot_, 6);
    EXPECT_EQ(fields.valueB_, 2.0f);

    PetDesign rebuilt;
    ClearDesign(rebuilt);
    ApplyDesignHeader(rebuilt, fields, source.owner_, "Alice");
    for (int chunk = 0; chunk < kDesignChunkCount; ++chunk) {
        NetMessage piece(300);
        WriteDesignChunk(piece, source, 6, chunk);
        // Each chunk is 208 bytes and starts with the raw bytes of ten parts (200 of them); the
        // slot and chunk index read back from the same message.
        ASSERT_EQ(piece.Length(), 208);
        EXPECT_EQ(std::memcmp(piece.Data(), &source.parts_[chunk * 10], 200), 0);
        piece.Seek(0);
        DesignChunk received;
        ASSERT_TRUE(ReadDesignChunk(piece, received));
        EXPECT_EQ(received.slot_, 6);
        EXPECT_EQ(received.chunk_, chunk);
        ApplyDesignChunk(rebuilt, received);
    }
    EXPECT_EQ(rebuilt.slotMarker_, 6);
    PetDesign expected = source;
    // The only difference from the source is the slot marker, which ApplyDesignHeader takes from
    // the header's slot 6.
    expected.slotMarker_ = 6;
    EXPECT_TRUE(SameBytes(rebuilt, expected));
}

TEST(PetDesignMessages, SavedHeaderIsLimited) {
    DesignHeaderFields fields;
    fields.slot_ = 12;
    fields.valueA_ = -1.0f;
    fields.valueB_ = 25.0f;
    fields.valueC_ = std::numeric_limits<float>::quiet_NaN();
    fields.offsetValue_ = -5000;
    PetDesign design;
    // Every header value is limited: slot 12 becomes 7, valueA -1 becomes 0, valueB 25 becomes 10,
    // NaN becomes 0, offset -5000 becomes -1000, and the name is cut to 24 characters.
    ApplyDesignHeader(design, fields, 44, "A display name longer than 24");
    EXPECT_EQ(design.owner_, 44);
    EXPECT_STREQ(design.name_, "A display name longer th");
    EXPECT_EQ(design.slotMarker_, 7);
    EXPECT_EQ(design.valueA_, 0.0f);
    EXPECT_EQ(design.valueB_, 10.0f);
    EXPECT_EQ(design.valueC_, 0.0f);
    EXPECT_EQ(design.offsetValue_, -1000);

    DesignChunk chunk;
    // A chunk index past the end is taken as the last chunk, so its first part lands at index 90.
    chunk.chunk_ = 40;
    chunk.parts_[0] = Part(kPartEye, 1, 0, 0, 1.0f);
    ApplyDesignChunk(design, chunk);
    EXPECT_EQ(design.parts_[90].type_, kPartEye);
}
