/*
 * Holds the per-kind title formats, kind names and flag colours, and the 75-record table of flags
 * that the world map places. Fill rebuilds one record from a kind digit, a level and a position.
 * The store's title depends on which side fills the table; every other kind formats its title with
 * the level. Preset empties every record. IsAtFlag is shared by ForEachFlagAt and LastFlagAt, so a
 * pet within reach of several flags meets them in table order.
 */
#include "model/minigame_flag.h"

#include <cstdio>

#include "base/text_helpers.h"

namespace {
struct MinigameKind {
    const char* titleFormat;
    const char* kindName;
};

// The index is the kind digit; entries 8 and 9 are empty, so those kinds get "" from both lookups
// and an empty title.
constexpr MinigameKind kMinigameKinds[kMinigameKindCount] = {
    {"Der Arev  Level %d", "gemdrop"},
    {"Altitude  Level %d", "altitude"},
    {"SquareFall  Level %d", "squarefall"},
    {"Vidaze Vovovi %d", "shooter"},
    {"Wenlow Pinball %d", "pinball"},
    {"Serpent %d", "snake"},
    {"3D Bounce %d", "bounce"},
    {"Concentration %d", "concentration"},
    {"", ""},
    {"", ""},
};
}  // namespace

const char* MinigameTitleFormat(int kind) {
    // A negative or too large kind is treated like kinds 8 and 9.
    return kind >= 0 && kind < kMinigameKindCount ? kMinigameKinds[kind].titleFormat : "";
}

const char* MinigameKindName(int kind) {
    return kind >= 0 && kind < kMinigameKindCount ? kMinigameKinds[kind].kindName : "";
}

namespace {
constexpr FlagColour kFlagColours[kFlagColourCount] = {
    {0, 255, 0},   {0, 0, 255},   {255, 0, 0},     {255, 255, 0},   {255, 0, 255},   {0, 255, 255},
    {128, 255, 0}, {0, 128, 255}, {255, 0, 128}, {255, 255, 128}, {255, 128, 255}, {128, 255, 255}};
}  // namespace

FlagColour FlagColourOfKind(int kind) {
    // The store's kind 1000 falls outside and gets white.
    if (kind < 0 || kind >= kFlagColourCount) return {255, 255, 255};
    return kFlagColours[kind];
}

bool IsAtFlag(const MinigameFlag& flag, float x, float y) {
    // Example: a flag at (100, 200) and a pet at (130, 240) give 900 + 1600 = 2500, which is not
    // below 50 * 50, so a point exactly 50 away is not at the flag.
    const float dx = static_cast<float>(flag.x_) - x;
    const float dy = static_cast<float>(flag.y_) - y;
    return kFlagReach * kFlagReach > dx * dx + dy * dy;
}

void FlagTable::Preset() {
    // A default record has x_ = kEmptyFlagX, so IsUsed is false.
    for (MinigameFlag& flag : flags_) flag = MinigameFlag{};
}

void FlagTable::Fill(int index, int32_t kind, int32_t level, int32_t x, int32_t y, FlagTableReader reader) {
    if (index < 0 || index >= kFlagTableSize) return;
    MinigameFlag& flag = flags_[index];
    // Resetting first keeps an earlier flag's title from surviving in a kind that formats none.
    flag = MinigameFlag{};
    flag.kind_ = kind;
    flag.level_ = level;
    flag.x_ = x;
    flag.y_ = y;
    // The store gets the same text as title and kind name, so its kind name differs between server
    // and client.
    if (kind == kStoreKind) {
        const char* title = reader == FlagTableReader::Server ? "Store" : "Conversion Shop";
        CopyBounded(title, 64, flag.title_, sizeof flag.title_);
        CopyBounded(title, 64, flag.kindName_, sizeof flag.kindName_);
        return;
    }
    const char* format = MinigameTitleFormat(kind);
    if (*format) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // Example: kind 5 at level 3 gives "Serpent 3"; the title is cut to fit 64 bytes.
        std::snprintf(flag.title_, sizeof flag.title_, format, level);
#pragma GCC diagnostic pop
    }
    CopyBounded(MinigameKindName(kind), 32, flag.kindName_, sizeof flag.kindName_);
}

int FlagTable::UsedCount() const {
    int count = 0;
    for (const MinigameFlag& flag : flags_) {
        if (flag.IsUsed()) ++count;
    }
    return count;
}

int FlagTable::LastFlagAt(float x, float y) const {
    int last = -1;
    // Each visit overwrites last, so the highest matching index wins; with no match -1 stays.
    ForEachFlagAt(x, y, [&last](int index, const MinigameFlag&) { last = index; });
    return last;
}
