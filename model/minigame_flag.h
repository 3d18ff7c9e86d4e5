#pragma once
// The flag table: the minigame locations and the store placed by the world map file.
// One table exists per process, shared by the client and the in-process server.

#include <cstdint>

constexpr int kFlagTableSize = 75;
constexpr int32_t kEmptyFlagX = -50000;
constexpr int32_t kStoreKind = 1000;
constexpr int kMinigameKindCount = 10;  // digits 0-9; 8 and 9 start no game
constexpr float kFlagReach = 50.0f;     // a pet is at a flag strictly within this distance

struct MinigameFlag {
    char title_[64] = {};     // shown beside the flag, such as "Serpent 3"
    char kindName_[32] = {};  // the minigame's kind name, or the store's title
    int32_t kind_ = 0;        // 0-9, or 1000 for the store
    int32_t level_ = 0;       // 1-10
    int32_t x_ = kEmptyFlagX;
    int32_t y_ = 0;

    bool IsUsed() const { return x_ != kEmptyFlagX; }
    bool IsStore() const { return kind_ == kStoreKind; }
};

// Which side fills the table: the store is "Store" on the server and "Conversion Shop"
// on the client.
enum class FlagTableReader { Server, Client };

// The title format of a kind ("Der Arev  Level %d"); "" for kinds 8, 9 and unknown ones.
const char* MinigameTitleFormat(int kind);
// The kind name of a kind ("gemdrop"); "" for kinds 8, 9 and unknown ones.
const char* MinigameKindName(int kind);

struct FlagColour {
    int red, green, blue;
};
inline constexpr int kFlagColourCount = 12;
// The colour of a minigame kind's flag; the games that colour their pieces by the same table
// use all twelve entries. White outside 0-11.
FlagColour FlagColourOfKind(int kind);

// Whether (x, y) lies strictly within 50 units of the flag.
bool IsAtFlag(const MinigameFlag& flag, float x, float y);

class FlagTable {
public:
    FlagTable() { Preset(); }

    // Marks every record empty.
    void Preset();
    // Fills record index as the flag of the given kind digit (or the store) at a place.
    void Fill(int index, int32_t kind, int32_t level, int32_t x, int32_t y, FlagTableReader reader);

    const MinigameFlag& operator[](int index) const { return flags_[index]; }
    int UsedCount() const;

    // Calls visit(index, flag) for every flag that (x, y) is at, in table order.
    template <typename Visit>
    void ForEachFlagAt(float x, float y, Visit&& visit) const {
        for (int i = 0; i < kFlagTableSize; ++i) {
            if (flags_[i].IsUsed() && IsAtFlag(flags_[i], x, y)) visit(i, flags_[i]);
        }
    }
    // The index of the last flag in table order that (x, y) is at, or -1.
    int LastFlagAt(float x, float y) const;

private:
    MinigameFlag flags_[kFlagTableSize];
};
