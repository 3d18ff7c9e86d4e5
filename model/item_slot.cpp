/*
 * Holds the potion names and brew colours, and the text and message forms of an item slot. The
 * name lookups fall back to a default when an index lies outside their table. The readers limit or
 * reset fields, so an item read from a file or a message ends up in a known state.
 */
#include "model/item_slot.h"

#include "model/text_fields.h"

const char kPotionKindNames[kPotionKindCount][kItemNameSize] = {
    "nothing", "brew", "tonic", "draught", "cordial", "elixir", "philter",
};

const char kPotionGradeNames[kPotionGradeCount][kItemNameSize] = {
    "watery", "weak", "dirty", "bubbling", "quality", "strong", "pure", "spiked",
};

namespace {
constexpr BrewColour kBrewColours[kPotionGradeCount] = {
    {0, 255, 0}, {0, 0, 255},   {255, 0, 0},   {255, 255, 0},
    {255, 0, 255}, {0, 255, 255}, {128, 255, 0}, {0, 128, 255},
};
}  // namespace

const char* PotionKindName(int kind) {
    // Kind 4 gives "cordial"; kind 9 or -1 gives "nothing".
    return kind >= 0 && kind < kPotionKindCount ? kPotionKindNames[kind] : kPotionKindNames[0];
}

const char* PotionGradeName(int grade) {
    return grade >= 0 && grade < kPotionGradeCount ? kPotionGradeNames[grade] : "";
}

std::string ItemDisplayName(const ItemSlot& item) {
    // With an unknown grade the adjective is empty: grade 9 with kind 2 gives " tonic", leading
    // space included.
    return std::string(PotionGradeName(item.grade_)) + " " + PotionKindName(item.kind_);
}

BrewColour BrewColourOfGrade(int grade) {
    // Clamping keeps the table index in range: grade -2 uses entry 0 and grade 12 uses entry 7.
    if (grade < 0) grade = 0;
    if (grade > kPotionGradeCount - 1) grade = kPotionGradeCount - 1;
    return kBrewColours[grade];
}

bool WriteItemText(FILE* file, const ItemSlot& item) {
    return WriteFormatted(file, "%d %d %d\n", item.kind_, item.grade_, item.extra_);
}

bool ReadItemText(FILE* file, ItemSlot& item) {
    // Reset first so that a failed read leaves the slot empty. The kind is stored as read; only
    // the grade is limited.
    item = ItemSlot{};
    char line[kTextLineSize];
    if (!ReadDataLine(file, line, sizeof line)) return false;
    FieldReader fields(line);
    int32_t kind = 0, grade = 0, extra = 0;
    if (!fields.Int(kind) || !fields.Int(grade) || !fields.Int(extra)) return false;
    if (grade < 0) grade = 0;
    if (grade > kPotionGradeCount - 1) grade = kPotionGradeCount - 1;
    item.kind_ = static_cast<int8_t>(kind);
    item.grade_ = grade;
    item.extra_ = extra;
    return true;
}

void WriteItemMessage(NetMessage& message, int32_t slot, const ItemSlot& item) {
    message.WriteInt(slot).WriteByte(item.kind_).WriteInt(item.grade_).WriteInt(item.extra_);
}

bool ReadItemMessage(NetMessage& message, int32_t& slot, ItemSlot& item) {
    int32_t slotRead = 0, grade = 0, extra = 0;
    uint8_t kind = 0;
    const int32_t before = message.Cursor();
    message.ReadInt(slotRead).ReadByte(kind).ReadInt(grade).ReadInt(extra);
    // A 4-byte slot, a 1-byte kind and two 4-byte values make 13 bytes in all.
    if (message.Cursor() != before + 13) return false;
    slot = slotRead;
    item = ItemSlot{};
    item.kind_ = static_cast<int8_t>(kind);
    item.grade_ = grade;
    item.extra_ = extra;
    return true;
}
