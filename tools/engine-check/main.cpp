// engine-check: opens the game window and draws a test card of everything the engine draws.
// With --screenshot FILE --frames N it saves what the window shows after N frames and exits.
// With --3d it draws the 3D Bounce scene from dat/ instead, with text on top.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d_application.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/frame_loop.h"
#include "engine/frame_pacer.h"
#include "engine/game_files.h"
#include "engine/image_file.h"
#include "engine/particle_emitter.h"
#include "engine/picture.h"
#include "engine/sound.h"
#include "base/c_random.h"
#include "base/deadline_timer.h"
#include "base/debug_output.h"
#include "tools/engine-check/bounce_scene.h"
#include "tools/engine-check/test_card_layout.h"

namespace {

// Holds the command-line settings; windowed stays true unless --fullscreen is given, and scene3d
// switches the frame loop from the card to the 3D scene.
struct Options {
    std::string screenshot;
    int frames = 0;  // 0: until the window is closed
    std::string gameDirectory;
    bool windowed = true;
    bool scene3d = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: engine-check [--3d] [--screenshot FILE.png --frames N] [--game-dir DIR] [--fullscreen]\n"
                 "  Draws the engine's test card, or with --3d the 3D Bounce scene. DIR holds dat/ with the\n"
                 "  fonts and meshes (default: the working directory).\n");
}

// Reads each flag in turn and fails on any unknown argument or on a flag missing its value, which
// makes main print the usage and return 2.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // value consumes the next argument by advancing i, so the outer loop does not read it
        // again; it fails when the flag is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--screenshot") {
            if (!value(options.screenshot)) return false;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            char* end = nullptr;
            long frames = std::strtol(text.c_str(), &end, 10);
            // Rejects a count with trailing characters, since end is not then at the terminator
            // ("12x" stops at x), and anything outside 1..100000; an empty value parses as 0 and
            // fails the range test.
            if (!end || *end || frames < 1 || frames > 100000) return false;
            options.frames = static_cast<int>(frames);
        } else if (arg == "--game-dir") {
            if (!value(options.gameDirectory)) return false;
        } else if (arg == "--3d") {
            options.scene3d = true;
        } else if (arg == "--fullscreen") {
            options.windowed = false;
        } else {
            return false;
        }
    }
    // A screenshot with no frame count is taken after the first frame, so such a run still ends on
    // its own.
    if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
    return true;
}

uint32_t Argb(const int rgb[3], int alpha = 255) {
    return PackColour(rgb[0], rgb[1], rgb[2], alpha);
}

// Writes the card's picture files, so that they go through the file loader and colour key.
bool WriteCardPictures(const std::string& folder) {
    // Makes a 64 × 64 opaque black picture with a 32 × 32 key-red square in the middle; the same
    // texels are written to keyed.png and unkeyed.png.
    std::vector<uint32_t> keyed(64 * 64, 0xFF000000u);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) keyed[y * 64 + x] = Argb(kCardKeyRed);
    std::vector<uint32_t> glow(16 * 16, 0xFF000000u);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // d is the distance from (3.5, 3.5) with 4.5 units scaled to 1: pixel (3, 3) gives d ≈
            // 0.16 and level 214, while pixel (0, 0) is about 4.95 away, d ≈ 1.1, and stays black.
            const float d = std::hypot(x - 3.5f, y - 3.5f) / 4.5f;
            const int level = d >= 1.0f ? 0 : static_cast<int>(255 * (1.0f - d));
            if (level > 0) glow[y * 16 + x] = PackColour(level, level, level, 255);
        }
    }
    // The && chain stops at the first write that fails, and main then reports the folder and
    // returns 1.
    return WritePng(folder + "/keyed.png", 64, 64, keyed) && WritePng(folder + "/unkeyed.png", 64, 64, keyed) &&
           WritePng(folder + "/spark.png", 16, 16, glow);
}

std::unique_ptr<Picture> MakeQuadrants(DrawContext& context) {
    std::vector<uint32_t> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) texels[y * 32 + x] = Argb(kCardQuadrantColours[(y / 16) * 2 + x / 16]);
    return Picture::FromTexels(context, 32, 32, std::move(texels));
}

std::unique_ptr<Picture> MakeHalves(DrawContext& context) {
    std::vector<uint32_t> texels(64 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) texels[y * 64 + x] = Argb(x < 32 ? kCardYellow : kCardCyan);
    return Picture::FromTexels(context, 64, 32, std::move(texels));
}

void Fill(DrawContext& context, Picture* white, const CardRect& rect, uint32_t colour) {
    context.DrawStretched(white, static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.right), static_cast<float>(rect.bottom), colour, false);
}

// Escape closes the card.
class CardInput : public InputHandler {
public:
    explicit CardInput(GameWindow& window) : window_(window) {}
    void onKey(int virtualKey, bool isDown) override {
        // Virtual key 27 is Escape; only the key-down event quits, so the release that follows
        // does nothing.
        if (virtualKey == 27 && isDown) window_.RequestQuit();
    }
    void onChar(int) override {}
    void onMouseMove(int, int) override {}
    void onMouseButton(bool, bool) override {}

private:
    GameWindow& window_;
};

// white, keyed and unkeyed are plain pointers that the card does not own: white points into
// whitePicture in main, and the other two come from context.GetPicture; the unique_ptr members are
// the card's own.
struct Card {
    Picture* white = nullptr;
    Picture* keyed = nullptr;
    Picture* unkeyed = nullptr;
    std::unique_ptr<Picture> quadrants;
    std::unique_ptr<Picture> halves;
    std::unique_ptr<ParticleEmitter> sparks;
};

void DrawCard(DrawContext& context, Card& card) {
    context.SetTextureAddress(TextureAddress::Clamp);
    Fill(context, card.white, kCardPanel, Argb(kCardPanelColour));
    // The keyed pictures are skipped when GetPicture returned null, whereas quadrants and halves
    // are used without a check.
    if (card.keyed) card.keyed->DrawCentered(kCardKeyedX, kCardKeyedY, true);
    if (card.unkeyed) card.unkeyed->DrawCentered(kCardUnkeyedX, kCardUnkeyedY, true);

    card.quadrants->DrawCentered(kCardCentredX, kCardCentredY, false);
    context.DrawStretched(card.quadrants.get(), kCardStretched.left, kCardStretched.top, kCardStretched.right,
                          kCardStretched.bottom, 0xFFFFFFFFu, false);
    card.quadrants->DrawFrame(kCardFrame.left, kCardFrame.top, kCardFrame.right, kCardFrame.bottom, 255, 255, 255,
                              255);
    card.halves->DrawRotated(kCardRotatedX, kCardRotatedY, 3.1415927f / 2.0f, 1.0f, 255, 255, 255, 255);

    context.DrawLine(kCardLineLeft, kCardLineY, kCardLineRight, kCardLineY, 0xFFFFFFFFu);
    // The second line drops 8 pixels over its length, next to the level line above it.
    context.DrawLine(kCardLineLeft, kCardLineY + 6, kCardLineRight, kCardLineY + 14, 0xFFFFC040u);

    const int grey = kCardPatchGrey;
    // The grey patch is filled before the sparks are drawn, so the sparks appear on top of it.
    Fill(context, card.white, kCardParticlePatch, PackColour(grey, grey, grey, 255));
    if (card.sparks) {
        ParticleEmitter::BeginParticles(context);
        card.sparks->Draw();
        ParticleEmitter::EndParticles(context);
    }

    // kCardSlotTops needs seven entries, since slot i spans kCardSlotTops[i] to kCardSlotTops[i +
    // 1]; the slot number is also passed as the font index.
    for (int slot = 0; slot < 6; ++slot) {
        char text[80];
        std::snprintf(text, sizeof text, kCardSlotText, slot);
        context.DrawText(text, slot, 255, 255, 255, 255, kCardTextLeft, kCardSlotTops[slot], kCardTextRight,
                         kCardSlotTops[slot + 1], false, false);
    }
    const CardRect& c = kCardCentredBox;
    context.DrawText(kCardCentredText, 3, 255, 255, 255, 255, c.left, c.top, c.right, c.bottom, true, false);
    const CardRect& r = kCardRightBox;
    context.DrawText(kCardRightText, 3, 255, 255, 255, 255, r.left, r.top, r.right, r.bottom, true, true);
    const CardRect& g = kCardGradientBox;
    context.DrawText(kCardGradientText, 4, kCardGradientTop[0], kCardGradientTop[1], kCardGradientTop[2], 255, g.left,
                     g.top, g.right, g.bottom, true, false, kCardGradientBottom[0], kCardGradientBottom[1],
                     kCardGradientBottom[2], 255);
    const CardRect& k = kCardClippedBox;
    context.DrawText(kCardClippedText, 2, 255, 255, 255, 255, k.left, k.top, k.right, k.bottom, false, false);
}

}  // namespace

int main(int argc, char** argv) {
    ConfigureDebugOutputFromEnvironment();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.gameDirectory.empty()) SetGameDirectory(options.gameDirectory);

    std::error_code error;
    // The process id in the folder name keeps two runs at the same time from writing into one
    // folder.
    const std::string folder =
        (std::filesystem::temp_directory_path(error) / ("engine-check-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder, error);
    if (error || !WriteCardPictures(folder)) {
        std::fprintf(stderr, "engine-check: cannot write the test pictures under %s\n", folder.c_str());
        return 1;
    }

    int result = 0;
    {
        D3DApplication application;
        application.SetScreenSize(kScreenWidth, kScreenHeight);
        application.SetShowErrorBoxes(options.screenshot.empty());
        if (!application.Create(options.windowed)) {
            // Each early return inside the block removes the picture folder itself, because the
            // removal at the end of main is not reached.
            std::filesystem::remove_all(folder, error);
            return 1;
        }
        SoundManager sounds;
        sounds.Initialise();
        CRandom random;
        DrawContext context(*application.Device(), &sounds, MillisecondClock, random);
        context.Initialise();
        application.SetTitle("Game");
        LoadFonts(context);

        Card card;
        std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
        // A 16 × 16 all-white picture that Fill stretches into solid rectangles.
        auto whitePicture = Picture::FromTexels(context, 16, 16, white);
        card.white = whitePicture.get();
        card.keyed = context.GetPicture(folder + "/keyed.png");
        // unkeyed.png holds the same texels as keyed.png, so on the card the two differ only
        // through the extra arguments passed here.
        card.unkeyed = context.GetPicture(folder + "/unkeyed.png", false, true);
        card.quadrants = MakeQuadrants(context);
        card.halves = MakeHalves(context);
        card.sparks = std::make_unique<ParticleEmitter>(&context, 300, folder + "/spark.png", 8.0f, false);
        card.sparks->speedRange = {0.5f, 3.0f};
        card.sparks->lifeRange = {200.0f, 400.0f};
        card.sparks->SetPosition(kCardBurstX, kCardBurstY);
        card.sparks->Emit(200, 255, 255, 0, 255);  // magenta: the middle components are exchanged

        std::unique_ptr<BounceScene> scene;
        if (options.scene3d) {
            scene = std::make_unique<BounceScene>(context, 1);
            if (!scene->Load()) {
                std::fprintf(stderr, "engine-check: the 3D scene's meshes or textures are missing under %s/dat\n",
                             GameDirectory().empty() ? "." : GameDirectory().c_str());
                result = 1;
                // Objects holding pictures or emitters are released here, in the same order as
                // after the frame loop, while the context they were made with still exists.
                scene.reset();
                card.sparks.reset();
                card.quadrants.reset();
                card.halves.reset();
                whitePicture.reset();
                std::filesystem::remove_all(folder, error);
                return result;
            }
        }

        TypedCharRing typedChars;
        InputRouter router(typedChars, context.Mouse());
        CardInput input(application);
        router.SetHandler(&input);
        SystemFrameClock clock;
        FramePacer pacer(clock);
        int frame = 0;
        // Each call draws one frame and returns more, which turns false only once the requested
        // frame count is reached.
        RunFrameLoop(application, router, pacer, context, [&] {
            ++frame;
            if (scene) {
                scene->Update();
                context.FrameBegin(PackColour(40, 48, 80, 255));
                scene->Draw();
                context.DrawText("3D Bounce", 3, 255, 255, 255, 255, 0, 10, 800, 60, true, false);
                context.DrawText("Score 100", 2, 255, 255, 255, 255, 80, 574, 800, 600, false, false);
            } else {
                // The card's sparks advance one step each frame; in 3D mode they are neither
                // updated nor drawn.
                card.sparks->Update(1.0f);
                context.FrameBegin(PackColour(kCardBackground[0], kCardBackground[1], kCardBackground[2], 255));
                DrawCard(context, card);
            }
            bool more = true;
            // With --frames 3 the screenshot is read on the third call, after that frame is drawn
            // and before its FrameEnd; with frames 0 this test never passes.
            if (options.frames > 0 && frame >= options.frames) {
                if (!options.screenshot.empty()) {
                    std::vector<uint32_t> pixels;
                    int width = 0, height = 0;
                    if (!context.Device().ReadScreen(pixels, width, height) ||
                        !WritePng(options.screenshot, width, height, pixels)) {
                        std::fprintf(stderr, "engine-check: cannot write %s\n", options.screenshot.c_str());
                        // A failed screenshot only sets result to 1; the loop still stops and the
                        // cleanup still runs.
                        result = 1;
                    }
                }
                more = false;
            }
            context.FrameEnd();
            return more;
        });
        // Released before the closing brace destroys the context, the sound manager and the
        // application they were made with.
        scene.reset();
        card.sparks.reset();
        card.quadrants.reset();
        card.halves.reset();
        whitePicture.reset();
    }
    // The folder is removed after the application is gone, and any removal error is ignored.
    std::filesystem::remove_all(folder, error);
    return result;
}
