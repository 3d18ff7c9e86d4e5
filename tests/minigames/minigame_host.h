#pragma once
// A game without a window: the runner on a recording device with the game's pictures and
// fonts, silent sounds that are listed, the chat history, and the start and stop reports.
// Each frame gives the script's input, updates, and draws (unless the game just ended).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "minigames/minigame_runner.h"
#include "minigames/minigame_script.h"
#include "tests/support/headless_drawing.h"
#include "uikit/chat_log.h"

class MinigameHost : public MinigameServices, public MinigameEvents {
public:
    struct Burst {
        ParticleBurst kind;
        float x, y;
        int count;
        int colour[4];
    };
    struct PetDraw {
        int walkFrame;
        float x, y;
        int facing;
        float scale;
    };
    struct Report {
        int32_t result = 0;
        float x = 0.0f, y = 0.0f;
    };

    MinigameHost() {
        SetGameDirectory(WENLOW_SOURCE_DIR);
        fontsLoaded = LoadFonts(drawing.context);
    }
    ~MinigameHost() override { SetGameDirectory(""); }

    DrawContext& context() override { return drawing.context; }
    void playSound(const char* fileName) override { sounds.emplace_back(fileName); }
    void emitParticles(ParticleBurst burst, float x, float y, int count, int c1, int c2, int c3, int c4) override {
        bursts.push_back({burst, x, y, count, {c1, c2, c3, c4}});
    }
    void advanceParticles(ParticleBurst, float step) override { particleSteps += step; }
    const ChatLog& chatLog() const override { return chat; }
    void setPointerVisible(bool visible) override { pointerVisible = visible; }
    void drawPet(const MinigamePet&, int walkFrame, float x, float y, int facing, float scale) override {
        petDraws.push_back({walkFrame, x, y, facing, scale});
    }
    void minigameStarted(float x, float y) override { starts.push_back({0, x, y}); }
    void minigameStopped(int32_t result, float x, float y) override { stops.push_back({result, x, y}); }

    // Starts the kind's game at (3, 4) for a pet of that design and those qualities; the game
    // as its own class.
    template <typename Game>
    Game& startGame(const char* kind, int32_t level, float quality1, float quality2, float quality3, uint32_t seed,
                    const PetDesign& design = {}) {
        MinigameSetup setup;
        setup.level = level;
        setup.pet.design = design;
        setup.pet.quality1 = quality1;
        setup.pet.quality2 = quality2;
        setup.pet.quality3 = quality3;
        setup.seed = seed;
        EXPECT_TRUE(runner.start(kind, setup, 3.0f, 4.0f)) << kind;
        return *static_cast<Game*>(runner.game());
    }

    // One frame; the draws of the frame are all the device holds afterwards.
    void frame(const InputScript& script = {}) {
        ++frames;
        script.deliver(frames, runner);
        runner.update();
        drawing.device.draws.clear();
        petDraws.clear();
        if (!runner.running()) return;
        drawing.context.FrameBegin(0);
        runner.draw();
        drawing.context.FrameEnd();
    }
    // Frames until the game ends (or the limit); the number run.
    int runUntilDone(const InputScript& script = {}, int limit = 100000) {
        const int first = frames;
        while (runner.running() && frames - first < limit) frame(script);
        return frames - first;
    }

    int count(const std::string& sound) const {
        int n = 0;
        for (const std::string& played : sounds) n += played == sound ? 1 : 0;
        return n;
    }
    std::string text(int fontSlot) { return drawing.device.AllTextOf(*drawing.context.FontSlot(fontSlot)); }
    int drawsOf(const std::string& picture) const { return static_cast<int>(drawing.device.DrawsOf(picture).size()); }

    HeadlessDrawing drawing;
    bool fontsLoaded = false;
    ChatLog chat;
    MinigameRunner runner{*this, *this};
    std::vector<std::string> sounds;
    std::vector<Burst> bursts;
    std::vector<PetDraw> petDraws;  // this frame's
    float particleSteps = 0.0f;
    std::vector<Report> starts, stops;
    bool pointerVisible = true;
    int frames = 0;
};
