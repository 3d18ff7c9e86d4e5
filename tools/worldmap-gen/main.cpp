// Writes the world map file: 15 rows of 22 columns, the store and 74 minigame flags.
//
// Every flag stands on its own two-tile island. Islands sit at a steady stride of four
// columns; even rows start at column 1 and odd rows at column 3, so each island overlaps
// the two islands diagonally below it and a pet climbs the world by jumping straight up
// (one row is 113 units; a jump rises 130) and comes down by walking off an edge. The
// lowest row can be jumped onto from the ground.
//
// Records are filled in file order (top row first, left to right), and the first
// records cap the grades of potion prizes, so the store comes first and the flags follow
// by level: all eight kinds at levels 1 to 9, then two level-10 flags.
//
// Usage: worldmap-gen [output file]; then commit the file as dat/worldmap.dat.

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kRows = 15;
constexpr int kColumns = 22;
constexpr int kKinds = 8;
constexpr int kFlagsPerRow = 5;
constexpr int kStride = 4;
constexpr int kEvenRowStart = 1;
constexpr int kOddRowStart = 3;
constexpr int kLevelTenKinds[] = {4, 1};  // pinball and altitude have level-10 content

struct Record {
    char kind;   // '0'-'7', or 'A' for the store
    char level;  // level - 1 as a digit, or '-' after the store
};

std::vector<Record> RecordsInFileOrder() {
    std::vector<Record> records;
    records.push_back({'A', '-'});
    for (int level = 1; level <= 9; ++level) {
        // Rotate the kinds from level to level so that no kind keeps to one part of the world.
        for (int k = 0; k < kKinds; ++k) {
            const int kind = (k + 3 * (level - 1)) % kKinds;
            records.push_back({static_cast<char>('0' + kind), static_cast<char>('0' + level - 1)});
        }
    }
    for (int kind : kLevelTenKinds) records.push_back({static_cast<char>('0' + kind), '9'});
    return records;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<Record> records = RecordsInFileOrder();
    if (records.size() > static_cast<size_t>(kRows * kFlagsPerRow) || records.size() > 75) {
        std::fprintf(stderr, "worldmap-gen: %zu records do not fit\n", records.size());
        return 1;
    }
    std::vector<std::string> rows(kRows, std::string(kColumns, '.'));
    for (size_t i = 0; i < records.size(); ++i) {
        const int row = static_cast<int>(i) / kFlagsPerRow;
        const int column = (row % 2 == 0 ? kEvenRowStart : kOddRowStart) + kStride * (static_cast<int>(i) % kFlagsPerRow);
        if (column + 1 >= kColumns) {
            std::fprintf(stderr, "worldmap-gen: record %zu would start in column %d\n", i, column);
            return 1;
        }
        rows[row][column] = records[i].kind;
        rows[row][column + 1] = records[i].level;
    }

    FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    for (const std::string& row : rows) std::fprintf(out, "%s\n", row.c_str());
    const bool ok = std::ferror(out) == 0;
    if (out != stdout) std::fclose(out);
    return ok ? 0 : 1;
}
