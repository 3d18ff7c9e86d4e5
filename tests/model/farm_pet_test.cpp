/*
 * Checks FarmPet slots by writing a fully filled pet from LivePet as a text block or a network
 * message, reading it back, and comparing field by field or byte for byte. The text helpers pass
 * WriteFarmPetText and ReadFarmPetText through a TextFile, and the message helpers read raw 4-byte
 * values at fixed offsets. Other tests cover clearing a slot, the age limit, the default lifespan
 * for older blocks, cut-short input and time conversion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/design_text.h"
#include "model/farm_pet.h"
#include "model/farm_pet_text.h"
#include "tests/model/text_file.h"

namespace {
// Builds an occupied pet where every written field has its own non-default value, so a field that
// is lost or swapped in a round trip shows up. The assignments come after StartNewPet so that it
// cannot overwrite them.
FarmPet LivePet() {
    PetDesign design;
    ClearDesign(design);
    design.owner_ = 31;
    design.slotMarker_ = 2;
    SetDesignName(design, "Breeder");
    design.parts_[0].type_ = kPartBody;
    design.parts_[0].texture_ = 4;
    design.parts_[0].scale_ = 1.5f;
    design.parts_[0].shade_ = 1.0f;
    StoredTime now;
    now.year_ = 2026;
    now.month_ = 12;
    now.dayOfWeek_ = 2;
    now.day_ = 15;
    now.hour_ = 3;
    now.minute_ = 4;
    now.second_ = 5;
    now.millisecond_ = 678;
    FarmPet pet;
    StartNewPet(pet, design, now);
    pet.quality1_ = 3.0f;
    pet.quality2_ = 0.5f;
    pet.quality3_ = 8.25f;
    pet.fourthValue_ = 1.0f;
    pet.age_ = 7.0f;
    pet.storedFloat1_ = 2.5f;
    pet.storedFloat2_ = -1.0f;
    pet.red_ = 200;
    pet.green_ = 10;
    pet.blue_ = 255;
    pet.pattern_ = 3;
    pet.storedNumbers_[0] = 11;
    pet.storedNumbers_[1] = -2;
    pet.storedNumbers_[2] = 123456;
    return pet;
}

std::string WriteText(const FarmPet& pet) {
    TextFile file;
    EXPECT_TRUE(WriteFarmPetText(file.get(), pet));
    return file.Contents();
}

bool ReadText(const std::string& text, FarmPet& pet, float version = kFileVersion) {
    TextFile file(text);
    return ReadFarmPetText(file.get(), pet, version);
}

// memcmp covers the whole struct, so any padding bytes are compared along with the fields.
bool SameBytes(const FarmPet& a, const FarmPet& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Copies 4 bytes with memcpy rather than casting the pointer, so the offset need not be aligned.
// For example, offset 2064 is the first field after the 4-byte slot and the 2060-byte design.
int32_t IntAt(const NetMessage& message, int offset) {
    int32_t value;
    std::memcpy(&value, message.Data() + offset, 4);
    return value;
}

float FloatAt(const NetMessage& message, int offset) { return NetMessage::BitsToFloat(IntAt(message, offset)); }
}  // namespace

TEST(FarmPet, NewAndEmptySlots) {
    FarmPet pet = LivePet();
    EXPECT_TRUE(pet.IsOccupied());
    // StartNewPet sets a lifespan of 30 and copies the start time into the stored times, including
    // index 2.
    EXPECT_EQ(pet.lifespan_, 30.0f);
    EXPECT_EQ(pet.storedTimes_[2].millisecond_, 678);

    ClearFarmPet(pet);
    EXPECT_FALSE(pet.IsOccupied());
    EXPECT_EQ(pet.age_, -1.0f);
    EXPECT_STREQ(pet.design_.name_, "EMPTY");
    EXPECT_EQ(pet.red_, 0);
}

TEST(FarmPet, TooOldOnceTheAgeReachesTheLifespan) {
    FarmPet pet = LivePet();
    pet.age_ = 29.0f;
    EXPECT_FALSE(pet.IsTooOld());
    // IsTooOld becomes true as soon as the age equals the lifespan: 29 is not too old, 30 is.
    pet.age_ += 1.0f;
    EXPECT_TRUE(pet.IsTooOld());
}

TEST(FarmPet, TextBlockLayout) {
    const std::string text = WriteText(LivePet());
    const std::string tail =
        "0\n"
        "3.000000 0.500000 8.250000 1.000000\n"
        "7.000000 30.000000 2.500000 -1.000000 200 10 255 3\n"
        "11 2026 12 15 2 3 4 5 678\n"
        "-2 2026 12 15 2 3 4 5 678\n"
        "123456 2026 12 15 2 3 4 5 678\n";
    // The first 10 characters are the owner line followed by the start of the line holding the
    // slot marker.
    EXPECT_EQ(text.substr(0, 10), "31\n2 0.000");
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(FarmPet, LiveAndEmptySlotsRoundTripUnchanged) {
    FarmPet empty;
    ClearFarmPet(empty);
    for (const FarmPet& pet : {LivePet(), empty}) {
        FarmPet read = LivePet();
        read.red_ = 1;
        ASSERT_TRUE(ReadText(WriteText(pet), read));
        EXPECT_TRUE(SameBytes(read, pet));
    }
}

TEST(FarmPet, OldBlocksGetTheStandardLifespan) {
    // Version 0.14: the age line has no lifespan.
    const std::string old =
        "3\n1 0.000000 0.000000 0.000000 0 0\nOld\n0\n"
        "1.000000 2.000000 3.000000 0.000000\n"
        "4.000000 0.000000 0.000000 100 110 120 2\n"
        "0 2003 1 2 3 4 5 6 7\n0 2003 1 2 3 4 5 6 7\n0 2003 1 2 3 4 5 6 7\n";
    FarmPet read;
    ASSERT_TRUE(ReadText(old, read, 0.14f));
    EXPECT_EQ(read.age_, 4.0f);
    EXPECT_EQ(read.lifespan_, 30.0f);
    EXPECT_EQ(read.red_, 100);
    EXPECT_EQ(read.pattern_, 2);
    EXPECT_EQ(read.storedTimes_[0].day_, 2);
    EXPECT_EQ(read.storedTimes_[0].dayOfWeek_, 3);

    // Later versions read the lifespan, and 0 stands for the standard one.
    FarmPet pet = LivePet();
    // A written lifespan of 0 is read back as 30, the same value StartNewPet gives.
    pet.lifespan_ = 0.0f;
    ASSERT_TRUE(ReadText(WriteText(pet), read));
    EXPECT_EQ(read.lifespan_, 30.0f);
    pet.lifespan_ = 45.0f;
    ASSERT_TRUE(ReadText(WriteText(pet), read));
    EXPECT_EQ(read.lifespan_, 45.0f);
}

TEST(FarmPet, CutShortBlocksFailAndALostAgeLineLeavesTheSlotEmpty) {
    const std::string text = WriteText(LivePet());
    const size_t ageLine = text.find("7.000000 30.000000");
    ASSERT_NE(ageLine, std::string::npos);
    // Every cut before the last number ("678\n") loses a field.
    for (size_t length = 0; length + 4 < text.size(); ++length) {
        FarmPet read = LivePet();
        EXPECT_FALSE(ReadText(text.substr(0, length), read)) << length;
        if (length <= ageLine) {
            EXPECT_FALSE(read.IsOccupied()) << length;
        }
        EXPECT_LT(std::strlen(read.design_.name_), static_cast<size_t>(kDesignNameSize));
    }
}

TEST(FarmPet, GetFarmPetFieldsLieAtTheirOffsets) {
    const FarmPet pet = LivePet();
    NetMessage message(4096);
    WriteFarmPetMessage(message, 4, pet);
    // The message holds a 4-byte slot, the 2060-byte design, four 4-byte ints for colour and
    // pattern, and six 4-byte floats, 2104 bytes in all.
    ASSERT_EQ(message.Length(), 4 + 2060 + 16 + 24);
    EXPECT_EQ(IntAt(message, 0), 4);
    EXPECT_EQ(std::memcmp(message.Data() + 4, &pet.design_, 2060), 0);
    EXPECT_EQ(IntAt(message, 2064), 200);
    EXPECT_EQ(IntAt(message, 2068), 10);
    EXPECT_EQ(IntAt(message, 2072), 255);
    EXPECT_EQ(IntAt(message, 2076), 3);
    EXPECT_EQ(FloatAt(message, 2080), 3.0f);
    EXPECT_EQ(FloatAt(message, 2084), 0.5f);
    EXPECT_EQ(FloatAt(message, 2088), 8.25f);
    EXPECT_EQ(FloatAt(message, 2092), 1.0f);
    EXPECT_EQ(FloatAt(message, 2096), 7.0f);
    EXPECT_EQ(FloatAt(message, 2100), 30.0f);

    message.Seek(0);
    int32_t slot = -1;
    FarmPet read;
    ClearFarmPet(read);
    ASSERT_TRUE(ReadFarmPetMessage(message, slot, read));
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(std::memcmp(&read.design_, &pet.design_, sizeof pet.design_), 0);
    EXPECT_EQ(read.quality3_, 8.25f);
    EXPECT_EQ(read.age_, 7.0f);
    EXPECT_EQ(read.blue_, 255);
    // The message carries no stored numbers, so the read pet keeps the zero left by ClearFarmPet.
    EXPECT_EQ(read.storedNumbers_[0], 0);  // not carried

    NetMessage shortMessage(4096);
    // A 2090-byte copy ends inside the float at 2088, short of the 2104 bytes a full message
    // needs. The failed read must leave the target pet byte for byte as it was.
    shortMessage.WriteBytes(message.Data(), 2090);
    shortMessage.Seek(0);
    FarmPet untouched = LivePet();
    EXPECT_FALSE(ReadFarmPetMessage(shortMessage, slot, untouched));
    EXPECT_TRUE(SameBytes(untouched, LivePet()));
}

TEST(FarmPet, CalendarTimesKeepTheirFieldsInStoredOrder) {
    CalendarTime calendar;
    calendar.year = 2026;
    calendar.month = 12;
    calendar.day = 15;
    calendar.dayOfWeek = 2;
    calendar.hour = 3;
    calendar.minute = 4;
    calendar.second = 5;
    calendar.millisecond = 678;
    const StoredTime stored = ToStoredTime(calendar);
    // The expected layout is eight uint16 values, with day of week stored before day.
    const uint16_t expected[8] = {2026, 12, 2, 15, 3, 4, 5, 678};
    EXPECT_EQ(std::memcmp(&stored, expected, sizeof expected), 0);
    EXPECT_GE(CurrentStoredTime().year_, 2024);
}
