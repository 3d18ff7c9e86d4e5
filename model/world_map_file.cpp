#include "model/world_map_file.h"

#include "base/debug_output.h"

namespace {
// Characters past column 22 never matter; column 22 can hold the level of a flag in the last column.
constexpr int kCellsKept = kWorldMapColumns + 1;

// Reads one line into cells (missing cells are blanks); the rest of a long line is skipped.
// False at the end of the file.
bool ReadRow(FILE* file, char (&cells)[kCellsKept]) {
    for (char& cell : cells) cell = ' ';
    int column = 0;
    int c = std::getc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (column < kCellsKept) cells[column] = static_cast<char>(c);
        ++column;
        c = std::getc(file);
    }
    return true;
}

int32_t LevelOf(char levelCell) {
    if (levelCell >= '0' && levelCell <= '9') return levelCell - '0' + 1;
    return 0;
}

void AddCell(std::vector<PlatformCell>* platforms, int row, int column) {
    if (!platforms) return;
    platforms->push_back(PlatformCell{static_cast<float>(column * kWorldCellWidth),
                                      static_cast<float>(row * kWorldCellHeight)});
}
}  // namespace

void ReadWorldMap(FILE* file, FlagTableReader reader, FlagTable& table, std::vector<PlatformCell>* platforms) {
    table.Preset();
    if (platforms) platforms->clear();
    if (!file) return;

    int filled = 0;
    char cells[kCellsKept];
    for (int row = 0; row < kWorldMapRows && ReadRow(file, cells); ++row) {
        for (int column = 0; column < kWorldMapColumns; ++column) {
            const char cell = cells[column];
            if (cell == '-') {
                AddCell(platforms, row, column);
                continue;
            }
            const bool isFlag = cell >= '0' && cell <= '9';
            if (!isFlag && cell != 'A') continue;

            int32_t level = LevelOf(cells[column + 1]);
            if (level == 0) {
                if (isFlag) DebugPrintLine("World map Error: flag at row %d column %d has no level digit", row, column);
                level = 1;
            }
            if (filled < kFlagTableSize) {
                const int32_t x = static_cast<int32_t>((column + 0.5) * kWorldCellWidth);
                const int32_t y = row * kWorldCellHeight - 50;
                table.Fill(filled++, isFlag ? cell - '0' : kStoreKind, level, x, y, reader);
            }
            AddCell(platforms, row, column);
            AddCell(platforms, row, column + 1);
            ++column;  // the level character is not a cell of its own
        }
    }
}

bool LoadWorldMap(const char* path, FlagTableReader reader, FlagTable& table, std::vector<PlatformCell>* platforms) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        DebugPrintLine("World map Error: cannot open %s", path);
        ReadWorldMap(nullptr, reader, table, platforms);
        return false;
    }
    ReadWorldMap(file, reader, table, platforms);
    std::fclose(file);
    return true;
}
