// Frames of a 3D Bounce game in play, updated and drawn through the real window and OpenGL
// device: the ship circling with its thrust held, the exhaust trailing behind it, the target,
// the table, the bars and their texts. Needs a display: run under Xvfb with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/bench_window.h"
#include "minigames/bounce_game.h"
#include "minigames/minigame_runner.h"
#include "uikit/chat_log.h"

namespace {

// The game's host: the window's drawing, silent sounds, no 2D particles, the pointer.
class BenchHost : public MinigameServices, public MinigameEvents {
public:
    explicit BenchHost(DrawContext& context) : context_(context) {}
    DrawContext& context() override { return context_; }
    void playSound(const char*) override {}
    void emitParticles(ParticleBurst, float, float, int, int, int, int, int) override {}
    void advanceParticles(ParticleBurst, float) override {}
    const ChatLog& chatLog() const override { return chat_; }
    void setPointerVisible(bool) override {}
    void drawPet(const MinigamePet&, int, float, float, int, float) override {}  // 3D Bounce has no pet
    void minigameStarted(float, float) override {}
    void minigameStopped(int32_t, float, float) override {}

private:
    DrawContext& context_;
    ChatLog chat_;
};

struct Game {
    BenchWindow window;
    std::unique_ptr<BenchHost> host;
    std::unique_ptr<MinigameRunner> runner;
    BounceGame* game = nullptr;

    bool Open() {
        if (!window.Open(WENLOW_BENCH_SOURCE_DIR)) return false;
        host = std::make_unique<BenchHost>(*window.context);
        runner = std::make_unique<MinigameRunner>(*host, *host);
        MinigameSetup setup;
        setup.seed = 3;
        if (!runner->start("bounce", setup, 0, 0)) return false;
        game = static_cast<BounceGame*>(runner->game());
        // Past the intro, circling with the thrust held, until the exhaust trail is full.
        game->phases().phase = CommonPhases::kPlaying;
        runner->key(minigame_keys::kUp, true);
        runner->key(minigame_keys::kRight, true);
        for (int i = 0; i < 100; ++i) Frame();
        return game->exhaust().AliveCount() > 30;
    }

    void Frame() {
        game->state().timeLeft = 2000;  // never ends
        runner->update();
        window.context->FrameBegin(PackColour(0, 0, 0, 255));
        runner->draw();
        window.context->FrameEnd();
    }
};

void BounceGameFrame(benchmark::State& state) {
    static Game game;
    static bool opened = game.Open();
    if (!opened) {
        state.SkipWithError("no display, no OpenGL device or no meshes under dat/ (run under Xvfb)");
        return;
    }
    for (auto _ : state) game.Frame();
    state.counters["particles"] =
        static_cast<double>(game.game->exhaust().AliveCount() + game.game->hitSparks().AliveCount());
}

}  // namespace

// CPU time of the whole process per frame, the software renderer's worker threads included.
BENCHMARK(BounceGameFrame)->Name("BounceGameFrame/process_cpu")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// CPU time of the drawing thread alone.
BENCHMARK(BounceGameFrame)->Name("BounceGameFrame/main_thread_cpu")->Unit(benchmark::kMillisecond);
