// Checks the world map file the game ships: its flags, and that a walking pet can reach
// every one of them from where a player enters the world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "model/world_map_file.h"
#include "tests/model/text_file.h"

namespace {
// Keeps the shipped map both as parsed and as raw lines, so the grid test can check the characters
// themselves.
struct ShippedMap {
    FlagTable table;
    std::vector<PlatformCell> platforms;
    std::vector<std::string> lines;
    bool loaded = false;
};

// Built once on first use and shared by every test here; a failed load is recorded in loaded
// instead of aborting.
const ShippedMap& Shipped() {
    static const ShippedMap map = [] {
        ShippedMap m;
        const std::string path = SourcePath("dat/worldmap.dat");
        m.loaded = LoadWorldMap(path.c_str(), FlagTableReader::Client, m.table, &m.platforms);
        // CR and LF are stripped so a line's size is its cell count whatever the line ending.
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char line[256];
            while (std::fgets(line, sizeof line, file)) {
                std::string text(line);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                m.lines.push_back(text);
            }
            std::fclose(file);
        }
        return m;
    }();
    return map;
}

// The world's movement rules for a pet: walking speed 3, a jump starts at vy = -9 when
// standing, gravity 0.3, platforms catch a falling pet in the band 50 to 18 units above
// their top within 121 units of their x, and the world's edges and floor hold it.
struct Pet {
    float x, y, vx, vy;
};

// Worked example: a cell in row 2 (y 226) catches a falling pet with y between 176 and 208 and
// sets y to 176, which is the same y a flag in that row has.
void MoveFrame(const std::vector<PlatformCell>& cells, Pet& pet, int direction, bool jump) {
    pet.vx = 3.0f * static_cast<float>(direction);
    if (pet.vy == 0.0f && jump) pet.vy = -9.0f;
    pet.vy += 0.3f;
    pet.x += pet.vx;
    pet.y += pet.vy;
    for (const PlatformCell& cell : cells) {
        // Landing sets vy to exactly 0, never below, so this break only skips cells while the pet
        // is still rising from a jump.
        if (pet.vy < 0.0f) break;
        if (cell.x_ - 121.0f < pet.x && pet.x < cell.x_ + 121.0f && cell.y_ - 50.0f < pet.y && pet.y < cell.y_ - 18.0f) {
            pet.y = cell.y_ - 50.0f;
            pet.vy = 0.0f;
        }
    }
    pet.x = std::clamp(pet.x, 0.0f, 3600.0f);
    if (pet.y < -50.0f) pet.y = -50.0f;
    // The floor also zeroes vy, so a pet resting there counts as standing.
    if (pet.y > 1650.0f) {
        pet.y = 1650.0f;
        pet.vy = 0.0f;
    }
}

// A stretch of ground the pet can stand on: a row (15 = the world's floor) and an x range.
struct Span {
    int row;
    float left, right;
};

// Each cell covers x ± 121. Cells 163 apart overlap and join, while a one-cell gap (326 apart)
// leaves two spans. The floor span, row kWorldMapRows across the whole width, comes last.
std::vector<Span> StandingSpans(const std::vector<PlatformCell>& cells) {
    std::vector<Span> spans;
    for (int row = 0; row < kWorldMapRows; ++row) {
        std::vector<float> xs;
        for (const PlatformCell& cell : cells) {
            if (cell.y_ == row * 113.0f) xs.push_back(cell.x_);
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i < xs.size(); ++i) {
            if (!spans.empty() && spans.back().row == row && xs[i] - 121.0f <= spans.back().right) {
                spans.back().right = xs[i] + 121.0f;
            } else {
                spans.push_back({row, xs[i] - 121.0f, xs[i] + 121.0f});
            }
        }
    }
    spans.push_back({kWorldMapRows, 0.0f, 3600.0f});
    return spans;
}

int SpanOf(const std::vector<Span>& spans, const Pet& pet) {
    // Inverts the standing height row * 113 - 50 and rounds to a row; a pet over no span of that
    // row, e.g. above a gap, gives -1.
    const int row = pet.y >= 1650.0f ? kWorldMapRows : static_cast<int>(std::lround((pet.y + 50.0f) / 113.0f));
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].row == row && spans[i].left <= pet.x && pet.x <= spans[i].right) return static_cast<int>(i);
    }
    return -1;
}

// Runs one action from a standing position until the pet stands again; the span it ends on.
int Act(const std::vector<PlatformCell>& cells, const std::vector<Span>& spans, Pet pet, int direction, bool jump,
        int from) {
    // The pet is a copy, so each try starts from the same standing spot, and jump is pressed only
    // on frame 0. Frame 0 is not a landing, because a walk's first frame is caught at once. A walk
    // staying on its span continues until it leaves or meets a world edge; 2000 frames without an
    // ending give -1.
    for (int frame = 0; frame < 2000; ++frame) {
        MoveFrame(cells, pet, direction, jump && frame == 0);
        if (pet.vy == 0.0f && frame > 0) {
            const int span = SpanOf(spans, pet);
            if (span != from || jump) return span;
            if (pet.x <= 0.0f || pet.x >= 3600.0f) return span;
        }
    }
    return -1;
}
}  // namespace

TEST(ShippedWorldMap, HoldsTheStoreAndSeventyFourFlags) {
    const ShippedMap& map = Shipped();
    ASSERT_TRUE(map.loaded);
    ASSERT_EQ(map.table.UsedCount(), kFlagTableSize);
    int stores = 0;
    // Indexed by level 1 to 10; column 0 stays unused.
    int counts[kMinigameKindCount][11] = {};
    int previousLevel = 0;
    for (int i = 0; i < kFlagTableSize; ++i) {
        const MinigameFlag& flag = map.table[i];
        EXPECT_GE(flag.x_, 0) << i;
        EXPECT_LE(flag.x_, 3600) << i;
        EXPECT_GE(flag.y_, -50) << i;
        EXPECT_LE(flag.y_, 1650) << i;
        if (flag.IsStore()) {
            ++stores;
            EXPECT_EQ(i, 0) << "the store takes the record whose prizes would be capped lowest";
            continue;
        }
        ASSERT_GE(flag.kind_, 0) << i;
        ASSERT_LE(flag.kind_, 7) << i;
        ASSERT_GE(flag.level_, 1) << i;
        ASSERT_LE(flag.level_, 10) << i;
        EXPECT_GE(flag.level_, previousLevel) << "lower levels come first, record " << i;
        previousLevel = flag.level_;
        EXPECT_STRNE(flag.kindName_, "") << i;
        ++counts[flag.kind_][flag.level_];
    }
    EXPECT_EQ(stores, 1);
    // Eight kinds with levels 1-9 once each make 72 records; two level-10 flags and the store make
    // 75.
    int levelTen = 0;
    for (int kind = 0; kind < 8; ++kind) {
        for (int level = 1; level <= 9; ++level) EXPECT_EQ(counts[kind][level], 1) << kind << " " << level;
        levelTen += counts[kind][10];
    }
    EXPECT_EQ(levelTen, 2);
}

TEST(ShippedWorldMap, KeepsToTheGridRules) {
    const ShippedMap& map = Shipped();
    ASSERT_EQ(map.lines.size(), static_cast<size_t>(kWorldMapRows));
    for (size_t row = 0; row < map.lines.size(); ++row) {
        const std::string& line = map.lines[row];
        EXPECT_EQ(line.size(), static_cast<size_t>(kWorldMapColumns)) << row;
        for (size_t c = 0; c < line.size(); ++c) {
            const char cell = line[c];
            EXPECT_TRUE(cell == '.' || cell == '-' || cell == 'A' || (cell >= '0' && cell <= '9')) << row << ":" << c;
            // A kind digit must be followed by a level digit, and 'A' by '-'. ++c skips that
            // second cell so it is never read as a new flag.
            if (cell == 'A' || (cell >= '0' && cell <= '9')) {
                ASSERT_LT(c + 1, static_cast<size_t>(kWorldMapColumns)) << "no flag starts in the last column";
                const char next = line[c + 1];
                EXPECT_TRUE(cell == 'A' ? next == '-' : next >= '0' && next <= '9') << row << ":" << c;
                ++c;
            }
        }
    }
    // Flags never crowd each other: a pet is at most at one flag at a time.
    for (int i = 0; i < kFlagTableSize; ++i) {
        // Reach is strictly under 50, so flags 100 or more apart can never both be within reach of
        // one point.
        for (int j = i + 1; j < kFlagTableSize; ++j) {
            const float dx = static_cast<float>(map.table[i].x_ - map.table[j].x_);
            const float dy = static_cast<float>(map.table[i].y_ - map.table[j].y_);
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), 100.0f) << i << " " << j;
        }
    }
}

TEST(ShippedWorldMap, AWalkingPetReachesEveryFlag) {
    const ShippedMap& map = Shipped();
    ASSERT_TRUE(map.loaded);
    const std::vector<Span> spans = StandingSpans(map.platforms);

    // A player enters the world at (0, 1150) and falls until something holds the pet.
    Pet start{0.0f, 1150.0f, 0.0f, 0.0f};
    // Falls until the first frame after the start on which vy is 0, that is, the pet stands on a
    // cell or the floor.
    for (int frame = 0; frame < 1000 && !(frame > 0 && start.vy == 0.0f); ++frame) MoveFrame(map.platforms, start, 0, false);
    const int first = SpanOf(spans, start);
    ASSERT_GE(first, 0);

    // A stack is enough: only the set of reached spans matters, not the order they are visited.
    std::set<int> reached{first};
    std::vector<int> queue{first};
    while (!queue.empty()) {
        const int from = queue.back();
        queue.pop_back();
        const Span& span = spans[from];
        // The same height MoveFrame gives a caught pet; x is then sampled every 12 units from 1
        // inside the left end.
        const float y = span.row == kWorldMapRows ? 1650.0f : span.row * 113.0f - 50.0f;
        for (float x = span.left + 1.0f; x < span.right; x += 12.0f) {
            const Pet pet{x, y, 0.0f, 0.0f};
            for (int direction = -1; direction <= 1; ++direction) {
                for (bool jump : {false, true}) {
                    // Standing still without a jump changes nothing, so that action is skipped.
                    if (!jump && direction == 0) continue;
                    const int to = Act(map.platforms, spans, pet, direction, jump, from);
                    if (to >= 0 && reached.insert(to).second) queue.push_back(to);
                }
            }
        }
    }

    for (int i = 0; i < kFlagTableSize; ++i) {
        const MinigameFlag& flag = map.table[i];
        // A flag's y equals its row's standing height, so SpanOf finds the span a pet at the flag
        // stands on.
        const Pet atFlag{static_cast<float>(flag.x_), static_cast<float>(flag.y_), 0.0f, 0.0f};
        const int span = SpanOf(spans, atFlag);
        ASSERT_GE(span, 0) << "flag " << i << " stands on no platform";
        EXPECT_TRUE(reached.count(span)) << "flag " << i << " (" << flag.title_ << ") cannot be reached";
    }
}
