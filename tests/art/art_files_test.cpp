// Every art, sound and data file the client screens read from dat/ exists, decodes and
// has the size its screen layout needs; the names are generated from the same patterns
// the game uses. Also the rules the picture loader imposes and the seed designs.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/design_text.h"
#include "model/pet_design.h"
#include "tools/pinball-tables/shape_templates.h"

namespace {

const std::string kDat = std::string(WENLOW_SOURCE_DIR) + "/dat/";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok = false;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    int alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return at(x, y)[3];
    }
};

Picture Load(const std::string& name) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load((kDat + name).c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + size_t(p.width) * p.height * 4);
    stbi_image_free(data);
    p.ok = true;
    return p;
}

// Two decimal digits, as the file name patterns write numbers ("%02d").
std::string D2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

struct Expected {
    std::string name;
    int width, height;
};

// Fixed-name pictures of the client screens with the sizes their layouts are built for.
std::vector<Expected> FixedPictures() {
    std::vector<Expected> list = {
        {"mouse.png", 64, 64},           {"button2.png", 1024, 64},        {"button3.png", 1024, 64},
        {"checkmark.png", 32, 32},       {"potiontag.png", 128, 32},       {"dialogue.png", 1024, 1024},
        {"dialogSmall.png", 1024, 256},  {"dialogSmall.PNG", 1024, 256},   {"dragBarKnob.PNG", 32, 16},
        {"logo.png", 512, 256},          {"vaduv1.png", 256, 256},         {"vaduv2.png", 256, 256},
        {"nameplate.png", 256, 32},      {"nameplateAdmin.png", 32, 32},   {"nebPointer.png", 64, 64},
        {"petSelectionBack.png", 256, 256}, {"petStatsBack.png", 256, 128}, {"connectionIcon.png", 32, 32},
        {"moneyBorder.png", 256, 64},    {"ButtFarmDesign.png", 80, 32},   {"ButtFarmCreate.png", 128, 32},
        {"ButtFarmHelp.png", 88, 32},    {"ButtFarmOptions.png", 88, 32},  {"ButtChatPlus.png", 32, 32},
        {"ButtChatMinus.png", 32, 32},   {"ButtFarmAdoption.png", 88, 32}, {"ButtFarmAdventure.png", 88, 32},
        {"ButtReturnToFarm.png", 112, 48}, {"ButtClearDesign.png", 96, 32}, {"platform.png", 256, 64},
        {"flag.png", 64, 128},           {"flagOverlay.png", 64, 128},     {"Wenlow_shop.png", 128, 128},
        {"EditLogo.png", 256, 64},       {"EditInset.png", 256, 256},      {"EditGroundBar.png", 256, 32},
        {"Trashcan.png", 64, 64},        {"EditControlPanel.png", 128, 512}, {"EditPanelKeys.png", 128, 512},
        {"templateBack.png", 64, 64},    {"editBookFlag.png", 32, 32},     {"xmark.png", 128, 128},
        {"ButtDown.png", 32, 32},        {"ButtUp.png", 32, 32},           {"chatDialogBottom.png", 256, 256},
        {"chatDialogBottom2.png", 256, 256}, {"chatDialogTop.png", 256, 256}, {"chatDialogTop2.png", 256, 256},
        {"InvSlotBoard.png", 256, 256},  {"InvSlotGround.png", 256, 64},   {"circle128.png", 128, 128},
        {"gazetteBG.png", 512, 512},     {"gazetteMore.png", 128, 32},     {"gazetteClose.png", 128, 32},
        {"StarBronze.png", 64, 64},      {"StarSilver.png", 64, 64},       {"StarGold.png", 64, 64},
        {"flare-white.bmp", 64, 64},     {"launcherTitle.png", 402, 132},  {"launcherIcon.png", 32, 32},
        {"reticle.png", 64, 64},         {"cardBack.png", 128, 128},       {"body-1.png", 128, 128},
        {"body-2.png", 128, 128},        {"InstructSnake.png", 256, 256},
        {"ball.png", 32, 32},            {"piballFlipper.png", 128, 32},   {"pinballObj1.png", 64, 64},
        {"pinballObj2.png", 128, 128},   {"gem.png", 64, 64},
        {"tileSet.png", 512, 512},       {"bullet.png", 16, 32},           {"bulletBig.png", 32, 32},
        {"bulletFlare.png", 32, 32},     {"cone.png", 64, 16},             {"laser.png", 32, 32},
    };
    const char* tools[6] = {"Move", "Scale", "Rotate", "Shade", "Sort", "Mirror"};
    for (const char* t : tools) {
        list.push_back({std::string("mouse") + t + ".png", 64, 64});
        list.push_back({std::string("EditPanel") + t + ".png", 64, 48});
    }
    for (int kind = 1; kind <= 6; ++kind)
        for (int grade = 0; grade <= 7; ++grade) list.push_back({"item" + D2(kind) + D2(grade) + ".png", 32, 32});
    for (int i = 0; i < 26; ++i) list.push_back({"editPartType" + D2(i) + "1.png", 64, 64});
    for (int i = 0; i < 5; ++i) list.push_back({"gazetteIcon" + D2(i) + ".png", 64, 64});
    for (int i = 0; i < 11; ++i) list.push_back({"block" + D2(i) + ".png", 32, 32});
    for (int i = 0; i < 16; ++i) list.push_back({"card" + D2(i) + ".png", 128, 128});
    return list;
}

// Picture size of each part type: the bounds rule's half sizes (20 for mouths, eyes and
// feet, 64 for bodies) fit these, and wings hold their hinge points.
std::pair<int, int> PartSize(int type) {
    switch (type) {
    case kPartNose: case kPartMouth: case kPartEye: case kPartFoot: return {64, 64};
    case kPartWing: return {256, 128};
    default: return {128, 128};
    }
}

TEST(ArtFiles, FixedPicturesDecodeWithTheirLayoutSizes) {
    for (const Expected& e : FixedPictures()) {
        Picture p = Load(e.name);
        ASSERT_TRUE(p.ok) << e.name << ": " << stbi_failure_reason();
        EXPECT_EQ(p.width, e.width) << e.name;
        EXPECT_EQ(p.height, e.height) << e.name;
    }
}

// Texels meant to be seen are never opaque pure black, which the loader keys away.
TEST(ArtFiles, NoVisibleTexelIsKeyedAway) {
    std::vector<std::string> names;
    for (const Expected& e : FixedPictures())
        if (e.name != "flare-white.bmp") names.push_back(e.name);
    for (int t = 2; t < kPartTypeCount; ++t)
        for (int i = 0; i < PartTextureCount(t); ++i)
            for (int d = 0; d < 2; ++d) names.push_back(PartTypeName(t) + D2(i) + std::to_string(d) + ".png");
    for (const std::string& n : names) {
        Picture p = Load(n);
        ASSERT_TRUE(p.ok) << n;
        int keyed = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            if (p.rgba[i + 3] == 255 && p.rgba[i] == 0 && p.rgba[i + 1] == 0 && p.rgba[i + 2] == 0) ++keyed;
        EXPECT_EQ(keyed, 0) << n;
    }
}

// Opaque pictures drawn over boxes and the screen backgrounds fill their rectangle.
TEST(ArtFiles, StretchedFacesAreOpaque) {
    for (const char* n : {"button2.png", "button3.png", "dialogue.png", "dialogSmall.png", "EditGroundBar.png"}) {
        Picture p = Load(n);
        ASSERT_TRUE(p.ok) << n;
        for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << n;
    }
}

TEST(ArtFiles, ParticleGlowSitsInTheTopLeftQuarter) {
    Picture p = Load("flare-white.bmp");
    ASSERT_TRUE(p.ok);
    EXPECT_GT(p.at(16, 16)[0], 200);
    EXPECT_EQ(p.at(40, 40)[0], 0);
    EXPECT_EQ(p.at(16, 40)[0], 0);
    EXPECT_EQ(p.at(63, 63)[0], 0);
}

TEST(ArtFiles, PetPartPairsMatchAndTheDetailTracesTheSilhouette) {
    for (int t = 1; t < kPartTypeCount; ++t) {
        for (int i = 0; i < PartTextureCount(t); ++i) {
            std::string stem = PartTypeName(t) + D2(i);
            Picture base = Load(stem + "0.png"), detail = Load(stem + "1.png");
            ASSERT_TRUE(base.ok) << stem;
            ASSERT_TRUE(detail.ok) << stem;
            EXPECT_EQ(base.width, PartSize(t).first) << stem;
            EXPECT_EQ(base.height, PartSize(t).second) << stem;
            ASSERT_EQ(base.width, detail.width) << stem;
            ASSERT_EQ(base.height, detail.height) << stem;
            // every edge texel of the base has detail (the hover outline) within 2 texels
            int misses = 0, edges = 0;
            for (int y = 0; y < base.height; ++y) {
                for (int x = 0; x < base.width; ++x) {
                    if (base.alpha(x, y) < 128) continue;
                    if (base.alpha(x - 1, y) >= 128 && base.alpha(x + 1, y) >= 128 && base.alpha(x, y - 1) >= 128 &&
                        base.alpha(x, y + 1) >= 128)
                        continue;
                    ++edges;
                    bool found = false;
                    for (int dy = -2; dy <= 2 && !found; ++dy)
                        for (int dx = -2; dx <= 2 && !found; ++dx) found = detail.alpha(x + dx, y + dy) >= 64;
                    if (!found) ++misses;
                }
            }
            EXPECT_GT(edges, 0) << stem << " has no visible base";
            EXPECT_EQ(misses, 0) << stem << ": base edge texels without outline";
        }
    }
}

TEST(ArtFiles, WingsAreRootedAtTheirHinges) {
    const int hinge[5][2] = {{60, -9}, {-66, 33}, {-85, 13}, {-77, 12}, {-58, 44}};
    for (int i = 0; i < 5; ++i) {
        Picture base = Load("npWing" + D2(i) + "0.png");
        ASSERT_TRUE(base.ok);
        int hx = base.width / 2 + hinge[i][0], hy = base.height / 2 + hinge[i][1];
        int covered = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) covered += base.alpha(hx + dx, hy + dy) >= 128;
        EXPECT_GT(covered, 40) << "wing " << i << " does not meet its hinge";
    }
}

// Parses an art-set file: { marker x y name } "0".
std::vector<std::pair<std::pair<int, int>, std::string>> ReadArtSet(const std::string& file) {
    std::vector<std::pair<std::pair<int, int>, std::string>> entries;
    std::ifstream in(kDat + file);
    int marker = 0;
    while (in >> marker && marker != 0) {
        int x = 0, y = 0;
        in >> x >> y;
        std::string name;
        std::getline(in, name);
        size_t a = name.find_first_not_of(" \t");
        size_t b = name.find_last_not_of(" \t\r");
        entries.push_back({{x, y}, a == std::string::npos ? "" : name.substr(a, b - a + 1)});
    }
    return entries;
}

// A screen as its art set draws it: each entry centred at (x + w/2, y + w/2), later entries
// on top; texels no opaque texel reaches stay uncovered.
struct Screen {
    std::vector<double> luminance = std::vector<double>(800 * 600, 0.0);
    std::vector<uint8_t> covered = std::vector<uint8_t>(800 * 600, 0);
    double at(int x, int y) const { return luminance[size_t(y) * 800 + x]; }
};

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(const uint8_t* rgb) {
    double sum = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        double v = rgb[c] / 255.0;
        sum += weight[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

Screen Compose(const std::string& set) {
    Screen screen;
    auto entries = ReadArtSet(set);
    EXPECT_FALSE(entries.empty()) << set;
    for (auto& e : entries) {
        Picture p = Load(e.second);
        EXPECT_TRUE(p.ok) << set << ": " << e.second;
        if (!p.ok) continue;
        int left = e.first.first + p.width / 2 - p.width / 2;
        int top = e.first.second + p.width / 2 - p.height / 2;
        for (int y = std::max(0, top); y < std::min(600, top + p.height); ++y)
            for (int x = std::max(0, left); x < std::min(800, left + p.width); ++x)
                if (p.alpha(x - left, y - top) == 255) {
                    screen.covered[size_t(y) * 800 + x] = 1;
                    screen.luminance[size_t(y) * 800 + x] = Luminance(p.at(x - left, y - top));
                }
    }
    return screen;
}

TEST(ArtFiles, ArtSetsCoverTheScreenWithLoadableTiles) {
    for (const char* set : {"edit-artset.dat", "farm-artset.dat", "world-artset.dat", "create-artset.dat",
                            "gazette-artset.dat", "game1-artset.dat", "pinball-artset.dat"}) {
        Screen screen = Compose(set);
        size_t holes = 0;
        for (uint8_t c : screen.covered) holes += c == 0;
        EXPECT_EQ(holes, 0u) << set << " leaves parts of the screen uncovered";
    }
}

// White score and instruction text, white blocks and the chat-free text areas of the
// minigame screens need a dark ground: a contrast of at least 4.5 to white.
TEST(ArtFiles, MinigameScreensAreDarkUnderWhiteText) {
    struct Area {
        const char* set;
        const char* what;
        int left, top, right, bottom;
    };
    const Area areas[] = {
        {"game1-artset.dat", "score", 120, 505, 300, 600},
        {"game1-artset.dat", "instructions above the chat", 540, 5, 800, 272},
        {"game1-artset.dat", "well under white blocks", 24, 22, 504, 502},
        {"pinball-artset.dat", "score", 70, 500, 102, 528},
        {"pinball-artset.dat", "time", 80, 545, 150, 572},
        {"pinball-artset.dat", "instructions above the chat", 560, 125, 800, 272},
    };
    for (const Area& a : areas) {
        Screen screen = Compose(a.set);
        double brightest = 0;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) brightest = std::max(brightest, screen.at(x, y));
        EXPECT_GE(1.05 / (brightest + 0.05), 4.5) << a.set << ": " << a.what;
    }
}

// The painted walls lie along the physics outline of the table: light wall just outside
// every walled edge, dark table just inside and dark ground beyond the wall.
TEST(ArtFiles, PinballWallsFollowTheTableOutline) {
    const double outline[14][2] = {{14, 100}, {31, 60},   {71, 20},   {111, 3},   {411, 3},   {451, 20},  {491, 60},
                                   {508, 100}, {508, 400}, {341, 560}, {341, 598}, {181, 598}, {181, 560}, {14, 400}};
    auto inside = [&](double px, double py) {
        bool in = false;
        for (int i = 0, j = 13; i < 14; j = i++) {
            double xi = outline[i][0], yi = outline[i][1], xj = outline[j][0], yj = outline[j][1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    Screen screen = Compose("pinball-artset.dat");
    auto luminance = [&](double x, double y, double& out) {
        int ix = int(std::lround(x)), iy = int(std::lround(y));
        if (ix < 0 || iy < 0 || ix >= 800 || iy >= 600) return false;
        out = screen.at(ix, iy);
        return true;
    };
    for (int i = 0; i < 14; ++i) {
        if (i == 10) continue;  // (341,598) to (181,598) is the open drain
        const double* a = outline[i];
        const double* b = outline[(i + 1) % 14];
        double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        double nx = (b[1] - a[1]) / len, ny = -(b[0] - a[0]) / len;
        for (double t : {0.2, 0.5, 0.8}) {
            double px = a[0] + (b[0] - a[0]) * t, py = a[1] + (b[1] - a[1]) * t;
            // the flipper pivots' caps sit on the drain's sides
            if (std::hypot(px - 181, py - 570) < 12 || std::hypot(px - 341, py - 570) < 12) continue;
            if (inside(px + 3 * nx, py + 3 * ny)) nx = -nx, ny = -ny;  // make the normal point outwards
            double v = 0;
            if (luminance(px - 12 * nx, py - 12 * ny, v)) {
                EXPECT_LT(v, 0.2) << "table inside edge " << i << " at " << t;
            }
            if (luminance(px + 5 * nx, py + 5 * ny, v)) {
                EXPECT_GT(v, 0.4) << "wall outside edge " << i << " at " << t;
            }
            if (luminance(px + 22 * nx, py + 22 * ny, v)) {
                EXPECT_LT(v, 0.2) << "ground beyond edge " << i << " at " << t;
            }
        }
    }
}

// Light texels of a picture tinted at draw time are neutral greys, so the tint alone
// decides their colour (the dark outline may keep the ink's hue).
int TintedTexelsWithColour(const Picture& p) {
    int coloured = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.at(x, y);
            if (c[3] == 0 || Luminance(c) < 0.3) continue;
            coloured += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 10;
        }
    return coloured;
}

// Blocks fill their cell apart from a clear margin, are light greys the games' tints can
// colour, and each shows its own motif.
TEST(ArtFiles, BlocksAreLightGreyCutOutsWithDistinctMotifs) {
    std::vector<Picture> blocks;
    for (int k = 0; k < 11; ++k) {
        Picture p = Load("block" + D2(k) + ".png");
        ASSERT_TRUE(p.ok) << k;
        ASSERT_EQ(p.width, 32);
        ASSERT_EQ(p.height, 32);
        EXPECT_EQ(p.alpha(0, 0) + p.alpha(31, 31) + p.alpha(16, 0) + p.alpha(0, 16), 0) << "block " << k;
        EXPECT_EQ(p.alpha(16, 16), 255) << "block " << k;
        double light = 0;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (p.alpha(x, y) == 255) light += Luminance(p.at(x, y)), ++opaque;
        EXPECT_GT(opaque, 700) << "block " << k << " is too small for its cell";
        EXPECT_GT(light / opaque, 0.45) << "block " << k << " is too dark to take a tint";
        EXPECT_EQ(TintedTexelsWithColour(p), 0) << "block " << k;
        blocks.push_back(p);
    }
    for (int a = 0; a < 11; ++a)
        for (int b = a + 1; b < 11; ++b) {
            int differing = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differing += std::abs(int(blocks[a].at(x, y)[1]) - int(blocks[b].at(x, y)[1])) > 40 &&
                                 blocks[a].alpha(x, y) == 255 && blocks[b].alpha(x, y) == 255;
            EXPECT_GT(differing, 40) << "blocks " << a << " and " << b << " look alike";
        }
}

// The game-over marker: a white ring, open in the middle over the losing cell, clear
// in the corners so it can turn and grow.
TEST(ArtFiles, ReticleIsAWhiteRing) {
    Picture p = Load("reticle.png");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.alpha(32, 32), 0);
    for (int corner : {0, 63}) EXPECT_EQ(p.alpha(corner, corner) + p.alpha(corner, 63 - corner), 0);
    const int ring[4][2] = {{53, 32}, {11, 32}, {32, 53}, {32, 11}};
    for (const auto& r : ring) {
        EXPECT_EQ(p.alpha(r[0], r[1]), 255) << r[0] << "," << r[1];
        EXPECT_GT(p.at(r[0], r[1])[0], 230) << r[0] << "," << r[1];
    }
    EXPECT_EQ(TintedTexelsWithColour(p), 0);
}

// The gem is tinted with every flag colour: it carries no colour of its own, its facets are
// light enough for the tint to show, and its corners stay clear as it turns.
TEST(ArtFiles, GemIsALightColourlessStone) {
    Picture p = Load("gem.png");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(TintedTexelsWithColour(p), 0);
    for (int corner : {0, 63}) EXPECT_EQ(p.alpha(corner, corner) + p.alpha(corner, 63 - corner), 0);
    int light = 0, opaque = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (p.alpha(x, y) < 255) continue;
            ++opaque;
            light += p.at(x, y)[0] > 160;
        }
    }
    EXPECT_GT(opaque, 64 * 64 / 4);
    EXPECT_GT(light * 10, opaque * 7);
}

// Cards are stretched over 1.65 times their cell, so only texels 25-102 of each axis may
// show; faces and back share one silhouette, so a card keeps its size when it turns.
TEST(ArtFiles, CardsShareOneSilhouetteInsideTheirCell) {
    Picture back = Load("cardBack.png");
    ASSERT_TRUE(back.ok);
    for (int k = -1; k < 16; ++k) {
        std::string name = k < 0 ? "cardBack.png" : "card" + D2(k) + ".png";
        Picture p = Load(name);
        ASSERT_TRUE(p.ok) << name;
        ASSERT_EQ(p.width, 128);
        ASSERT_EQ(p.height, 128);
        int outside = 0, mismatched = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                bool inCell = x >= 25 && x <= 102 && y >= 25 && y <= 102;
                if (!inCell && p.alpha(x, y) != 0) ++outside;
                if (p.alpha(x, y) != back.alpha(x, y)) ++mismatched;
            }
        EXPECT_EQ(outside, 0) << name << " reaches into the neighbouring cards";
        EXPECT_EQ(mismatched, 0) << name << " is not the back's shape";
        EXPECT_EQ(p.alpha(64, 64), 255) << name;
        EXPECT_EQ(p.alpha(33, 33), 255) << name << " card is too small";
    }
}

// Players match pairs at a glance: any two faces differ both in the shape of their motif
// (its ink lines hardly overlap) and in its main colour, so neither a recoloured nor a
// reshaped copy of a face passes.
TEST(ArtFiles, CardFacesDifferInMotifAndColour) {
    struct Motif {
        std::vector<uint8_t> ink;
        double r = 0, g = 0, b = 0;
    };
    std::vector<Motif> motifs;
    for (int k = 0; k < 16; ++k) {
        Picture p = Load("card" + D2(k) + ".png");
        ASSERT_TRUE(p.ok) << k;
        Motif m;
        m.ink.assign(128 * 128, 0);
        // inside the face's frame: ink lines, and colour wherever it is not cream paper;
        // the main colour is the mean of the most common colour bin
        std::map<int, std::vector<const uint8_t*>> bins;
        for (int y = 38; y < 91; ++y)
            for (int x = 38; x < 91; ++x) {
                const uint8_t* c = p.at(x, y);
                if (Luminance(c) < 0.08) {
                    m.ink[y * 128 + x] = 1;
                    continue;
                }
                if (std::hypot(c[0] - 250.0, c[1] - 245.0, c[2] - 230.0) < 60) continue;
                bins[(c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5)].push_back(c);
            }
        ASSERT_FALSE(bins.empty()) << "card " << k << " has no coloured motif";
        const auto& main = std::max_element(bins.begin(), bins.end(), [](const auto& a, const auto& b) {
                               return a.second.size() < b.second.size();
                           })->second;
        EXPECT_GT(main.size(), 150u) << "card " << k << " has too little of its colour";
        for (const uint8_t* c : main) m.r += c[0], m.g += c[1], m.b += c[2];
        m.r /= main.size(), m.g /= main.size(), m.b /= main.size();
        motifs.push_back(m);
    }
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) {
            int both = 0, either = 0;
            for (size_t i = 0; i < motifs[a].ink.size(); ++i) {
                both += motifs[a].ink[i] && motifs[b].ink[i];
                either += motifs[a].ink[i] || motifs[b].ink[i];
            }
            EXPECT_LT(double(both) / either, 0.4) << "cards " << a << " and " << b << " have alike motifs";
            double colour = std::hypot(motifs[a].r - motifs[b].r, motifs[a].g - motifs[b].g, motifs[a].b - motifs[b].b);
            EXPECT_GT(colour, 50) << "cards " << a << " and " << b << " have alike colours";
        }
}

// The serpent's ball is tinted blue for segments and green for joints: light neutral greys,
// nearly a 20-pixel cell across at scale 0.15, with a clear margin. The food is tinted
// black, so its shape must be a solid, clearly bounded silhouette.
TEST(ArtFiles, SerpentBodyAndFoodAreGreyCutOuts) {
    Picture body = Load("body-1.png"), food = Load("body-2.png");
    ASSERT_TRUE(body.ok);
    ASSERT_TRUE(food.ok);
    for (const Picture* p : {&body, &food}) {
        EXPECT_EQ(p->alpha(0, 0) + p->alpha(127, 0) + p->alpha(0, 127) + p->alpha(127, 127), 0);
        EXPECT_EQ(TintedTexelsWithColour(*p), 0);
    }
    int across = 0;
    for (int x = 0; x < 128; ++x) across += body.alpha(x, 64) == 255;
    EXPECT_GE(across, 110) << "segments leave gaps between cells";
    EXPECT_LE(across, 126) << "the ball touches the picture's edge";
    EXPECT_GT(Luminance(body.at(64, 64)), 0.6) << "too dark to take the tint";
    int solid = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) solid += food.alpha(x, y) == 255;
    EXPECT_GT(solid, 128 * 128 / 3) << "the food's silhouette is too small to see at 19 pixels";
}

// Drawn centred at (670, 150), the instructions cover screen rows 22-277; the chat pieces
// start at row 272, so picture rows from 250 on stay clear. Arrow keys on top, text below,
// all in white for the dark column behind.
TEST(ArtFiles, SerpentInstructionsAreWhiteAndStayAboveTheChat) {
    Picture p = Load("InstructSnake.png");
    ASSERT_TRUE(p.ok);
    int low = 0, dark = 0, keys = 0, text = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            if (p.alpha(x, y) == 0) continue;
            if (y >= 250) ++low;
            if (p.alpha(x, y) < 255) continue;
            if (Luminance(p.at(x, y)) < 0.8) ++dark;
            (y < 86 ? keys : text) += 1;
        }
    EXPECT_EQ(low, 0) << "runs under the chat pieces";
    EXPECT_EQ(dark, 0) << "opaque texels that are not white";
    EXPECT_GT(keys, 800) << "no arrow keys";
    EXPECT_GT(text, 800) << "no text";
}

TEST(ArtFiles, SoundsAreShortMonoPcmWaves) {
    for (const char* name : {"zwick.wav", "uiClick.wav", "fanfare1.wav", "cow.wav", "tickle.wav", "wadow.wav",
                             "bell1.wav", "bell2.wav", "boww.wav", "bell-down.wav", "ricochet.wav"}) {
        std::ifstream in(kDat + name, std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(b.size(), 44u) << name;
        auto u32 = [&](size_t o) { return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24; };
        auto u16 = [&](size_t o) { return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8; };
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << name;
        EXPECT_EQ(u32(4), b.size() - 8) << name;
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << name;
        EXPECT_EQ(u16(20), 1u) << name << " is not PCM";
        EXPECT_EQ(u16(22), 1u) << name << " is not mono";
        EXPECT_EQ(u32(24), 44100u) << name;
        EXPECT_EQ(u16(34), 16u) << name;
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0) << name;
        EXPECT_EQ(u32(40), b.size() - 44) << name;
        double seconds = (b.size() - 44) / 2.0 / 44100.0;
        EXPECT_GT(seconds, 0.02) << name;
        EXPECT_LT(seconds, 1.5) << name;
    }
}

TEST(ArtFiles, TextsFitTheirDialogs) {
    for (const char* name : {"eula.dat", "credits.dat", "help0.txt", "help1.txt", "help2.txt"}) {
        std::ifstream in(kDat + name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << name;
        int lines = 0;
        std::istringstream ss(text);
        for (std::string line; std::getline(ss, line); ++lines) {
            EXPECT_LE(line.size(), 96u) << name << " line " << lines + 1 << " would be clipped";
            for (char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << name << " has a character without a glyph";
        }
        EXPECT_LE(lines, 33) << name << " runs under the buttons";
    }
    std::ifstream eula(kDat + "eula.dat");
    std::string all((std::istreambuf_iterator<char>(eula)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find('?', all.size() > 120 ? all.size() - 120 : 0), std::string::npos) << "the agreement ends with its question";
}

// The seed designs read under the current file version with the owner line, use only
// parts that have pictures, and already keep to the canvas bounds.
TEST(ArtFiles, SeedDesignsAreValidDesignsOfShippedParts) {
    for (const char* name : {"startingPet.dat", "dododuzPet.dat"}) {
        std::string path = kDat + "server/" + name;
        FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr) << path;
        PetDesign design;
        bool ok = ReadDesignText(f, design, kFileVersion, true);
        std::fclose(f);
        ASSERT_TRUE(ok) << name;
        int parts = CountDesignParts(design);
        EXPECT_GE(parts, 8) << name;
        bool hasBody = false, hasEye = false, hasFoot = false;
        for (const PetDesignPart& p : design.parts_) {
            if (p.type_ == 0) continue;
            EXPECT_GE(p.type_, 2) << name;
            EXPECT_LT(p.texture_, PartTextureCount(p.type_)) << name;
            EXPECT_TRUE(Load(PartTypeName(p.type_) + D2(p.texture_) + "0.png").ok) << name;
            EXPECT_GE(p.scale_, p.type_ == kPartBody ? 0.02f : 0.2f) << name;
            EXPECT_LE(p.scale_, 3.0f) << name;
            EXPECT_GE(p.shade_, 0.0f) << name;
            EXPECT_LE(p.shade_, 1.0f) << name;
            hasBody |= p.type_ == kPartBody;
            hasEye |= p.type_ == kPartEye;
            hasFoot |= p.type_ == kPartFoot;
        }
        EXPECT_TRUE(hasBody && hasEye && hasFoot) << name;
        PetDesign bounded = design;
        ApplyBoundsRule(bounded);
        EXPECT_EQ(std::memcmp(&bounded, &design, sizeof design), 0) << name << " breaks the canvas bounds";
    }
}

// Pinball's flipper, bumper and wedge show the very shapes the ball bounces off: solid a few
// pixels inside every side, clear a few pixels outside it.
TEST(ArtFiles, PinballPiecesLieOnTheirPhysicsShapes) {
    struct Piece {
        const char* name;
        std::vector<std::pair<double, double>> corners;  // picture pixels, counter-clockwise on screen
    };
    std::vector<Piece> pieces;
    Piece bumper{"pinballObj1.png", {}};
    for (int k = 0; k < pinball_shapes::kBumperCorners; ++k) {
        double x = 0, y = 0;
        pinball_shapes::BumperCorner(k, x, y);
        bumper.corners.push_back({32 + x, 32 + y});
    }
    pieces.push_back(bumper);
    Piece wedge{"pinballObj2.png", {}};
    for (const auto& c : pinball_shapes::kWedge) wedge.corners.push_back({64 + c[0], 64 + c[1]});
    pieces.push_back(wedge);
    // The flipper at angle -0.1 about its pivot, 28.06 px left of and 0.8 px above the centre.
    Piece flipper{"piballFlipper.png", {}};
    const double shape[6][2] = {{-10, 0}, {0, 10}, {60, 6}, {66, 0}, {60, -6}, {0, -10}};
    for (const auto& p : shape) {
        flipper.corners.push_back({64 - 28.06 + p[0] * std::cos(-0.1) + p[1] * std::sin(-0.1),
                                   16 - 0.8 - p[0] * std::sin(-0.1) + p[1] * std::cos(-0.1)});
    }
    pieces.push_back(flipper);
    for (const Piece& piece : pieces) {
        Picture p = Load(piece.name);
        ASSERT_TRUE(p.ok) << piece.name;
        const size_t n = piece.corners.size();
        for (size_t i = 0; i < n; ++i) {
            const auto a = piece.corners[i], b = piece.corners[(i + 1) % n];
            const double dx = a.first - b.first, dy = a.second - b.second, length = std::hypot(dx, dy);
            const double nx = dy / length, ny = -dx / length;  // outward
            const double mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
            const int ix = static_cast<int>(mx - 3.5 * nx), iy = static_cast<int>(my - 3.5 * ny);
            EXPECT_EQ(p.alpha(ix, iy), 255) << piece.name << " side " << i << " inside";
            const int ox = static_cast<int>(std::lround(mx + 4 * nx)), oy = static_cast<int>(std::lround(my + 4 * ny));
            if (ox >= 0 && oy >= 0 && ox < p.width && oy < p.height) {
                EXPECT_LT(p.alpha(ox, oy), 40) << piece.name << " side " << i << " outside";
            }
        }
    }
}

// The shooter's tile sheet has something in every cell the game draws (the enemies' 44 frames
// and the pod), a clear pixel round each cell so filtering does not bleed, and four frames of
// one enemy that differ; the pod is grey for its tints. The bullets, the cone and the beam are
// colourless; the bullet points down and the beam is the same all along.
TEST(ArtFiles, ShooterTilesFillTheirCellsAndTheTintedPiecesAreColourless) {
    Picture sheet = Load("tileSet.png");
    ASSERT_TRUE(sheet.ok);
    auto cellCount = [&](int tile, bool border) {
        const int x0 = (tile / 15) * 32, y0 = (tile % 15) * 32;
        int count = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
                if (edge == border) count += sheet.alpha(x0 + x, y0 + y) > 0;
            }
        return count;
    };
    for (int tile = 148; tile <= 191; ++tile) {
        EXPECT_GT(cellCount(tile, false), 150) << "tile " << tile;
        EXPECT_EQ(cellCount(tile, true), 0) << "tile " << tile;
    }
    EXPECT_GT(cellCount(32, false), 150);
    EXPECT_EQ(cellCount(32, true), 0);
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) differing += sheet.alpha(9 * 32 + x, 13 * 32 + y) != sheet.alpha(9 * 32 + x, 14 * 32 + y);
    EXPECT_GT(differing, 10) << "the first two frames of level 1 look alike";

    for (const char* name : {"bullet.png", "bulletBig.png", "bulletFlare.png", "cone.png", "laser.png"}) {
        Picture p = Load(name);
        ASSERT_TRUE(p.ok) << name;
        EXPECT_EQ(TintedTexelsWithColour(p), 0) << name;
    }
    Picture bullet = Load("bullet.png");
    int top = 0, bottom = 0;
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 10; ++y) top += bullet.alpha(x, y) > 128;
        for (int y = 22; y < 32; ++y) bottom += bullet.alpha(x, y) > 128;
    }
    EXPECT_GT(top, bottom) << "the bullet should narrow to its point at the bottom";
    Picture beam = Load("laser.png");
    for (int y = 1; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(beam.alpha(x, y), beam.alpha(x, 0)) << x << "," << y;
    EXPECT_EQ(beam.alpha(3, 0), beam.alpha(28, 0));
    EXPECT_EQ(beam.alpha(16, 0), 255);
}
}  // namespace
