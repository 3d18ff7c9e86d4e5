/*
 * Tests ReadWorldMap and LoadWorldMap on small grids. A digit pair (kind, level) or an 'A' plus
 * one cell becomes a flag record, and '-' cells plus both cells of each flag become platform
 * cells. Flag x is (column + 0.5) * 163 truncated, flag y is row * 113 - 50, and platform y is row
 * * 113. The tests also pin the reader-dependent store names, the 75-record limit, grid edges, odd
 * line endings, and that every load clears the table and platforms first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/minigame_flag.h"
#include "model/world_map_file.h"
#include "tests/model/text_file.h"

namespace {
struct LoadedMap {
    FlagTable table;
    std::vector<PlatformCell> platforms;
};

// Only the Client reader gets a platform vector; Server loads pass nullptr, so their platforms
// stay empty.
LoadedMap Load(const std::string& text, FlagTableReader reader = FlagTableReader::Client) {
    LoadedMap map;
    TextFile file(text);
    ReadWorldMap(file.get(), reader, map.table, reader == FlagTableReader::Client ? &map.platforms : nullptr);
    return map;
}

// Row two has dashes at columns 1-4 and 10-12, flag '34' at columns 5-6 and store 'A0' at 15-16.
// For example, the flag's x is 5.5 * 163 = 896.5, stored as 896, and its y is 2 * 113 - 50 = 176.
const std::string kRowTwoMap = "......................\n"
                               "......................\n"
                               ".----34...---..A0.....\n";
}  // namespace

TEST(WorldMapFile, ShooterLevelFiveInRowTwo) {
    const LoadedMap map = Load(kRowTwoMap);
    const MinigameFlag& flag = map.table[0];
    EXPECT_EQ(flag.kind_, 3);
    EXPECT_EQ(flag.level_, 5);
    EXPECT_STREQ(flag.title_, "Vidaze Vovovi 5");
    EXPECT_STREQ(flag.kindName_, "shooter");
    EXPECT_EQ(flag.x_, 896);
    EXPECT_EQ(flag.y_, 176);
    // The level character is no flag of its own: the next record is the store.
    EXPECT_TRUE(map.table[1].IsStore());
    EXPECT_EQ(map.table[1].x_, 2526);
    EXPECT_EQ(map.table.UsedCount(), 2);
}

TEST(WorldMapFile, RecordsPastTheLastFlagStayEmptyAndAreNeverFound) {
    const LoadedMap map = Load(kRowTwoMap);
    for (int i = 2; i < kFlagTableSize; ++i) {
        EXPECT_EQ(map.table[i].x_, kEmptyFlagX) << i;
        EXPECT_FALSE(map.table[i].IsUsed()) << i;
    }
    // Empty records hold kEmptyFlagX, and neither the origin nor a point far to the left counts as
    // at one of them.
    EXPECT_EQ(map.table.LastFlagAt(-50000.0f, 0.0f), -1);
    EXPECT_EQ(map.table.LastFlagAt(0.0f, 0.0f), -1);
}

TEST(WorldMapFile, StoreIsNamedBySide) {
    const LoadedMap server = Load(kRowTwoMap, FlagTableReader::Server);
    const LoadedMap client = Load(kRowTwoMap, FlagTableReader::Client);
    EXPECT_STREQ(server.table[1].title_, "Store");
    EXPECT_STREQ(server.table[1].kindName_, "Store");
    EXPECT_STREQ(client.table[1].title_, "Conversion Shop");
    EXPECT_STREQ(client.table[1].kindName_, "Conversion Shop");
    EXPECT_EQ(server.table[1].kind_, kStoreKind);
    EXPECT_EQ(server.table[0].x_, client.table[0].x_);
    EXPECT_TRUE(server.platforms.empty());
}

TEST(WorldMapFile, PetIsAtAFlagOnlyStrictlyWithinFiftyUnits) {
    const LoadedMap map = Load(kRowTwoMap);
    struct Case {
        float x, y;
        bool at;
    };
    // Reach from (896, 176) is a distance strictly under 50: exactly 50 along x, along y or on the
    // diagonal is out, and 0.1 less is in.
    const Case cases[] = {
        {896.0f, 176.0f, true},   {946.0f, 176.0f, false}, {945.9f, 176.0f, true},
        {896.0f, 126.0f, false},  {896.0f, 126.1f, true},  {926.0f, 216.0f, false},  // 30-40-50
        {925.9f, 215.9f, true},   {846.0f, 176.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAtFlag(map.table[0], c.x, c.y), c.at) << c.x << "," << c.y;
        EXPECT_EQ(map.table.LastFlagAt(c.x, c.y), c.at ? 0 : -1) << c.x << "," << c.y;
    }
}

TEST(WorldMapFile, PlatformCellsComeInFileOrderWithTwoUnderEveryFlag) {
    const LoadedMap map = Load(kRowTwoMap);
    // Platform x is column * 163, without the half-cell offset that flags get; columns 5-6 are
    // flag '34' and 15-16 the store.
    const int columns[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 15, 16};
    ASSERT_EQ(map.platforms.size(), std::size(columns));
    for (size_t i = 0; i < std::size(columns); ++i) {
        EXPECT_EQ(map.platforms[i].x_, columns[i] * 163.0f) << i;
        EXPECT_EQ(map.platforms[i].y_, 226.0f) << i;
    }
}

TEST(WorldMapFile, TitlesOfEveryKind) {
    // Level digit i gives level i + 1. Kinds 8 and 9 still get records but empty titles and names.
    // 'A-' at column 20 is record 10, at x 20.5 * 163, truncated to 3341.
    const LoadedMap map = Load("00112233445566778899A-\n");
    const char* titles[] = {"Der Arev  Level 1", "Altitude  Level 2", "SquareFall  Level 3", "Vidaze Vovovi 4",
                            "Wenlow Pinball 5",  "Serpent 6",         "3D Bounce 7",          "Concentration 8",
                            "",                  ""};
    const char* names[] = {"gemdrop", "altitude", "squarefall", "shooter", "pinball",
                           "snake",   "bounce",   "concentration", "",     ""};
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(map.table[i].title_, titles[i]) << i;
        EXPECT_STREQ(map.table[i].kindName_, names[i]) << i;
        EXPECT_EQ(map.table[i].kind_, i);
        EXPECT_EQ(map.table[i].level_, i + 1);
        EXPECT_EQ(map.table[i].y_, -50);
    }
    EXPECT_EQ(map.table[8].level_, 9);
    EXPECT_EQ(map.table[9].level_, 10);
    EXPECT_TRUE(map.table[10].IsStore());
    EXPECT_EQ(map.table[10].x_, 3341);
}

TEST(WorldMapFile, FlagsPastTheSeventyFifthGetTilesButNoRecord) {
    std::string text;
    // Records stop at 75, so index 74 is flag 8 of row 6 (74 = 6 * 11 + 8), at columns 16-17 and x
    // 16.5 * 163, truncated to 2689.
    for (int row = 0; row < 16; ++row) text += "0011223344556677001122\n";
    const LoadedMap map = Load(text);
    EXPECT_EQ(map.table.UsedCount(), 75);
    EXPECT_EQ(map.platforms.size(), 15u * 11u * 2u);  // the sixteenth line is not read
    const MinigameFlag& last = map.table[74];
    EXPECT_EQ(last.y_, 6 * 113 - 50);
    EXPECT_EQ(last.x_, static_cast<int>(16.5 * 163));
}

TEST(WorldMapFile, EdgesOfTheGridNeverWritePastTheEnd) {
    struct Case {
        const char* what;
        std::string line;
        int kind, level, x;
        size_t cells;
    };
    // x follows (column + 0.5) * 163, so column 21 gives 3504. In these cases a missing or '-'
    // level character reads as level 1, and a kind digit at column 22 lies past the grid.
    const std::string blanks(21, '.');
    const Case cases[] = {
        {"flag in the last column, line ends", blanks + "5", 5, 1, 3504, 2},
        {"flag in the last column, level in column 22", blanks + "57", 5, 8, 3504, 2},
        {"store followed by a blank", "A " + std::string(20, '.'), kStoreKind, 1, 81, 2},
        {"store at the end of a short line", "..A", kStoreKind, 1, 407, 2},
        {"flag followed by a dash", "3-", 3, 1, 81, 2},
        {"kind character in column 22 is ignored", blanks + ".7", 0, 0, kEmptyFlagX, 0},
    };
    for (const Case& c : cases) {
        const LoadedMap map = Load(c.line + "\n");
        EXPECT_EQ(map.table[0].x_, c.x) << c.what;
        if (c.x != kEmptyFlagX) {
            EXPECT_EQ(map.table[0].kind_, c.kind) << c.what;
            EXPECT_EQ(map.table[0].level_, c.level) << c.what;
        }
        EXPECT_EQ(map.platforms.size(), c.cells) << c.what;
        EXPECT_EQ(map.table.UsedCount(), c.x == kEmptyFlagX ? 0 : 1) << c.what;
    }
}

TEST(WorldMapFile, ShortMissingLongAndWindowsLinesKeepTheirRows) {
    // Row 0 is one dash and row 1 has 501 characters, its final dash past the grid. Row 2 is empty
    // and row 3 holds flag '41' (kind 4, level 2). CRLF endings must not shift rows, so the flag's
    // y is 3 * 113 - 50.
    const std::string text = "-\r\n" + std::string(500, '.') + "-\r\n\r\n..41\r\n";
    const LoadedMap map = Load(text);
    ASSERT_EQ(map.table.UsedCount(), 1);
    EXPECT_EQ(map.table[0].y_, 3 * 113 - 50);
    EXPECT_EQ(map.table[0].level_, 2);
    ASSERT_EQ(map.platforms.size(), 3u);
    EXPECT_EQ(map.platforms[0].y_, 0.0f);
    EXPECT_EQ(map.platforms[1].y_, 3 * 113.0f);

    const LoadedMap empty = Load("");
    EXPECT_EQ(empty.table.UsedCount(), 0);
    EXPECT_TRUE(empty.platforms.empty());
}

TEST(WorldMapFile, MissingFileLeavesNoFlagsAndNoPlatforms) {
    // The failed open must still clear the flag and platforms left by the first load.
    LoadedMap map = Load("00\n----\n");
    ASSERT_EQ(map.table.UsedCount(), 1);
    EXPECT_FALSE(LoadWorldMap("/nonexistent/worldmap.dat", FlagTableReader::Client, map.table, &map.platforms));
    EXPECT_EQ(map.table.UsedCount(), 0);
    EXPECT_TRUE(map.platforms.empty());
}

TEST(WorldMapFile, EveryLoadStartsFromAnEmptyTable) {
    LoadedMap map = Load("0011223344\n");
    ASSERT_EQ(map.table.UsedCount(), 5);
    // The smaller Server read replaces all five records, not just the first; record 1 loses its
    // title too.
    TextFile second("..A-\n");
    ReadWorldMap(second.get(), FlagTableReader::Server, map.table, nullptr);
    EXPECT_EQ(map.table.UsedCount(), 1);
    EXPECT_TRUE(map.table[0].IsStore());
    EXPECT_EQ(map.table[1].x_, kEmptyFlagX);
    EXPECT_STREQ(map.table[1].title_, "");
}
