#pragma once
// Reads the world map file: a grid of characters, 15 rows of which the first 22 columns
// count. '-' is a platform tile, a digit followed by a level digit is a minigame flag,
// 'A' followed by one character is the store. One walk fills the flag table and, for the
// client, the platform cells.

#include <cstdio>
#include <vector>

#include "model/minigame_flag.h"

constexpr const char* kWorldMapFileName = "dat/worldmap.dat";
constexpr int kWorldMapRows = 15;
constexpr int kWorldMapColumns = 22;
constexpr int kWorldCellWidth = 163;
constexpr int kWorldCellHeight = 113;
constexpr float kWorldWidth = 3600.0f;
constexpr float kWorldHeight = 1700.0f;

// The top-left corner of a platform tile in world units.
struct PlatformCell {
    float x_ = 0.0f;
    float y_ = 0.0f;
};

// Presets the table (every record empty) and walks the file's rows, filling flag records in
// file order while fewer than 75 are filled. With platforms given, it is cleared and gets
// one cell for every '-' and two (columns c and c + 1) for every flag and the store, also
// for flags past the 75th.
void ReadWorldMap(FILE* file, FlagTableReader reader, FlagTable& table, std::vector<PlatformCell>* platforms);

// Opens path and reads it as above. A missing file leaves no flags and no platforms and
// returns false.
bool LoadWorldMap(const char* path, FlagTableReader reader, FlagTable& table, std::vector<PlatformCell>* platforms);
