/*
 * Checks the potion item slot: its kind, grade and display names, its brew colours, its one-line
 * text form (the grade is limited on reading), its 13-byte message form, and the random potion
 * roller. The Potion helper builds slots directly. ScriptedDraws feeds RandomPotion an exact list
 * of draws, so each kind and grade rule can be traced case by case. The seeded CRandom tests then
 * check that the same rules hold over many thousands of rolls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "model/item_slot.h"
#include "model/random_potion.h"
#include "base/c_random.h"
#include "tests/model/text_file.h"

namespace {
ItemSlot Potion(int kind, int grade, int extra = 0) {
    ItemSlot item;
    item.kind_ = static_cast<int8_t>(kind);
    item.grade_ = grade;
    item.extra_ = extra;
    return item;
}

// Hands out a fixed list of draws.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::deque<int> values) : values_(std::move(values)) {}
    // Returns the next scripted value. When the script runs out, it records a non-fatal gtest
    // failure and returns 0, so a caller that asks for too many draws fails the test instead of
    // reading an empty deque.
    int operator()() {
        if (values_.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        const int value = values_.front();
        values_.pop_front();
        return value;
    }
    // Draws not yet consumed. The tests expect 0, so a caller that uses fewer draws than scripted
    // also fails.
    size_t Left() const { return values_.size(); }

private:
    std::deque<int> values_;
};

}  // namespace

TEST(ItemSlot, NamesAndDisplayNames) {
    EXPECT_EQ(ItemDisplayName(Potion(kPotionElixir, 5)), "strong elixir");
    EXPECT_EQ(ItemDisplayName(Potion(kPotionBrew, 0)), "watery brew");
    EXPECT_EQ(ItemDisplayName(Potion(kPotionPhilter, 7)), "spiked philter");
    EXPECT_STREQ(PotionKindName(0), "nothing");
    EXPECT_STREQ(PotionKindName(3), "draught");
    // Kinds past either end of the range are named "nothing", and a grade past the last one (8) is
    // named with an empty string.
    EXPECT_STREQ(PotionKindName(9), "nothing");
    EXPECT_STREQ(PotionKindName(-2), "nothing");
    EXPECT_STREQ(PotionGradeName(3), "bubbling");
    EXPECT_STREQ(PotionGradeName(8), "");
    // A slot is occupied only when its kind is positive; kinds 0 and -1 are empty whatever their
    // grade.
    EXPECT_FALSE(Potion(0, 3).IsOccupied());
    EXPECT_FALSE(Potion(-1, 3).IsOccupied());
    EXPECT_TRUE(Potion(2, 0).IsOccupied());
}

TEST(ItemSlot, BrewColoursByGrade) {
    struct Case {
        int grade;
        int r, g, b;
    };
    // Grades above 7 take grade 7's colour (12 gives 0,128,255), and a negative grade takes grade
    // 0's.
    const Case cases[] = {{0, 0, 255, 0}, {2, 255, 0, 0}, {4, 255, 0, 255}, {6, 128, 255, 0},
                          {7, 0, 128, 255}, {12, 0, 128, 255}, {-1, 0, 255, 0}};
    for (const Case& c : cases) {
        const BrewColour colour = BrewColourOfGrade(c.grade);
        EXPECT_EQ(colour.red_, c.r) << c.grade;
        EXPECT_EQ(colour.green_, c.g) << c.grade;
        EXPECT_EQ(colour.blue_, c.b) << c.grade;
    }
}

// The inventory's 35 slots: board, ground, own offer, partner's offer, end to end.
static_assert(kBoardFirstSlot + kBoardSlotCount == kGroundFirstSlot);
static_assert(kGroundFirstSlot + kGroundSlotCount == kOwnOfferFirstSlot);
static_assert(kOwnOfferFirstSlot + kOfferSlotCount == kPartnerOfferFirstSlot);
static_assert(kPartnerOfferFirstSlot + kOfferSlotCount == kInventorySlotCount);
static_assert(kSlotsSentToOwner == 30);

TEST(ItemSlot, TextLinesLimitTheGradeOnReading) {
    struct Case {
        const char* line;
        bool ok;
        int kind, grade, extra;
    };
    // On reading, the grade is clamped to 0..7 (9 becomes 7, -4 becomes 0), while extra keeps any
    // sign. A trailing carriage return is accepted. A non-number, a missing field or an empty file
    // fails the read.
    const Case cases[] = {
        {"3 9 0\n", true, 3, 7, 0},  {"1 -4 12\n", true, 1, 0, 12}, {"6 5 -3\r\n", true, 6, 5, -3},
        {"0 0 0\n", true, 0, 0, 0},  {"2 x 0\n", false, 0, 0, 0},   {"2 1\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TextFile file(c.line);
        // Starting from 5 5 5 shows that a failed read leaves the slot all zeros, not unchanged or
        // half filled.
        ItemSlot item = Potion(5, 5, 5);
        EXPECT_EQ(ReadItemText(file.get(), item), c.ok) << c.line;
        EXPECT_EQ(item.kind_, c.kind) << c.line;
        EXPECT_EQ(item.grade_, c.grade) << c.line;
        EXPECT_EQ(item.extra_, c.extra) << c.line;
    }
}

TEST(ItemSlot, TextLineIsWrittenAsThreeNumbers) {
    TextFile file;
    // Writing does no limiting: kind -1 and extra -20 go out as they are, each slot as one
    // space-separated line.
    WriteItemText(file.get(), Potion(-1, 7, -20));
    WriteItemText(file.get(), Potion(kPotionTonic, 0));
    EXPECT_EQ(file.Contents(), "-1 7 -20\n2 0 0\n");
}

TEST(ItemSlot, MessageFormIsSlotKindByteAndTwoValues) {
    NetMessage message(64);
    WriteItemMessage(message, 23, Potion(kPotionCordial, 6, 300));
    ASSERT_EQ(message.Length(), 13);
    // Slot 23 as a four-byte little-endian int, the kind as a single byte, then grade 6 and extra
    // 300 (0x012C, bytes 2C 01) as four-byte little-endian ints: 4 + 1 + 4 + 4 = 13 bytes.
    const uint8_t expected[13] = {23, 0, 0, 0, 4, 6, 0, 0, 0, 0x2C, 0x01, 0, 0};
    EXPECT_EQ(std::memcmp(message.Data(), expected, 13), 0);

    message.Seek(0);
    int32_t slot = 0;
    ItemSlot item;
    ASSERT_TRUE(ReadItemMessage(message, slot, item));
    EXPECT_EQ(slot, 23);
    EXPECT_EQ(item.kind_, kPotionCordial);
    EXPECT_EQ(item.grade_, 6);
    EXPECT_EQ(item.extra_, 300);

    NetMessage truncated(16);
    // Only 9 bytes, four short of a full item. The read must fail without touching slot, which
    // keeps -7.
    truncated.WriteInt(4).WriteByte(1).WriteInt(2);
    truncated.Seek(0);
    slot = -7;
    EXPECT_FALSE(ReadItemMessage(truncated, slot, item));
    EXPECT_EQ(slot, -7);
}

TEST(RandomPotion, DrawsFollowTheKindAndGradeRules) {
    struct Case {
        const char* what;
        int location;
        std::deque<int> draws;
        int kind, grade;
    };
    // Each case scripts exactly the draws RandomPotion consumes, in order. The Left() check below
    // catches a draw too few, and ScriptedDraws catches a draw too many.
    const Case cases[] = {
        {"kind 2 raised to 5; grade 2 accepted", 0, {4, 3, 2, 10000}, 5, 2},
        {"kind 3 kept; grade 0 needs u above 0", 0, {5, 1, 0, 0, 0, 1}, 3, 0},
        {"grade 7 over the cap of location 0, then 3 with u too small, then 1", 0,
         {0, 2, 7, 32767, 3, 9829, 1, 5000}, 1, 1},
        {"grade 7 at location 4 with u above 7/8", 4, {2, 2, 7, 32000}, 3, 7},
        {"grade 7 at location 4 with u below 7/8 is drawn again", 4, {2, 2, 7, 28000, 6, 32000}, 3, 6},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        // std::ref passes the object itself rather than a copy, so the draws it consumes are gone
        // from draws when Left() is checked.
        const ItemSlot potion = RandomPotion(c.location, std::ref(draws));
        EXPECT_EQ(potion.kind_, c.kind) << c.what;
        EXPECT_EQ(potion.grade_, c.grade) << c.what;
        EXPECT_EQ(potion.extra_, 0) << c.what;
        EXPECT_EQ(draws.Left(), 0u) << c.what;
    }
}

TEST(RandomPotion, GradeSevenComesOnlyFromLocationFourOn) {
    CRandom generator(12345);
    const RandomDraw random = [&generator] { return generator.Next(); };
    int highest[6] = {};
    int sevens = 0;
    for (int i = 0; i < 20000; ++i) {
        for (int location = 0; location <= 5; ++location) {
            const ItemSlot potion = RandomPotion(location, random);
            ASSERT_LE(potion.grade_, location + 3);
            ASSERT_GE(potion.kind_, 1);
            ASSERT_LE(potion.kind_, 6);
            highest[location] = std::max(highest[location], potion.grade_);
            if (potion.grade_ == 7) ++sevens;
        }
    }
    // The grade cap is location + 3: location 0 reaches 3 and location 3 reaches 6, and grade 7
    // first appears at location 4.
    EXPECT_EQ(highest[0], 3);
    EXPECT_EQ(highest[3], 6);
    EXPECT_EQ(highest[4], 7);
    EXPECT_GT(sevens, 0);
}

TEST(RandomPotion, KindsFourToSixComeAThirdAsOften) {
    CRandom generator(7);
    const RandomDraw random = [&generator] { return generator.Next(); };
    int counts[7] = {};
    // Location 10 is past every grade cap shown above, and only the kind of each roll is counted.
    for (int i = 0; i < 30000; ++i) ++counts[RandomPotion(10, random).kind_];
    const int low = counts[1] + counts[2] + counts[3];
    const int high = counts[4] + counts[5] + counts[6];
    EXPECT_NEAR(static_cast<double>(high) / low, 0.5, 0.05);  // one third of all draws against two thirds
}

TEST(RandomPotion, AGeneratorStuckAtZeroStillEnds) {
    // A draw that never changes must not trap the roller in its redraws. With every draw 0 and a
    // negative location it still ends, giving kind 4 and grade 0.
    const ItemSlot potion = RandomPotion(-5, [] { return 0; });
    EXPECT_EQ(potion.kind_, 4);
    EXPECT_EQ(potion.grade_, 0);
}
