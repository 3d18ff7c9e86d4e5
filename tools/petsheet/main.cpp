// petsheet: a contact sheet of rendered pets, so anyone can look at what the pet renderer
// draws. Rows: the starting pet, Dododuz, and four designs made from a seed; columns: three
// scales facing right, then the same facing left. Draws through the real window and OpenGL
// device (run under Xvfb where there is no screen) and writes a PNG. Exits 1 when a cell
// stayed empty.
//
// Usage: petsheet [--out FILE.png] [--game-dir DIR] [--seed N]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/c_random.h"
#include "client/pet_renderer.h"
#include "engine/d3d_application.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "engine/image_file.h"
#include "model/design_text.h"
#include "tools/petsheet/random_designs.h"

namespace {
// Also used to find empty cells: a pixel counts as drawn only when it differs from this colour,
// with alpha ignored.
constexpr uint32_t kBackground = 0xFF6E9C5Au;
// Cells are 133 x 100 pixels over an 800 x 600 area, since 800 / 6 rounds down.
constexpr int kColumns = 6, kRows = 6, kCellWidth = 800 / kColumns, kCellHeight = 600 / kRows;
constexpr float kScales[3] = {0.1f, 0.16f, 0.22f};

bool ReadDesignFile(const std::string& path, PetDesign& design) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    const bool read = ReadDesignText(file, design, kFileVersion, true);
    std::fclose(file);
    return read;
}

void Usage() { std::fprintf(stderr, "usage: petsheet [--out FILE.png] [--game-dir DIR] [--seed N]\n"); }
}  // namespace

int main(int argc, char** argv) {
    std::string out = "build/petsheet.png";
    std::string gameDir = ".";
    uint32_t seed = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument without one is a usage error with exit
        // status 2.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--game-dir") {
            gameDir = argv[++i];
        } else if (arg == "--seed") {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            Usage();
            return 2;
        }
    }
    SetGameDirectory(gameDir);

    std::vector<ClientPet> pets;
    // Paths are joined to gameDir directly here, not resolved through the game's path lookup.
    for (const char* file : {"dat/server/startingPet.dat", "dat/server/dododuzPet.dat"}) {
        ClientPet pet;
        if (!ReadDesignFile(gameDir + "/" + file, pet.design)) {
            std::fprintf(stderr, "petsheet: cannot read %s/%s\n", gameDir.c_str(), file);
            return 1;
        }
        pet.red = pet.green = pet.blue = 128;  // the colour the server gives them
        pets.push_back(pet);
    }
    CRandom designs(seed);
    while (static_cast<int>(pets.size()) < kRows) pets.push_back(MakeRandomPet(designs, 20 + designs.Next() % 20));

    D3DApplication application;
    application.SetScreenSize(kScreenWidth, kScreenHeight);
    application.SetShowErrorBoxes(false);
    if (!application.Create(true)) {
        std::fprintf(stderr, "petsheet: no window (is there a display?)\n");
        return 1;
    }
    CRandom random(1);
    DrawContext context(*application.Device(), nullptr, DrawContext::Clock{}, random);
    context.Initialise();
    LoadFonts(context);
    PetRenderer renderer(context);

    context.FrameBegin(kBackground);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The centre of the cell, 8 pixels low: column 2, row 1 gives x = 266 + 66 = 332 and y
            // = 100 + 50 + 8 = 158.
            const float x = static_cast<float>(column * kCellWidth + kCellWidth / 2);
            const float y = static_cast<float>(row * kCellHeight + kCellHeight / 2 + 8);
            // Columns 0 to 2 face right at the three scales, and columns 3 to 5 face left at the
            // same scales.
            const int facing = column < 3 ? 1 : -1;
            renderer.drawPet(pets[static_cast<size_t>(row)], 0, x, y, facing, kScales[column % 3]);
        }
    }
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // Read before FrameEnd, while the sheet is still the frame being drawn.
    const bool read = context.Device().ReadScreen(pixels, width, height);
    context.FrameEnd();
    if (!read || !WritePng(out, width, height, pixels)) {
        std::fprintf(stderr, "petsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    int empty = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            int drawn = 0;
            // Also bounded by the size of the picture read back, in case it is smaller than the
            // 800 x 600 the cells assume.
            for (int y = row * kCellHeight; y < (row + 1) * kCellHeight && y < height; ++y) {
                for (int x = column * kCellWidth; x < (column + 1) * kCellWidth && x < width; ++x) {
                    drawn += (pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u) != kBackground;
                }
            }
            // Fewer than 100 changed pixels counts as empty; each such cell is reported, and the
            // exit status becomes 1 after the PNG is written.
            if (drawn < 100) {
                std::fprintf(stderr, "petsheet: the pet of row %d, column %d drew nothing\n", row, column);
                ++empty;
            }
        }
    }
    std::printf("petsheet: wrote %s (%d pets, %d cells)\n", out.c_str(), kRows, kRows * kColumns);
    return empty == 0 ? 0 : 1;
}
