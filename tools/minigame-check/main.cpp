// minigame-check: plays one minigame outside the client.
//
//   minigame-check --kind squarefall [--level N] [--quality1 X] [--quality2 X] [--quality3 X]
//                  [--seed N] [--script FILE] [--frames LIMIT] [--game-dir DIR] [--design FILE]
//                  [--window [--real-time] [--shot FRAME=FILE.png]... [--shot-last FILE.png]]
//   minigame-check --kind squarefall --play-squarefall FILE [--seed N ...]
//
// Without --window the game runs on a recording device (no display needed). With it, a real
// window shows the game, back to back or, with --real-time, at the game's frame rate (and
// then keys and the mouse play it too). The result is printed as the stop message's fields.
// --play-squarefall lets a simple player win a SquareFall game and writes its input as a script.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "base/c_random.h"
#include "client/pet_renderer.h"
#include "engine/d3d_application.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/frame_loop.h"
#include "engine/frame_pacer.h"
#include "engine/game_files.h"
#include "engine/image_file.h"
#include "engine/input_handler.h"
#include "engine/input_router.h"
#include "engine/typed_chars.h"
#include "minigames/minigame_catalogue.h"
#include "minigames/minigame_runner.h"
#include "minigames/minigame_script.h"
#include "model/design_text.h"
#include "tests/support/recording_device.h"
#include "tools/minigame-check/squarefall_player.h"
#include "uikit/chat_log.h"

namespace {
// Everything the command line sets. main uses it in a fixed order: kind, screenshots, game
// directory, pet design, and then either the SquareFall player or a run.
struct Options {
    std::string kind;
    // Level, the three qualities, the seed and, after ReadPetDesign, the pet's design all reach
    // the game through this setup.
    MinigameSetup setup;
    std::string script;
    std::string gameDir = ".";
    std::string playSquareFall;
    std::string design;  // a design text block; the starting pet without one
    // The run stops after this many frames even if the game has not stopped; ParseOptions rejects
    // zero or less.
    int frameLimit = 200000;
    bool window = false;
    bool realTime = false;
    // Maps a frame number to a PNG file and is filled from --shot FRAME=FILE; a second --shot for
    // the same frame replaces the first.
    std::map<int, std::string> shots;
    std::string lastShot;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: minigame-check --kind NAME [--level N] [--quality1 X] [--quality2 X] [--quality3 X]\n"
                 "         [--seed N] [--script FILE] [--frames LIMIT] [--game-dir DIR] [--design FILE]\n"
                 "         [--window [--real-time] [--shot FRAME=FILE.png]... [--shot-last FILE.png]]\n"
                 "         [--play-squarefall SCRIPT-TO-WRITE]\n");
    return 1;
}

// Walks the arguments once, and a later repeat of an option overrides the earlier one. The two
// flags take no value; every other option needs a following argument, so one left at the end fails
// the whole parse.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Takes the next argument by advancing i, so the loop does not see it again.
        auto value = [&] { return std::string(argv[++i]); };
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--real-time") {
            options.realTime = true;
        } else if (!hasValue) {
            return false;
        } else if (arg == "--kind") {
            options.kind = value();
        } else if (arg == "--level") {
            // atoi, strtof and strtoul give 0 for text that is not a number and report no error.
            options.setup.level = std::atoi(value().c_str());
        } else if (arg == "--quality1") {
            options.setup.pet.quality1 = std::strtof(value().c_str(), nullptr);
        } else if (arg == "--quality2") {
            options.setup.pet.quality2 = std::strtof(value().c_str(), nullptr);
        } else if (arg == "--quality3") {
            options.setup.pet.quality3 = std::strtof(value().c_str(), nullptr);
        } else if (arg == "--seed") {
            options.setup.seed = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--frames") {
            options.frameLimit = std::atoi(value().c_str());
        } else if (arg == "--design" && hasValue) {
            options.design = value();
        } else if (arg == "--game-dir") {
            options.gameDir = value();
        } else if (arg == "--play-squarefall") {
            options.playSquareFall = value();
        } else if (arg == "--shot-last") {
            options.lastShot = value();
        } else if (arg == "--shot") {
            const std::string shot = value();
            const size_t equals = shot.find('=');
            if (equals == std::string::npos) return false;
            // "120=shot.png" becomes shots[120] = "shot.png"; the frame is the text before the
            // first '='.
            options.shots[std::atoi(shot.substr(0, equals).c_str())] = shot.substr(equals + 1);
        } else {
            return false;
        }
    }
    // A run needs a kind and a positive frame limit; everything else has a default.
    return !options.kind.empty() && options.frameLimit > 0;
}

// The game's host: drawing, the client's pet renderer, silent sounds, a chat history with one
// line, the pointer (not drawn) and the start and stop reports.
class CheckHost : public MinigameServices, public MinigameEvents {
public:
    // Pushes the one chat line that the game's chat history shows.
    explicit CheckHost(DrawContext& context) : context_(context), petRenderer_(context) {
        chat_.push("minigame-check", 7);
    }
    // Copies the pet's design and colour into one reused ClientPet, so the client's renderer draws
    // it; walk frame, place, facing and scale pass straight through.
    void drawPet(const MinigamePet& pet, int walkFrame, float x, float y, int facing, float scale) override {
        drawnPet_.design = pet.design;
        drawnPet_.red = pet.red;
        drawnPet_.green = pet.green;
        drawnPet_.blue = pet.blue;
        petRenderer_.drawPet(drawnPet_, walkFrame, x, y, facing, scale);
    }
    DrawContext& context() override { return context_; }
    // Sounds are counted, never played.
    void playSound(const char*) override { ++sounds; }
    void emitParticles(ParticleBurst, float, float, int, int, int, int, int) override {}
    void advanceParticles(ParticleBurst, float) override {}
    const ChatLog& chatLog() const override { return chat_; }
    void setPointerVisible(bool) override {}
    void minigameStarted(float x, float y) override { std::printf("miniGameStart %g %g\n", x, y); }
    // Prints the stop report and keeps the value; Report reads 0 as no result, so a game that
    // stops with 0 counts as unfinished.
    void minigameStopped(int32_t stopped, float x, float y) override {
        std::printf("miniGameStop %d %g %g\n", stopped, x, y);
        result = stopped;
    }
    int32_t result = 0;
    int sounds = 0;

private:
    DrawContext& context_;
    PetRenderer petRenderer_;
    ClientPet drawnPet_;
    ChatLog chat_;
};

// The pet that plays: the design in the file, or the starting pet of a new account.
bool ReadPetDesign(const Options& options, PetDesign& design) {
    // Without --design the path goes through ResolveGamePath, and main sets the game directory
    // before calling this.
    const std::string path = options.design.empty() ? ResolveGamePath("dat\\server\\startingPet.dat") : options.design;
    FILE* file = std::fopen(path.c_str(), "r");
    // The file is closed whether or not the read succeeds; an unopenable file and an unreadable
    // design give the same message.
    const bool read = file && ReadDesignText(file, design, kFileVersion, true);
    if (file) std::fclose(file);
    if (!read) std::fprintf(stderr, "minigame-check: cannot read the design in %s\n", path.c_str());
    return read;
}

// Keys and the left button of the window, for a person playing along.
class WindowInput : public InputHandler {
public:
    explicit WindowInput(MinigameRunner& runner) : runner_(runner) {}
    void onKey(int virtualKey, bool isDown) override { runner_.key(virtualKey, isDown); }
    void onChar(int) override {}
    void onMouseMove(int x, int y) override { runner_.mouseMove(x, y); }
    // Only the left button reaches the game; right-button events are dropped.
    void onMouseButton(bool isLeft, bool isDown) override {
        if (isLeft) runner_.leftButton(isDown);
    }

private:
    MinigameRunner& runner_;
};

// Reads the pixels of the frame being drawn and writes them as PNG; a failed read and a failed
// write give the same message.
bool SaveScreen(DrawContext& context, const std::string& file) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (context.Device().ReadScreen(pixels, width, height) && WritePng(file, width, height, pixels)) return true;
    std::fprintf(stderr, "minigame-check: cannot write %s\n", file.c_str());
    return false;
}

// Exit status 2 when the game did not stop within the limit and 0 when it gave a result; the
// result is printed, not returned.
int Report(const Options& options, const CheckHost& host, int frames) {
    if (host.result == 0) {
        std::printf("%s level %d: no result after %d frames\n", options.kind.c_str(), options.setup.level, frames);
        return 2;
    }
    std::printf("%s level %d seed %u: result %d after %d frames\n", options.kind.c_str(), options.setup.level,
                options.setup.seed, host.result, frames);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    // Checked before any file is read, so an unknown kind fails at once.
    if (!FindMinigame(options.kind)) {
        std::fprintf(stderr, "minigame-check: no game is called \"%s\"\n", options.kind.c_str());
        return 1;
    }
    // Screenshots are taken only in the window loop further down, so asking for them without a
    // window is refused.
    if (!options.window && (!options.shots.empty() || !options.lastShot.empty())) {
        std::fprintf(stderr, "minigame-check: screenshots need --window\n");
        return 1;
    }
    // Set before ReadPetDesign, whose default path is resolved from the game files.
    SetGameDirectory(options.gameDir);
    if (!ReadPetDesign(options, options.setup.pet.design)) return 1;
    // The player runs a headless game of its own and writes a script; no script is read and no
    // frames run here.
    if (!options.playSquareFall.empty()) {
        return WriteWinningSquareFallScript(options.setup, options.playSquareFall) ? 0 : 1;
    }
    InputScript script;
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        // The stream is checked after the read: an unreadable file reports "cannot read it", and a
        // readable one reports the parser's error. Without --script, the empty script delivers no
        // input.
        if (!file || !script.parse(text.str(), error)) {
            std::fprintf(stderr, "minigame-check: %s: %s\n", options.script.c_str(),
                         file ? error.c_str() : "cannot read it");
            return 1;
        }
    }

    // A fixed seed for the drawing context's random numbers, so every run starts alike.
    CRandom random(1);
    if (!options.window) {
        RecordingDevice device;
        DrawContext context(device, nullptr, DrawContext::Clock{}, random);
        LoadFonts(context);
        CheckHost host(context);
        MinigameRunner runner(host, host);
        runner.start(options.kind, options.setup, 0.0f, 0.0f);
        int frame = 0;
        // Each frame delivers the script input for that frame number, starting at 1, then runs one
        // game step and a full draw so the game's drawing code runs too. The loop stops on the
        // first frame the game is no longer running, or at the limit.
        while (runner.running() && frame < options.frameLimit) {
            ++frame;
            script.deliver(frame, runner);
            runner.update();
            // Drops the previous frame's recorded draws so the recording does not grow over a long
            // run.
            device.draws.clear();
            context.FrameBegin(0);
            runner.draw();
            context.FrameEnd();
        }
        return Report(options, host, frame);
    }

    D3DApplication application;
    application.SetScreenSize(kScreenWidth, kScreenHeight);
    application.SetShowErrorBoxes(false);
    if (!application.Create(true)) {
        std::fprintf(stderr, "minigame-check: no window (is there a display?)\n");
        return 1;
    }
    DrawContext context(*application.Device(), nullptr, DrawContext::Clock{}, random);
    // Only the real device is initialised; the recording path skips this step.
    context.Initialise();
    LoadFonts(context);
    CheckHost host(context);
    MinigameRunner runner(host, host);
    runner.start(options.kind, options.setup, 0.0f, 0.0f);
    TypedCharRing typedChars;
    // Window messages go through the router to WindowInput, so keys and the mouse reach the runner
    // alongside the script.
    InputRouter router(typedChars, context.Mouse());
    WindowInput input(runner);
    router.SetHandler(&input);
    SystemFrameClock clock;
    // An interval of 0 runs frames back to back; kFrameInterval paces them to the game's frame
    // rate.
    FramePacer pacer(clock, options.realTime ? FramePacer::kFrameInterval : 0);
    int frame = 0;
    // Stays true only while every picture is written; a failed shot does not stop the game, but it
    // makes the exit status 1.
    bool written = true;
    std::vector<uint32_t> lastPixels;
    int lastWidth = 0, lastHeight = 0;
    RunFrameLoop(application, router, pacer, context, [&] {
        ++frame;
        script.deliver(frame, runner);
        runner.update();
        // Stopping is checked after the step and before drawing, so the frame that brings the
        // result is never drawn; returning false ends RunFrameLoop.
        if (!runner.running() || frame > options.frameLimit) return false;
        context.FrameBegin(0xFF000000u);
        runner.draw();
        const auto shot = options.shots.find(frame);
        // Read between the game's draw and FrameEnd, so the picture holds this frame.
        if (shot != options.shots.end()) written = SaveScreen(context, shot->second) && written;
        // The last frame drawn is the one before the result: keep each until the next is drawn.
        if (!options.lastShot.empty()) context.Device().ReadScreen(lastPixels, lastWidth, lastHeight);
        context.FrameEnd();
        return true;
    });
    // Written once after the loop, from the pixels kept on the last frame drawn.
    if (!options.lastShot.empty() && !WritePng(options.lastShot, lastWidth, lastHeight, lastPixels)) {
        std::fprintf(stderr, "minigame-check: cannot write %s\n", options.lastShot.c_str());
        written = false;
    }
    const int status = Report(options, host, frame);
    // A failed picture makes the exit status 1 even when the game gave a result.
    return written ? status : 1;
}
