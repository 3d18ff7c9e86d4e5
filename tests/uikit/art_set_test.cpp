// Art-set files: reading them (short, CRLF, unterminated, bad names) and drawing the set.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image_file.h"
#include "tests/uikit/uikit_fixture.h"
#include "uikit/art_set.h"

namespace {

// Flattens the parsed lines into "x,y name;" per entry so a whole parse compares as one string;
// the shipped case gives "0,0 farm00.png;256,0 farm01.png;".
std::string Describe(const std::vector<ArtSetLine>& lines) {
    std::string out;
    for (const ArtSetLine& line : lines) {
        out += std::to_string(line.x) + "," + std::to_string(line.y) + " " + line.name + ";";
    }
    return out;
}

TEST(UikitArtSetFileTest, ReadsEntriesUntilTheClosingZeroOrWhatEverEndsTheFile) {
    const std::string longName(300, 'n');
    struct Case {
        const char* what;
        std::string contents;
        std::string entries;
    };
    // Per these cases, a leading 0 ends reading and any other number goes on, numbers may span
    // lines, and names are trimmed. Empty names, names over 255 characters, and relative or
    // absolute paths leaving the folder are dropped, while an out-of-range number ends the parse.
    const Case cases[] = {
        {"as shipped", "1 0 0 farm00.png\n1 256 0 farm01.png\n0\n", "0,0 farm00.png;256,0 farm01.png;"},
        {"starts with 0", "0\n1 5 5 never.png\n", ""},
        {"empty file", "", ""},
        {"CRLF", "1 10 20 a.png\r\n1 30 40 b.png\r\n0\r\n", "10,20 a.png;30,40 b.png;"},
        {"no closing 0", "1 10 20 a.png\n1 30 40 b.png", "10,20 a.png;30,40 b.png;"},
        {"no closing 0, line break last", "1 10 20 a.png\n", "10,20 a.png;"},
        {"not a number", "1 10 20 a.png\nbanana\n1 1 1 b.png\n0\n", "10,20 a.png;"},
        {"cut off in the position", "1 10 20 a.png\n1 30", "10,20 a.png;"},
        {"names with blanks around them", "1 -5 7 \t sub/c d.png  \n0", "-5,7 sub/c d.png;"},
        {"numbers over several lines", "1\n2\n3 e.png\n0", "2,3 e.png;"},
        {"any number but 0 goes on", "7 1 1 a.png\n-1 2 2 b.png\n0", "1,1 a.png;2,2 b.png;"},
        {"long name dropped", "1 1 1 " + longName + "\n1 2 2 ok.png\n0", "2,2 ok.png;"},
        {"name of the longest length kept", "1 1 1 " + std::string(255, 'k') + "\n0",
         "1,1 " + std::string(255, 'k') + ";"},
        {"empty name dropped", "1 1 1\n1 2 2 ok.png\n0", "2,2 ok.png;"},
        {"names leaving dat dropped", "1 1 1 ../users/x.usr\n1 2 2 /etc/passwd\n1 3 3 ok.png\n0", "3,3 ok.png;"},
        {"huge number", "1 99999999999999 1 a.png\n0", ""},
    };
    for (const Case& c : cases) {
        // The case label is streamed into the failure message so a failing expectation names its
        // case.
        EXPECT_EQ(Describe(ParseArtSet(c.contents, "test-artset.dat")), c.entries) << c.what;
    }
}

class UikitArtSetTest : public UikitTest {
protected:
    void SetUp() override {
        UikitTest::SetUp();
        // The process id in the folder name keeps test processes running at the same time from
        // sharing files.
        folder_ = std::filesystem::temp_directory_path() / ("uikit-artset-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "dat");
        ASSERT_TRUE(WritePng((folder_ / "dat" / "tile.png").string(), 64, 32, std::vector<uint32_t>(64 * 32, ~0u)));
        // Written as Dot.PNG while the set file names dot.png, so the load must match the name
        // regardless of case; the drawn name keeps the set file's spelling.
        ASSERT_TRUE(WritePng((folder_ / "dat" / "Dot.PNG").string(), 7, 7, std::vector<uint32_t>(49, ~0u)));
        // CRLF line endings and one picture that does not exist.
        std::ofstream(folder_ / "dat" / "test-artset.dat") << "1 0 0 tile.png\r\n1 100 50 dot.png\r\n"
                                                              "1 5 5 missing.png\r\n0\r\n";
        // Relative set and picture paths resolve against this folder.
        SetGameDirectory(folder_.string());
    }
    void TearDown() override {
        UikitTest::TearDown();
        // The folder is removed after the base teardown.
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(UikitArtSetTest, LoadsItsPicturesAndDrawsThemByTheirWidth) {
    ArtSet set(drawing_.context);
    EXPECT_EQ(set.load("dat\\test-artset.dat"), 2);  // the missing picture is left out
    // Wrap is set beforehand so that the Clamp checked below shows draw sets its own address mode.
    drawing_.context.SetTextureAddress(TextureAddress::Wrap);
    set.draw();
    ASSERT_EQ(drawing_.device.DrawnNames(), (std::vector<std::string>{"dat\\tile.png", "dat\\dot.png"}));
    // Centred at (x + w / 2, y + w / 2), w the width (also downwards): the 64 × 32 tile's
    // top-left lands at (0, 16); the 7 × 7 dot centred at (103, 53) has its top-left at (100, 50).
    const auto& tile = drawing_.device.draws[0];
    // Tile at x 0 with width 64 is centred at (32, 32), and its height of 32 puts the top edge at
    // 32 − 16 = 16.
    EXPECT_FLOAT_EQ(tile.vertices[0].x, 0);
    EXPECT_FLOAT_EQ(tile.vertices[0].y, 16);
    EXPECT_EQ(tile.states.address, TextureAddress::Clamp);
    EXPECT_EQ(tile.vertices[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(drawing_.device.draws[1].vertices[0].x, 100);
    EXPECT_FLOAT_EQ(drawing_.device.draws[1].vertices[0].y, 50);

    ArtSet missing(drawing_.context);
    // A set file that does not exist loads nothing, and drawing the empty set issues no draws.
    EXPECT_EQ(missing.load("dat\\nothing-artset.dat"), 0);
    drawing_.device.draws.clear();
    missing.draw();
    EXPECT_TRUE(drawing_.device.draws.empty());
}

TEST_F(UikitArtSetTest, EveryShippedArtSetLoads) {
    // Points the game directory at the source tree so the real set files are read.
    SetGameDirectory(WENLOW_SOURCE_DIR);
    for (const char* name : {"dat\\edit-artset.dat", "dat\\farm-artset.dat", "dat\\world-artset.dat",
                             "dat\\create-artset.dat", "dat\\gazette-artset.dat"}) {
        ArtSet set(drawing_.context);
        EXPECT_GT(set.load(name), 0) << name;
    }
}

}  // namespace
